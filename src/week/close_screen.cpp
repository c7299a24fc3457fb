/*
 * Runs the screen that closes the held week or reopens the last closed one. It scores the held
 * week and draws a summary of pots, places, side options and unverified sheets, then asks
 * scoring::closeWeek for a closed copy of the state; if that succeeds it offers to close, and
 * otherwise it offers to reopen the last closed week, and when neither is possible it shows why
 * the close was refused. The program's state is replaced only after a yes answer, by the whole
 * SharedState the scoring call returned, and the summary is then redrawn from the new state.
 */
#include "week/close_screen.h"

#include <string>

#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "runtime/screen.h"
#include "runtime/text.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "scoring/messages.h"
#include "scoring/week_score.h"
#include "week/week_screen.h"

namespace poolsheets {

namespace {

constexpr std::string_view kTitle = "CLOSE OR REOPEN A WEEK";

constexpr int kWeekRow = 3;
constexpr int kMoneyRow = 5;
constexpr int kPlacesHeadingRow = 7;
constexpr int kFirstPlaceRow = 8;
constexpr int kLastPlaceRow = 16;
constexpr int kOptionsRow = 18;
constexpr int kSeasonPotRow = 21;
constexpr int kUnverifiedRow = 22;
constexpr int kReasonRow = 24;
constexpr int kNameWidth = 28;

constexpr ScreenText kExitHint{25, 71, "ESC=EXIT"};

// Whole dollars with no separators: 1250 gives "$1250".
std::string money(std::int64_t dollars) { return "$" + std::to_string(dollars); }

// 1, 2 and 3 get their own suffixes; any other place takes "TH", so 4 gives "4TH".
std::string ordinal(int place) {
  switch (place) {
    case 1: return "1ST";
    case 2: return "2ND";
    case 3: return "3RD";
    default: return std::to_string(place) + "TH";
  }
}

// The winners of a side option, by number and name.
std::string optionWinners(const scoring::WeekScore& score, bool gamesRight) {
  std::string names;
  for (const scoring::PlayerWeek& p : score.players) {
    const auto status = gamesRight ? p.gamesRightOption : p.mondayTieOption;
    // Only players whose status is Won are listed; when no player has Won the text reads NO
    // ENTRANTS.
    if (status != scoring::OptionStatus::Won) continue;
    // Names join as "#4 SMITH, #12 JONES".
    names += (names.empty() ? "" : ", ") + ("#" + std::to_string(p.number) + " " + p.name);
  }
  return names.empty() ? "NO ENTRANTS" : names;
}

void drawSummary(Program& program, const scoring::WeekScore& score) {
  showLine(program, kWeekRow,
           "WEEK " + std::to_string(score.week) + (score.closed ? "   CLOSED" : "   OPEN") + "   SHEETS " +
               std::to_string(score.players.size()));
  showLine(program, kMoneyRow,
           "POT " + money(score.pot) + "   GAMES RIGHT POT " + money(score.gamesRightPot) + "   " +
               (program.state.control(cv::mondayNightTieBreaker) != 0 ? "MONDAY NIGHT POT " : "TIE BREAKER POT ") +
               money(score.mondayTiePot));
  showLine(program, kPlacesHeadingRow, "PLACE  #   NAME                          SCORE  GUESS   PRIZE");
  int row = kFirstPlaceRow;
  for (const scoring::PlayerWeek& p : score.players) {
    // The list stops at the first player who won no prize and is placed beyond the prize places.
    if (p.prize == 0 && p.place > scoring::kPrizePlaces) break;
    // Rows 8 to 16 leave room for at most nine place lines.
    if (row > kLastPlaceRow) break;
    showLine(program, row++,
             fitted(ordinal(p.place), 5) + rightAligned(p.number, 4) + "   " + fitted(p.name, kNameWidth) +
                 rightAligned(p.score, 7) + (p.guess ? rightAligned(*p.guess, 7) : std::string(7, ' ')) +
                 rightAligned(p.prize, 8));
  }
  // Each option line is drawn only while that option is switched on in the control values.
  if (program.state.control(cv::gamesRightOption) != 0) {
    showLine(program, kOptionsRow, "GAMES RIGHT OPTION: " + optionWinners(score, true));
  }
  if (program.state.control(cv::mondayTieOption) != 0) {
    showLine(program, kOptionsRow + 1,
             std::string(program.state.control(cv::mondayNightTieBreaker) != 0 ? "MONDAY NIGHT OPTION: "
                                                                              : "TIE BREAKER OPTION: ") +
                 optionWinners(score, false));
  }
  showLine(program, kSeasonPotRow,
           "TO THE SEASON POT " + money(score.remainder) + "   SEASON POT " + money(score.seasonPot));
  // Sheets keyed only once may still hold a typing mistake; the close is the
  // manager's call all the same.
  showLine(program, kUnverifiedRow,
           score.unverified == 0 ? std::string{}
                                 : "WARNING: " + std::to_string(score.unverified) + " OF " +
                                       std::to_string(score.players.size()) + " SHEETS NOT VERIFIED");
}

}  // namespace

void closeOrReopenWeek(Program& program) {
  SharedState& state = program.state;
  startWeekScreen(program, kTitle);
  drawText(program, kExitHint);

  const int held = scoring::heldWeek(state);
  const scoring::Refusable<scoring::WeekScore> score = scoring::scoreWeek(state, held);
  // A refused score leaves the summary undrawn, but closing or reopening is still offered.
  if (score) drawSummary(program, *score);

  // closeWeek works on a copy; the program's state stays untouched until the manager answers yes.
  const scoring::Refusable<SharedState> closing = scoring::closeWeek(state, held);
  if (closing) {
    if (askYesNoOnStatusLine(program, "CLOSE WEEK " + std::to_string(held) + " (Y/N)")) {
      // The whole state is replaced, then rescored so the redrawn summary shows the week as
      // closed.
      state = closing.value();
      redrawWeekScreenHeader(program, kTitle);
      drawSummary(program, scoring::scoreWeek(state, held).value());
      tellOnStatusLine(program, "WEEK " + std::to_string(held) + " IS CLOSED", Tone::None);
    }
    // When the held week can close, no reopening is offered, whatever the answer was.
    return;
  }
  const int lastClosed = state.control(cv::lastClosedWeek);
  // With lastClosedWeek at 0 there is nothing to reopen, so a refusal carrying the no-week-closed
  // message leads to the final status line.
  const scoring::Refusable<SharedState> reopening =
      lastClosed > 0 ? scoring::reopenWeek(state, lastClosed) : scoring::Refusable<SharedState>(scoring::Refusal{scoring::noWeekClosedMessage()});
  if (reopening) {
    // Why the held week cannot close, above the offer to reopen the last one.
    if (!isWeekClosed(state, held)) showLine(program, kReasonRow, closing.reason());
    if (askYesNoOnStatusLine(program, "REOPEN WEEK " + std::to_string(lastClosed) + " (Y/N)")) {
      state = reopening.value();
      redrawWeekScreenHeader(program, kTitle);
      // The held week is asked for again from the reopened state before rescoring.
      if (const auto again = scoring::scoreWeek(state, scoring::heldWeek(state))) drawSummary(program, *again);
      tellOnStatusLine(program, "WEEK " + std::to_string(lastClosed) + " IS OPEN AGAIN", Tone::None);
    }
    return;
  }
  // Neither a close nor a reopen is possible, so the close refusal's reason is shown.
  tellOnStatusLine(program, closing.reason());
}

}  // namespace poolsheets
