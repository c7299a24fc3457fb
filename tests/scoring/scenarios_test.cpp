/*
 * Checks stillPossible, which counts for each player the ways the games not yet in can end with
 * that player 1st, 2nd or 3rd. The check is a brute force that sets every open game to an away or
 * home win, tries tie-breaker totals one at a time and scores each try with scoreWeek. Fixed weeks
 * from a table and small random weeks go through the same comparison. A two-game week checks the
 * sentences scenarioSentence builds from the result. wrappedLines is checked on the sentences'
 * breaking.
 */
#include "scoring/scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "scoring/held_week.h"
#include "scoring/pool_builder.h"
#include "scoring/week_score.h"
#include "state/schedule.h"

namespace poolsheets::scoring {
namespace {

using testing::PoolBuilder;
constexpr int kWeek = PoolBuilder::kWeek;

// What can still happen, found the slow way: every way the games left can
// end, each with every total from 0 to well past the highest guess, scored
// by the week's own scoring.
struct Reached {
  // One count per place. A way of ending the games adds 1 to a place if any total tried in that
  // way reaches the place, however many totals do.
  std::array<std::int64_t, 3> in{};  // ways in which some total gives 1st, 2nd, 3rd
};

// The open games are only tried as home or away wins, never as ties or no contest, giving 2 to the
// power of their count ways.
std::map<int, Reached> bruteForce(const SharedState& state) {
  std::vector<int> left;
  for (int g = 1; g <= gamesInWeek(state, kWeek); ++g)
    if (gameResult(state, kWeek, g) == GameResult::NotIn) left.push_back(g);
  const std::optional<std::int32_t> entered = tieBreakerTotal(state, kWeek);
  // The highest guess on any sheet sets how far the totals run; a guess that does not read counts
  // as 0.
  std::int32_t highest = 0;
  for (int p = 1; p <= kMaxPlayers; ++p)
    highest = std::max<std::int32_t>(highest, static_cast<std::int32_t>(
                                                  guessFromText(state.playerEntry(p, sheetEntry::guess)).value_or(0)));
  std::map<int, Reached> reached;
  for (unsigned way = 0; way < (1u << left.size()); ++way) {
    SharedState s = state;
    for (std::size_t g = 0; g < left.size(); ++g)
      setGameResult(s, kWeek, left[g], (way >> g) & 1u ? GameResult::HomeWon : GameResult::AwayWon);
    std::map<int, std::array<bool, 3>> places;
    // With a total entered, only that total is tried. Otherwise the totals run from 0 to
    // 2*highest+2: a highest guess of 52 tries 0 to 106.
    for (std::int32_t t = entered.value_or(0); t <= (entered ? *entered : 2 * highest + 2); ++t) {
      setTieBreakerTotal(s, kWeek, t);
      // scoreWeek must succeed for every way and total here, as value() requires a result.
      const WeekScore score = scoreWeek(s, kWeek).value();
      for (const PlayerWeek& p : score.players) {
        // Touching the entry puts every scored player in the map, even one who never places; the
        // size check in the comparison relies on this.
        places[p.number];
        // Places 1 to 3 map to slots 0 to 2; lower places are ignored.
        if (p.place <= 3) places[p.number][static_cast<std::size_t>(p.place - 1)] = true;
      }
    }
    for (const auto& [number, got] : places)
      for (std::size_t k = 0; k < 3; ++k) reached[number].in[k] += got[k] ? 1 : 0;
  }
  return reached;
}

// The counts must match the brute force exactly. Each yes-or-no flag must equal its count being
// above 0. The outcome count must be 2 to the power of the open games.
void expectAgreesWithBruteForce(const SharedState& state) {
  const auto still = stillPossible(state, kWeek);
  ASSERT_TRUE(still.ok()) << still.reason();
  const std::map<int, Reached> expected = bruteForce(state);
  ASSERT_EQ(still->players.size(), expected.size());
  for (const ScenarioPlayer& p : still->players) {
    SCOPED_TRACE("player " + std::to_string(p.number));
    const Reached& e = expected.at(p.number);
    EXPECT_EQ(p.firstIn, e.in[0]);
    EXPECT_EQ(p.secondIn, e.in[1]);
    EXPECT_EQ(p.thirdIn, e.in[2]);
    EXPECT_EQ(p.first, e.in[0] > 0);
    EXPECT_EQ(p.second, e.in[1] > 0);
    EXPECT_EQ(p.third, e.in[2] > 0);
  }
  EXPECT_EQ(still->outcomes, std::int64_t{1} << still->gamesLeft.size());
}

// One table row. The results string uses the codes of the rules tests. The rule is the stored
// control value, 0 for closest and 1 for not-over in these rows. A true points flag stores -1 in
// the points column control, and false stores 0.
struct Week {
  const char* name;
  const char* results;  // by game: 1, 2, T, X, blank not in
  int total;            // -1: not in
  int rule;             // control value 59
  bool points;
  std::vector<std::tuple<int, std::string, std::string, std::vector<std::int16_t>>> sheets;  // number, picks, guess, points
};

PoolBuilder poolOf(const Week& w) {
  PoolBuilder pool(static_cast<int>(std::string(w.results).size()));
  pool.results(w.results).control(cv::tieBreakerRule, w.rule).control(cv::pointsColumn, w.points ? -1 : 0);
  if (w.total >= 0) pool.total(w.total);
  // Every sheet here is given empty option marks.
  for (const auto& [number, picks, guess, points] : w.sheets) pool.sheet(number, picks, guess, "", "", points);
  return pool;
}

TEST(StillPossible, AgreesWithEveryOutcomeAndTotalTriedOneByOne) {
  const Week weeks[] = {
      {"closest rule, guesses either side", "1  2 ", -1, 0, false,
       {{1, "11121", "40", {}}, {2, "12212", "47", {}}, {3, "22112", "44", {}}, {4, "21221", "52", {}}}},
      {"not-over rule, the same sheets", "1  2 ", -1, 1, false,
       {{1, "11121", "40", {}}, {2, "12212", "47", {}}, {3, "22112", "44", {}}, {4, "21221", "52", {}}}},
      {"equal guesses and equal picks share places", "12   ", -1, 0, false,
       {{1, "12121", "45", {}}, {2, "12121", "45", {}}, {3, "12212", "45", {}}, {4, "21211", "", {}}, {5, "21211", "", {}}}},
      {"a halfway total goes to the guess under it", "1  ", -1, 0, false,
       {{1, "111", "40", {}}, {2, "122", "44", {}}, {3, "112", "42", {}}}},
      {"points column: a value written twice scores nothing", "2    ", -1, 0, true,
       {{1, "21212", "41", {5, 4, 3, 2, 1}}, {2, "22121", "38", {1, 2, 3, 4, 5}}, {3, "21122", "50", {5, 5, 3, 2, 1}},
        {4, "11211", "44", {2, 3, 1, 5, 4}}}},
      {"points column, not-over rule", "2    ", -1, 1, true,
       {{1, "21212", "41", {5, 4, 3, 2, 1}}, {2, "22121", "38", {1, 2, 3, 4, 5}}, {3, "21122", "50", {5, 5, 3, 2, 1}},
        {4, "11211", "44", {2, 3, 1, 5, 4}}}},
      {"the total is in, games are not", "1T   ", 45, 0, false,
       {{1, "11121", "40", {}}, {2, "12212", "47", {}}, {3, "22112", "44", {}}, {4, "21221", "50", {}}}},
      {"the games are in, the total is not", "12121", -1, 1, false,
       {{1, "12121", "40", {}}, {2, "12122", "47", {}}, {3, "12121", "44", {}}, {4, "21221", "", {}}}},
      {"a crowd level at the top, guesses spread: closest rule", "1   ", -1, 0, false,
       {{1, "1121", "30", {}}, {2, "1121", "33", {}}, {3, "1121", "37", {}}, {4, "1121", "38", {}},
        {5, "1121", "44", {}}, {6, "1121", "52", {}}, {7, "1121", "", {}}, {8, "1212", "41", {}}}},
      {"a crowd level at the top, guesses spread: not-over rule", "1   ", -1, 1, false,
       {{1, "1121", "30", {}}, {2, "1121", "33", {}}, {3, "1121", "37", {}}, {4, "1121", "38", {}},
        {5, "1121", "44", {}}, {6, "1121", "52", {}}, {7, "1121", "", {}}, {8, "1212", "41", {}}}},
      {"players far behind never place; a game all picked alike changes nothing", "2121    ", -1, 0, false,
       {{1, "21211111", "30", {}}, {2, "21211212", "31", {}}, {3, "21212121", "32", {}}, {4, "12121111", "30", {}},
        {5, "12122222", "", {}}, {6, "21212211", "35", {}}}},
  };
  for (const Week& w : weeks) {
    SCOPED_TRACE(w.name);
    expectAgreesWithBruteForce(poolOf(w));
  }
}

// Small weeks drawn at random (the same every run), both rules, with and
// without points: what the table above may not have thought of.
TEST(StillPossible, AgreesOnSmallWeeksDrawnAtRandom) {
  std::mt19937 draw(20261213);
  const auto below = [&draw](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 24; ++round) {
    // Each round has 3 to 6 games. Results are drawn from two winners, a tie and two blanks, so
    // about two in five games are left open.
    const int games = 3 + below(4);
    std::string results;
    for (int g = 0; g < games; ++g) results += "12T  "[below(5)];
    PoolBuilder pool(games);
    pool.results(results).control(cv::tieBreakerRule, below(2)).control(cv::pointsColumn, below(2) ? -1 : 0);
    // A total is entered in about one round in three, from 20 to 39.
    if (below(3) == 0) pool.total(20 + below(20));
    const int players = 2 + below(6);
    for (int p = 1; p <= players; ++p) {
      std::string picks;
      std::vector<std::int16_t> points;
      for (int g = 0; g < games; ++g) {
        // '1' is drawn twice as often as '2' or a blank. Points run from 0 to the game count, so
        // zeros and repeated values occur.
        picks += "112 "[below(4)];
        points.push_back(static_cast<std::int16_t>(below(games + 1)));
      }
      // About one sheet in four has no guess.
      pool.sheet(p, picks, below(4) == 0 ? "" : std::to_string(20 + below(20)), "", "", points);
    }
    SCOPED_TRACE("round " + std::to_string(round) + ": results \"" + results + "\"");
    expectAgreesWithBruteForce(pool);
  }
}

// Week 5 of 14 games, 9 and 14 not played: Dallas at the Giants and Denver
// at Seattle. Before them Carol and Ann have 10, Bob 9, Dan and Eve 8.
//   Dallas, Seattle: Carol 12, Ann 11             Carol wins whatever the total
//   Dallas, Denver:  Ann 12, Carol 11             Ann wins
//   Giants, Seattle: Carol 11, Bob 11, Ann 10     Carol (45) up to 47, Bob (50) from 48
//   Giants, Denver:  Ann 11, the others 10        Ann wins
// Dan and Eve wrote the same picks and the same guess: where they are 2nd
// they share it, and neither can win.
PoolBuilder twoGamesLeft() {
  PoolBuilder pool(14);
  // The string covers 13 games, with game 9 blank, so games 9 and 14 are left open.
  pool.results("11111111 1111").control(cv::tieBreakerRule, 0);
  // The names are written straight into the pool's own state, through a const_cast.
  SharedState& s = const_cast<SharedState&>(pool.state());
  const auto name = [&s](int game, const char* away, const char* home) {
    // Game g's away team sits in name slot 2g-1 and its home team in slot 2g: game 9 uses slots 17
    // and 18.
    s.teamNames[static_cast<std::size_t>(2 * game - 1)] = away;
    s.teamNames[static_cast<std::size_t>(2 * game)] = home;
  };
  name(9, "Dallas", "Giants");
  name(14, "Denver", "Seattle");
  // Games 1 to 8 and 10 to 13 went to the away team: "1" right, "2" wrong.
  //                                         games 1-8   9 10-13 14
  pool.player(25, "Carol", "E", "Young").sheet(25, "11111111" "1" "1122" "2", "45");
  pool.player(15, "Ann", "", "Bell").sheet(15, "11111111" "1" "1122" "1", "52");
  pool.player(3, "Bob", "", "Cole").sheet(3, "11111111" "2" "1222" "2", "50");
  pool.player(7, "Dan", "", "Dee").sheet(7, "11111111" "2" "2222" "1", "41");
  pool.player(8, "Eve", "", "Ely").sheet(8, "11111111" "2" "2222" "1", "41");
  return pool;
}

TEST(StillPossible, PutsTheWaysToFirstInWords) {
  const auto still = stillPossible(twoGamesLeft(), kWeek);
  ASSERT_TRUE(still.ok()) << still.reason();
  EXPECT_EQ(still->gamesLeft, (std::vector<int>{9, 14}));
  EXPECT_FALSE(still->totalIn);
  EXPECT_EQ(still->outcomes, 4);
  std::map<int, std::string> sentences;
  for (const ScenarioPlayer& p : still->players) sentences[p.number] = scenarioSentence(p);
  // With Giants and Seattle, Carol (45) and Bob (50) tie on 11. The halfway point is 47.5, so 47
  // or less favours Carol and 48 or more favours Bob.
  EXPECT_EQ(sentences[25],
            "#25 Carol E Young wins with Dallas (game 9), Seattle (game 14) and any total; or wins with Giants "
            "(game 9), Seattle (game 14) and a total of 47 or less");
  EXPECT_EQ(sentences[15], "#15 Ann Bell wins with Denver (game 14) and any total");
  EXPECT_EQ(sentences[3], "#3 Bob Cole wins with Giants (game 9), Seattle (game 14) and a total of 48 or more");
  EXPECT_EQ(sentences[7], "#7 Dan Dee cannot finish 1st");

  std::map<int, const ScenarioPlayer*> byNumber;
  for (const ScenarioPlayer& p : still->players) byNumber[p.number] = &p;
  EXPECT_EQ(byNumber[25]->firstIn, 2);
  EXPECT_EQ(byNumber[15]->firstIn, 2);
  EXPECT_EQ(byNumber[3]->firstIn, 1);
  // With Giants and Denver, Ann has 11, and Dan and Eve share the place behind her.
  EXPECT_TRUE(byNumber[8]->second) << "shared 2nd behind Ann, Giants and Denver";
  EXPECT_FALSE(byNumber[8]->first);
  expectAgreesWithBruteForce(twoGamesLeft());
}

TEST(StillPossible, WordsWithTheTotalInSayNoTotalAndSharedFirstNamesThePartners) {
  PoolBuilder pool = twoGamesLeft();
  // At a total of 49, Bob's 50 is 1 away and Carol's 45 is 4 away.
  pool.total(49);
  // Eve now writes Carol's sheet: where Carol wins, they share.
  pool.sheet(8, "11111111" "1" "1122" "2", "45");
  const auto still = stillPossible(pool, kWeek);
  ASSERT_TRUE(still.ok()) << still.reason();
  EXPECT_TRUE(still->totalIn);
  std::map<int, std::string> sentences;
  for (const ScenarioPlayer& p : still->players) sentences[p.number] = scenarioSentence(p);
  // At 49, Bob's 50 beats Carol's 45 when both have 11.
  EXPECT_EQ(sentences[25], "#25 Carol E Young shares 1st with #8 if Dallas (game 9) and Seattle (game 14) win");
  EXPECT_EQ(sentences[3], "#3 Bob Cole wins with Giants (game 9) and Seattle (game 14)");
  EXPECT_EQ(sentences[15], "#15 Ann Bell wins with Denver (game 14)");
}

TEST(StillPossible, WithMoreThanFourGamesLeftCountsWithoutWords) {
  PoolBuilder pool(6);
  // Only game 1 has a result, so five games are left open and there are 32 outcomes.
  pool.results("1").sheet(1, "111111", "40").sheet(2, "122222", "44");
  const auto still = stillPossible(pool, kWeek);
  ASSERT_TRUE(still.ok()) << still.reason();
  EXPECT_EQ(still->gamesLeft.size(), 5u);
  for (const ScenarioPlayer& p : still->players) EXPECT_TRUE(p.words.empty()) << p.number;
  EXPECT_EQ(still->outcomes, 32);
}

TEST(StillPossible, IsRefusedForAWeekWhosePicksAreNotHeld) {
  const auto still = stillPossible(twoGamesLeft(), 4);
  EXPECT_FALSE(still.ok());
  // The refusal carries the same reason scoreWeek gives for that week.
  EXPECT_EQ(still.reason(), scoreWeek(twoGamesLeft(), 4).reason());
}

TEST(WrappedLines, BreakAtBlanksBehindTheIndent) {
  // Width 16 with an indent of 4: the first line is "#25 Carol wins" (14 characters), and each
  // later line starts with four blanks, as in "    with Seattle" (16 characters).
  EXPECT_EQ(wrappedLines("#25 Carol wins with Seattle (game 14)", 16, 4),
            (std::vector<std::string>{"#25 Carol wins", "    with Seattle", "    (game 14)"}));
  EXPECT_EQ(wrappedLines("abcdefghij", 6, 2), (std::vector<std::string>{"abcdef"}));
  EXPECT_TRUE(wrappedLines("", 10, 2).empty());
}

}  // namespace
}  // namespace poolsheets::scoring
