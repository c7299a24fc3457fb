#include "app/zov_menu.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/leaving.h"
#include "console/error_traps.h"
#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "runtime/errors.h"
#include "runtime/screen.h"
#include "runtime/state_file.h"
#include "runtime/text.h"
#include "state/page_length.h"
#include "week/close_screen.h"
#include "week/picks_screen.h"
#include "week/results_screen.h"
#include "week/week_reports.h"

namespace poolsheets {

namespace {

constexpr int kStatusRow = runtime::kRows;
constexpr std::string_view kTitle = "OFFICE FOOTBALL POOL";
constexpr int kChoiceColumn = 21;
constexpr int kFirstChoiceRow = 4;
constexpr ScreenText kOptionLabel{20, 14, "Option"};
constexpr int kOptionRow = 20;
constexpr int kOptionColumn = 22;
constexpr KeyHint kMenuKeys[] = {{EndKey::Esc, {kStatusRow, 71, "ESC=EXIT"}}};

// The program both poolsheets choices start, after programPath.
constexpr std::string_view kPoolsheets = "poolsheets";

enum class After { Redraw, AskAgain };

struct MenuChoice {
  std::string_view line;
  std::function<After(Program&)> action;
};

void startPoolsheets(Program& program, std::int16_t mode);

After runScreen(Program& program, void (*screen)(Program&)) {
  screen(program);
  return After::Redraw;
}

void showWhereItWent(Program& program, const ReportOutcome& outcome);

// The menu asks again at once; row 25 says where the report went.
After runReport(Program& program, std::optional<ReportOutcome> (*report)(Program&)) {
  if (const std::optional<ReportOutcome> outcome = report(program)) showWhereItWent(program, *outcome);
  return After::AskAgain;
}

// The menu: one row per choice, from row 4 on every other row.
const MenuChoice kChoices[] = {
    {" 1 - Maintain Player Records & Lists", [](Program& p) { startPoolsheets(p, 1); return After::Redraw; }},
    {" 2 - Print Player Pick Sheets", [](Program& p) { startPoolsheets(p, 2); return After::Redraw; }},
    {" 3 - Enter Player Picks", [](Program& p) { return runScreen(p, enterPlayerPicks); }},
    {" 4 - Enter Game Results", [](Program& p) { return runScreen(p, enterGameResults); }},
    {" 5 - Print Week Results", [](Program& p) { return runReport(p, printWeekResults); }},
    {" 6 - Close Or Reopen A Week", [](Program& p) { return runScreen(p, closeOrReopenWeek); }},
    {" 7 - Print Season Standings", [](Program& p) { return runReport(p, printSeasonStandings); }},
    {" 8 - Print Master Pick Sheet", [](Program& p) { return runReport(p, printMasterPickSheet); }},
};

void drawMenu(Program& program) {
  startScreen(program, kTitle, runtime::centreColumn(static_cast<int>(kTitle.size())), false);
  int row = kFirstChoiceRow;
  for (const MenuChoice& choice : kChoices) {
    program.screen().printAt(row, kChoiceColumn, choice.line);
    row += 2;
  }
  drawText(program, kOptionLabel);
  drawKeyHints(program, kMenuKeys);
}

// Row 25 is one bar in reverse colours with the message in its middle, until a key.
constexpr std::size_t kLongestMessage = runtime::kColumns - 2;
constexpr std::string_view kPressAnyKey = " - PRESS ANY KEY";

void showMessage(Program& program, std::string what) {
  const std::size_t room = kLongestMessage - kPressAnyKey.size() - 2;
  if (what.size() > room) what.resize(room);
  const std::string message = " " + what + std::string(kPressAnyKey) + " ";
  std::string bar = runtime::blanks(runtime::kColumns);
  bar.replace(static_cast<std::size_t>(runtime::centreColumn(static_cast<int>(message.size())) - 1), message.size(),
              message);
  setReverseColours(program);
  program.screen().printAt(kStatusRow, 1, bar);
  program.console().waitKey();
  setNormalColours(program);
}

// Where a report went, on row 25 beside "ESC=EXIT" until the menu is drawn
// again: "SENT TO LPT1: /dev/usb/lp0", "SENT TO LPT1: .../week-results-
// 20261213-174501-1.pdf", "WRITTEN TO /srv/pool/reports/WKRESULT.RPT". A long
// destination is cut from the left: its end names the file.
constexpr int kWhereItWentEnd = 69;

void showWhereItWent(Program& program, const ReportOutcome& outcome) {
  std::string head, where;
  if (outcome.cancelled) {
    head = "REPORT CANCELLED";
  } else if (outcome.toFile) {
    head = "WRITTEN TO ";
    where = outcome.device;
  } else {
    head = "SENT TO " + outcome.device;
    where = outcome.leadsTo;
    if (!where.empty()) head += " ";
  }
  // A blank at each end of the bar.
  head = runtime::left(head, kWhereItWentEnd - 2);
  const std::size_t room = kWhereItWentEnd - 2 - head.size();
  constexpr std::string_view kCut = "...";
  if (where.size() > room) {
    where = room > kCut.size() ? std::string(kCut) + where.substr(where.size() - (room - kCut.size())) : std::string();
  }
  std::string bar = " " + head + where;
  bar.resize(kWhereItWentEnd, ' ');
  setReverseColours(program);
  program.screen().printAt(kStatusRow, 1, bar);
  setNormalColours(program);
}

// "CANNOT START path: REASON", the path cut from the left when the row is
// too short for all of it: its end names the program.
std::string cannotStart(const std::string& file, const std::string& reason) {
  const std::string head = "CANNOT START ";
  const std::string tail = ": " + reason;
  const std::size_t room = kLongestMessage - kPressAnyKey.size() - 2 - head.size() - tail.size();
  std::string shown = file;
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  return head + shown + tail;
}

// Sets runMode, writes the state and starts poolsheets in this program's
// place. When either step fails, row 25 says why and the menu comes back.
void startPoolsheets(Program& program, std::int16_t mode) {
  setReverseColours(program);
  program.screen().printAt(kOptionRow, kOptionColumn, std::string(1, static_cast<char>('0' + mode)));
  setNormalColours(program);
  program.state.runMode = mode;
  try {
    if (program.writeState) program.writeState();
  } catch (const runtime::StateFileError& e) {
    showMessage(program, std::string("STATE FILE NOT WRITTEN: ") + e.what());
    return;
  }
  const std::string file = program.state.programPath + std::string(kPoolsheets);
  const int error = program.rt.process.handOver(file, {program.stateFilePath});
  showMessage(program, cannotStart(file, runtime::upperCase(std::strerror(error))));
}

int menuLoop(Program& program) {
  // Set while the last answer was an ESC whose state could not be written.
  bool notLeft = false;
  for (;;) {
    drawMenu(program);
    for (After after = After::AskAgain; after == After::AskAgain;) {
      const FieldAnswer answer = askField(program, {.row = kOptionRow,
                                                    .column = kOptionColumn,
                                                    .length = 1,
                                                    .fieldClass = FieldClass::Digits,
                                                    .text = "",
                                                    .keys = keysOf(kMenuKeys),
                                                    .autoAccept = true});
      const bool escAgain = std::exchange(notLeft, false);
      if (answer.endKey == EndKey::Esc) {
        if (stateWrittenToLeave(program, escAgain ? LeaveTry::Again : LeaveTry::First)) return 0;
        notLeft = true;
        continue;
      }
      const auto choice = runtime::wholeNumberFromText(answer.text);
      if (choice < 1 || choice > static_cast<std::int64_t>(std::size(kChoices))) {
        errorTone(program);
        continue;
      }
      after = kChoices[static_cast<std::size_t>(choice - 1)].action(program);
    }
  }
}

}  // namespace

int runZovMenu(Program& program) {
  program.screen().showCursor(false);
  MainErrorTrap mainTrap(program);
  ArmedTrap armed(program.rt.traps, mainTrap);
  program.pageLength = derivePageLength(program.state, program.pageLength);
  return menuLoop(program);
}

}  // namespace poolsheets
