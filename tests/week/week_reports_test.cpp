#include <gtest/gtest.h>

#include "state/player_table.h"
#include "runtime/text.h"
#include "reports/report_test_support.h"
#include "scoring/closing.h"
#include "scoring/week_score.h"
#include "week/week_reports.h"
#include "week_test_support.h"

namespace poolsheets {
namespace {

using testing::Harness;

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

std::string printed(Harness& h, void (*report)(Program&)) {
  h.program.pageLength = h.state.printerType == 2 ? 62 : 60;
  report(h.program);
  return h.devices.contents("LPT1:");
}

struct ReportCase {
  const char* name;
  void (*report)(Program&);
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

TEST(WeekReports, GoToTheirReportFilesWhenControlValue44SaysSo) {
  struct ReportFile {
    void (*report)(Program&);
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
