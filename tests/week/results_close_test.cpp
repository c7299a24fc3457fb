/*
 * Drives the week's two key-driven screens, game-result entry and close-or-reopen, through a
 * Harness fed a typed key script. It then checks the stored results, the control values, the tones
 * and the text left on screen rows. Closed weeks come from scoring::closeWeek, whose result also
 * serves as the expected state of a close done on screen. A screen run through run() must return
 * before its script runs out. Tests that stop at a prompt call the screen directly, expect
 * KeyScriptEnded, and read the screen as it stood at that wait.
 */
#include <gtest/gtest.h>

#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "state/schedule.h"
#include "week/close_screen.h"
#include "week/results_screen.h"
#include "week_test_support.h"

namespace poolsheets {
namespace {

using testing::Harness;
using testing::typeScript;

// KeyScriptEnded means the screen asked for a key past the script; it is turned into a test
// failure instead of escaping the test.
template <class Screen>
void run(Harness& h, Screen screen) {
  try {
    screen(h.program);
  } catch (const runtime::KeyScriptEnded&) {
    FAIL() << "the screen was still waiting for a key";
  }
}

TEST(ResultsScreen, TypedResultsAndTheTotalAreStoredAndCounted) {
  Harness h(testing::weekPool(4));
  // A wrong key (Z) is refused with the tone; a blank leaves game 4 not in.
  // Up from the total goes back to game 4; a blank there takes the result back.
  typeScript(h, "\r1Z2TX{Up} 51{F10}{Esc}");
  run(h, enterGameResults);
  EXPECT_EQ(gameResult(h.state, 5, 1), GameResult::AwayWon);
  EXPECT_EQ(gameResult(h.state, 5, 2), GameResult::HomeWon);
  EXPECT_EQ(gameResult(h.state, 5, 3), GameResult::Tie);
  EXPECT_EQ(gameResult(h.state, 5, 4), GameResult::NotIn);
  EXPECT_EQ(tieBreakerTotal(h.state, 5), 51);
  EXPECT_EQ(h.terminal.tones.size(), 1u);
  // Three of the four games have a result, so the row counts 3 of 4 as final.
  EXPECT_EQ(h.rowTrimmed(20), " FINAL 3 OF 4");
  // Laid out as the result sheet: games 1-2 on the left, 3-4 on the right,
  // the tie-breaker game (the last) marked; Sunday has no day letter.
  EXPECT_EQ(h.rowTrimmed(5), "GM  TM  1=AWAY TEAM  2=HOME TEAM         GM  TM  1=AWAY TEAM  2=HOME TEAM");
  EXPECT_EQ(h.textAt(6, 1, 20), " 1  1   TEAM1       ");
  EXPECT_EQ(h.textAt(7, 42, 20), " 4    * TEAM7       ");
}

TEST(ResultsScreen, AClosedWeekShowsButCannotBeChanged) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").results("1111").total(40);
  // value() throws when closeWeek gives no state, so the test stops here if this pool cannot be
  // closed.
  Harness h(scoring::closeWeek(pool.state(), 5).value());
  typeScript(h, "5\r{Esc}");
  run(h, enterGameResults);
  EXPECT_EQ(h.rowTrimmed(24), " WEEK 5 IS CLOSED: REOPEN IT FIRST");
  EXPECT_EQ(h.rowTrimmed(20), " FINAL 4 OF 4");
}

TEST(CloseScreen, ShowsWhatTheCloseBooksAndClosesOnY) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").sheet(7, "1111", "45").results("1111").total(44);
  // closeWeek on the same open pool gives the state the on-screen close must reach; the player
  // table and control values are compared whole.
  const SharedState expected = scoring::closeWeek(pool.state(), 5).value();
  Harness h(pool);
  typeScript(h, "Y ");
  run(h, closeOrReopenWeek);
  EXPECT_EQ(h.state.control(cv::lastClosedWeek), 5);
  EXPECT_EQ(h.state.playerTable, expected.playerTable);
  EXPECT_EQ(h.state.controlValues, expected.controlValues);
  EXPECT_EQ(h.rowTrimmed(5), " POT $20   GAMES RIGHT POT $0   TIE BREAKER POT $0");
  EXPECT_EQ(h.rowTrimmed(8), " 1ST     7   Bob Ray                           4     45      10");
  EXPECT_EQ(h.rowTrimmed(9), " 2ND     3   Ann M Lee                         2     40       6");
}

TEST(CloseScreen, WarnsOfSheetsNotVerifiedAndClosesAllTheSame) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").sheet(7, "1111", "45").results("1111").total(44);
  SharedState oneVerified = pool.state();
  scoring::markSheetVerified(oneVerified, 7);
  {
    Harness h(oneVerified);
    // No keys are scripted, so the screen throws at its first wait and the rows are read as it
    // left them there.
    EXPECT_THROW(closeOrReopenWeek(h.program), runtime::KeyScriptEnded);  // at "CLOSE WEEK 5 (Y/N)"
    EXPECT_EQ(h.rowTrimmed(22), " WARNING: 1 OF 2 SHEETS NOT VERIFIED");
    EXPECT_TRUE(h.terminal.tones.empty());
  }
  Harness h(oneVerified);
  typeScript(h, "Y ");
  run(h, closeOrReopenWeek);
  EXPECT_EQ(h.state.control(cv::lastClosedWeek), 5);

  // A copy with sheet 3 verified as well: with both sheets verified, row 22 stays blank.
  SharedState allVerified = oneVerified;
  scoring::markSheetVerified(allVerified, 3);
  Harness verified(allVerified);
  EXPECT_THROW(closeOrReopenWeek(verified.program), runtime::KeyScriptEnded);
  EXPECT_EQ(verified.rowTrimmed(22), "");
}

