#include "scoring/week_score.h"

#include <gtest/gtest.h>

#include <functional>

#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "scoring/pool_builder.h"

namespace poolsheets::scoring {
namespace {

using testing::PoolBuilder;
constexpr int kWeek = PoolBuilder::kWeek;

// Week 5: four games, total 51, $10 a sheet for 50/30/10 percent, the
// games-right option at $5 and the Monday-night option at $3, $20 in the
// season pot.
PoolBuilder fourPlayers() {
  PoolBuilder pool;
  pool.results("1212").total(51).money(10, 50, 30, 10).options(5, 3).control(cv::seasonPot, 20);
  pool.player(7, "Ann", "M", "Lee").sheet(7, "1212", "48", "X", "X");
  pool.player(3, "Bob", " ", "Roe").sheet(3, "1211", "55", "X");
  pool.player(9, "Cy", "", "Dee").sheet(9, "1211", "47", "", "x").record(9, field::weekPrepaidThrough, 5);
  pool.player(12, "Di", "", "Fox").sheet(12, "", "", "", "X");
  pool.player(15, "Ed", "", "Gay");  // active, no sheet
  return pool;
}

TEST(ScoreWeek, GivesEverythingTheResultsShow) {
  const auto score = scoreWeek(fourPlayers(), kWeek);
  ASSERT_TRUE(score.ok()) << score.reason();
  EXPECT_EQ(score->week, kWeek);
  EXPECT_FALSE(score->closed);
  EXPECT_EQ(score->total, 51);
  EXPECT_EQ(score->tieBreakerGame, 4);
  EXPECT_EQ(score->pot, 40);
  ASSERT_EQ(score->games.size(), 4u);
  EXPECT_EQ(score->games[0].away, "TEAM1");
  EXPECT_EQ(score->games[0].home, "TEAM2");
  EXPECT_STREQ(resultWord(score->games[1].result), "home");

  struct Row {
    int number;
    const char* name;
    int right, wrong, score;
    std::optional<std::int64_t> guess, distance;
    int place;
    std::int64_t prize;
    const char* gamesRight;
    std::int64_t gamesRightPrize;
    const char* mondayTie;
    std::int64_t mondayTiePrize;
    std::int64_t due;
  };
  // Cy and Bob are 4 from the total: the guess under it ranks first. Di's
  // only mark is the Monday-night "X": a sheet all the same.
  const Row expected[] = {
      {7, "Ann M Lee", 4, 0, 4, 48, 3, 1, 20, "won", 10, "won", 9, 18},
      {9, "Cy Dee", 3, 1, 3, 47, 4, 2, 12, "out", 0, "in", 0, 3},
      {3, "Bob Roe", 3, 1, 3, 55, 4, 3, 4, "in", 0, "out", 0, 15},
      {12, "Di Fox", 0, 4, 0, std::nullopt, std::nullopt, 4, 0, "out", 0, "in", 0, 13},
  };
  ASSERT_EQ(score->players.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const PlayerWeek& p = score->players[i];
    const Row& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(p.number, e.number);
    EXPECT_EQ(p.name, e.name);
    EXPECT_EQ(p.right, e.right);
    EXPECT_EQ(p.wrong, e.wrong);
    EXPECT_EQ(p.score, e.score);
    EXPECT_EQ(p.guess, e.guess);
    EXPECT_EQ(p.distance, e.distance);
    EXPECT_EQ(p.place, e.place);
    EXPECT_EQ(p.prize, e.prize);
    EXPECT_STREQ(optionWord(p.gamesRightOption), e.gamesRight);
    EXPECT_EQ(p.gamesRightPrize, e.gamesRightPrize);
    EXPECT_STREQ(optionWord(p.mondayTieOption), e.mondayTie);
    EXPECT_EQ(p.mondayTiePrize, e.mondayTiePrize);
    EXPECT_EQ(p.due, e.due);
  }
  EXPECT_EQ(score->gamesRightPot, 10);
  EXPECT_EQ(score->mondayTiePot, 9);
  // 10% of the pot went to no prize.
  EXPECT_EQ(score->remainder, 4);
  EXPECT_EQ(score->seasonPot, 24);
}

TEST(ScoreWeek, OptionsThePoolDoesNotOfferCountForNothing) {
  PoolBuilder pool = fourPlayers();
  pool.control(cv::gamesRightOption, 0).control(cv::mondayTieOption, 0);
  const auto score = scoreWeek(pool, kWeek);
  ASSERT_TRUE(score.ok()) << score.reason();
  // Di's "X" made no sheet; nobody is in an option or pays for one.
  ASSERT_EQ(score->players.size(), 3u);
  for (const PlayerWeek& p : score->players) {
    EXPECT_EQ(p.gamesRightOption, OptionStatus::Out) << p.name;
    EXPECT_EQ(p.mondayTieOption, OptionStatus::Out) << p.name;
  }
  EXPECT_EQ(score->players[0].due, 10);
  EXPECT_EQ(score->pot, 30);
}

TEST(ScoreWeek, OptionsRankByTheirOwnMeasure) {
  // The games-right option counts games, not points: Bea has the most
  // points with the fewest games. The Monday-night option looks at the guess
  // alone: Al's beats Bea's whatever the scores. Equal entrants share,
  // rounding down.
  PoolBuilder pool;
  pool.results("1212").total(40).control(cv::pointsColumn, -1).options(5, 5);
  pool.player(1, "Al", "", "A").sheet(1, "1211", "41", "X", "X", {1, 2, 3, 4});
  pool.player(2, "Bea", "", "B").sheet(2, "1122", "45", "X", "X", {4, 1, 2, 3});
  pool.player(3, "Cal", "", "C").sheet(3, "1211", "41", "X", "", {1, 2, 3, 4});
  const auto score = scoreWeek(pool, kWeek);
  ASSERT_TRUE(score.ok()) << score.reason();
  struct Row {
    int number, right, score, place;
    OptionStatus gamesRight;
    std::int64_t gamesRightPrize;
    OptionStatus mondayTie;
    std::int64_t mondayTiePrize;
  };
  const Row expected[] = {
      {2, 2, 7, 1, OptionStatus::In, 0, OptionStatus::In, 0},
      {1, 3, 6, 2, OptionStatus::Won, 7, OptionStatus::Won, 10},
      {3, 3, 6, 2, OptionStatus::Won, 7, OptionStatus::Out, 0},
  };
  ASSERT_EQ(score->players.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const PlayerWeek& p = score->players[i];
    const Row& e = expected[i];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.number, e.number);
    EXPECT_EQ(p.right, e.right);
    EXPECT_EQ(p.score, e.score);
    EXPECT_EQ(p.place, e.place);
    EXPECT_EQ(p.gamesRightOption, e.gamesRight);
    EXPECT_EQ(p.gamesRightPrize, e.gamesRightPrize);
    EXPECT_EQ(p.mondayTieOption, e.mondayTie);
    EXPECT_EQ(p.mondayTiePrize, e.mondayTiePrize);
  }
  EXPECT_EQ(score->remainder, 1) << "15 shared by two";
}

TEST(ScoreWeek, IsRefusedForAWeekNotHeldOrMoneyItCannotCount) {
  struct Case {
    int week;
    int picksWeek;
    std::int32_t thirdPercent;
    const char* reason;
  };
  const Case cases[] = {
      {4, 5, 10, "WEEK 4 PICKS ARE NOT HELD: THE PICKS ARE FOR WEEK 5"},
      {5, 0, 10, "NO PICKS ARE HELD"},
      {18, 5, 10, "THERE IS NO WEEK 18"},
      {5, 5, 30, "THE PRIZE PERCENTS ADD UP TO 110, MORE THAN 100"},
      {5, 5, -1, "THE SETTING thirdPrizePercent IS -1, NOT 0 TO 100"},
  };
  for (const Case& c : cases) {
    PoolBuilder pool = fourPlayers();
    pool.control(cv::picksWeek, c.picksWeek).control(cv::thirdPrizePercent, c.thirdPercent);
    EXPECT_EQ(scoreWeek(pool, c.week).reason(), c.reason);
  }
}

TEST(TieBreakerGame, IsMondayNightsLastGameOrTheWeeksLast) {
  struct Case {
    std::int32_t mondayNight;   // control value 32
    std::vector<int> days;      // day code of games 1..
    int stored;                 // slot 0 item 1
    int game;
  };
  const Case cases[] = {
      {-1, {7, 7, 1, 4}, 0, 3},  // the Monday game, not the week's last
      {-1, {1, 7, 1, 7}, 0, 3},  // the last of two Monday games
      {-1, {7, 7, 7, 4}, 0, 4},  // no Monday game: the week's last
      {0, {7, 7, 1, 7}, 0, 4},   // a designated game: the week's last
      {-1, {7, 7, 1, 7}, 2, 2},  // the game chosen for the week
      {-1, {7, 7, 1, 7}, 9, 3},  // a chosen slot the week does not have: the default
  };
  for (const Case& c : cases) {
    PoolBuilder pool(static_cast<int>(c.days.size()));
    pool.control(cv::mondayNightTieBreaker, c.mondayNight);
    SharedState s = pool;
    for (std::size_t i = 0; i < c.days.size(); ++i)
      s.schedule(kWeek, static_cast<int>(i) + 1, sched::dateCode) = dateCodeOf({c.days[i], 10, 4, 26});
    s.schedule(kWeek, sched::weekSlot, sched::tieBreakerGame) = c.stored;
    EXPECT_EQ(tieBreakerGame(s, kWeek), c.game) << "cv32 " << c.mondayNight << " stored " << c.stored;
  }
}

TEST(HeldWeek, GuessesAndOptionMarksAsStored) {
  for (auto [text, guess] : {std::pair<const char*, std::optional<std::int64_t>>{"48", 48},
                             {" 7 ", 7},
                             {"", std::nullopt},
                             {"   ", std::nullopt},
                             {"4X", std::nullopt},
                             {"-3", std::nullopt},
                             {"1234567890", std::nullopt}}) {
    EXPECT_EQ(guessFromText(text), guess) << '"' << text << '"';
  }
  EXPECT_TRUE(optionEntered("X"));
  EXPECT_TRUE(optionEntered("x "));
  EXPECT_FALSE(optionEntered("Y"));
  EXPECT_FALSE(optionEntered(""));
}

TEST(HeldWeek, AWrittenSheetReadsBack) {
  PoolBuilder pool;
  SharedState s = pool;
  Sheet sheet;
  sheet.picks[1] = 2;
  sheet.picks[18] = 1;
  sheet.points[1] = 16;
  sheet.guess = 38;
  sheet.mondayTieOption = true;
  writeSheet(s, 4, sheet);
  EXPECT_EQ(readSheet(s, 4), sheet);
  // Game 1 picked wrong and game 18 off the week's four games.
  pool.results("1212");
  EXPECT_EQ(tallyAgainstWeek(pool, kWeek, sheet), (SheetTally{0, 4, 0}));
  EXPECT_EQ(s.playerEntry(4, sheetEntry::guess), "38");
  EXPECT_EQ(s.playerEntry(4, sheetEntry::mondayTieOption), "X");
  EXPECT_EQ(s.playerEntry(4, sheetEntry::gamesRightOption), "");
}

// A sheet keyed a second time is vouched for as it stood: whatever writes
// the sheet otherwise takes the mark away, and only a change does.
TEST(HeldWeek, AnyChangeToAVerifiedSheetTakesTheMarkAway) {
  PoolBuilder pool;
  pool.options(2, 2).control(cv::pointsColumn, -1).sheet(7, "1212", "40", "X", "", {1, 2, 3, 4});
  struct Case {
    const char* what;
    std::function<void(Sheet&)> change;
    bool kept;
  };
  const Case cases[] = {
      {"the same sheet", [](Sheet&) {}, true},
      {"a pick", [](Sheet& s) { s.picks[2] = 1; }, false},
      {"a pick taken away", [](Sheet& s) { s.picks[4] = 0; }, false},
      {"points", [](Sheet& s) { s.points[3] = 1; }, false},
      {"the guess", [](Sheet& s) { s.guess = 41; }, false},
      {"an option", [](Sheet& s) { s.mondayTieOption = true; }, false},
      {"a game past the week", [](Sheet& s) { s.picks[18] = 1; }, false},
  };
  for (const Case& c : cases) {
    SharedState s = pool;
    markSheetVerified(s, 7);
    Sheet sheet = readSheet(s, 7);
    c.change(sheet);
    writeSheet(s, 7, sheet);
    EXPECT_EQ(sheetVerified(s, 7), c.kept) << c.what;
    EXPECT_EQ(readSheet(s, 7), sheet) << c.what;
  }
  SharedState s = pool;
  markSheetVerified(s, 7);
  EXPECT_FALSE(sheetVerified(clearHeldPicks(s).value(), 7));
  EXPECT_FALSE(sheetVerified(newSeason(s).state, 7));
}

TEST(ScoreWeek, CountsTheSheetsNotVerified) {
  PoolBuilder pool = fourPlayers();
  SharedState s = pool;
  EXPECT_EQ(scoreWeek(s, kWeek)->unverified, 4);
  markSheetVerified(s, 7);
  markSheetVerified(s, 12);
  // A mark without a sheet counts for nothing.
  markSheetVerified(s, 15);
  EXPECT_EQ(scoreWeek(s, kWeek)->unverified, 2);
  EXPECT_EQ(sheetsIn(s, kWeek).sheets, 4);
  EXPECT_EQ(sheetsIn(s, kWeek).verified, 2);
  // Unverified sheets are scored all the same.
  EXPECT_EQ(scoreWeek(s, kWeek)->players.size(), scoreWeek(pool, kWeek)->players.size());
}

}  // namespace
}  // namespace poolsheets::scoring
