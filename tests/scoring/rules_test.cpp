/*
 * Checks the scoring rules through case tables, and each row's reason string is streamed into its
 * failure message so a failing row names itself. tallySheet counts a sheet's right games, wrong
 * games and score against a week's results. placesOf ranks standings by score and then by
 * tie-breaker guess, under either rule. sharePrizes and shareOptionPot split a pot among places,
 * and what rounding leaves over comes back as the remainder. Sheets and weeks are filled directly,
 * with games numbered from slot 1.
 */
#include "scoring/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace poolsheets::scoring {
namespace {

// An empty optional, for a player with no guess or a week with no total entered.
constexpr std::optional<std::int64_t> kNone;

// Maps the one-character codes of the table strings to results; every other character, blank
// included, falls through to NotIn.
GameResult resultOf(char c) {
  switch (c) {
    case '1':
      return GameResult::AwayWon;
    case '2':
      return GameResult::HomeWon;
    case 'T':
      return GameResult::Tie;
    case 'X':
      return GameResult::NoContest;
    default:
      return GameResult::NotIn;
  }
}

TEST(SheetTally, CountsEachGameAndThePointsThatScore) {
  struct Case {
    const char* results;  // by game: 1, 2, T tie, X no contest, blank not in
    const char* picks;    // by game: 1, 2, blank none (any other digit is no pick either)
    std::vector<std::int16_t> points;
    bool pointsColumn;
    SheetTally expected;
    const char* why;
  };
  // The expected tally is right, wrong and score. Without the points column the score is the count
  // of right games. With it, the score sums the values on right games, but a value above the
  // week's game count, below 1 or written twice scores nothing. For example, with points 4,4,2,1
  // and all picks right, games 1 and 2 lose their 4 and the score is 2+1=3.
  const Case cases[] = {
      {"1212", "1212", {}, false, {4, 0, 4}, "every pick right"},
      {"1212", "2121", {}, false, {0, 4, 0}, "every pick wrong"},
      {"1212", "12  ", {}, false, {2, 2, 2}, "no pick on a won game is wrong"},
      {"1212", "1279", {}, false, {2, 2, 2}, "a stored value other than 1 or 2 is no pick"},
      {"TX12", "1212", {}, false, {2, 0, 2}, "a tie and a cancelled game count neither way"},
      {"12 2", "1212", {}, false, {3, 0, 3}, "a result not in counts neither way"},
      {"1212", "1212", {4, 3, 2, 1}, true, {4, 0, 10}, "points of every right game"},
      {"1212", "1221", {4, 3, 2, 1}, true, {2, 2, 7}, "points of wrong games do not count"},
      {"1212", "1212", {4, 3, 2, 1}, false, {4, 0, 4}, "without a points column, games right"},
      {"1212", "1212", {4, 4, 2, 1}, true, {4, 0, 3}, "a value written twice scores on neither game"},
      {"1212", "12  ", {4, 3, 3, 1}, true, {2, 2, 4}, "a repeat beside no pick still spoils the value"},
      {"1212", "1212", {5, 3, 2, 1}, true, {4, 0, 6}, "a value above the number of games scores nothing"},
      {"1212", "1212", {0, 3, 2, -1}, true, {4, 0, 5}, "0 and negative values score nothing"},
      {"TTTT", "1212", {4, 3, 2, 1}, true, {0, 0, 0}, "all ties"},
  };
  for (const Case& c : cases) {
    Sheet sheet;
    WeekGames week;
    // The week's game count is the length of the results string, so the picks string must be at
    // least as long.
    week.games = static_cast<int>(std::string(c.results).size());
    for (int g = 1; g <= week.games; ++g) {
      week.results[static_cast<std::size_t>(g)] = resultOf(c.results[g - 1]);
      const char p = c.picks[g - 1];
      // A blank is stored as 0 and any other character as its digit, so '7' lands in the sheet as
      // 7.
      sheet.picks[static_cast<std::size_t>(g)] = static_cast<std::int16_t>(p == ' ' ? 0 : p - '0');
    }
    // Points fill slots from 1 onward; rows without points leave the sheet's slots as they start.
    for (std::size_t i = 0; i < c.points.size(); ++i) sheet.points[i + 1] = c.points[i];
    EXPECT_EQ(tallySheet(sheet, week, c.pointsColumn), c.expected) << c.why;
  }
}

TEST(SheetTally, ReadsNoGameBeyondTheWeek) {
  // Picks and points left in slots the week does not have change nothing,
  // and the range of the points is the week's own number of games.
  Sheet sheet;
  WeekGames week;
  week.games = 2;
  week.results[1] = GameResult::AwayWon;
  week.results[2] = GameResult::HomeWon;
  sheet.picks = {0, 1, 2, 1, 1};
  // Slot 3 repeats the 2 of slot 1, but it lies past the week, so game 1 still scores 2. Game 2's
  // 3 is above the week's two games and scores nothing, which gives a total of 2.
  sheet.points = {0, 2, 3, 2, 2};
  EXPECT_EQ(tallySheet(sheet, week, true), (SheetTally{2, 0, 2}));
}

TEST(Ranking, PlacesAsInSport) {
  struct Case {
    TieBreakerRule rule;
    std::optional<std::int64_t> total;
    std::vector<Standing> standings;
    std::vector<int> places;
    const char* why;
  };
  const auto closest = TieBreakerRule::Closest;
  const auto notOver = TieBreakerRule::NotOver;
  const Case cases[] = {
      {closest, 50, {{10, kNone}, {12, kNone}}, {2, 1}, "higher score first"},
      {closest, 50, {{10, kNone}, {10, 40}}, {2, 1}, "a guess before no guess"},
      {closest, 50, {{10, 80}, {9, 50}}, {1, 2}, "the score before any guess"},
      {closest, 50, {{10, 47}, {10, 53}}, {1, 2}, "same distance: under before over"},
      {closest, 50, {{10, 53}, {10, 47}}, {2, 1}, "same distance: under before over, either order"},
      {closest, 50, {{10, 52}, {10, 47}}, {1, 2}, "rule 0: closest wins, over or not"},
      {notOver, 50, {{10, 52}, {10, 47}}, {2, 1}, "rule 1: not over before over"},
      {notOver, 50, {{10, 58}, {10, 52}}, {2, 1}, "rule 1: both over, the closer"},
      {notOver, 50, {{10, 50}, {10, 49}}, {1, 2}, "rule 1: the total itself is not over"},
      {closest, 50, {{10, 48}, {10, 48}, {9, 50}}, {1, 1, 3}, "equal guesses share 1st, the next is 3rd"},
      {closest, 50, {{10, kNone}, {10, kNone}, {10, kNone}, {8, 50}}, {1, 1, 1, 4}, "a three-way share"},
      {closest, 50, {{7, 40}, {9, kNone}, {9, kNone}, {7, 45}}, {4, 1, 1, 3}, "2nd is left empty"},
      {closest, kNone, {{10, 30}, {10, 60}, {10, kNone}}, {1, 1, 3}, "no total: only having a guess tells"},
      {closest, 50, {}, {}, "nobody"},
  };
  // Places follow sport: equal standings share a place, and the next place skips by the number
  // sharing. For example, 9,9,7,7 with guesses 40 and 45 gives 1,1,3, and the 9s leave 2nd empty.
  for (const Case& c : cases) EXPECT_EQ(placesOf(c.standings, c.total, c.rule), c.places) << c.why;
}

TEST(Money, PrizesAreSharedAndTheRestGoesToTheSeasonPot) {
  struct Case {
    std::int64_t pot;
    std::array<std::int64_t, kPrizePlaces> percents;
    std::vector<int> places;
    std::vector<std::int64_t> shares;
    std::int64_t remainder;
    const char* why;
  };
  // Each prize is its percent of the pot, rounded down. Players sharing a place split the prizes
  // of the places they cover, again rounded down. For example, two at 1st with a pot of 200 split
  // 100+60 into 80 each; a third share of 100 is 33 each, leaving 1. Prizes for places nobody
  // holds go to the remainder.
  const Case cases[] = {
      {200, {50, 30, 20}, {1, 2, 3, 4}, {100, 60, 40, 0}, 0, "one player a place"},
      {200, {50, 30, 20}, {1, 1, 3, 4}, {80, 80, 40, 0}, 0, "two sharing 1st share prizes 1 and 2"},
      {100, {50, 30, 20}, {1, 2, 2}, {50, 25, 25}, 0, "two sharing 2nd share prizes 2 and 3"},
      {100, {50, 30, 20}, {1, 1, 1}, {33, 33, 33}, 1, "a three-way share rounds down"},
      {100, {50, 30, 20}, {1, 1, 1, 1}, {25, 25, 25, 25}, 0, "four sharing 1st share the three prizes"},
      {70, {50, 30, 10}, {1, 2, 3}, {35, 21, 7}, 7, "the percentages' remainder"},
      {15, {33, 33, 33}, {1, 2, 3}, {4, 4, 4}, 3, "each prize rounds down"},
      {30, {50, 30, 20}, {1, 2}, {15, 9}, 6, "a prize for a place nobody holds"},
      {30, {50, 30, 20}, {2, 1}, {9, 15}, 6, "shares follow the entries, not their order"},
      {0, {50, 30, 20}, {1, 2, 3}, {0, 0, 0}, 0, "the pool keeps no money"},
  };
  for (const Case& c : cases) {
    const PotShares s = sharePrizes(c.pot, c.percents, c.places);
    EXPECT_EQ(s.shares, c.shares) << c.why;
    EXPECT_EQ(s.remainder, c.remainder) << c.why;
  }
  // A side option's pot goes to 1st place alone.
  const PotShares option = shareOptionPot(25, std::vector<int>{1, 3, 1});
  EXPECT_EQ(option.shares, (std::vector<std::int64_t>{12, 0, 12}));
  EXPECT_EQ(option.remainder, 1);
}

}  // namespace
}  // namespace poolsheets::scoring