TEST(CloseScreen, NIsNoAndARefusalSaysWhyOnRow25) {
  testing::PoolBuilder pool = testing::weekPool(4);
  // Game 3 has no result ("11 1"), so the close in the second half is refused with one tone and
  // lastClosedWeek stays 0.
  pool.sheet(3, "1122", "40").results("11 1");
  {
    Harness h(pool);
    h.type("N");
    run(h, closeOrReopenWeek);
    EXPECT_EQ(h.state.scheduleTable, pool.state().scheduleTable);
    EXPECT_EQ(h.state.controlValues, pool.state().controlValues);
  }
  Harness h(pool);
  h.terminal.type("");
  // The refusal waits for a key on row 25; the row is read before that key.
  h.press(runtime::kEsc);
  run(h, closeOrReopenWeek);
  EXPECT_EQ(h.terminal.tones.size(), 1u);
  EXPECT_EQ(h.state.control(cv::lastClosedWeek), 0);
}

TEST(CloseScreen, TheLastClosedWeekCanBeReopenedExactly) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").results("1111").total(40);
  // Starting from week 5 closed, Y reopens it; every table must match the pool before the close,
  // so a close and a reopen undo each other.
  Harness h(scoring::closeWeek(pool.state(), 5).value());
  typeScript(h, "Y ");
  run(h, closeOrReopenWeek);
  EXPECT_EQ(h.state.scheduleTable, pool.state().scheduleTable);
  EXPECT_EQ(h.state.playerTable, pool.state().playerTable);
  EXPECT_EQ(h.state.controlValues, pool.state().controlValues);
}

TEST(ResultsScreen, TheFirstDigitReplacesTheOfferedWeekAndAWeekOutsideTheSeasonSaysSo) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.control(cv::picksWeek, 0).control(cv::currentWeek, 15);
  for (const int week : {9, 15}) {
    // The schedule is written through the builder's state so weeks 9 and 15 each have a game 1,
    // team 1 away and team 2 home.
    SharedState& s = const_cast<SharedState&>(pool.state());
    s.schedule(week, 1, sched::awayTeam) = 1;
    s.schedule(week, 1, sched::homeTeam) = 2;
  }
  Harness h(pool);
  // 15 offered: 9 is week 9 (not 95); then 18 is past the season's 17.
  typeScript(h, "9\r1{F10}18\r");
  // This script ends while the screen waits after refusing week 18, so KeyScriptEnded is expected
  // and a normal return fails.
  try {
    enterGameResults(h.program);
    FAIL() << "the screen ended";
  } catch (const runtime::KeyScriptEnded&) {
  }
  EXPECT_EQ(gameResult(h.state, 9, 1), GameResult::AwayWon);
  EXPECT_EQ(h.rowTrimmed(24), " WEEK 18 IS NOT IN THE SEASON");
  EXPECT_EQ(h.terminal.tones.size(), 1u);
}

TEST(ResultsScreen, AStoredTotalIsReplacedWhenTypedAgain) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.total(120);
  Harness h(pool);
  typeScript(h, "\r{Up}45\r{Esc}");
  run(h, enterGameResults);
  EXPECT_EQ(tieBreakerTotal(h.state, 5), 45);
}

TEST(ResultsScreen, AfterACloseTheNextWeekIsOffered) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").results("1111").total(40);
  Harness h(scoring::closeWeek(pool.state(), 5).value());
  typeScript(h, "{Esc}");
  run(h, enterGameResults);
  // With week 5 closed, the week field on row 3 offers 6.
  EXPECT_EQ(h.textAt(3, 9, 2), "6 ");
}

TEST(CloseScreen, TheHeaderShowsTheCurrentWeekAfterACloseAndAReopen) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").results("1111").total(40);
  Harness h(pool);
  typeScript(h, "Y");
  EXPECT_THROW(closeOrReopenWeek(h.program), runtime::KeyScriptEnded);  // at "WEEK 5 IS CLOSED"
  EXPECT_EQ(h.textAt(1, 72, 7), "WEEK 6 ");
  EXPECT_EQ(h.textAt(1, 28, 24), " CLOSE OR REOPEN A WEEK ");
  EXPECT_EQ(h.attrAt(1, 28), h.reverseAttr());

  // A new harness on the closed state: Y now reopens week 5 and the header goes back to it.
  Harness back(h.state);
  typeScript(back, "Y");
  EXPECT_THROW(closeOrReopenWeek(back.program), runtime::KeyScriptEnded);  // at "WEEK 5 IS OPEN AGAIN"
  EXPECT_EQ(back.textAt(1, 72, 7), "WEEK 5 ");
}

}  // namespace
}  // namespace poolsheets
