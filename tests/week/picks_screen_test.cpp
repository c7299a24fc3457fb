#include <gtest/gtest.h>

#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "state/state_codec.h"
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
  EXPECT_EQ(h.rowTrimmed(22), " SHEETS IN: 1 OF 4 ACTIVE PLAYERS  VERIFIED: 0");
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
  EXPECT_EQ(h.rowTrimmed(22), " SHEETS IN: 0 OF 4 ACTIVE PLAYERS  VERIFIED: 0");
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

// ---------------------------------------------------------------------------
// Numbers offered, and numbers the screen cannot take.

TEST(PicksScreen, TheFirstDigitTypedReplacesTheOfferedPlayer) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.player(2, "Al", "", "Two").player(20, "Tess", "", "Twenty");
  Harness h(pool);
  // Player 12's sheet, F10: 20 is offered; 2 typed is player 2, not 20.
  typeScript(h, "\r12\r{F10}");
  typeScript(h, "2\r1{Esc}{Esc}");
  run(h);
  EXPECT_EQ(picksOf(h.state, 2, 4), "1000");
  EXPECT_EQ(picksOf(h.state, 20, 4), "0000");
  EXPECT_TRUE(h.terminal.tones.empty());
}

TEST(PicksScreen, AStoredGuessOrPointsValueIsReplacedWhenTypedAgain) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.control(cv::pointsColumn, -1).sheet(3, "1122", "120", "", "", {14, 2, 3, 4});
  Harness h(pool);
  // Up from game 1 goes round to the guess; then game 1's points.
  typeScript(h, "\r\r{Up}45\r1{Right}\r");  // Right takes the offer in hand: 1 over 14 stays 14
  typeScript(h, "{Esc}{Esc}");
  run(h);
  EXPECT_EQ(h.state.playerEntry(3, sheetEntry::guess), "45");
  EXPECT_EQ(h.state.pick(3, 1, pickItem::points), 14);

  Harness again(pool);
  typeScript(again, "\r\r19\r{Esc}{Esc}");
  run(again);
  EXPECT_EQ(again.state.pick(3, 1, pickItem::points), 9);
}

TEST(PicksScreen, APlayerNumberThatIsNoActivePlayerSaysSoAndShowsNoOtherSheet) {
  Harness h(testing::weekPool(4));
  typeScript(h, "\r\r1{Esc}25\r");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.rowTrimmed(24), " NO ACTIVE PLAYER 25");
  EXPECT_EQ(h.terminal.tones.size(), 1u);
  EXPECT_EQ(h.textAt(3, 23, 2), "25");
  // Player 3's name and picks are gone from the screen; the fields stay.
  EXPECT_EQ(h.rowTrimmed(3).size(), 24u);
  EXPECT_EQ(h.textAt(6, 6, 1), " ");
  EXPECT_EQ(h.attrAt(6, 6), h.reverseAttr());

  // An empty field asks for a number; the next player taken puts the
  // sheet's own line on row 24.
  Harness empty(testing::weekPool(4));
  typeScript(empty, "\r{Del}\r");
  EXPECT_TRUE(runUntilKeysEnd(empty));
  EXPECT_EQ(empty.rowTrimmed(24), " TYPE A PLAYER NUMBER");
  Harness then(testing::weekPool(4));
  typeScript(then, "\r{Del}\r7\r");
  EXPECT_TRUE(runUntilKeysEnd(then));
  EXPECT_EQ(then.textAt(3, 27, 8), "Bob Ray ");
  EXPECT_EQ(then.rowTrimmed(24), " 0 OF 4 PICKS; NO TIE-BREAKER");
}

TEST(PicksScreen, AWeekOutsideTheSeasonOrWithoutGamesSaysSoOnRow24) {
  struct Step {
    std::string keys;
    std::string row24;
    std::size_t tones;
  };
  // Each step types the keys before it too.
  const std::vector<Step> steps{{"19\r", " WEEK 19 IS NOT IN THE SEASON", 1},
                                {"19\r7\r", " WEEK 7 HAS NO GAMES", 2},
                                {"19\r{Del}{Del}\r", " TYPE A WEEK NUMBER", 2},
                                {"19\r7\r5\r", "", 2}};  // taken at last: row 24 is the sheet's again
  for (const Step& step : steps) {
    Harness h(testing::weekPool(4));
    typeScript(h, step.keys);
    EXPECT_TRUE(runUntilKeysEnd(h));
    EXPECT_EQ(h.rowTrimmed(24), step.row24) << step.keys;
    EXPECT_EQ(h.terminal.tones.size(), step.tones) << step.keys;
  }
  Harness h(testing::weekPool(4));
  typeScript(h, "19\r");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.textAt(3, 9, 2), "19");
  EXPECT_EQ(h.rowTrimmed(22), "");
}

