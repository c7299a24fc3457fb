/*
 * Tests the schedule readers against the harness's pickSheetState. Its named weeks, such as
 * kWeekOf18 and kWeekOf0, hold schedules with the game counts that the cases expect. Each test
 * changes single cells with schedule(week, slot, column) or control values, then checks
 * gamesInWeek, weeksInSeason, the team name lookups, the day helpers, dateText and
 * earliestEarlyDay. Column 1 of a slot is the away team, column 2 is the home team and column 3 is
 * the date code.
 */
#include "picksheets/schedule.h"

#include <gtest/gtest.h>

#include "picksheets/pick_harness.h"

namespace poolsheets {
namespace {

using testing::pickSheetState;

// Counting stops at the first slot whose away team is 0, so clearing slot 4 of the nine-game week
// gives 3 games, not 8.
TEST(GamesInWeek, CountsSlotsUpToTheFirstEmptyAwayTeam) {
  SharedState s = pickSheetState();
  struct Case {
    int week;
    int games;
  };
  for (const Case c : {Case{testing::kWeekOf18, 18}, Case{testing::kWeekOf0, 0}, Case{testing::kWeekOf1, 1},
                       Case{testing::kWeekOf9, 9}, Case{testing::kWeekOf15, 15}, Case{testing::kWeekOf16, 16}}) {
    EXPECT_EQ(gamesInWeek(s, c.week), c.games) << "week " << c.week;
  }
  // A hole ends the week even when later slots hold games.
  s.schedule(testing::kWeekOf9, 4, 1) = 0;
  EXPECT_EQ(gamesInWeek(s, testing::kWeekOf9), 3);
}

// At most slotsPerWeek slots are read, and never more than the table's 18, so a value of 40 still
// gives 18. A negative value gives 0, as do weeks 0, 22 and -1.
TEST(GamesInWeek, StopsAtTheSlotsOfTheSeasonAndAtTheTable) {
  SharedState s = pickSheetState();
  s.control(cv::slotsPerWeek) = 14;
  EXPECT_EQ(gamesInWeek(s, testing::kWeekOf18), 14) << "no slot above control value 5 is read";
  s.control(cv::slotsPerWeek) = 40;
  EXPECT_EQ(gamesInWeek(s, testing::kWeekOf18), 18) << "capped at the table's 18 slots";
  s.control(cv::slotsPerWeek) = -3;
  EXPECT_EQ(gamesInWeek(s, testing::kWeekOf18), 0);
  s.control(cv::slotsPerWeek) = 18;
  EXPECT_EQ(gamesInWeek(s, 0), 0);
  EXPECT_EQ(gamesInWeek(s, 22), 0);
  EXPECT_EQ(gamesInWeek(s, -1), 0);
}

TEST(WeeksInSeason, IsCappedAtTheTable) {
  SharedState s = pickSheetState();
  // Values above 21 are cut to 21, and zero or negative values give 0.
  for (auto [value, expected] : {std::pair{17, 17}, {21, 21}, {22, 21}, {99, 21}, {0, 0}, {-4, 0}}) {
    s.control(cv::weeksInSeason) = value;
    EXPECT_EQ(weeksInSeason(s), expected) << value;
  }
}

// A team number of 0, a negative number, 401 or a far larger number gives an empty name, as do
// week 0 and slot 19.
TEST(TeamNames, ComeFromTheTeamNumbersOfTheSlot) {
  SharedState s = pickSheetState();
  EXPECT_EQ(awayTeamName(s, testing::kWeekOf9, 1), "BUFFALO");
  EXPECT_EQ(homeTeamName(s, testing::kWeekOf9, 1), "MIAMI");
  EXPECT_EQ(awayTeamName(s, testing::kWeekOf18b, 1), "LAST TEAM");
  for (int team : {0, -1, 401, 100000}) {
    s.schedule(testing::kWeekOf9, 2, 1) = team;
    s.schedule(testing::kWeekOf9, 2, 2) = team;
    EXPECT_EQ(awayTeamName(s, testing::kWeekOf9, 2), "") << team;
    EXPECT_EQ(homeTeamName(s, testing::kWeekOf9, 2), "") << team;
  }
  EXPECT_EQ(awayTeamName(s, 0, 1), "");
  EXPECT_EQ(awayTeamName(s, 1, 19), "");
}

// The day is the date code's leading digit with the code's sign: 4091526 gives 4, 45 gives 4, and
// -4091526 gives -4. Only days 1 to 6 get a letter and a name; any other day gets a blank letter
// and "".
TEST(DayCode, IsTheFirstDigitWithItsSign) {
  SharedState s = pickSheetState();
  struct Case {
    std::int32_t dateCode;
    int day;
    char letter;
    const char* name;
  };
  for (const Case c : {Case{1091526, 1, 'M', "MONDAY"}, Case{2091526, 2, 'T', "TUESDAY"},
                       Case{3091526, 3, 'W', "WEDNESDAY"}, Case{4091526, 4, 'T', "THURSDAY"},
                       Case{5091526, 5, 'F', "FRIDAY"}, Case{6091526, 6, 'S', "SATURDAY"},
                       Case{7091526, 7, ' ', ""}, Case{9999999, 9, ' ', ""}, Case{0, 0, ' ', ""},
                       Case{-4091526, -4, ' ', ""}, Case{-1, -1, ' ', ""}, Case{45, 4, 'T', "THURSDAY"}}) {
    s.schedule(3, 2, 3) = c.dateCode;
    const int day = dayCode(s, 3, 2);
    EXPECT_EQ(day, c.day) << c.dateCode;
    EXPECT_EQ(dayLetter(day), c.letter) << c.dateCode;
    EXPECT_EQ(dayName(day), c.name) << c.dateCode;
  }
}

// The sign and the leading digit are dropped, and the next six digits are printed in pairs joined
// by dashes. For example, 2147483647 keeps 147483 and prints "14-74-83". Shorter codes print only
// the pairs they have: 712 prints "12--".
TEST(DateText, PrintsTheSixDigitsOfGameOneAsPairs) {
  SharedState s = pickSheetState();
  struct Case {
    std::int32_t dateCode;
    const char* text;
  };
  for (const Case c : {Case{4091126, "09-11-26"}, Case{1123199, "12-31-99"}, Case{0, "--"}, Case{7, "--"},
                       Case{712, "12--"}, Case{71234, "12-34-"}, Case{712345, "12-34-5"},
                       Case{-4091126, "09-11-26"}, Case{2147483647, "14-74-83"}}) {
    s.schedule(testing::kWeekOf0, 1, 3) = c.dateCode;
    EXPECT_EQ(dateText(s, testing::kWeekOf0), c.text) << c.dateCode;
  }
}

// The date comes from slot 1 even when the away team there is empty and the week counts no games.
TEST(DateText, ComesFromSlotOneEvenWithoutGames) {
  SharedState s = pickSheetState();
  s.schedule(testing::kWeekOf0, 1, 3) = 5121226;
  ASSERT_EQ(gamesInWeek(s, testing::kWeekOf0), 0);
  EXPECT_EQ(dateText(s, testing::kWeekOf0), "12-12-26");
}

TEST(EarliestEarlyDay, DependsOnTheTieBreakerKind) {
  SharedState s = pickSheetState();
  // Week of 18: Thursday (game 1), Saturday (game 2), Monday (game 18), Sunday (7) otherwise.
  struct Case {
    std::int32_t mondayNight;
    int week;
    int count;
    int expected;
  };
  // Only the first count games are looked at, and the smallest qualifying day wins: in the 16-game
  // week, Wednesday (3) in slot 3 beats Saturday (6) in slot 1. A tie breaker value of 0 lets
  // Monday (1) qualify, while any non-zero value excludes it.
  for (const Case c : {
           Case{0, testing::kWeekOf18, 18, 1},   // Monday counts with a tie breaker game
           Case{-1, testing::kWeekOf18, 18, 4},  // ... not with a Monday night tie breaker
           Case{0, testing::kWeekOf18, 17, 4},   // only games 1..count are looked at
           Case{-1, testing::kWeekOf18, 0, kNoEarlyDay},
           Case{-1, testing::kWeekOf1, 1, kNoEarlyDay},  // a lone Monday game
           Case{0, testing::kWeekOf1, 1, 1},
           Case{0, testing::kWeekOf16, 16, 3},   // Wednesday in slot 3 before Saturday in slot 1
           Case{1, testing::kWeekOf16, 16, 3},   // any non-zero value is the Monday night kind
           Case{0, testing::kWeekOf0, 0, kNoEarlyDay},
       }) {
    s.control(cv::mondayNightTieBreaker) = c.mondayNight;
    EXPECT_EQ(earliestEarlyDay(s, c.week, c.count), c.expected)
        << "cv32 " << c.mondayNight << " week " << c.week << " count " << c.count;
  }
}

// With a tie breaker value of 0 none of the three games qualifies, so Saturday counts only with a
// non-zero value. Days 9 and -2 never count.
TEST(EarliestEarlyDay, IgnoresDaysOutsideTheRange) {
  SharedState s = pickSheetState();
  for (int g = 1; g <= 3; ++g) s.schedule(3, g, 1) = g;
  s.schedule(3, 1, 3) = 6091526;   // Saturday: early only with a Monday night tie breaker
  s.schedule(3, 2, 3) = 9091526;   // 9 never counts
  s.schedule(3, 3, 3) = -2091526;  // a negative code never counts
  s.control(cv::mondayNightTieBreaker) = 0;
  EXPECT_EQ(earliestEarlyDay(s, 3, 3), kNoEarlyDay);
  s.control(cv::mondayNightTieBreaker) = -1;
  EXPECT_EQ(earliestEarlyDay(s, 3, 3), 6);
  EXPECT_EQ(earliestEarlyDay(s, 3, 400), 6) << "a count beyond the table reads nothing outside it";
}

// Monday night games in the nine-game week don't qualify with a non-zero value, and rewriting
// games 1 to 8 to day 8 still leaves no early day.
TEST(EarliestEarlyDay, DaysWithoutANameAreNeverEarly) {
  // Sunday (7) and 8 have no day name: a first-game notice for them would name no day.
  SharedState s = pickSheetState();
  s.control(cv::mondayNightTieBreaker) = -1;
  EXPECT_EQ(earliestEarlyDay(s, testing::kWeekOf9, 9), kNoEarlyDay) << "Sunday games and a Monday night game";
  for (int g = 1; g <= 8; ++g) s.schedule(testing::kWeekOf9, g, 3) = 8100426;
  EXPECT_EQ(earliestEarlyDay(s, testing::kWeekOf9, 9), kNoEarlyDay);
  s.control(cv::mondayNightTieBreaker) = 0;
  EXPECT_EQ(earliestEarlyDay(s, testing::kWeekOf9, 9), 1) << "Monday counts with a tie breaker game";
}

}  // namespace
}  // namespace poolsheets
