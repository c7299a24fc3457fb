#include "app/start_up.h"

#include <cstring>
#include <string>
#include <string_view>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "picksheets/run_options.h"
#include "players/maintain_player.h"
#include "reports/player_labels.h"
#include "reports/player_list.h"
#include "reports/print_options.h"
#include "runtime/screen.h"
#include "runtime/state_file.h"
#include "runtime/text.h"
#include "console/error_traps.h"
#include "state/page_length.h"

namespace poolsheets {

namespace {

constexpr std::int16_t kStateReady = -1;
constexpr int kPickSheetMode = 2;
constexpr int kStatusRow = runtime::kRows;

struct ScreenText {
  int row;
  int column;
  std::string_view text;
};

// The player menu.
constexpr std::string_view kPlayerMenuTitle = "MAINTAIN PLAYER RECORDS & LISTS";
constexpr int kPlayerMenuTitleColumn = 24;
constexpr ScreenText kPlayerMenuLines[] = {
    {4, 21, " 1 - Maintain Player Records"},
    {6, 21, " 2 - Print Player List"},
    {8, 21, " 3 - Print Player Labels"},
    {10, 14, "Option"},
    {kStatusRow, 2, "F7=Set Print Options"},
    {kStatusRow, 71, "ESC=EXIT"},
};
constexpr int kPaperTagColumn = 22;  // right behind "F7=Set Print Options"
constexpr std::string_view kLegalTag = "(LEGAL)";
constexpr std::string_view kLetterTag = "(LETTER)";
constexpr int kPlayerOptionRow = 10;

// The pick-sheet menu.
constexpr std::string_view kPickSheetMenuTitle = "PRINT PLAYER PICK SHEETS";
constexpr int kPickSheetMenuTitleColumn = 28;
constexpr ScreenText kPickSheetMenuLines[] = {
    {4, 21, " 1 - Half Page With Stub"},
    {6, 21, " 2 - Half Page Without Stub"},
    {8, 21, " 3 - Full Page With Stub"},
    {10, 21, " 4 - Full Page Without Stub"},
    {12, 21, " 5 - Print Game Result Sheets"},
    {20, 10, "All Pick Sheets are printed on Letter size Paper (8 1/2 x 11)."},
    {kStatusRow, 71, "ESC=EXIT"},
    {14, 14, "Option"},
};
// Shown only for printers of type 3, whose page length the program cannot set.
constexpr ScreenText kLinesPerPageLead{22, 15, " Printer should be set to print "};
constexpr std::string_view kLinesPerPageCount = "66";
constexpr std::string_view kLinesPerPageEnd = " lines per page.";
constexpr int kPickSheetOptionRow = 14;

constexpr int kOptionColumn = 22;
constexpr int kDigitsAndBlank = 2;  // the editor's character class
constexpr int kPlayerChoices = 3;
constexpr int kPickSheetChoices = 5;

// Row 25 while the state could not be written at hand-back.
constexpr std::string_view kNotSavedMessage = " POOL DATA NOT SAVED - PRESS ANY KEY TO CONTINUE ";

void drawTexts(runtime::Screen& screen, const ScreenText* begin, const ScreenText* end) {
  for (const ScreenText* t = begin; t != end; ++t) screen.printAt(t->row, t->column, t->text);
}

void drawPlayerMenu(Program& program) {
  // At program start the screen still has its own default colours: the
  // pool's normal colours are set first.
  startScreen(program, kPlayerMenuTitle, kPlayerMenuTitleColumn, false);
  auto& screen = program.screen();
  drawTexts(screen, std::begin(kPlayerMenuLines), std::end(kPlayerMenuLines));
  if (program.state.printer() == PrinterType::LaserJet) {
    screen.printAt(kStatusRow, kPaperTagColumn, legalPaperSelected(program.state) ? kLegalTag : kLetterTag);
  }
}

void drawPickSheetMenu(Program& program) {
  startScreen(program, kPickSheetMenuTitle, kPickSheetMenuTitleColumn, false);
  auto& screen = program.screen();
  drawTexts(screen, std::begin(kPickSheetMenuLines), std::end(kPickSheetMenuLines));
  if (program.state.printer() == PrinterType::Other) {
    screen.printAt(kLinesPerPageLead.row, kLinesPerPageLead.column, kLinesPerPageLead.text);
    setReverseColours(program);
    screen.print(kLinesPerPageCount);
    setNormalColours(program);
    screen.print(kLinesPerPageEnd);
  }
}

enum class MenuKey { Esc, F7, Choice };

struct MenuAnswer {
  MenuKey key;
  std::int64_t choice;  // the typed text read as a whole number (0 when none)
};

// The one-digit option field of both menus. Enter is not enabled: only a
// typed character, ESC or F7 ends it.
MenuAnswer askOption(Program& program, int row) {
  // One full expression: the keys' list lives only as long as the call.
  const std::string text = askField(program, {.row = row,
                                              .column = kOptionColumn,
                                              .length = 1,
                                              .type = kDigitsAndBlank,
                                              .text = "",
                                              .keys = {EndKey::Esc, EndKey::F7},
                                              .autoAccept = true});
  const auto& flags = program.state.keyFlags;
  if (pressed(flags, EndKey::Esc)) return {MenuKey::Esc, 0};
  if (pressed(flags, EndKey::F7)) return {MenuKey::F7, runtime::wholeNumberFromText(text)};
  return {MenuKey::Choice, runtime::wholeNumberFromText(text)};
}

// The main trap lives as long as start-up runs, which is the program's whole
// life; when an end of the program unwinds through here the trap is switched
// off with it so that nothing is left pointing at it.
class ArmedTrap {
 public:
  ArmedTrap(runtime::ErrorTraps& traps, runtime::ErrorTrap& trap) : traps_(traps), trap_(trap) { traps_.arm(&trap_); }
  ~ArmedTrap() {
    if (traps_.armed() == &trap_) traps_.arm(nullptr);
  }
  ArmedTrap(const ArmedTrap&) = delete;
  ArmedTrap& operator=(const ArmedTrap&) = delete;