TEST(PicksScreen, TheOfferedPlayersNameStandsBesideTheNumberFromTheStart) {
  Harness h(testing::weekPool(4));
  typeScript(h, "\r");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.textAt(3, 23, 2), "3 ");
  EXPECT_EQ(h.textAt(3, 27, 10), "Ann M Lee ");
}

// ---------------------------------------------------------------------------
// Leaving a sheet before it is done.

TEST(PicksScreen, EscInTheMiddleOfASheetKeepsWhatWasTypedAndSaysHowMuchIsIn) {
  Harness h(testing::weekPool(16));
  typeScript(h, "\r\r12121{Esc}");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(picksOf(h.state, 3, 16), "1212100000000000");
  EXPECT_EQ(h.rowTrimmed(24), " SHEET OF #3 HAS 5 OF 16 PICKS; NO TIE-BREAKER");
  // The same player is offered again, and Enter goes on with the sheet.
  EXPECT_EQ(h.textAt(3, 23, 2), "3 ");
  EXPECT_EQ(h.textAt(3, 27, 10), "Ann M Lee ");
}

TEST(PicksScreen, EscKeepsTheNumberBeingTypedInTheField) {
  Harness h(testing::weekPool(4));
  typeScript(h, "\r\r1122");
  typeScript(h, "45{Esc}");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.state.playerEntry(3, sheetEntry::guess), "45");
  EXPECT_EQ(h.rowTrimmed(24), " SHEET OF #3 HAS 4 OF 4 PICKS");
}

TEST(PicksScreen, F10OnAnUnfinishedSheetNamesItOnRow24) {
  Harness h(testing::weekPool(4));
  typeScript(h, "\r\r12{F10}");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.rowTrimmed(24), " SHEET OF #3 HAS 2 OF 4 PICKS; NO TIE-BREAKER");
  EXPECT_EQ(h.textAt(3, 23, 2), "7 ");
}

// ---------------------------------------------------------------------------
// After a close.

TEST(PicksScreen, AfterACloseTheNextWeekIsOffered) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").results("1111").total(40);
  Harness h(scoring::closeWeek(pool.state(), 5).value());
  typeScript(h, "{Esc}");
  run(h);
  EXPECT_EQ(h.textAt(3, 9, 2), "6 ");
}

// ---------------------------------------------------------------------------
// The lists: F9 every player, F7 those without a sheet; Enter takes one.

TEST(PicksScreen, F9MarksThePlayersWithASheetThisWeek) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40");
  Harness h(pool);
  typeScript(h, "\r{F9}");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.textAt(1, 30, 20), " PLAYER NAME LOOKUP ");
  EXPECT_EQ(h.rowTrimmed(2), "   * HAS A SHEET FOR WEEK 5");
  EXPECT_EQ(h.rowTrimmed(4), "   12   Fox, Di");
  EXPECT_EQ(h.rowTrimmed(5), "    3 * Lee, Ann M");
  EXPECT_EQ(h.rowTrimmed(6), "    8   Ode, Cy J");
  EXPECT_EQ(h.rowTrimmed(7), "    7   Ray, Bob");
}

TEST(PicksScreen, ANameFoundInTheListIsTakenWithEnter) {
  Harness h(testing::weekPool(4));
  // From the player field: "o" finds Ode, #8.
  typeScript(h, "\r{F9}o\r");
  typeScript(h, "2{Esc}{Esc}");
  run(h);
  EXPECT_EQ(picksOf(h.state, 8, 4), "2000");
  EXPECT_TRUE(h.terminal.tones.empty());
}

TEST(PicksScreen, F7ListsThePlayersStillWithoutASheet) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(7, "1111", "40");
  Harness h(pool);
  // In player 3's sheet, after one pick: 3 and 7 have sheets now.
  typeScript(h, "\r\r1{F7}");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.textAt(1, 28, 25), " PLAYERS WITHOUT A SHEET ");
  EXPECT_EQ(h.rowTrimmed(2), "   WEEK 5: 2 OF 4 ACTIVE PLAYERS HAVE NO SHEET YET");
  EXPECT_EQ(h.rowTrimmed(4), "   12   Fox, Di");
  EXPECT_EQ(h.rowTrimmed(5), "    8   Ode, Cy J");
  EXPECT_EQ(h.rowTrimmed(6), "");
  // Enter takes Fox, #12: the sheet opens at its first game.
  Harness taken(pool);
  typeScript(taken, "\r\r1{F7}\r2{Esc}");
  EXPECT_TRUE(runUntilKeysEnd(taken));
  EXPECT_EQ(picksOf(taken.state, 12, 4), "2000");
  EXPECT_EQ(picksOf(taken.state, 3, 4), "1000");
  EXPECT_EQ(taken.textAt(3, 23, 2), "12");
  EXPECT_EQ(taken.rowTrimmed(24), " SHEET OF #12 HAS 1 OF 4 PICKS; NO TIE-BREAKER");
}

