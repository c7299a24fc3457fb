#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "state/player_table.h"
#include "runtime/text.h"
#include "reports/report_test_support.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "scoring/week_score.h"
#include "week/week_reports.h"
#include "week_test_support.h"

namespace poolsheets {
namespace {

using testing::Harness;
using WeekReport = std::optional<ReportOutcome> (*)(Program&);

// The verified mark as a second keying leaves it.
void markVerified(SharedState& s, int player) { scoring::markSheetVerified(s, player); }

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
  // Two sheets verified by a second keying; the master sheet marks the third.
  markVerified(s, 3);
  markVerified(s, 7);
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

// The master sheet through the week, on the sample pool. Before a result is
// in: the sheets with their guesses and options, the one not verified
// marked. Part way (game 1 won by the away team, game 2 tied, nothing else
// in): the picks that lost and the teams that lost in small letters, the
// accented capital of a code page 437 name too; each sheet's score and place
// so far at the end of its line; how many picked each side under the grid.
// All in is the sample pool itself, above.
TEST(WeekReports, MasterSheetFollowsTheResultsIn) {
  struct Case {
    std::vector<GameResult> results;
    const char* fixture;
  };
  for (const auto& [results, fixture] :
       {Case{{}, "master_before_results.txt"},
        Case{{GameResult::AwayWon, GameResult::Tie}, "master_part_way.txt"}}) {
    SCOPED_TRACE(fixture);
    SharedState s = scoredPool(3);
    s.teamNames[2] = "\x90PINAL";
    for (int g = 1; g <= 4; ++g)
      setGameResult(s, 5, g,
                    g <= static_cast<int>(results.size()) ? results[static_cast<std::size_t>(g - 1)] : GameResult::NotIn);
    setTieBreakerTotal(s, 5, std::nullopt);
    Harness h(s);
    testing::expectMatchesFixture(printed(h, printMasterPickSheet), fixture);
  }
}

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

// A sixteen-game week shows every team by an abbreviation of its own in two
// letters, New England and New Orleans, the two New York teams among them.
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

// The printed lines of a report, without their line ends.
std::vector<std::string> linesOf(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(out.substr(start, end - start));
  return lines;
}

// The widest sheet line: eighteen games leave two letters a team, still one
// abbreviation each; with a points column, both options, a guess of three
// digits, two-digit players and places and the UNVERIFIED line, no line
// passes column 80. Each sheet's score and place are the week's scoring's.
TEST(WeekReports, MasterSheetOfEighteenGamesStaysOnThePage) {
  testing::PoolBuilder pool = testing::weekPool(18);
  pool.control(cv::slotsPerWeek, 18)
      .control(cv::pointsColumn, -1)
      .control(cv::mondayNightTieBreaker, -1)
      .options(2, 1)
      .results("121212121212121212");
  std::vector<std::int16_t> points;
  for (std::int16_t v = 18; v >= 1; --v) points.push_back(v);
  for (int p = 88; p <= 99; ++p) {
    // Player 88 picks every winner, each next player one loser more.
    std::string picks = "121212121212121212";
    for (std::size_t g = 0; g < static_cast<std::size_t>(p - 88); ++g) picks[g] = picks[g] == '1' ? '2' : '1';
    pool.player(p, "Al", "", "Castellanos-Worthington").sheet(p, picks, std::to_string(100 + p % 3), "X", "X", points);
  }
  SharedState s = withPrinterType(pool.state(), 3);
  for (int t = 1; t <= 36; ++t) s.teamNames[static_cast<std::size_t>(t)] = "NEW TEAM " + std::to_string(t);
  Harness h(s);
  const std::vector<std::string> lines = linesOf(printed(h, printMasterPickSheet));
  // The AWAY and HOME rows: the teams over the grid, how many picked them under it.
  std::vector<std::vector<std::string>> gameRows;
  std::map<int, std::string> sheetLines;
  int unverified = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u) << line;
    if (line.starts_with("   AWAY") || line.starts_with("   HOME")) {
      gameRows.emplace_back();
      for (std::size_t c = 13; c < 67; c += 3) gameRows.back().push_back(runtime::trim(line.substr(c, 2)));
    }
    if (line.size() > 2 && line[2] == ' ' && std::isdigit(static_cast<unsigned char>(line[1])))
      sheetLines[std::stoi(line.substr(0, 2))] = line;
    if (line == "   UNVERIFIED") ++unverified;
  }
  EXPECT_EQ(unverified, 12);
  ASSERT_EQ(gameRows.size(), 4u);
  std::vector<std::string> teams = gameRows[0];
  teams.insert(teams.end(), gameRows[1].begin(), gameRows[1].end());
  for (std::string& team : teams) {
    for (char& c : team) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (std::size_t i = 0; i < teams.size(); ++i) {
    EXPECT_EQ(teams[i].size(), 2u) << teams[i];
    for (std::size_t j = i + 1; j < teams.size(); ++j) EXPECT_NE(teams[i], teams[j]);
  }
  for (std::size_t g = 0; g < 18; ++g) EXPECT_EQ(std::stoi(gameRows[2][g]) + std::stoi(gameRows[3][g]), 12) << g + 1;
  const scoring::WeekScore score = scoring::scoreWeek(h.state, 5).value();
  ASSERT_EQ(score.players.size(), 12u);
  for (const scoring::PlayerWeek& p : score.players) {
    const std::string& line = sheetLines[p.number];
    ASSERT_EQ(line.size(), 80u) << p.number;
    EXPECT_EQ(line.substr(67, 6), std::to_string(100 + p.number % 3) + " GM") << line;
    EXPECT_EQ(runtime::trim(line.substr(74, 3)), std::to_string(p.score)) << line;
    EXPECT_EQ(runtime::trim(line.substr(78, 2)), std::to_string(p.place)) << line;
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
