/*
 * Draws the frame, the week field and the row-25 messages that the week's screens share.
 * startWeekScreen and redrawWeekScreenHeader centre the title the same way, with one blank on each
 * side, so a redraw lands exactly where the first draw did. askWeekNumber calls askField in a loop
 * and checks each answer with weekRefusal against the season's length and the week's games,
 * leaving any refusal on row 24. tellOnStatusLine and askYesNoOnStatusLine both save row 25 into
 * state.promptStatusSave and restore it afterwards; since they share that one save area, one must
 * finish before the other starts.
 */
#include "week/week_screen.h"

#include <algorithm>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "runtime/screen.h"
#include "runtime/text.h"
#include "scoring/held_week.h"
#include "scoring/messages.h"
#include "state/schedule.h"

namespace poolsheets {

namespace {

// The status line is the screen's last row, the row 25 that the header's comments speak of.
constexpr int kStatusRow = runtime::kRows;
constexpr std::string_view kPressAnyKey = " - PRESS ANY KEY";

}  // namespace

// Cuts first, then pads with blanks. With width 5, "ABCDEFG" becomes "ABCDE" and "AB" becomes "AB
// ". A negative width counts as 0 and gives an empty string.
std::string fitted(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(std::max(0, width))));
  out.resize(static_cast<std::size_t>(std::max(0, width)), ' ');
  return out;
}

// A value wider than width comes back whole and is never cut: 12345 in width 3 stays "12345",
// while 42 in width 5 becomes "   42". A minus sign counts toward the width.
std::string rightAligned(long long value, int width) {
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

namespace {

// The column centres the padded text, blanks included, so the first draw and the redraw put the
// title in the same place.
std::string shownTitle(std::string_view title) { return " " + std::string(title) + " "; }
int titleColumn(const std::string& shown) { return runtime::centreColumn(static_cast<int>(shown.size())); }

}  // namespace

void startWeekScreen(Program& program, std::string_view title) {
  const std::string shown = shownTitle(title);
  startScreen(program, shown, titleColumn(shown), true);
}

// Row 1 is blanked across every column before the header is drawn, so a shorter title leaves no
// trace of a longer one. Normal colours are set both before and after, so the caller goes on in
// normal colours.
void redrawWeekScreenHeader(Program& program, std::string_view title) {
  const std::string shown = shownTitle(title);
  setNormalColours(program);
  program.screen().printAt(1, 1, runtime::blanks(runtime::kColumns));
  drawPoolHeader(program, shown, titleColumn(shown), true);
  setNormalColours(program);
}

// A held week is offered only while it is still open. With no held week (0), or with a held week
// that is closed, the current-week control value is offered instead.
int offeredWeek(const SharedState& state) {
  const int held = scoring::heldWeek(state);
  return held != 0 && !isWeekClosed(state, held) ? held : state.control(cv::currentWeek);
}

namespace {

// Why the week field cannot take what it holds; empty when it can.
std::string weekRefusal(const SharedState& state, const std::string& text) {
  if (runtime::trim(text).empty()) return "TYPE A WEEK NUMBER";
  const std::int64_t week = runtime::wholeNumberFromText(text);
  // The upper bound is never below 1, so a season with no weeks set still lets week 1 through this
  // test; that week is then judged by whether it has games.
  if (week < 1 || week > std::max(1, weeksInSeason(state))) return "WEEK " + std::to_string(week) + " IS NOT IN THE SEASON";
  if (gamesInWeek(state, static_cast<int>(week)) == 0) return scoring::noGamesMessage(static_cast<int>(week));
  return {};
}

}  // namespace

std::optional<int> askWeekNumber(Program& program, int row, int column, int offered) {
  // An offered week of 0 or less starts the field empty.
  std::string text = offered > 0 ? std::to_string(offered) : std::string{};
  bool refused = false;
  for (;;) {
    const FieldAnswer answer = askField(program, {.row = row,
                                                  .column = column,
                                                  .length = 2,
                                                  .fieldClass = FieldClass::Digits,
                                                  .text = text,
                                                  .keys = {EndKey::Enter, EndKey::Down, EndKey::F10, EndKey::Esc},
                                                  .keepHighlight = true,
                                                  .typingReplaces = true});
    if (answer.endKey == EndKey::Esc) return std::nullopt;
    // The refused answer becomes the field's text, so the next ask shows what was typed. The
    // refused flag records that row 24 holds a reason, so that row is blanked only when there is
    // something to clear.
    if (const std::string why = weekRefusal(program.state, answer.text); !why.empty()) {
      errorTone(program);
      showLine(program, kWeekMessageRow, why);
      text = answer.text;
      refused = true;
      continue;
    }
    if (refused) showLine(program, kWeekMessageRow, "");
    // Once a week passes, Enter, Down and F10 all take it the same way; the caller is not told
    // which key ended the field.
    return static_cast<int>(runtime::wholeNumberFromText(answer.text));
  }
}

void tellOnStatusLine(Program& program, std::string_view words, Tone tone) {
  SharedState& state = program.state;
  saveStatusLine(program, state.promptStatusSave);
  std::string message = " " + std::string(words) + std::string(kPressAnyKey) + " ";
  // The cut comes after the padding, so an overlong message loses its tail first: the closing
  // blank, then part of " - PRESS ANY KEY".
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
  // The question is centred as if it were two columns wider, which leaves room for the blank and
  // the one-character answer field that follow it.
  const int column = runtime::centreColumn(static_cast<int>(shown.size()) + 2);
  setReverseColours(program);
  program.screen().printAt(kStatusRow, column, shown);
  setNormalColours(program);
  // The field starts at N, and only a Y that ends with some key other than ESC counts as yes.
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
  // The text is cut to kColumns - 1 characters because it starts in column 2.
  program.screen().printAt(row, 2, text.substr(0, runtime::kColumns - 1));
}

}  // namespace poolsheets