TEST(PicksScreen, EscFromAListComesBackToTheSameField) {
  Harness h(testing::weekPool(4));
  typeScript(h, "\r\r1{F7}{Esc}2{F9}{Esc}2");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(picksOf(h.state, 3, 4), "1220");
  EXPECT_EQ(h.textAt(3, 23, 2), "3 ");
  EXPECT_EQ(h.textAt(3, 27, 10), "Ann M Lee ");
  EXPECT_EQ(h.rowTrimmed(22), " SHEETS IN: 1 OF 4 ACTIVE PLAYERS  VERIFIED: 0");
  // From the player field ESC leaves the list and the offered player stays.
  Harness field(testing::weekPool(4));
  typeScript(field, "\r{F7}{Esc}");
  EXPECT_TRUE(runUntilKeysEnd(field));
  EXPECT_EQ(field.textAt(3, 23, 2), "3 ");
  EXPECT_EQ(field.textAt(3, 27, 10), "Ann M Lee ");
  EXPECT_EQ(field.textAt(3, 9, 2), "5 ");
}

// ---------------------------------------------------------------------------
// VERIFY: each sheet keyed a second time from the paper.

bool verified(const SharedState& s, int player) { return s.pick(player, 0, pickItem::verified) == 1; }

TEST(PicksVerify, ASheetKeyedTwiceAlikeIsMarkedVerified) {
  // Picks, points, the guess and both options: every field is keyed again.
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.control(cv::pointsColumn, -1).options(2, 2).sheet(3, "1122", "40", "X", "", {4, 3, 2, 1});
  const SharedState before = pool.state();
  {
    Harness h(pool);
    typeScript(h, "\r{F8}\r");
    EXPECT_TRUE(runUntilKeysEnd(h));
    // The fields are blank: the second keying reads the paper.
    EXPECT_EQ(h.textAt(1, 30, 21), " VERIFY PLAYER PICKS ");
    EXPECT_EQ(h.textAt(6, 6, 4), "    ");
    EXPECT_EQ(h.attrAt(6, 6), h.reverseAttr());
    EXPECT_EQ(h.textAt(18, 30, 3), "   ");
    EXPECT_NE(h.row(25).find("F8=End Verify"), std::string::npos);
    EXPECT_NE(h.row(25).find("F7=No Sheet Yet"), std::string::npos);
    EXPECT_EQ(h.rowTrimmed(24), "");
  }
  Harness h(pool);
  typeScript(h, "\r{F8}\r");
  typeScript(h, "14\r13\r22\r21\r40\rX\r");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_TRUE(verified(h.state, 3));
  EXPECT_TRUE(h.terminal.tones.empty());
  EXPECT_EQ(h.rowTrimmed(24), " SHEET OF #3 IS VERIFIED");
  EXPECT_EQ(h.rowTrimmed(22), " SHEETS IN: 1 OF 4 ACTIVE PLAYERS  VERIFIED: 1");
  // The sheet is as it was, and the next player is offered, still to verify.
  SharedState expected = before;
  expected.pick(3, 0, pickItem::verified) = 1;
  EXPECT_EQ(h.state.playerPicks, expected.playerPicks);
  EXPECT_EQ(h.state.playerEntries, expected.playerEntries);
  EXPECT_EQ(h.textAt(3, 23, 2), "7 ");
  EXPECT_EQ(h.textAt(1, 30, 21), " VERIFY PLAYER PICKS ");
}

