#include <gtest/gtest.h>

#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "week/picks_screen.h"
#include "week_test_support.h"

namespace poolsheets {
namespace {

using testing::Harness;
using testing::typeScript;

constexpr std::string_view kSixteenPicks = "1212121212121212";

std::string picksOf(const SharedState& s, int player, int games) {
  std::string picks;
  for (int g = 1; g <= games; ++g) picks += static_cast<char>('0' + s.pick(player, g, pickItem::choice));
  return picks;
}

void run(Harness& h) {
  try {
    enterPlayerPicks(h.program);
  } catch (const runtime::KeyScriptEnded&) {
    FAIL() << "the screen was still waiting for a key";
  }
}

// For a look at the screen while it waits: true when the keys ran out first.
bool runUntilKeysEnd(Harness& h) {
  try {
    enterPlayerPicks(h.program);
  } catch (const runtime::KeyScriptEnded&) {
    return true;
  }
  return false;
}

TEST(PicksScreen, ASixteenGameSheetGoesInWithinTwentyFourKeys) {
  Harness h(testing::weekPool());
  // The week offered is the held one.
  typeScript(h, "\r");
  const std::size_t keys = typeScript(h, "3\r" + std::string(kSixteenPicks) + "45{F10}");
  typeScript(h, "{Esc}");
  run(h);

  EXPECT_LE(keys, 24u);
  EXPECT_EQ(picksOf(h.state, 3, 16), "1212121212121212");
  EXPECT_EQ(h.state.playerEntry(3, sheetEntry::guess), "45");
  EXPECT_TRUE(scoring::hasSheet(h.state, 3, 5));
  EXPECT_TRUE(h.terminal.tones.empty());
  // The stub's groups: game 1 on row 6 at the left, game 10 on row 6 at the right.
  EXPECT_EQ(h.textAt(6, 1, 2), " 1");
  EXPECT_EQ(h.textAt(6, 8, 5), "TEAM1");
  EXPECT_EQ(h.textAt(6, 41, 2), "10");
  EXPECT_EQ(h.textAt(10, 1, 2), " 4");
  EXPECT_EQ(h.attrAt(6, 6), h.reverseAttr());
  EXPECT_EQ(h.rowTrimmed(22), " SHEETS IN: 1 OF 4 ACTIVE PLAYERS");
  EXPECT_EQ(h.rowTrimmed(24), " SHEET OF #3 HAS 16 OF 16 PICKS");
  // F10 offered the next active player, with that player's name and sheet.
  EXPECT_EQ(h.textAt(3, 23, 2), "7 ");
  EXPECT_EQ(h.textAt(3, 27, 8), "Bob Ray ");
  EXPECT_EQ(h.textAt(6, 6, 1), " ");
}

TEST(PicksScreen, F10OffersTheNextPlayerSoAPileGoesInInPlayerOrder) {
  Harness h(testing::weekPool(4));
  typeScript(h, "\r\r1122{F10}\r2211{F10}\r{F10}{Esc}");
  run(h);
  EXPECT_EQ(picksOf(h.state, 3, 4), "1122");
  EXPECT_EQ(picksOf(h.state, 7, 4), "2211");
  // Player 8's F10 on an empty sheet stores nothing.
  EXPECT_FALSE(scoring::hasSheet(h.state, 8, 5));
  EXPECT_EQ(h.textAt(3, 23, 2), "12");
}

TEST(PicksScreen, AWrongKeyIsRefusedWithTheToneAndTheFieldAskedAgain) {
  Harness h(testing::weekPool(4));
  // Player 5 is no player; 3 is no pick, and game 1 waits until a 1 comes.
  typeScript(h, "\r5\r3\r31{Esc}{Esc}");
  run(h);
  EXPECT_EQ(h.terminal.tones.size(), 2u);
  EXPECT_EQ(picksOf(h.state, 3, 4), "1000");
}

TEST(PicksScreen, Row24SaysWhatIsWrongWithTheSheetWithoutRefusingIt) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.control(cv::pointsColumn, -1);
  Harness h(pool);
  // Pick, points: 4 and 4 (twice), 9 (out of range); no tie-breaker.
  // The last ESC leaves from the player field, so row 24 shows the sheet
  // as it stood while it was typed.
  typeScript(h, "\r\r14\r24\r19\r");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.state.pick(3, 2, pickItem::points), 4);
  EXPECT_EQ(h.state.pick(3, 3, pickItem::points), 9);
  EXPECT_EQ(h.rowTrimmed(24), " 3 OF 4 PICKS; POINTS 4 WRITTEN TWICE; POINTS 9 OUT OF RANGE; NO TIE-BREAKER");
}

TEST(PicksScreen, SheetProblems) {
  scoring::Sheet sheet;
  for (std::size_t g = 1; g <= 15; ++g) sheet.picks[g] = 1;
  sheet.points[1] = 3;
  sheet.points[2] = 3;
  sheet.points[3] = 17;
  EXPECT_EQ(sheetProblems(sheet, 16, true),
            (std::vector<std::string>{"15 OF 16 PICKS", "POINTS 3 WRITTEN TWICE", "POINTS 17 OUT OF RANGE",
                                      "NO TIE-BREAKER"}));
  EXPECT_EQ(sheetProblems(sheet, 16, false), (std::vector<std::string>{"15 OF 16 PICKS", "NO TIE-BREAKER"}));
  EXPECT_EQ(sheetLeftLine(sheet, 19, 16, false), "SHEET OF #19 HAS 15 OF 16 PICKS; NO TIE-BREAKER");
  sheet.picks[16] = 2;
  sheet.guess = 40;
  EXPECT_TRUE(sheetProblems(sheet, 16, false).empty());
  EXPECT_EQ(sheetLeftLine(sheet, 19, 16, false), "SHEET OF #19 HAS 16 OF 16 PICKS");
  // Only the week's games count: a pick past them is none of its picks.
  EXPECT_EQ(sheetProblems(sheet, 17, false), (std::vector<std::string>{"16 OF 17 PICKS"}));
  EXPECT_EQ(sheetProblems(sheet, 4, false), (std::vector<std::string>{}));
}

