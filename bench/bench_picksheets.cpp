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

#include "picksheets/run_options.h"
#include "state/printer_setup.h"
#include "players/player_table.h"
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

namespace {

using namespace poolsheets;
namespace fs = std::filesystem;

constexpr int kSeasonWeeks = 21;
constexpr int kGames = 18;

const char* const kTeams[] = {"BUFFALO",   "MIAMI",       "NEW ENGLAND", "NY JETS",      "BALTIMORE",
                              "CINCINNATI", "CLEVELAND",  "PITTSBURGH",  "HOUSTON",      "INDIANAPOLIS",
                              "JACKSONVILLE", "TENNESSEE", "DENVER",     "KANSAS CITY",  "LAS VEGAS",
                              "LA CHARGERS", "DALLAS",     "NY GIANTS",  "PHILADELPHIA", "WASHINGTON",
                              "CHICAGO",    "DETROIT",     "GREEN BAY",  "MINNESOTA",    "ATLANTA",
                              "CAROLINA",   "NEW ORLEANS", "TAMPA BAY",  "ARIZONA",      "LA RAMS",
                              "SAN FRANCISCO", "SEATTLE",  "OAKLAND",    "ST LOUIS",     "SAN DIEGO",
                              "LA RAIDERS"};

SharedState season(const std::string& reportDirectory, int weeks) {
  SharedState s;
  s.stateReady = -1;
  s.runMode = 2;
  s.normalForeground = 15;
  s.normalBackground = 1;
  s.control(cv::currentWeek) = 1;
  s.control(cv::weeksInSeason) = weeks;
  s.control(cv::slotsPerWeek) = kGames;
  s.control(cv::poolNumber) = 7;
  s.control(cv::pointsColumn) = -1;
  s.control(cv::gamesRightOption) = -1;
  s.control(cv::mondayTieOption) = -1;
  s.control(cv::mondayNightTieBreaker) = -1;
  s.control(cv::firstGameNotice) = -1;
  s.control(cv::reportToFile) = 1;
  s.sharedTexts[text::reportDirectory] = reportDirectory;
  s.printerType = 1;
  s.printerStrings = printerStringsFor(PrinterType::Epson, "LPT1:");
  for (auto* snap : {&s.errorStatusSave, &s.promptStatusSave}) {
    for (auto& c : snap->characters) c = " ";
    for (auto& c : snap->colours) c = 0x1f;
  }
  for (int t = 0; t < 36; ++t) s.teamNames[static_cast<std::size_t>(t + 1)] = kTeams[t];
  for (int w = 1; w <= kSeasonWeeks; ++w) {
    for (int g = 1; g <= kGames; ++g) {
      s.schedule(w, g, 1) = 1 + (2 * g + w) % 36;
      s.schedule(w, g, 2) = 1 + (2 * g + w + 1) % 36;
      s.schedule(w, g, 3) = (g == 1 ? 4 : g == kGames ? 1 : 7) * 1000000 + 9 * 10000 + w * 100 + 26;
    }
  }
  for (int n = 1; n <= 99; ++n) {
    startNewPlayerRecord(s, n);
    PlayerRecord r(s, n);
    r.setText(field::status, "A");
    r.setText(field::firstName, "First" + std::to_string(n));
    r.setText(field::middleInitial, "M");
    r.setText(field::lastName, "Player" + std::to_string(n * 37 % 100));
  }
  return s;
}

struct SeasonBench : bench::FileReportBench {
  explicit SeasonBench(int weeks) : FileReportBench("picksheets") {
    state = season(reportDirectory(), weeks);
    program.sheetLayout = 3;
  }

  // F10 starts the run with the defaults (players 1..99, weeks 1..last), N
  // declines the test line; the screen then waits at its first field.
  void printSeason() {
    terminal.press(runtime::functionKey(10));
    terminal.type("N");
    try {
      printPickSheets(program);
    } catch (const runtime::KeyScriptEnded&) {
    }
  }

  std::string contents() const { return FileReportBench::contents("PKSHT3.RPT"); }
};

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
