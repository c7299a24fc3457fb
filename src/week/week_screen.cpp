#include "week/week_screen.h"

#include <algorithm>

#include "console/field_editor.h"
#include "console/form.h"
#include "console/screen_helpers.h"
#include "runtime/screen.h"
#include "runtime/text.h"
#include "scoring/held_week.h"
#include "scoring/messages.h"
#include "state/schedule.h"

namespace poolsheets {

namespace {

constexpr int kStatusRow = runtime::kRows;
constexpr std::string_view kPressAnyKey = " - PRESS ANY KEY";

}  // namespace

std::string fitted(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(std::max(0, width))));
  out.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
  return out;
}

std::string rightAligned(long long value, int width) {
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

void startWeekScreen(Program& program, std::string_view title) {
  const std::string shown = " " + std::string(title) + " ";
  startScreen(program, shown, runtime::centreColumn(static_cast<int>(shown.size())), true);
}

int offeredWeek(const SharedState& state) {
  const int held = scoring::heldWeek(state);
  return held != 0 ? held : state.control(cv::currentWeek);
}

std::optional<int> askWeekNumber(Program& program, int row, int column, int offered) {
  const int lastWeek = std::max(1, weeksInSeason(program.state));
  for (;;) {
    const NumberAnswer answer =
        askNumber(program, {.setup = {.row = row,
                                      .column = column,
                                      .length = 2,
                                      .fieldClass = FieldClass::Digits,
                                      .text = offered > 0 ? std::to_string(offered) : std::string{},
                                      .keys = {EndKey::Enter, EndKey::Down, EndKey::F10, EndKey::Esc},
                                      .keepHighlight = true},
                            .low = 1,
                            .high = lastWeek,
                            .unchecked = {EndKey::Esc},
                            .afterRefusal = AfterRefusal::ShowTyped});
    if (!answer.value) return std::nullopt;
    const int week = static_cast<int>(*answer.value);
    if (gamesInWeek(program.state, week) == 0) {
      tellOnStatusLine(program, scoring::noGamesMessage(week));
      offered = week;
      continue;
    }
    return week;
  }
}

void tellOnStatusLine(Program& program, std::string_view words, Tone tone) {
  SharedState& state = program.state;
  saveStatusLine(program, state.promptStatusSave);
  std::string message = " " + std::string(words) + std::string(kPressAnyKey) + " ";
  if (message.size() > static_cast<std::size_t>(runtime::kColumns)) message.resize(runtime::kColumns);
  setReverseColours(program);
  program.screen().printAt(kStatusRow, runtime::centreColumn(static_cast<int>(message.size())), message);
  setNormalColours(program);
  if (tone == Tone::Error) errorTone(program);
  program.console().waitKey();
  restoreStatusLine(program, state.promptStatusSave);
}

bool askYesNoOnStatusLine(Program& program, std::string_view question) {
  SharedState& state = program.state;
  saveStatusLine(program, state.promptStatusSave);
  const std::string shown = " " + std::string(question) + " ";
  const int column = runtime::centreColumn(static_cast<int>(shown.size()) + 2);
  setReverseColours(program);
  program.screen().printAt(kStatusRow, column, shown);
  setNormalColours(program);
  const FieldAnswer answer = askField(program, {.row = kStatusRow,
                                                .column = column + static_cast<int>(shown.size()) + 1,
                                                .length = 1,
                                                .fieldClass = FieldClass::YesNo,
                                                .text = "N",
                                                .keys = {EndKey::Esc, EndKey::Enter},
                                                .autoAccept = true});
  restoreStatusLine(program, state.promptStatusSave);
  return answer.endKey != EndKey::Esc && answer.text == "Y";
}

void showLine(Program& program, int row, std::string_view text) {
  setNormalColours(program);
  program.screen().printAt(row, 1, runtime::blanks(runtime::kColumns));
  program.screen().printAt(row, 2, text.substr(0, runtime::kColumns - 1));
}

}  // namespace poolsheets
