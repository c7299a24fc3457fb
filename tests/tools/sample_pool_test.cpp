// The sample pool as a user would meet it: a believable season and office.

#include <gtest/gtest.h>

#include <set>

#include "poolstate/pool_setup.h"
#include "runtime/text.h"
#include "scoring/closing.h"
#include "scoring/week_score.h"
#include "state/player_table.h"
#include "state/schedule.h"
#include "state/settings.h"

namespace poolsheets::tools {
namespace {

SharedState samplePool() {
  SharedState s = newPoolState({PrinterType::Epson, "LPT1:", "/opt/pool/"});
  addSamplePool(s, "/tmp/pool/reports/");
  return s;
}

using poolsheets::gamesInWeek;

TEST(SamplePool, EveryTeamPlaysOnceAWeekAndRestsExactlyOnce) {
  const SharedState s = samplePool();
  ASSERT_EQ(s.control(cv::weeksInSeason), kSampleWeeks);
  std::vector<int> gamesPlayed(kSampleTeams + 1, 0);
  for (int w = 1; w <= kSampleWeeks; ++w) {
    const int games = gamesInWeek(s, w);
    EXPECT_GE(games, 14) << "week " << w;
    EXPECT_LE(games, 16) << "week " << w;
    std::set<int> seen;
    for (int g = 1; g <= games; ++g) {
      for (int item : {1, 2}) {
        const int team = s.schedule(w, g, item);
        ASSERT_GE(team, 1);
        ASSERT_LE(team, kSampleTeams);
        EXPECT_TRUE(seen.insert(team).second) << "team " << team << " plays twice in week " << w;
        ++gamesPlayed[static_cast<std::size_t>(team)];
      }
    }
  }
  for (int t = 1; t <= kSampleTeams; ++t) EXPECT_EQ(gamesPlayed[static_cast<std::size_t>(t)], 17) << "team " << t;
}

TEST(SamplePool, GamesCarryTheDatesOfThe2026Season) {
  const SharedState s = samplePool();
  // Week 1: the Thursday opener first, the Sunday games (day code 7), the Monday night game last.
  EXPECT_EQ(s.schedule(1, 1, 3), 4091026);
  EXPECT_EQ(s.schedule(1, 2, 3), 7091326);
  EXPECT_EQ(s.schedule(1, gamesInWeek(s, 1), 3), 1091426);
  // Thanksgiving: three Thursday games, Detroit and Dallas at home.
  EXPECT_EQ(s.schedule(12, 3, 3), 4112626);
  EXPECT_EQ(s.teamNames[static_cast<std::size_t>(s.schedule(12, 1, 2))], "Detroit");
  EXPECT_EQ(s.teamNames[static_cast<std::size_t>(s.schedule(12, 2, 2))], "Dallas");
  // The last week opens on a Saturday in January 2027 and has no Monday game.
  EXPECT_EQ(s.schedule(18, 1, 3), 6010927);
  EXPECT_EQ(s.schedule(18, gamesInWeek(s, 18), 3), 7011027);
  // Within a week the days never go backwards (Monday, day code 1, comes last).
  for (int w = 1; w <= kSampleWeeks; ++w) {
    auto order = [](std::int32_t code) { int day = code / 1000000; return day == 1 ? 8 : day; };
    for (int g = 2; g <= gamesInWeek(s, w); ++g)
      EXPECT_LE(order(s.schedule(w, g - 1, 3)), order(s.schedule(w, g, 3))) << "week " << w << " game " << g;
  }
}

TEST(SamplePool, TeamNamesFitTheSheets) {
  const SharedState s = samplePool();
  std::set<std::string> names;
  for (int t = 1; t <= kSampleTeams; ++t) {
    const std::string& name = s.teamNames[static_cast<std::size_t>(t)];
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 12u) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kSampleTeams));
  EXPECT_TRUE(s.teamNames[0].empty());
  EXPECT_TRUE(s.teamNames[kSampleTeams + 1].empty());
}

