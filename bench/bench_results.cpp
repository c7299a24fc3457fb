// `poolstate import-results` of a whole season's published games file: the
// 272 regular-season games of the sample season with their final scores and
// 13 play-off rows, 285 rows in all, into the sample pool at the start of a
// season. Target: under 10 ms of CPU time per import.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "poolstate/pool_setup.h"
#include "poolstate/results_csv.h"
#include "scoring/closing.h"
#include "state/schedule.h"

namespace {

using namespace poolsheets;

SharedState seasonStart() {
  SharedState s = tools::newPoolState({});
  tools::addSamplePool(s, "reports/");
  return scoring::newSeason(s).state;
}

std::string publishedSeason(const SharedState& s) {
  std::string csv = "game_id,season,game_type,week,gameday,away_team,away_score,home_team,home_score,stadium\n";
  char row[256];
  for (int w = 1; w <= weeksInSeason(s); ++w)
    for (int g = 1; g <= gamesInWeek(s, w); ++g) {
      std::snprintf(row, sizeof row, "2026_%02d_%02d,2026,REG,%d,2026-09-13,%s,%d,%s,%d,\"Stadium, City\"\n", w, g, w,
                    awayTeamName(s, w, g).c_str(), (w * 7 + g * 3) % 35, homeTeamName(s, w, g).c_str(),
                    (w * 5 + g * 11) % 38);
      csv += row;
    }
  for (int p = 0; p < 13; ++p) {
    std::snprintf(row, sizeof row, "2026_%02d_PO,2026,%s,%d,2027-01-16,%s,24,%s,27,\"Stadium, City\"\n", 19 + p / 6,
                  p < 6 ? "WC" : p < 10 ? "DIV" : p < 12 ? "CON" : "SB", 19 + p / 6,
                  teamNameOf(s, 1 + p).c_str(), teamNameOf(s, 14 + p).c_str());
    csv += row;
  }
  return csv;
}

void importSeasonResults(benchmark::State& bench) {
  const SharedState start = seasonStart();
  const std::string csv = publishedSeason(start);
  int results = 0;
  for (auto _ : bench) {
    SharedState state = start;
    tools::ImportProblems problems;
    auto done = tools::importResults(state, {"season.csv", csv, std::nullopt, std::nullopt, "", std::nullopt}, problems);
    if (!done) {
      bench.SkipWithError(problems.lines.empty() ? "refused" : problems.lines.front().c_str());
      break;
    }
    results = done->results;
    benchmark::DoNotOptimize(state);
  }
  bench.counters["rows"] = 285;
  bench.counters["results"] = results;
}
BENCHMARK(importSeasonResults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
