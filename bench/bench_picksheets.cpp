// A full season of pick sheets (21 weeks of 18 games, 99 players, full page
// with stub, one copy) into a report file through the options screen, against
// writing the same bytes to the same file with one buffered write, and with
// writes of 5000 bytes (the report files' buffer, the floor for any report). The peak
// resident size is read before and after the season: the run writes sheet by
// sheet, so printing every sheet of the season must not make it grow.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "picksheets/pick_sheet_run.h"
#include "state/printer_setup.h"
#include "state/player_table.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/keys.h"
#include "runtime/output.h"
#include "runtime/process.h"
#include "runtime/runtime.h"
#include "support/virtual_terminal.h"
#include "state/program.h"
#include "bench_support.h"
#include "season.h"

namespace {

using namespace poolsheets;
namespace fs = std::filesystem;
using bench::kSeasonWeeks;
using bench::season;
using bench::SeasonBench;

long peakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs first, before any benchmark holds a season's bytes in memory.
void BM_PickSheetSeason(benchmark::State& st) {
  {
    SeasonBench warmUp(1);
    warmUp.printSeason();
  }
  const long before = peakResidentKb();
  SeasonBench b(kSeasonWeeks);
  for (auto _ : st) b.printSeason();
  st.counters["bytes"] = static_cast<double>(fs::file_size(b.dir / "PKSHT3.RPT"));
  st.counters["sheets"] = 99.0 * kSeasonWeeks;
  st.counters["peak_rss_kb"] = static_cast<double>(peakResidentKb());
  st.counters["rss_growth_kb"] = static_cast<double>(peakResidentKb() - before);
}
BENCHMARK(BM_PickSheetSeason)->Unit(benchmark::kMillisecond);

void BM_PickSheetSeason_OneWrite(benchmark::State& st) {
  SeasonBench b(kSeasonWeeks);
  b.printSeason();
  const std::string bytes = b.contents();
  for (auto _ : st) bench::writeOnce(b.dir / "PKSHT3.RPT", bytes);
  st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PickSheetSeason_OneWrite)->Unit(benchmark::kMillisecond);

// The floor that report files set: the same bytes through a 5000-byte buffer.
void BM_PickSheetSeason_Writes5000(benchmark::State& st) {
  SeasonBench b(kSeasonWeeks);
  b.printSeason();
  const std::string bytes = b.contents();
  for (auto _ : st) {
    std::FILE* f = std::fopen((b.dir / "PKSHT3.RPT").c_str(), "wb");
    for (std::size_t at = 0; at < bytes.size(); at += 5000) {
      std::fwrite(bytes.data() + at, 1, std::min<std::size_t>(5000, bytes.size() - at), f);
      std::fflush(f);
    }
    std::fclose(f);
  }
  st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PickSheetSeason_Writes5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