// Week 5 held; week 6 has four games too.
testing::PoolBuilder twoWeekPool() {
  testing::PoolBuilder pool = testing::weekPool(4);
  for (int g = 1; g <= 4; ++g) {
    SharedState& s = const_cast<SharedState&>(pool.state());
    s.schedule(6, g, sched::awayTeam) = 2 * g - 1;
    s.schedule(6, g, sched::homeTeam) = 2 * g;
  }
  return pool;
}

TEST(PicksScreen, AnotherWeekIsAskedForFirstWhenTheHeldWeekHasNoSheets) {
  // Without sheets the question comes first; N keeps week 5, Y starts week 6.
  for (const char answer : {'N', 'Y'}) {
    Harness h(twoWeekPool());
    h.type("6\r");
    h.type(std::string(1, answer));
    typeScript(h, "{Esc}");
    run(h);
    EXPECT_EQ(h.state.control(cv::picksWeek), answer == 'Y' ? 6 : 5);
  }
}

// Sheets typed under the wrong week: asking for the right one is refused
// while they are held, and the screen offers to clear them.
TEST(PicksScreen, AWeekRefusedForTheHeldWeeksSheetsOffersToClearThem) {
  testing::PoolBuilder pool = twoWeekPool();
  pool.sheet(3, "1122", "40").sheet(7, "2211");
  {
    Harness h(pool);
    h.type("6\r");
    EXPECT_TRUE(runUntilKeysEnd(h));
    EXPECT_EQ(h.rowTrimmed(24), " WEEK 5 PICKS ARE NOT CLOSED: 2 SHEETS IN");
    EXPECT_NE(h.row(25).find("CLEAR WEEK 5 PICKS (Y/N)"), std::string::npos);
    EXPECT_EQ(h.terminal.tones.size(), 1u);
  }
  {
    // N, or ESC: nothing changes, and the week is asked again.
    for (const std::string no : {"N", "{Esc}"}) {
      Harness h(pool);
      typeScript(h, "6\r" + no + "{Esc}");
      run(h);
      EXPECT_EQ(h.state.playerEntries, pool.state().playerEntries);
      EXPECT_EQ(h.state.playerPicks, pool.state().playerPicks);
      EXPECT_EQ(h.state.control(cv::picksWeek), 5);
      EXPECT_EQ(h.rowTrimmed(24), "");
    }
  }
  // Y: week 5's sheets are gone, as `clear-picks` would leave them, and
  // week 6 is held at once, its first player offered.
  Harness h(pool);
  typeScript(h, "6\rY");
  EXPECT_TRUE(runUntilKeysEnd(h));
  const SharedState expected = scoring::startWeekPicks(scoring::clearHeldPicks(pool.state()).value(), 6).value();
  EXPECT_EQ(h.state.playerPicks, expected.playerPicks);
  EXPECT_EQ(h.state.playerEntries, expected.playerEntries);
  EXPECT_EQ(h.state.control(cv::picksWeek), 6);
  EXPECT_FALSE(scoring::hasSheet(h.state, 3, 6));
  EXPECT_EQ(h.rowTrimmed(22), " SHEETS IN: 0 OF 4 ACTIVE PLAYERS");
  EXPECT_EQ(h.textAt(3, 23, 2), "3 ");
}

// A closed held week is no mistake to clear: asking for a week already
// closed is only refused.
TEST(PicksScreen, AClosedWeekIsRefusedWithoutAnOfferToClear) {
  testing::PoolBuilder pool = twoWeekPool();
  pool.sheet(3, "1122", "40").results("1111").total(40);
  SharedState closed = scoring::closeWeek(pool.state(), 5).value();
  closed = scoring::startWeekPicks(closed, 6).value();
  Harness h(closed);
  typeScript(h, "5\r");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_NE(h.row(25).find("WEEK 5 IS ALREADY CLOSED - PRESS ANY KEY"), std::string::npos);
}

TEST(PicksScreen, AClosedWeeksPicksShowButCannotBeChanged) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").results("1111").total(40);
  const SharedState closed = scoring::closeWeek(pool.state(), 5).value();
  Harness h(closed);
  // Week 5 is offered; player 3's picks show; the 2 typed goes to the player field.
  h.state.control(cv::currentWeek) = 5;
  typeScript(h, "\r3\r2{Esc}");
  run(h);
  EXPECT_EQ(picksOf(h.state, 3, 4), "1122");
  EXPECT_EQ(h.rowTrimmed(24), " WEEK 5 IS CLOSED: REOPEN IT FIRST");
  EXPECT_EQ(h.textAt(8, 6, 1), "2");
}

}  // namespace
}  // namespace poolsheets
