/*
 * Exercises the week close and its undo on shared pool state built by PoolBuilder. closeWeek books
 * a held week's results into player records, control values and schedule rows, and reopenWeek must
 * then give back the earlier state byte for byte, as encodeState shows. Most cases pin the exact
 * refusal text for bad input, for fields or the pot that would pass their limit, and for records
 * changed after a close. The calls around a close are covered too: startWeekPicks, clearHeldPicks,
 * newSeason and the standings order. Each case starts from a fresh builder or a copy of a closed
 * state, so cases share nothing.
 */
#include "scoring/closing.h"

#include <gtest/gtest.h>

#include "scoring/held_week.h"
#include "scoring/pool_builder.h"
#include "scoring/week_score.h"
#include "state/player_table.h"
#include "state/state_codec.h"

namespace poolsheets::scoring {
namespace {

using testing::PoolBuilder;
constexpr int kWeek = PoolBuilder::kWeek;

// Reads one numeric record field, so the row tables below can compare plain numbers.
std::int32_t fieldOf(const SharedState& s, int player, const RecordField& f) { return playerNumberField(s, player, f); }

// Week 5 ready to close: results and total in, three sheets, money.
PoolBuilder readyWeek() {
  PoolBuilder pool;
  // Game 3 is a tie. There is a fee of 10 with 60, 30 and 10 prize percents, and a season pot of 7
  // that the close should leave alone.
  pool.results("12T2").total(44).money(10, 60, 30, 10).control(cv::seasonPot, 7);
  // Ann's earlier lastWeekPlayed of 3 lets the tests see where the close keeps the old value.
  pool.player(4, "Ann", "", "Lee").sheet(4, "1222", "40").record(4, field::lastWeekPlayed, 3);
  // Bob starts with 30 right, so the 3 he gets this week must add up to 33.
  pool.player(8, "Bob", "", "Roe").sheet(8, "1222", "50").record(8, field::ytdRight, 30);
  // Cy sends no guess but still counts as a sheet and takes 3rd place.
  pool.player(11, "Cy", "", "Dee").sheet(11, "1111", "");
  // Di has no sheet, so the close must leave her record untouched.
  pool.player(20, "Di", "", "Fox");
  return pool;
}

TEST(CloseWeek, BooksTheWeekIntoTheRecords) {
  const SharedState before = readyWeek();
  const auto closed = closeWeek(before, kWeek);
  ASSERT_TRUE(closed.ok()) << closed.reason();
  const SharedState& s = *closed;
  // Ann and Bob have 3 right, 0 wrong (game 3 a tie); Ann's 40 is 4 from 44,
  // Bob's 50 is 6. Cy 1 right, 2 wrong. Pot 30: 18, 9, 3.
  struct Row {
    int player;
    const RecordField& f;
    std::int32_t value;
  };
  // Cy's 3rd-place money is booked in extraLong1, and his count goes in ytdRegular3rdCount. With
  // no points column, Ann's total points equal her 3 games right.
  const Row rows[] = {
      {4, field::ytdRight, 3},           {4, field::ytdWrong, 0},           {4, field::ytdTotalPoints, 3},
      {4, field::ytdRegular1stCount, 1}, {4, field::ytdRegular1stAmount, 18}, {4, field::ytdWeeksPlayed, 1},
      {4, field::lastWeekPlayed, 5},     {8, field::ytdRight, 33},          {8, field::ytdRegular2ndCount, 1},
      {8, field::ytdRegular2ndAmount, 9}, {11, field::ytdRight, 1},         {11, field::ytdWrong, 2},
      {11, field::ytdRegular3rdCount, 1}, {11, field::extraLong1, 3},       {11, field::lastWeekPlayed, 5},
      {20, field::ytdWeeksPlayed, 0},    {20, field::lastWeekPlayed, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(fieldOf(s, r.player, r.f), r.value) << "player " << r.player;
  // The pick table keeps Ann's former lastWeekPlayed of 3, now that her record says 5.
  EXPECT_EQ(s.pick(4, 0, pickItem::keptLastWeekPlayed), 3);
  EXPECT_TRUE(isWeekClosed(s, kWeek));
  EXPECT_EQ(tieBreakerTotal(s, kWeek), 44) << "the total stays entered";
  // The stored fingerprint is computed over the records as booked, not as they stood before the
  // close.
  EXPECT_EQ(static_cast<std::uint32_t>(s.schedule(kWeek, 0, sched::fingerprint)), weekFingerprint(s, kWeek))
      << "taken over the records as the close leaves them";
  // The current week moves on by one.
  EXPECT_EQ(s.control(cv::currentWeek), 6);
  EXPECT_EQ(s.control(cv::lastClosedWeek), 5);
  // The row for game 0 of week 0 keeps the current and last-closed weeks from before the close (5
  // and 0).
  EXPECT_EQ(s.schedule(0, 0, sched::keptCurrentWeek), 5);
  EXPECT_EQ(s.schedule(0, 0, sched::keptLastClosedWeek), 0);
  // 18 + 9 + 3 pays out the whole $30 pot, so nothing is added to the 7.
  EXPECT_EQ(s.control(cv::seasonPot), 7);
  EXPECT_EQ(s.control(cv::picksWeek), 5) << "the picks stay held";
  // The results of a closed week are official and show the booked pot.
  const auto score = scoreWeek(s, kWeek);
  ASSERT_TRUE(score.ok());
  EXPECT_TRUE(score->closed);
  EXPECT_EQ(score->seasonPot, 7);
}

// With 5 weeks in the season, closing week 5 cannot move the current week to 6.
TEST(CloseWeek, TheLastWeekOfTheSeasonStaysCurrent) {
  PoolBuilder pool = readyWeek();
  pool.control(cv::weeksInSeason, 5);
  const auto closed = closeWeek(pool, kWeek);
  ASSERT_TRUE(closed.ok()) << closed.reason();
  EXPECT_EQ(closed->control(cv::currentWeek), 5);
}

// Runs a close and then a reopen over five mixes of points column, tie-breaker rule, side options,
// shared places and season pot. Every mix must come back identical after the round trip.
TEST(CloseAndReopen, GiveTheStateFileBackByteForByte) {
  struct Case {
    const char* name;
    std::int32_t pointsColumn;
    std::int32_t rule;
    bool options;
    bool sharedPlaces;
    std::int32_t seasonPot;
  };
  const Case cases[] = {
      {"games right, closest", 0, 0, false, false, 0},
      {"points, not over", -1, 1, false, false, 12},
      {"shared places", 0, 0, false, true, 5},
      {"both options", -1, 0, true, false, 0},
      {"options and shared places, not over", 0, 1, true, true, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoolBuilder pool;
    // Game 5 is a no contest, so four games count.
    pool.results("1212X").total(38).money(7, 50, 30, 15).control(cv::pointsColumn, c.pointsColumn);
    pool.control(cv::tieBreakerRule, c.rule).control(cv::seasonPot, c.seasonPot).control(cv::currentWeek, 4);
    // Week 4 is already closed, so the reopen must restore 4 as the last closed week.
    pool.control(cv::lastClosedWeek, 4);
    if (c.options) pool.options(3, 2);
    const std::string x = c.options ? "X" : "";
    // The vector gives points per game for the points-column cases, and player 1 carries a
    // ytdRight of 17 from earlier weeks.
    pool.sheet(1, "1212", "40", x, x, {4, 3, 2, 1}).record(1, field::ytdRight, 17).record(1, field::lastWeekPlayed, 4);
    // A negative amount already in the record must survive the close and the reopen.
    pool.sheet(2, "1211", "36", x, "", {1, 2, 3, 4}).record(2, field::ytdRegular1stAmount, -5);
    // With shared places, player 3 copies player 2's picks and guess so that the two tie for a
    // place.
    pool.sheet(3, c.sharedPlaces ? "1211" : "2221", c.sharedPlaces ? "36" : "39", "", x, {4, 4, 1, 2});
    // Player 5 marks the options but has no picks or guess; the prepaid week is a field the close
    // must not disturb.
    pool.sheet(5, "", "", x, x).record(5, field::weekPrepaidThrough, 9);
    pool.sheet(6, "2", "55");
    pool.player(9, "No", "", "Sheet");
    const std::vector<std::uint8_t> before = encodeState(pool);

    const auto closed = closeWeek(pool, kWeek);
    ASSERT_TRUE(closed.ok()) << closed.reason();
    // A close that changed nothing would make the final equality prove nothing.
    ASSERT_NE(encodeState(*closed), before);
    const auto reopened = reopenWeek(*closed, kWeek);
    ASSERT_TRUE(reopened.ok()) << reopened.reason();
    EXPECT_EQ(encodeState(*reopened), before);
  }
}

// A second keying changes no input of the week's scoring: verifying after
// the close still lets the week reopen, and the close keeps the marks.
TEST(CloseAndReopen, TheVerifiedMarkIsNoInputOfTheClose) {
  SharedState s = readyWeek();
  // Ann's sheet is marked as keyed twice before the close.
  markSheetVerified(s, 4);
  const std::vector<std::uint8_t> before = encodeState(s);
  SharedState closed = closeWeek(s, kWeek).value();
  EXPECT_TRUE(sheetVerified(closed, 4));
  markSheetVerified(closed, 8);
  const auto reopened = reopenWeek(closed, kWeek);
  ASSERT_TRUE(reopened.ok()) << reopened.reason();
  EXPECT_TRUE(sheetVerified(*reopened, 8));
  // The mark is no input, so the inputs fingerprint is the same before and after the close.
  EXPECT_EQ(weekInputsFingerprint(closed, kWeek), weekInputsFingerprint(s, kWeek));
  SharedState back = *reopened;
  // Only Bob's mark set after the close remains; clearing it must give the state that went in.
  back.pick(8, 0, pickItem::verified) = 0;
  EXPECT_EQ(encodeState(back), before);
}

TEST(CloseWeek, IsRefusedWithTheReason) {
  struct Case {
    const char* reason;
    void (*change)(SharedState&);
  };
  // Each case changes one thing in the ready week, and the close must fail with exactly this text.
  const Case cases[] = {
      {"NO PICKS ARE HELD", [](SharedState& s) { s.control(cv::picksWeek) = 0; }},
      {"WEEK 5 PICKS ARE NOT HELD: THE PICKS ARE FOR WEEK 6", [](SharedState& s) { s.control(cv::picksWeek) = 6; }},
      {"WEEK 5 IS ALREADY CLOSED", [](SharedState& s) { s.schedule(kWeek, 0, sched::weekFlags) |= kWeekClosed; }},
      {"WEEK 5 HAS NO GAMES", [](SharedState& s) { s.schedule(kWeek, 1, sched::awayTeam) = 0; }},
      {"WEEK 5 GAME 3 HAS NO RESULT", [](SharedState& s) { setGameResult(s, kWeek, 3, GameResult::NotIn); }},
      {"WEEK 5 GAME 2 HAS NO RESULT", [](SharedState& s) { s.schedule(kWeek, 2, sched::result) = 9; }},
      {"WEEK 5 HAS NO TIE-BREAKER TOTAL", [](SharedState& s) { setTieBreakerTotal(s, kWeek, std::nullopt); }},
      {"WEEK 5 HAS NO SHEETS",
       [](SharedState& s) {
         // Clearing all three players who sent sheets leaves none to score.
         for (int p : {4, 8, 11}) clearPlayerRecord(s, p);
       }},
      {"THE PRIZE PERCENTS ADD UP TO 101, MORE THAN 100", [](SharedState& s) { s.control(cv::thirdPrizePercent) = 11; }},
  };
  for (const Case& c : cases) {
    SharedState s = readyWeek();
    c.change(s);
    const auto closed = closeWeek(s, kWeek);
    EXPECT_FALSE(closed.ok()) << c.reason;
    EXPECT_EQ(closed.reason(), c.reason);
  }
}

TEST(CloseWeek, IsRefusedRatherThanPassWhatAFieldOrThePotHolds) {
  // Ann is 1st ($15) and in the games-right option, which she wins alone ($2);
  // the week leaves $3 to the season pot.
  struct Case {
    const char* what;
    void (*change)(PoolBuilder&);
    const char* reason;  // "" when the close goes through
  };
  // With the money set below, the pot of $30 pays $15, $9 and $3 and leaves $3. So 999,999,998 + 3
  // passes the pot limit, while 999,999,996 + 3 just reaches it. Ann's 32767 games right plus 3
  // gives 32770. Her 2147483640 for 1st plus 15 gives 2147483655.
  const Case cases[] = {
      {"the season pot", [](PoolBuilder& p) { p.control(cv::seasonPot, 999'999'998); },
       "THE SEASON POT WOULD BE $1000000001, OVER $999999999"},
      {"the season pot to its top", [](PoolBuilder& p) { p.control(cv::seasonPot, 999'999'996); }, ""},
      {"a 16-bit count", [](PoolBuilder& p) { p.record(4, field::ytdRight, 32767); },
       "PLAYER 4 ytdRight WOULD BE 32770, OVER 32767"},
      {"weeks played", [](PoolBuilder& p) { p.record(11, field::ytdWeeksPlayed, 32767); },
       "PLAYER 11 ytdWeeksPlayed WOULD BE 32768, OVER 32767"},
      {"a place count", [](PoolBuilder& p) { p.record(4, field::ytdRegular1stCount, 32767); },
       "PLAYER 4 ytdRegular1stCount WOULD BE 32768, OVER 32767"},
      {"an option's weeks", [](PoolBuilder& p) { p.record(4, field::ytdRightOptionWeeks, 32767); },
       "PLAYER 4 ytdRightOptionWeeks WOULD BE 32768, OVER 32767"},
      {"a 32-bit amount", [](PoolBuilder& p) { p.record(4, field::ytdRegular1stAmount, 2147483640); },
       "PLAYER 4 ytdRegular1stAmount WOULD BE 2147483655, OVER 2147483647"},
      {"the 3rd-place amount", [](PoolBuilder& p) { p.record(11, field::extraLong1, 2147483647); },
       "PLAYER 11 extraLong1 WOULD BE 2147483650, OVER 2147483647"},
      {"an option's winnings", [](PoolBuilder& p) { p.record(4, field::ytdRightOptionWinnings, 2147483647); },
       "PLAYER 4 ytdRightOptionWinnings WOULD BE 2147483649, OVER 2147483647"},
      // A field the week adds nothing to may stand at its top.
      {"games wrong, none this week", [](PoolBuilder& p) { p.record(4, field::ytdWrong, 32767); }, ""},
      {"a player without a sheet", [](PoolBuilder& p) { p.record(20, field::ytdRight, 32767); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoolBuilder pool = readyWeek();
    // Lowers 1st place to 50 percent and offers the games-right option at $2 a sheet.
    pool.money(10, 50, 30, 10).control(cv::gamesRightOption, -1).control(cv::gamesRightOptionFee, 2);
    pool.sheet(4, "1222", "40", "X");
    c.change(pool);
    const auto closed = closeWeek(pool, kWeek);
    EXPECT_EQ(closed.reason(), c.reason);
    if (closed.ok()) {
      // A close that goes through must undo to exactly the state the builder built.
      EXPECT_TRUE(reopenWeek(*closed, kWeek).value() == pool.state());
    }
  }
}

TEST(ReopenWeek, IsRefusedWhenARecordItWouldTakeBackHasChanged) {
  // Ann took 1st ($18, 3 points); Cy 3rd ($3 in extraLong1).
  const SharedState closed = closeWeek(readyWeek(), kWeek).value();
  struct Case {
    const char* what;
    int player;
    const RecordField& f;
    std::int32_t value;
    const char* reason;  // "" when the reopen goes through
  };
  // Lowering a field below what week 5 added names the field. Raising it gives only the general
  // text. Fields the week never touched may take any value.
  const Case cases[] = {
      {"the treasurer paid the prize out", 4, field::ytdRegular1stAmount, 0,
       "PLAYER 4 ytdRegular1stAmount IS 0, BELOW THE 18 WEEK 5 ADDED"},
      {"points cleared", 4, field::ytdTotalPoints, 0, "PLAYER 4 ytdTotalPoints IS 0, BELOW THE 3 WEEK 5 ADDED"},
      {"the 3rd-place amount", 11, field::extraLong1, 2, "PLAYER 11 extraLong1 IS 2, BELOW THE 3 WEEK 5 ADDED"},
      {"the last week played", 8, field::lastWeekPlayed, 4, "PLAYER 8 lastWeekPlayed IS 4, NOT WEEK 5 AS THE CLOSE SET IT"},
      // Raised: taking the week back would leave a figure the close never
      // saw, and nothing tells which field was touched.
      {"a count raised", 8, field::ytdRight, 40, "THE RECORDS WEEK 5 BOOKED HAVE CHANGED SINCE IT WAS CLOSED"},
      {"an amount raised", 4, field::ytdRegular1stAmount, 100,
       "THE RECORDS WEEK 5 BOOKED HAVE CHANGED SINCE IT WAS CLOSED"},
      // What the reopen does not take back may change: the treasurer may pay
      // out a prize of another week.
      {"a field the week added nothing to", 4, field::ytdWrong, 7, ""},
      {"another place's amount", 8, field::ytdRegular1stAmount, 25, ""},
      {"a player without a sheet", 20, field::ytdRight, 9, ""},
      {"prepaid weeks", 4, field::weekPrepaidThrough, 9, ""},
      {"years played", 4, field::yearsPlayed, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedState s = closed;
    // Writes the field straight into the closed state, as a hand edit of the record would.
    PlayerRecord(s, c.player).setNumber(c.f, c.value);
    const auto reopened = reopenWeek(s, kWeek);
    EXPECT_EQ(reopened.reason(), c.reason);
    if (reopened.ok()) {
      // A change the reopen allows survives it: the field keeps the value written, not the one
      // before the close.
      EXPECT_EQ(playerNumberField(*reopened, c.player, c.f), c.value);
    }
  }
  // Put back as the close left it, the record reopens again.
  SharedState restored = closed;
  // Only the final value counts: setting 0 and then 18 again leaves nothing that blocks the
  // reopen.
  PlayerRecord(restored, 4).setNumber(field::ytdRegular1stAmount, 0);
  PlayerRecord(restored, 4).setNumber(field::ytdRegular1stAmount, 18);
  EXPECT_TRUE(reopenWeek(restored, kWeek).ok());
}

TEST(ReopenWeek, AWeekClosedWithTheInputsHashAloneStillReopens) {
  // Pools closed their last week before the records went into the
  // fingerprint: such a week reopens as long as no record it takes back
  // holds less than the week added.
  const SharedState before = readyWeek();
  SharedState closed = closeWeek(before, kWeek).value();
  // Replaces the stored fingerprint with the inputs-only one, as a week closed that way would
  // hold.
  closed.schedule(kWeek, 0, sched::fingerprint) = static_cast<std::int32_t>(weekInputsFingerprint(closed, kWeek));
  const auto reopened = reopenWeek(closed, kWeek);
  ASSERT_TRUE(reopened.ok()) << reopened.reason();
  EXPECT_EQ(encodeState(*reopened), encodeState(before));

  SharedState paidOut = closed;
  PlayerRecord(paidOut, 4).setNumber(field::ytdRegular1stAmount, 0);
  EXPECT_EQ(reopenWeek(paidOut, kWeek).reason(), "PLAYER 4 ytdRegular1stAmount IS 0, BELOW THE 18 WEEK 5 ADDED");
  SharedState otherInputs = closed;
  // The weekly fee is an input of the week, so the inputs fingerprint no longer matches.
  otherInputs.control(cv::weeklyFee) = 11;
  EXPECT_FALSE(reopenWeek(otherInputs, kWeek).ok()) << "a changed input still refuses";
}

TEST(ReopenWeek, IsRefusedWithTheReason) {
  const SharedState closed = closeWeek(readyWeek(), kWeek).value();
  struct Case {
    int week;
    const char* reason;
    void (*change)(SharedState&);
  };
  const Case cases[] = {
      {5, "NO WEEK IS CLOSED", [](SharedState& s) { s.control(cv::lastClosedWeek) = 0; }},
      {4, "WEEK 4 IS NOT THE LAST CLOSED WEEK: WEEK 5 IS", [](SharedState&) {}},
      {5, "WEEK 5 IS NOT CLOSED", [](SharedState& s) { s.schedule(kWeek, 0, sched::weekFlags) &= ~kWeekClosed; }},
      {5, "WEEK 5 PICKS ARE NO LONGER HELD", [](SharedState& s) { s = startWeekPicks(s, 6).value(); }},
      // Deleting a player clears the sheet the close counted.
      {5, "WEEK 5 HAS CHANGED SINCE IT WAS CLOSED", [](SharedState& s) { clearPlayerRecord(s, 11); }},
      {5, "WEEK 5 HAS CHANGED SINCE IT WAS CLOSED", [](SharedState& s) { s.control(cv::weeklyFee) = 12; }},
      {5, "WEEK 5 HAS CHANGED SINCE IT WAS CLOSED", [](SharedState& s) { setGameResult(s, kWeek, 1, GameResult::HomeWon); }},
  };
  for (const Case& c : cases) {
    SharedState s = closed;
    c.change(s);
    EXPECT_EQ(reopenWeek(s, c.week).reason(), c.reason);
  }
  // A season pot lowered by hand below what the week put in cannot give it back.
  SharedState kept = readyWeek();
  // 40 + 30 + 10 percent leaves part of the $30 pot unpaid, so the week puts money in the season
  // pot.
  kept.control(cv::firstPrizePercent) = 40;
  SharedState spent = closeWeek(kept, kWeek).value();
  const std::int64_t remainder = scoreWeek(spent, kWeek)->remainder;
  ASSERT_GT(remainder, 0);
  // One dollar short of what the week added means the reopen cannot take its share back.
  spent.control(cv::seasonPot) = static_cast<std::int32_t>(remainder - 1);
  EXPECT_EQ(reopenWeek(spent, kWeek).reason(),
            "WEEK 5 PUT $" + std::to_string(remainder) + " IN THE SEASON POT, WHICH NOW HOLDS LESS");
  // What the close did not use may change: a name, the season pot.
  SharedState s = closed;
  // A name is no input of the close, so changing it does not block the reopen.
  PlayerRecord(s, 4).setText(field::lastName, "Lee-Smith");
  EXPECT_TRUE(reopenWeek(s, kWeek).ok());
}

TEST(StartWeekPicks, ClearsTheTablesForAnotherWeek) {
  SharedState s = closeWeek(readyWeek(), kWeek).value();
  s.playerEntry(4, 0) = "kept";
  // Moves the held picks on from closed week 5 to week 6.
  const auto next = startWeekPicks(s, 6);
  ASSERT_TRUE(next.ok()) << next.reason();
  EXPECT_EQ(next->control(cv::picksWeek), 6);
  EXPECT_EQ(next->control(cv::currentWeek), 6) << "unchanged by the picks";
  // Every pick item is zeroed for every player and game, game 0 included. Entries 1 to 3 are
  // emptied, but entry 0 is kept.
  for (int p = 1; p <= kMaxPlayers; ++p) {
    for (int g = 0; g <= kMaxGames; ++g)
      for (int e = 0; e < kPickEntries; ++e) ASSERT_EQ(next->pick(p, g, e), 0) << p << " " << g << " " << e;
    for (int e = 1; e <= 3; ++e) ASSERT_EQ(next->playerEntry(p, e), "");
  }
  EXPECT_EQ(next->playerEntry(4, 0), "kept");
  EXPECT_EQ(next->schedule(0, 0, sched::keptCurrentWeek), 0);
  EXPECT_EQ(next->schedule(0, 0, sched::keptLastClosedWeek), 0);
  EXPECT_TRUE(isWeekClosed(*next, kWeek)) << "week 5 stays closed";
  // Week 5's picks are gone from the tables: it is never held again.
  EXPECT_EQ(startWeekPicks(*next, kWeek).reason(), "WEEK 5 IS ALREADY CLOSED");
  // The held week itself: nothing changes.
  EXPECT_TRUE(startWeekPicks(*next, 6).value() == *next);
}

TEST(StartWeekPicks, IsRefusedWhileTheHeldWeekIsOpen) {
  const SharedState open = readyWeek();
  // Week 5 is still open, so its picks cannot be moved on until it closes.
  EXPECT_EQ(startWeekPicks(open, 6).reason(), "WEEK 5 PICKS ARE NOT CLOSED");
  EXPECT_EQ(startWeekPicks(open, 18).reason(), "THERE IS NO WEEK 18");
  EXPECT_EQ(startWeekPicks(open, 0).reason(), "THERE IS NO WEEK 0");
  // Empty tables may move to any week.
  const SharedState cleared = clearHeldPicks(open).value();
  EXPECT_EQ(cleared.control(cv::picksWeek), 5);
  EXPECT_FALSE(hasSheet(cleared, 4, kWeek));
  EXPECT_TRUE(startWeekPicks(cleared, 6).ok());
}

TEST(ClearHeldPicks, IsRefusedForAClosedWeek) {
  const SharedState closed = closeWeek(readyWeek(), kWeek).value();
  EXPECT_EQ(clearHeldPicks(closed).reason(), "WEEK 5 IS CLOSED: REOPEN IT FIRST");
  // The lock text is the same one clearHeldPicks gives, and an open week gets an empty string.
  EXPECT_EQ(weekLockedReason(closed, kWeek), "WEEK 5 IS CLOSED: REOPEN IT FIRST");
  EXPECT_EQ(weekLockedReason(closed, 6), "");
}

TEST(NewSeason, ClearsTheSeasonAndKeepsThePool) {
  PoolBuilder pool = readyWeek();
  // Ann has played before and prepaid, and Di has years played but no sheet this season.
  pool.record(4, field::yearsPlayed, 2).record(4, field::weekPrepaidThrough, 9).record(20, field::yearsPlayed, 1);
  SharedState s = closeWeek(pool, kWeek).value();
  s.control(cv::seasonPot) = 123;
  s.schedule(0, 3, sched::awayTeam) = 77;  // week 0 holds no game; carried
  const NewSeason next = newSeason(s);
  const SharedState& n = next.state;
  // The pot before the reset is reported, so that it can be shown or carried by hand.
  EXPECT_EQ(next.seasonPotCleared, 123);
  // Only a player with a week played this season gains a year: Ann goes from 2 to 3 and Di stays
  // at 1.
  EXPECT_EQ(fieldOf(n, 4, field::yearsPlayed), 3) << "played this season";
  EXPECT_EQ(fieldOf(n, 20, field::yearsPlayed), 1) << "did not play";
  // Season totals, last week, prepaid week and extraLong1 all go back to 0.
  for (const RecordField* f : {&field::ytdRight, &field::ytdRegular1stAmount, &field::ytdWeeksPlayed,
                               &field::lastWeekPlayed, &field::weekPrepaidThrough, &field::extraLong1})
    EXPECT_EQ(fieldOf(n, 4, *f), 0) << f->offset;
  EXPECT_EQ(fieldOf(n, 11, field::extraLong1), 0);
  EXPECT_EQ(playerText(n, 4, field::firstName), playerText(s, 4, field::firstName));
  EXPECT_EQ(n.pick(4, 1, pickItem::choice), 0);
  EXPECT_EQ(n.playerEntry(4, sheetEntry::guess), "");
  // Results, week flags and tie-breaker totals are cleared, but the teams in the schedule stay.
  EXPECT_EQ(gameResult(n, kWeek, 1), GameResult::NotIn);
  EXPECT_EQ(awayTeam(n, kWeek, 1), 1) << "the schedule stays";
  EXPECT_EQ(weekFlags(n, kWeek), 0);
  EXPECT_FALSE(tieBreakerTotal(n, kWeek));
  EXPECT_EQ(n.schedule(0, 0, sched::keptCurrentWeek), 0);
  EXPECT_EQ(n.schedule(0, 3, sched::awayTeam), 77);
  EXPECT_EQ(n.control(cv::picksWeek), 0);
  EXPECT_EQ(n.control(cv::lastClosedWeek), 0);
  EXPECT_EQ(n.control(cv::seasonPot), 0);
  // The control values reset to week 1 with no held or closed week and an empty pot, while
  // settings such as the fee remain.
  EXPECT_EQ(n.control(cv::currentWeek), 1);
  EXPECT_EQ(n.control(cv::weeklyFee), 10) << "settings stay";
}

TEST(Standings, TotalPointsThenGamesRightThenNumber) {
  PoolBuilder pool;
  // Players 5 and 6 tie on 52 points, and 6 goes first on games right. Players 3 and 8 tie on
  // both, and the lower number goes first.
  for (auto [player, points, right] : {std::tuple{3, 40, 40}, {5, 52, 50}, {6, 52, 52}, {8, 40, 40}, {9, 0, 0}}) {
    pool.player(player, "P", "", "Q").record(player, field::ytdTotalPoints, points).record(player, field::ytdRight, right);
  }
  // A record with points but no active status is left out of the order.
  pool.record(12, field::ytdTotalPoints, 99);  // not an active player
  EXPECT_EQ(standingsOrder(pool), (std::vector<int>{6, 5, 3, 8, 9}));
}

}  // namespace
}  // namespace poolsheets::scoring
