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
  EXPECT_EQ(h.textAt(6, 6, 1), "1");
  EXPECT_EQ(h.attrAt(6, 6), h.reverseAttr());
  EXPECT_EQ(h.rowTrimmed(22), " SHEETS IN: 1 OF 4 ACTIVE PLAYERS");
  // F10 offered the next active player.
  EXPECT_EQ(h.textAt(3, 23, 2), "7 ");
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
  typeScript(h, "\r\r14\r24\r19\r{Esc}{Esc}");
  run(h);
  EXPECT_EQ(h.state.pick(3, 2, pickItem::points), 4);
  EXPECT_EQ(h.state.pick(3, 3, pickItem::points), 9);
  EXPECT_EQ(h.rowTrimmed(24), " POINTS 4 WRITTEN TWICE; POINTS 9 OUT OF RANGE; NO TIE-BREAKER");
}

TEST(PicksScreen, SheetProblems) {
  scoring::Sheet sheet;
  sheet.points[1] = 3;
  sheet.points[2] = 3;
  sheet.points[3] = 17;
  EXPECT_EQ(sheetProblems(sheet, 16, true),
            (std::vector<std::string>{"POINTS 3 WRITTEN TWICE", "POINTS 17 OUT OF RANGE", "NO TIE-BREAKER"}));
  EXPECT_EQ(sheetProblems(sheet, 16, false), (std::vector<std::string>{"NO TIE-BREAKER"}));
  sheet.guess = 40;
  EXPECT_TRUE(sheetProblems(sheet, 16, false).empty());
}

TEST(PicksScreen, AnotherWeekIsAskedForFirstAndRefusedWhileTheHeldWeekIsOpen) {
  // Sheets in week 5, not closed: week 6 is refused, with the reason on row 25.
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40");
  for (int g = 1; g <= 4; ++g) {
    SharedState& s = const_cast<SharedState&>(pool.state());
    s.schedule(6, g, sched::awayTeam) = 1;
    s.schedule(6, g, sched::homeTeam) = 2;
  }
  {
    Harness h(pool);
    h.type("6\r");
    h.type(" ");  // the key that clears the refusal
    typeScript(h, "{Esc}");
    run(h);
    EXPECT_EQ(h.state.control(cv::picksWeek), 5);
    EXPECT_EQ(h.terminal.tones.size(), 1u);
  }
  // Without sheets the question comes first; N keeps week 5, Y starts week 6.
  testing::PoolBuilder empty = testing::weekPool(4);
  for (int g = 1; g <= 4; ++g) {
    SharedState& s = const_cast<SharedState&>(empty.state());
    s.schedule(6, g, sched::awayTeam) = 1;
    s.schedule(6, g, sched::homeTeam) = 2;
  }
  for (const char answer : {'N', 'Y'}) {
    Harness h(empty);
    h.type("6\r");
    h.type(std::string(1, answer));
    typeScript(h, "{Esc}");
    run(h);
    EXPECT_EQ(h.state.control(cv::picksWeek), answer == 'Y' ? 6 : 5);
  }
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
