#include <gtest/gtest.h>

#include "players/player_table.h"
#include "runtime/text.h"
#include "reports/report_test_support.h"
#include "scoring/closing.h"
#include "scoring/week_score.h"
#include "week/week_reports.h"
#include "week_test_support.h"

namespace poolsheets {
namespace {

using testing::Harness;
using WeekReport = std::optional<ReportOutcome> (*)(Program&);

// Week 5 of four games with results and a total, three sheets, both side
// options; week 4 closed before it, so the standings have a season.
SharedState scoredPool(int printerType) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.options(2, 1)
      .control(cv::pointsColumn, 0)
      .sheet(3, "1122", "40", "X", "")
      .sheet(7, "1111", "45", "X", "X")
      .sheet(12, "2222", "", "", "X")
      .results("1112")
      .total(44)
      .control(cv::lastClosedWeek, 4)
      .control(cv::seasonPot, 25)
      .record(3, field::weekPrepaidThrough, 9)
      .record(3, field::ytdWeeksPlayed, 4)
      .record(3, field::ytdRight, 40)
      .record(3, field::ytdWrong, 24)
      .record(3, field::ytdTotalPoints, 40)
      .record(3, field::ytdRegular1stCount, 1)
      .record(3, field::ytdRegular1stAmount, 20)
      .record(7, field::ytdWeeksPlayed, 4)
      .record(7, field::ytdRight, 40)
      .record(7, field::ytdWrong, 20)
      .record(7, field::ytdTotalPoints, 40)
      .record(8, field::ytdWeeksPlayed, 3)
      .record(8, field::ytdRight, 30)
      .record(8, field::ytdWrong, 18)
      .record(8, field::ytdTotalPoints, 30);
  SharedState s = pool.state();
  // Teams the master sheet can tell apart by their first letters.
  const char* teams[] = {"", "DALLAS", "PHILADELPHIA", "BUFFALO", "MIAMI", "DENVER", "KANSAS CITY", "CHICAGO", "DETROIT"};
  for (int t = 1; t <= 8; ++t) s.teamNames[static_cast<std::size_t>(t)] = teams[t];
  s.printerType = static_cast<std::int16_t>(printerType);
  s.printerStrings = testing::printerStringsOfType(printerType);
  return s;
}

std::string printed(Harness& h, WeekReport report) {
  h.program.pageLength = h.state.printerType == 2 ? 62 : 60;
  report(h.program);
  return h.devices.contents("LPT1:");
}

struct ReportCase {
  const char* name;
  WeekReport report;
  int printerType;
  const char* fixture;
};

class WeekReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(WeekReports, PrintTheSamplePoolByteForByte) {
  Harness h(scoredPool(GetParam().printerType));
  testing::expectMatchesFixture(printed(h, GetParam().report), GetParam().fixture);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, WeekReports,
    ::testing::Values(ReportCase{"ResultsEpson", printWeekResults, 1, "results_epson.txt"},
                      ReportCase{"ResultsLaserJet", printWeekResults, 2, "results_laserjet.txt"},
                      ReportCase{"ResultsOther", printWeekResults, 3, "results_other.txt"},
                      ReportCase{"StandingsEpson", printSeasonStandings, 1, "standings_epson.txt"},
                      ReportCase{"StandingsLaserJet", printSeasonStandings, 2, "standings_laserjet.txt"},
                      ReportCase{"StandingsOther", printSeasonStandings, 3, "standings_other.txt"},
                      ReportCase{"MasterEpson", printMasterPickSheet, 1, "master_epson.txt"},
                      ReportCase{"MasterLaserJet", printMasterPickSheet, 2, "master_laserjet.txt"},
                      ReportCase{"MasterOther", printMasterPickSheet, 3, "master_other.txt"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Sixty players with a season: the standings run over two pages, each with
// its heading, and the second page begins with the form feed.
TEST(WeekReports, StandingsBreakPagesWithTheHeadingAgain) {
  testing::PoolBuilder pool = testing::weekPool(4);
  for (int p = 20; p < 80; ++p) {
    pool.player(p, "First", "", "Player" + std::to_string(p))
        .record(p, field::ytdTotalPoints, 100 - p)
        .record(p, field::ytdRight, 100 - p)
        .record(p, field::ytdWeeksPlayed, 3);
  }
  SharedState s = pool.state();
  s.printerType = 1;
  s.printerStrings = testing::printerStringsOfType(1);
  Harness h(s);
  const std::string out = printed(h, printSeasonStandings);
  testing::expectMatchesFixture(out, "standings_page_break.txt");
  EXPECT_NE(out.find("PAGE 2 "), std::string::npos);
}

SharedState withPrinterType(SharedState s, int printerType) {
  s.printerType = static_cast<std::int16_t>(printerType);
  s.printerStrings = testing::printerStringsOfType(printerType);
  return s;
}

// Fifteen players with the same sheet share every prize and win both options:
// the winners' list runs on under its own line, none past column 80.
TEST(WeekReports, OptionWinnersWrapUnderTheirLine) {
  testing::PoolBuilder pool = testing::weekPool(4);
  pool.options(2, 1).control(cv::pointsColumn, 0).results("1112").total(44);
  const char* lastNames[] = {"Montgomery", "Lee", "Abernathy-Wu", "Ng", "Castellanos", "Fox", "Oyelaran",
                             "Ray", "Quintanilla", "Ode", "Worthington", "Ito", "Vanderberg", "Li", "Delacroix"};
  for (int p = 1; p <= 15; ++p) {
    pool.player(20 + p, p % 3 == 0 ? "Alexandria" : "Al", p % 3 == 0 ? "Q" : "", lastNames[p - 1])
        .sheet(20 + p, "1112", "44", "X", "X");
  }
  Harness h(withPrinterType(pool.state(), 3));
  testing::expectMatchesFixture(printed(h, printWeekResults), "results_many_winners.txt");
}

// A sixteen-game week shows every team by an abbreviation of its own, New
// England and New Orleans, the two New York teams, on a narrower name.
TEST(WeekReports, MasterSheetOfSixteenGamesTellsEveryTeamApart) {
  testing::PoolBuilder pool = testing::weekPool(16);
  pool.sheet(3, "1212121212121212", "41").sheet(12, "2222111122221111", "38").sheet(7, "1111111111111111");
  SharedState s = withPrinterType(pool.state(), 3);
  const char* teams[] = {"",          "BUFFALO",     "MIAMI",        "NEW ENGLAND", "NY JETS",     "BALTIMORE",
                         "CINCINNATI", "CLEVELAND",  "PITTSBURGH",   "HOUSTON",     "INDIANAPOLIS", "JACKSONVILLE",
                         "TENNESSEE",  "DENVER",     "KANSAS CITY",  "LAS VEGAS",   "LA CHARGERS", "PHILADELPHIA",
                         "WASHINGTON", "CHICAGO",    "DETROIT",      "GREEN BAY",   "MINNESOTA",   "ATLANTA",
                         "CAROLINA",   "NEW ORLEANS", "TAMPA BAY",   "ARIZONA",     "LA RAMS",     "SAN FRANCISCO",
                         "SEATTLE",    "NY GIANTS",  "DALLAS"};
  for (int t = 1; t <= 32; ++t) s.teamNames[static_cast<std::size_t>(t)] = teams[t];
  Harness h(s);
  testing::expectMatchesFixture(printed(h, printMasterPickSheet), "master_sixteen_games.txt");
}

// Eighteen games leave two letters a team: still one abbreviation each, and
// no line past column 80.
TEST(WeekReports, MasterSheetOfEighteenGamesStaysOnThePage) {
  testing::PoolBuilder pool = testing::weekPool(18);
  pool.control(cv::slotsPerWeek, 18).sheet(3, "121212121212121212", "41");
  SharedState s = withPrinterType(pool.state(), 3);
  for (int t = 1; t <= 36; ++t) s.teamNames[static_cast<std::size_t>(t)] = "NEW TEAM " + std::to_string(t);
  Harness h(s);
  const std::string out = printed(h, printMasterPickSheet);
  std::vector<std::string> teams;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = out.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    if (line.starts_with("   AWAY") || line.starts_with("   HOME")) {
      for (std::size_t c = 14; c < line.size(); c += 3) teams.push_back(runtime::trim(line.substr(c, 3)));
    }
  }
  ASSERT_EQ(teams.size(), 36u) << out;
  for (std::size_t i = 0; i < teams.size(); ++i) {
    EXPECT_EQ(teams[i].size(), 2u) << teams[i];
    for (std::size_t j = i + 1; j < teams.size(); ++j) EXPECT_NE(teams[i], teams[j]);
  }
}

// The printed line that begins with the text at the column; "" when none.
std::string lineWith(const std::string& out, int column, const std::string& text) {
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find("\r\n", start);
    const std::string line = out.substr(start, end - start);
    if (line.size() >= column - 1 + text.size() &&
        line.compare(static_cast<std::size_t>(column - 1), text.size(), text) == 0) {
      return line;
    }
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return {};
}

// The report's numbers are the scoring's: each player's prize and the season pot.
TEST(WeekReports, ResultsAgreeWithTheScoring) {
  Harness h(scoredPool(3));
  const std::string out = printed(h, printWeekResults);
  const scoring::WeekScore score = scoring::scoreWeek(h.state, 5).value();
  ASSERT_EQ(score.players.size(), 3u);
  EXPECT_NE(out.find("UNOFFICIAL"), std::string::npos);
  for (const scoring::PlayerWeek& p : score.players) {
    const std::string line = lineWith(out, 5, (p.number < 10 ? " " : "") + std::to_string(p.number) + " ");
    ASSERT_FALSE(line.empty()) << p.number;
    EXPECT_EQ(runtime::trim(line.substr(49, 6)), std::to_string(p.prize)) << line;
    EXPECT_EQ(runtime::trim(line.substr(65, 5)), std::to_string(p.due)) << line;
  }
  EXPECT_EQ(runtime::trim(lineWith(out, 7, "SEASON POT").substr(33, 7)), std::to_string(score.seasonPot));
  // Closed, the same report is official.
  Harness closed(scoring::closeWeek(h.state, 5).value());
  EXPECT_EQ(printed(closed, printWeekResults).find("UNOFFICIAL"), std::string::npos);
}

// The same week on Sunday night: games 3 and 4 not played, no total yet.
// The report gains the page of who can still win, with the ways in words.
TEST(WeekReports, WhileGamesAreLeftResultsEndWithWhoCanStillWin) {
  SharedState s = scoredPool(1);
  setGameResult(s, 5, 3, GameResult::NotIn);
  setGameResult(s, 5, 4, GameResult::NotIn);
  setTieBreakerTotal(s, 5, std::nullopt);
  Harness h(s);
  testing::expectMatchesFixture(printed(h, printWeekResults), "results_still_possible.txt");
}

// With more than four games left the page counts the ways and puts none in words.
TEST(WeekReports, WithManyGamesLeftWhoCanStillWinOnlyCounts) {
  testing::PoolBuilder pool = testing::weekPool(6);
  pool.sheet(3, "112211", "40").sheet(7, "111111", "45").sheet(12, "222222", "").results("1");
  Harness h(pool.state());
  const std::string out = printed(h, printWeekResults);
  EXPECT_NE(out.find("W H O   C A N   S T I L L   W I N"), std::string::npos);
  EXPECT_NE(out.find("OF THE 32 WAYS THE GAMES LEFT CAN END"), std::string::npos);
  EXPECT_NE(lineWith(out, 1, "  7 Bob Ray"), "");
  EXPECT_EQ(out.find(" wins "), std::string::npos) << out;
}

TEST(WeekReports, GoToTheirReportFilesWhenControlValue44SaysSo) {
  struct ReportFile {
    WeekReport report;
    const char* file;
  };
  for (const auto& [report, file] : {ReportFile{printWeekResults, "WKRESULT.RPT"},
                                     ReportFile{printSeasonStandings, "STANDING.RPT"},
                                     ReportFile{printMasterPickSheet, "MASTER.RPT"}}) {
    Harness h(scoredPool(1));
    h.state.control(cv::reportToFile) = 1;
    h.state.sharedTexts[text::reportDirectory] = "/reports/";
    report(h.program);
    EXPECT_FALSE(h.devices.contents(std::string("/reports/") + file).empty()) << file;
    EXPECT_TRUE(h.devices.contents("LPT1:").empty());
  }
}

TEST(WeekReports, EscBetweenBlocksCancelsAndTheClosingStringsStillGo) {
  Harness h(scoredPool(1));
  h.press(runtime::kEsc);
  const std::string out = printed(h, printSeasonStandings);
  EXPECT_EQ(out.find("PLAYER COUNT"), std::string::npos);
  const std::string closing = h.state.printerString(ps::formFeed) + h.state.printerString(ps::endOfReport);
  ASSERT_GE(out.size(), closing.size());
  EXPECT_EQ(out.substr(out.size() - closing.size()), closing);
}

TEST(WeekReports, WithoutHeldPicksRow25SaysWhy) {
  Harness h(scoredPool(1));
  h.state.control(cv::picksWeek) = 0;
  h.type(" ");
  printWeekResults(h.program);
  EXPECT_TRUE(h.devices.contents("LPT1:").empty());
  EXPECT_EQ(h.terminal.tones.size(), 1u);
}

}  // namespace
}  // namespace poolsheets
