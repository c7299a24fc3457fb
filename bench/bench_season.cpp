// A full season through poolstate's CSV import: 272 games of 32 teams in 18
// weeks, and 99 players with every column. Time per import, and the peak
// resident memory of the process (ru_maxrss) once the imports have run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "poolstate/import_limits.h"
#include "poolstate/player_csv.h"
#include "poolstate/pool_setup.h"
#include "poolstate/schedule_csv.h"

namespace {

using namespace poolsheets;

constexpr int kTeamCount = 32;

// Games per week: full weeks at both ends, bye weeks of 14 and 15 between;
// 272 in all.
constexpr int kGamesPerWeek[18] = {16, 16, 16, 16, 14, 14, 15, 14, 15, 14, 15, 14, 15, 14, 16, 16, 16, 16};

std::string seasonCsv() {
  std::string csv = "season,game_type,week,gameday,weekday,gametime,away_team,home_team,stadium\n";
  for (int w = 0; w < 18; ++w) {
    // Round w of a round robin (circle method): no team twice in a week.
    std::vector<int> circle(kTeamCount);
    for (int i = 1; i < kTeamCount; ++i) circle[static_cast<std::size_t>(i)] = 1 + (i - 1 + w) % (kTeamCount - 1);
    for (int g = 0; g < kGamesPerWeek[w]; ++g) {
      // Thursday the first game, Monday night the last, Sunday the others.
      const int offset = w * 7 + (g == 0 ? 0 : g == kGamesPerWeek[w] - 1 ? 4 : 3);
      const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::year{2026} / 9 / 10} +
                                             std::chrono::days{offset}};
      const int month = static_cast<int>(static_cast<unsigned>(date.month()));
      const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
      char row[200];
      std::snprintf(row, sizeof row, "2026,REG,%d,%d-%02d-%02d,Sunday,%s,Team %02d,Team %02d,\"Stadium, City\"\n",
                    w + 1, static_cast<int>(date.year()), month, dayOfMonth, g % 2 ? "13:00" : "16:25",
                    circle[static_cast<std::size_t>(g)] + 1,
                    circle[static_cast<std::size_t>(kTeamCount - 1 - g)] + 1);
      csv += row;
    }
  }
  return csv;
}

std::string playersCsv() {
  std::string csv =
      "number,firstName,middleInitial,lastName,addressLine1,addressLine2,addressLine3,homePhone,workPhone,notes,"
      "printIndividually,ytdRight,ytdWrong,ytdTotalPoints,ytdRegular1stCount,ytdRegular1stAmount,"
      "ytdRegular2ndCount,ytdRegular2ndAmount,ytdRegular3rdCount,ytdRightOptionWeeks,ytdRightOptionWins,"
      "ytdRightOptionWinnings,ytdMondayTieWeeks,ytdMondayTieWins,ytdMondayTieWinnings,ytdWeeksPlayed,"
      "lastWeekPlayed,weekPrepaidThrough,deptCode,yearsPlayed\n";
  for (int n = 1; n <= 99; ++n) {
    char row[400];
    std::snprintf(row, sizeof row,
                  "%d,First%d,Q,\"Last, %d\",%d Main Street,Suite 100,\"Springfield, IL 62701\",555-0100,555-0199,"
                  "pays cash,Y,%d,%d,%d,1,2500,2,1500,3,4,1,3000,4,1,2000,12,12,14,ACCT,%d\n",
                  n, n, n, n, n % 200, n % 100, n * 3, n % 30);
    csv += row;
  }
  return csv;
}

long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_ImportSeason(benchmark::State& state) {
  const std::string csv = seasonCsv();
  const SharedState pool = tools::newPoolState({});
  for (auto _ : state) {
    SharedState s = pool;
    tools::ImportProblems problems;
    auto imported = tools::importSchedule(s, {"season.csv", csv, std::nullopt, "", std::nullopt}, problems);
    if (!imported || imported->games != 272) state.SkipWithError("the season did not import");
    benchmark::DoNotOptimize(s.scheduleTable);
  }
  state.counters["games"] = 272;
  state.counters["csvBytes"] = static_cast<double>(csv.size());
  state.counters["peakRssKB"] = static_cast<double>(peakResidentKilobytes());
}
BENCHMARK(BM_ImportSeason)->Unit(benchmark::kMicrosecond);

void BM_ImportPlayers(benchmark::State& state) {
  const std::string csv = playersCsv();
  const SharedState pool = tools::newPoolState({});
  for (auto _ : state) {
    SharedState s = pool;
    tools::ImportProblems problems;
    auto imported = tools::importPlayers(s, "players.csv", csv, {}, problems);
    if (!imported || imported->added != 99) state.SkipWithError("the players did not import");
    benchmark::DoNotOptimize(s.playerTable);
  }
  state.counters["players"] = 99;
  state.counters["peakRssKB"] = static_cast<double>(peakResidentKilobytes());
}
BENCHMARK(BM_ImportPlayers)->Unit(benchmark::kMicrosecond);

// The worst a schedule import reads: a CSV of the largest size taken, every
// row bad. Its time and memory bound what any file can cost.
void BM_RefuseLargestSchedule(benchmark::State& state) {
  std::string csv = "week,date,away,home\n";
  while (csv.size() + 32 < tools::kCsvMaxBytes) csv += "0,2026-09-13,Away,Home\n";
  const SharedState pool = tools::newPoolState({});
  std::size_t counted = 0;
  for (auto _ : state) {
    SharedState s = pool;
    tools::ImportProblems problems;
    if (tools::importSchedule(s, {"season.csv", csv, std::nullopt, "", std::nullopt}, problems))
      state.SkipWithError("the bad season was taken");
    counted = problems.count();
    benchmark::DoNotOptimize(problems);
  }
  state.counters["rows"] = static_cast<double>(counted);
  state.counters["csvBytes"] = static_cast<double>(csv.size());
  state.counters["peakRssKB"] = static_cast<double>(peakResidentKilobytes());
}
BENCHMARK(BM_RefuseLargestSchedule)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
