// A whole season of pick sheets (21 weeks × 99 players, layout 3: 2,079
// sheets) printed to POOL_LPT1=pdf:DIR through the program's own output
// devices, in the 64 KiB blocks a report sends: pages a second, and the peak
// resident size before and after the season. The sheets are fed from four
// sample sheets as they are made, so the only thing that could grow with the
// season is the destination itself.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "paper/pdf_rendering.h"
#include "runtime/errors.h"
#include "runtime/output.h"
#include "runtime/print_destinations.h"

namespace {

namespace fs = std::filesystem;
using namespace poolsheets;

constexpr int kSeasonSheets = 21 * 99;
constexpr std::size_t kBlock = 64 * 1024;

std::vector<std::string> sampleSheets() {
  std::ifstream in(std::string(TESTS_DIR) + "/picksheets/fixtures/layout3_players_points.txt", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string body = s.str();
  std::vector<std::string> sheets;
  for (std::size_t start = 0, end; (end = body.find('\f', start)) != std::string::npos; start = end + 1) {
    sheets.push_back(body.substr(start, end + 1 - start));
  }
  return sheets;
}

long peakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Prints `sheets` sheets to LPT1: and returns the bytes sent.
std::size_t printSeason(runtime::OutputDevices& devices, const std::vector<std::string>& samples, int sheets) {
  auto channel = devices.openPrinter(runtime::PrintJob{"LPT1:", "Pick Sheets", 1});
  std::string block = "\x1bP \x1b" "2";
  std::size_t sent = 0;
  for (int i = 0; i < sheets; ++i) {
    block += samples[static_cast<std::size_t>(i) % samples.size()];
    if (block.size() >= kBlock) {
      channel->write(block);
      sent += block.size();
      block.clear();
    }
  }
  channel->write(block);
  sent += block.size();
  channel->close();
  return sent;
}

void BM_SeasonToPdfDestination(benchmark::State& st) {
  const fs::path dir = fs::temp_directory_path() / ("poolsheets-bench-pdf-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ::setenv("POOL_LPT1", ("pdf:" + dir.string()).c_str(), 1);
  runtime::ErrorTraps traps;
  runtime::SystemOutputDevices devices(traps);
  devices.setPdfRenderer(paper::makePdfRendering);
  devices.setPrinterDestinations(runtime::openPrinterDestination);
  const auto samples = sampleSheets();
  printSeason(devices, samples, 4);  // fonts and caches in place
  const long before = peakResidentKb();
  std::size_t bytes = 0;
  for (auto _ : st) bytes = printSeason(devices, samples, kSeasonSheets);
  std::uintmax_t pdfBytes = 0;
  for (const auto& entry : fs::directory_iterator(dir)) pdfBytes = std::max(pdfBytes, entry.file_size());
  st.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(kSeasonSheets) * static_cast<double>(st.iterations()),
                                                  benchmark::Counter::kIsRate);
  st.counters["report_bytes"] = static_cast<double>(bytes);
  st.counters["pdf_bytes"] = static_cast<double>(pdfBytes);
  st.counters["peak_rss_kb"] = static_cast<double>(peakResidentKb());
  st.counters["rss_growth_kb"] = static_cast<double>(peakResidentKb() - before);
  fs::remove_all(dir);
}
BENCHMARK(BM_SeasonToPdfDestination)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