 private:
  runtime::ErrorTraps& traps_;
  runtime::ErrorTrap& trap_;
};

}  // namespace

void startUp(Program& program) {
  // The function-key line and the screen mode of the PC have no counterpart
  // on a terminal; the screen model is always 80x25 in colour.
  program.screen().showCursor(false);
  // main() checks this before the terminal is touched; checked again here so
  // that no menu ever runs on a block that was not set up.
  if (program.state.stateReady != kStateReady) {
    throw runtime::ProgramEnd(3, "poolsheets: " + program.stateFilePath + ": the shared state is not set up");
  }

  MainErrorTrap mainTrap(program);
  ArmedTrap armed(program.rt.traps, mainTrap);

  program.pageLength = derivePageLength(program.state, program.pageLength);
  if (program.state.runMode == kPickSheetMode) {
    pickSheetMenu(program);
  } else {
    playerMenu(program);
  }
}

void playerMenu(Program& program) {
  for (;;) {
    drawPlayerMenu(program);
    for (bool redraw = false; !redraw;) {
      const MenuAnswer answer = askOption(program, kPlayerOptionRow);
      switch (answer.key) {
        case MenuKey::Esc: handBack(program); break;
        case MenuKey::F7:
          setPrintOptions(program);
          redraw = true;
          break;
        case MenuKey::Choice:
          if (answer.choice == 1) {
            maintainPlayerRecords(program);
            redraw = true;
          } else if (answer.choice == 2) {
            printPlayerList(program);
          } else if (answer.choice == kPlayerChoices) {
            printPlayerLabels(program);
          }
          break;
      }
    }
  }
}

void pickSheetMenu(Program& program) {
  for (;;) {
    drawPickSheetMenu(program);
    for (bool redraw = false; !redraw;) {
      const MenuAnswer answer = askOption(program, kPickSheetOptionRow);
      if (answer.key == MenuKey::Esc) {
        handBack(program);
        continue;
      }
      // F7 leaves the field empty, which reads as 0: it has no effect here.
      if (answer.choice < 1 || answer.choice > kPickSheetChoices) continue;
      program.sheetLayout = static_cast<std::int16_t>(answer.choice);
      // The run arms the printing trap; the trap in force before it is put
      // back afterwards, so that a failed hand-back from this menu still gets
      // the missing-file screen.
      runtime::ErrorTrap* inForce = program.rt.traps.armed();
      try {
        printPickSheets(program);
      } catch (...) {
        program.rt.traps.arm(inForce);
        throw;
      }
      program.rt.traps.arm(inForce);
      redraw = true;
    }
  }
}

void handBack(Program& program) {
  program.screen().resetWindow();
  // ZOV is started only with the state on disk: a state that cannot be
  // written stays here, with the user told and free to try again.
  try {
    if (program.writeState) program.writeState();
  } catch (const runtime::StateFileError&) {
    showTrapMessage(program, std::string(kNotSavedMessage));
    return;
  }
  const std::string zov = program.state.programPath + "ZOV";
  for (;;) {
    const int failure = program.rt.process.handOver(zov, {program.stateFilePath});
    // Returns when the trap in force asks for the start to be tried again.
    program.rt.traps.raise({runtime::error::FileNotFound, zov, std::strerror(failure)});
  }
}

}  // namespace poolsheets
