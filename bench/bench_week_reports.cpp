// The week's three reports for a pool of 99 players with a sheet each (week
// results, season standings, master pick sheet) into their report files, each
// against writing the same bytes to the same file with one buffered write.
// The target: no report costs more than twice that write.
#include <benchmark/benchmark.h>

#include <string>

#include "state/player_table.h"
#include "state/printer_setup.h"
#include "state/schedule.h"
#include "week/week_reports.h"
#include "bench_support.h"

namespace {

using namespace poolsheets;

constexpr int kWeek = 5;
constexpr int kGames = 16;

// Builds week 5 with 16 played games and 99 active players. reportToFile together with the report
// directory text sends each report into the caller's folder.
SharedState fullWeek(const std::string& reportDirectory) {
  SharedState s;
  s.stateReady = -1;
  s.normalForeground = 15;
  s.normalBackground = 1;
  s.control(cv::currentWeek) = kWeek;
  s.control(cv::weeksInSeason) = 17;
  s.control(cv::slotsPerWeek) = kGames;
  s.control(cv::poolNumber) = 7;
  s.control(cv::highestPlayerNumber) = 99;
  s.control(cv::headingMethod) = 1;
  s.control(cv::reportToFile) = 1;
  s.control(cv::picksWeek) = kWeek;
  s.control(cv::weeklyFee) = 5;
  s.control(cv::firstPrizePercent) = 50;
  s.control(cv::secondPrizePercent) = 30;
  s.control(cv::thirdPrizePercent) = 20;
  s.control(cv::gamesRightOption) = -1;
  s.control(cv::gamesRightOptionFee) = 1;
  s.sharedTexts[text::reportTitle] = "ACME CORP OFFICE POOL";
  s.sharedTexts[text::reportDirectory] = reportDirectory;
  s.printerType = 1;
  s.printerStrings = printerStringsFor(PrinterType::Epson, "LPT1:");
  for (int t = 1; t <= 2 * kGames; ++t) s.teamNames[static_cast<std::size_t>(t)] = "TEAM " + std::to_string(t);
  for (int g = 1; g <= kGames; ++g) {
    s.schedule(kWeek, g, sched::awayTeam) = 2 * g - 1;
    s.schedule(kWeek, g, sched::homeTeam) = 2 * g;
    s.schedule(kWeek, g, sched::dateCode) = dateCodeOf({g == kGames ? 1 : 7, 10, 4, 26});
    // Games 3, 6, 9, 12 and 15 go to the home team, and the other 11 go to the away team.
    setGameResult(s, kWeek, g, g % 3 == 0 ? GameResult::HomeWon : GameResult::AwayWon);
  }
  setTieBreakerTotal(s, kWeek, 44);
  for (int n = 1; n <= 99; ++n) {
    PlayerRecord r(s, n);
    r.setText(field::status, "A");
    // 37 and 100 share no factor, so n from 1 to 99 yields 99 different names out of player order:
    // n = 1 gives Player37, n = 2 gives Player74, n = 3 gives Player11.
    r.setText(field::lastName, "Player" + std::to_string((n * 37) % 100));
    r.setText(field::firstName, "First" + std::to_string(n));
    r.setNumber(field::ytdRight, (n * 13) % 90);
    r.setNumber(field::ytdWrong, (n * 7) % 40);
    r.setNumber(field::ytdTotalPoints, (n * 13) % 90);
    r.setNumber(field::ytdWeeksPlayed, 4);
    // The choice follows the parity of n + g, so odd and even players take opposite sides in every
    // game.
    for (int g = 1; g <= kGames; ++g) s.pick(n, g, pickItem::choice) = static_cast<std::int16_t>((n + g) % 2 + 1);
    // Guesses run from 30 to 59.
    s.playerEntry(n, sheetEntry::guess) = std::to_string(30 + n % 30);
    // Every fourth player takes the games-right option, 24 of the 99.
    if (n % 4 == 0) s.playerEntry(n, sheetEntry::gamesRightOption) = "X";
  }
  return s;
}

// The base constructor creates the scratch folder first, so reportDirectory() names an existing
// folder when the state is built from it.
struct WeekBench : bench::FileReportBench {
  WeekBench() : FileReportBench("week") {
    state = fullWeek(reportDirectory());
    program.pageLength = 60;
  }
};

using Report = std::optional<ReportOutcome> (*)(Program&);

// Each iteration rewrites the same report file. The byte counter reads the file left by the last
// run.
void BM_Report(benchmark::State& st, Report report, const char* file) {
  WeekBench b;
  for (auto _ : st) report(b.program);
  st.counters["bytes"] = static_cast<double>(b.contents(file).size());
}

// The report runs once, untimed, to produce the bytes. The loop then times only writeOnce of those
// bytes to the same path, which is the yardstick for the BM_Report case of the same name.
void BM_OneWrite(benchmark::State& st, Report report, const char* file) {
  WeekBench b;
  report(b.program);
  const std::string bytes = b.contents(file);
  for (auto _ : st) bench::writeOnce(b.dir / file, bytes);
  st.counters["bytes"] = static_cast<double>(bytes.size());
}

// Each report is registered twice with the same function and file, once as the report and once as
// its one-write yardstick.
BENCHMARK_CAPTURE(BM_Report, WeekResults99, printWeekResults, "WKRESULT.RPT")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneWrite, WeekResults99_OneWrite, printWeekResults, "WKRESULT.RPT")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Report, Standings99, printSeasonStandings, "STANDING.RPT")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneWrite, Standings99_OneWrite, printSeasonStandings, "STANDING.RPT")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Report, Master99, printMasterPickSheet, "MASTER.RPT")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneWrite, Master99_OneWrite, printMasterPickSheet, "MASTER.RPT")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