TEST(SamplePool, PlayersAreCompleteAndTheirFiguresAddUp) {
  const SharedState s = samplePool();
  int active = 0;
  for (int n = 1; n < kPlayers; ++n) {
    if (!isActivePlayer(s, n)) continue;
    ++active;
    auto text = [&](const RecordField& f) { return runtime::trim(playerText(s, n, f)); };
    auto number = [&](const RecordField& f) { return playerNumberField(s, n, f); };
    EXPECT_NE(playerText(s, n, field::firstName)[0], ' ') << n;
    EXPECT_NE(playerText(s, n, field::lastName)[0], ' ') << n;
    EXPECT_FALSE(text(field::addressLine1).empty()) << n;
    EXPECT_FALSE(text(field::homePhone).empty()) << n;
    EXPECT_FALSE(text(field::deptCode).empty()) << n;
    // Weeks 1 to 4 have 16 games each and the pool is in week 5.
    EXPECT_EQ(number(field::ytdRight) + number(field::ytdWrong), 16 * number(field::ytdWeeksPlayed)) << n;
    EXPECT_GE(number(field::ytdWeeksPlayed), 3) << n;
    EXPECT_LE(number(field::lastWeekPlayed), kSampleCurrentWeek - 1) << n;
    EXPECT_GE(number(field::weekPrepaidThrough), 1) << n;
    EXPECT_LE(number(field::weekPrepaidThrough), kSampleWeeks) << n;
    EXPECT_EQ(text(field::extraText), "") << n;
  }
  EXPECT_EQ(active, kSamplePlayers);
  // A number left free in the middle, as after a deletion.
  EXPECT_EQ(firstFreePlayerNumber(s), 23);
  EXPECT_EQ(s.control(cv::highestPlayerNumber), highestActivePlayerNumber(s));
}

TEST(SamplePool, SettingsTurnTheSideOptionsOnAndSendReportsToFiles) {
  const SharedState s = samplePool();
  EXPECT_EQ(s.control(cv::poolNumber), kSamplePoolNumber);
  EXPECT_EQ(s.control(cv::currentWeek), kSampleCurrentWeek);
  EXPECT_NE(s.control(cv::pointsColumn), 0);
  EXPECT_NE(s.control(cv::gamesRightOption), 0);
  EXPECT_NE(s.control(cv::mondayTieOption), 0);
  EXPECT_EQ(s.control(cv::firstGameNotice), -1);
  EXPECT_EQ(s.control(cv::reportToFile), 1);
  EXPECT_EQ(s.sharedTexts[text::reportDirectory], "/tmp/pool/reports/");
  // The set-up parts stay as a new pool has them.
  EXPECT_EQ(s.stateReady, -1);
  EXPECT_EQ(s.printerStrings, printerStringsFor(PrinterType::Epson, "LPT1:"));
}

TEST(SamplePool, WeekFourIsClosedAndWeekFiveIsUnderWay) {
  const SharedState s = samplePool();
  EXPECT_EQ(scoringSettingsProblem(s), "");
  EXPECT_GT(s.control(cv::weeklyFee), 0);
  EXPECT_EQ(s.control(cv::lastClosedWeek), 4);
  EXPECT_TRUE(isWeekClosed(s, 4));
  for (int g = 1; g <= gamesInWeek(s, 4); ++g) EXPECT_NE(gameResult(s, 4, g), GameResult::NotIn) << g;
  EXPECT_TRUE(tieBreakerTotal(s, 4).has_value());
  for (int n = 1; n < kPlayers; ++n) {
    if (isActivePlayer(s, n)) {
      EXPECT_EQ(playerNumberField(s, n, field::lastWeekPlayed), 4) << n;
    }
  }

  // Week 5: most players' sheets, some games in, the week open.
  EXPECT_EQ(s.control(cv::picksWeek), kSampleCurrentWeek);
  EXPECT_FALSE(isWeekClosed(s, 5));
  auto week = scoring::scoreWeek(s, 5);
  ASSERT_TRUE(week) << week.reason();
  EXPECT_GE(week->players.size(), 28u);
  EXPECT_LT(week->players.size(), static_cast<std::size_t>(kSamplePlayers));
  int in = 0;
  for (const auto& g : week->games) in += g.result != GameResult::NotIn ? 1 : 0;
  EXPECT_GT(in, 0);
  EXPECT_LT(in, static_cast<int>(week->games.size()));
  EXPECT_GT(week->players.front().prize, 0);
  // Week 4's picks are gone: it can no longer be reopened.
  EXPECT_EQ(scoring::reopenWeek(s, 4).reason(), "WEEK 4 PICKS ARE NO LONGER HELD");
}

}  // namespace
}  // namespace poolsheets::tools
