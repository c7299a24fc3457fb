/*
 * Tests the schedule helpers over state.scheduleTable, indexed by week, slot and item: date codes,
 * filling a season from a list of games, numbering teams, and the getters and setters for games,
 * results, tie-breaker totals and week flags. The setters ignore places outside the table, and
 * reads there give 0.
 */
#include "state/schedule.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace poolsheets {
namespace {

TEST(DateCode, IsTheDayDigitThenMonthDayAndYear) {
  struct Case {
    GameDate date;
    std::int32_t code;
    const char* text;
  };
  // The code is dayCode × 1000000 + month × 10000 + day × 100 + year % 100. For {4, 9, 15, 26}
  // that gives 4000000 + 90000 + 1500 + 26 = 4091526.
  const Case cases[] = {
      {{4, 9, 15, 26}, 4091526, "09-15-26"},
      {{1, 12, 31, 99}, 1123199, "12-31-99"},
      {{7, 1, 2, 2026}, 7010226, "01-02-26"},  // only the year's last two digits are kept
  };
  SharedState s = testing::sampleState();
  s.schedule(3, 1, sched::awayTeam) = 1;
  for (const Case& c : cases) {
    EXPECT_EQ(dateCodeOf(c.date), c.code);
    GameDate back = c.date;
    back.year %= 100;
    EXPECT_EQ(gameDateOf(c.code), back);
    s.schedule(3, 1, sched::dateCode) = c.code;
    // The same code stored in week 3, slot 1 gives back the day digit and a text of two-digit
    // month, day and year.
    EXPECT_EQ(dayCode(s, 3, 1), c.date.dayCode);
    EXPECT_EQ(gameDateText(s, 3, 1), c.text);
  }
}

TEST(SeasonTable, EachWeeksGamesFillItsSlotsFromOneInTheOrderGiven) {
  // Each entry reads week, away team, home team, date code, as the checks show. Week 3's three
  // games take slots 1 to 3 in list order. weeks counts the weeks that have games (1 and 3), and
  // mostGames is the largest count in one week.
  const SeasonTable season = fillSlots({{3, 1, 2, 4091026}, {1, 5, 6, 7091326}, {3, 7, 8, 7091326}, {3, 9, 10, 1091426}});
  SharedState s = testing::sampleState();
  s.scheduleTable = season.table;
  s.control(cv::slotsPerWeek) = kMaxGames;
  EXPECT_EQ(season.lastWeek, 3);
  EXPECT_EQ(season.mostGames, 3);
  EXPECT_EQ(season.weeks, 2);
  EXPECT_EQ(gamesInWeek(s, 1), 1);
  EXPECT_EQ(gamesInWeek(s, 2), 0);
  ASSERT_EQ(gamesInWeek(s, 3), 3);
  EXPECT_EQ(awayTeam(s, 3, 1), 1);
  EXPECT_EQ(homeTeam(s, 3, 2), 8);
  EXPECT_EQ(gameDateCode(s, 3, 3), 1091426);
  EXPECT_EQ(awayTeam(s, 1, 1), 5);
  // Nothing but games: results, totals and flags start empty.
  EXPECT_EQ(gameResult(s, 3, 1), GameResult::NotIn);
  EXPECT_EQ(weekFlags(s, 3), 0);
}

TEST(SeasonTable, KnownTeamsKeepTheirNumbersAndNewOnesTakeTheFreeNumbersInOrder) {
  TeamNames known{};
  known[1] = "Gone";
  known[2] = "Bears";
  known[4] = "Lions";
  // "Gone" is not in the new list, so its number 1 goes to the first new name, "Apes", and
  // "Zebras" takes the next free number, 3. The second "Bears" at 5 is emptied.
  known[5] = "Bears";  // a second copy of a name is let go
  const auto numbered = numberTeams(known, {"Apes", "Bears", "Zebras", "Lions"});
  ASSERT_TRUE(numbered);
  EXPECT_EQ((*numbered)[1], "Apes");
  EXPECT_EQ((*numbered)[2], "Bears");
  EXPECT_EQ((*numbered)[3], "Zebras");
  EXPECT_EQ((*numbered)[4], "Lions");
  EXPECT_EQ((*numbered)[5], "");

  std::vector<std::string> tooMany;
  for (int t = 0; t < kTeams; ++t) tooMany.push_back("T" + std::to_string(t));
  // kTeams names are refused, and kTeams − 1 are accepted.
  EXPECT_EQ(numberTeams(known, tooMany), std::nullopt);
  tooMany.pop_back();
  EXPECT_TRUE(numberTeams(known, tooMany));
}

TEST(ScheduleItems, SetGameStaysInsideTheGameSlots) {
  SharedState s = testing::sampleState();
  const SharedState before = s;
  // Arguments are week, slot, away, home and date code. Weeks 0 and 22 and slots 0 and 19 lie
  // outside the game slots, so none of these four calls changes anything.
  setGame(s, 0, 1, 1, 2, 3);
  setGame(s, 22, 1, 1, 2, 3);
  setGame(s, 1, 0, 1, 2, 3);
  setGame(s, 1, 19, 1, 2, 3);
  EXPECT_EQ(s, before);
  // Week 21, slot 18 is the highest place accepted.
  setGame(s, 21, 18, 7, 8, 9);
  EXPECT_EQ(awayTeam(s, 21, 18), 7);
  EXPECT_EQ(homeTeam(s, 21, 18), 8);
  EXPECT_EQ(gameDateCode(s, 21, 18), 9);
}

TEST(ScheduleItems, ResultsTotalsAndFlagsStayInTheirPlaces) {
  SharedState s = testing::sampleState();
  setGameResult(s, 4, 2, GameResult::Tie);
  EXPECT_EQ(s.schedule(4, 2, sched::result), 3);
  // Any stored result other than the known codes reads as NotIn.
  for (std::int32_t stored : {-1, 5, 99}) {
    s.schedule(4, 2, sched::result) = stored;
    EXPECT_EQ(gameResult(s, 4, 2), GameResult::NotIn) << stored;
  }

  EXPECT_FALSE(tieBreakerTotal(s, 4));
  s.schedule(4, 0, sched::weekFlags) = kWeekClosed;
  // The optional separates "no total" from a total of 0. Setting one raises kTotalEntered next to
  // the existing flags, and nullopt drops only that bit.
  setTieBreakerTotal(s, 4, 0);
  EXPECT_EQ(tieBreakerTotal(s, 4), 0) << "a total of 0 is a total";
  EXPECT_EQ(weekFlags(s, 4), kWeekClosed | kTotalEntered);
  setTieBreakerTotal(s, 4, std::nullopt);
  EXPECT_EQ(weekFlags(s, 4), kWeekClosed) << "the other flag stays";
  EXPECT_TRUE(isWeekClosed(s, 4));

  // Places outside the table read as 0 and are never written.
  const ScheduleTable before = s.scheduleTable;
  // Weeks 22 and -1 and slots 19 and -1 lie outside the table: each read gives 0 and each write is
  // ignored.
  for (auto [week, slot] : {std::pair{22, 1}, {-1, 1}, {4, 19}, {4, -1}}) {
    setScheduleItem(s, week, slot, sched::result, 7);
    setGameResult(s, week, slot, GameResult::AwayWon);
    EXPECT_EQ(scheduleItem(s, week, slot, sched::result), 0);
  }
  // Item 4 is outside the table as well, as the unchanged table afterwards shows.
  setScheduleItem(s, 4, 1, 4, 7);
  EXPECT_EQ(s.scheduleTable, before);
}

}  // namespace
}  // namespace poolsheets