TEST(PicksVerify, ADifferingKeyWaitsUntilTheStoredValueOrTheSameKeyAgainSettlesIt) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40");
  {
    // Game 1 keyed 2 over a stored 1: the tone, the stored value on row 24.
    Harness h(pool);
    typeScript(h, "\r{F8}\r2");
    EXPECT_TRUE(runUntilKeysEnd(h));
    EXPECT_EQ(h.terminal.tones.size(), 1u);
    EXPECT_EQ(h.rowTrimmed(24), " STORED 1, KEYED 2: 2 AGAIN CHANGES IT, 1 KEEPS IT");
    EXPECT_EQ(h.textAt(6, 6, 1), " ");
  }
  {
    // A blank stored guess is named, and keyed with ENTER.
    Harness h(testing::weekPool(4));
    typeScript(h, "\r{F8}\r\r\r\r\r45\r");
    EXPECT_TRUE(runUntilKeysEnd(h));
    EXPECT_EQ(h.rowTrimmed(24), " STORED BLANK, KEYED 45: 45 AGAIN CHANGES IT, ENTER KEEPS IT");
  }
  Harness h(pool);
  // Game 1: 2 then the stored 1 keeps it. Game 3: 1 twice replaces the 2.
  // The guess: 45, then 44 (neither: the tone again, 44 waits), 44 again.
  typeScript(h, "\r{F8}\r21");
  typeScript(h, "1");
  typeScript(h, "112");
  typeScript(h, "45\r44\r44\r");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(picksOf(h.state, 3, 4), "1112");
  EXPECT_EQ(h.state.playerEntry(3, sheetEntry::guess), "44");
  EXPECT_EQ(h.terminal.tones.size(), 4u);
  // Replaced fields were keyed twice alike too: the sheet is verified.
  EXPECT_TRUE(verified(h.state, 3));
  EXPECT_EQ(h.rowTrimmed(24), " SHEET OF #3 IS VERIFIED");
}

TEST(PicksVerify, ASheetLeftBeforeEveryFieldAgreedIsNotVerified) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40");
  // F8 in the sheet or in the player field; ESC after two fields, F10 after
  // three; F8 back to entering shows the sheet again.
  for (const std::string keys : {"\r\r{F8}11{Esc}", "\r{F8}\r112{F10}"}) {
    Harness h(pool);
    typeScript(h, keys);
    EXPECT_TRUE(runUntilKeysEnd(h));
    EXPECT_FALSE(verified(h.state, 3)) << keys;
    EXPECT_EQ(h.rowTrimmed(24), keys.ends_with("{Esc}") ? " SHEET OF #3 IS NOT VERIFIED: 2 OF 5 FIELDS KEYED TWICE"
                                                        : " SHEET OF #3 IS NOT VERIFIED: 3 OF 5 FIELDS KEYED TWICE")
        << keys;
  }
  Harness h(pool);
  typeScript(h, "\r{F8}\r11{F8}");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.textAt(1, 30, 20), " ENTER PLAYER PICKS ");
  EXPECT_EQ(h.textAt(6, 6, 1), "1");
  EXPECT_EQ(h.textAt(8, 6, 1), "2");
  EXPECT_FALSE(verified(h.state, 3));
}

TEST(PicksVerify, AChangeAfterVerificationTakesTheMarkAway) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").sheet(7, "2211", "30");
  Harness first(pool);
  typeScript(first, "\r{F8}\r112240\r");
  typeScript(first, "\r221130\r");
  EXPECT_TRUE(runUntilKeysEnd(first));
  ASSERT_TRUE(verified(first.state, 3));
  ASSERT_TRUE(verified(first.state, 7));

  // Game 2 of #3 typed again as it stands keeps the mark; game 1 of #7
  // changed takes it away.
  Harness h(first.state);
  typeScript(h, "\r\r{Down}1{Esc}");
  typeScript(h, "7\r1{Esc}");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_TRUE(verified(h.state, 3));
  EXPECT_FALSE(verified(h.state, 7));
  EXPECT_EQ(h.rowTrimmed(22), " SHEETS IN: 2 OF 4 ACTIVE PLAYERS  VERIFIED: 1");
}

TEST(PicksVerify, TheMarkSurvivesARestart) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40");
  Harness h(pool);
  typeScript(h, "\r{F8}\r112240\r{Esc}");
  run(h);
  // Saved and loaded as the state file carries it.
  Harness again(decodeState(encodeState(h.state)));
  typeScript(again, "\r");
  EXPECT_TRUE(runUntilKeysEnd(again));
  EXPECT_TRUE(verified(again.state, 3));
  EXPECT_EQ(again.rowTrimmed(22), " SHEETS IN: 1 OF 4 ACTIVE PLAYERS  VERIFIED: 1");
}

TEST(PicksVerify, AClosedWeekIsNotVerified) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.sheet(3, "1122", "40").results("1111").total(40);
  Harness h(scoring::closeWeek(pool.state(), 5).value());
  h.state.control(cv::currentWeek) = 5;
  typeScript(h, "\r{F8}");
  EXPECT_TRUE(runUntilKeysEnd(h));
  EXPECT_EQ(h.terminal.tones.size(), 1u);
  EXPECT_EQ(h.rowTrimmed(24), " WEEK 5 IS CLOSED: REOPEN IT FIRST");
  EXPECT_EQ(h.textAt(1, 30, 20), " ENTER PLAYER PICKS ");
  EXPECT_EQ(h.textAt(6, 6, 1), "1");
}

}  // namespace
}  // namespace poolsheets
