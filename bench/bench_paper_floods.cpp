// A megabyte of bytes that is no report, in each of the shapes that cost the
// most pages or pieces of text per byte, against a megabyte of an ordinary
// report: laid out and drawn as a "pdf:" destination draws it (the PDF thrown
// away), and through poolprint as a user runs it. Every one must be refused
// or drawn in under 2 s: the "seconds" counter.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "paper/cairo_pages.h"
#include "paper/page_renderer.h"

namespace {

using namespace poolsheets::paper;
namespace fs = std::filesystem;

constexpr std::size_t kMegabyte = 1 << 20;

std::string repeatedTo(const std::string& piece, std::size_t size) {
  std::string bytes;
  bytes.reserve(size + piece.size());
  while (bytes.size() < size) bytes += piece;
  bytes.resize(size);
  return bytes;
}

struct Flood {
  const char* name;
  int printerType;
  std::string bytes;
};

const std::vector<Flood>& floods() {
  static const std::vector<Flood> all = [] {
    std::string overprinted;
    for (std::size_t i = 0; i + 1 < kMostRunsPerPage; ++i) overprinted += "A\r";
    overprinted += "\f";
    // Pieces of text of as few bytes as a piece may take, in pages of half
    // as many as a page may hold.
    std::string thinPieces;
    for (std::size_t i = 0; i < kMostRunsPerPage / 2; ++i) thinPieces += "ABCDEFG\r";
    thinPieces += "\f";
    const std::string line = "  12 SMITH, JOHN            ACCOUNTING      X-1234   PAID      12.00  ";
    return std::vector<Flood>{
        {"form_feeds", kPrinterEpson, std::string(kMegabyte, '\f')},
        {"line_feeds", kPrinterEpson, std::string(kMegabyte, '\n')},
        {"one_character_pages", kPrinterEpson, repeatedTo("X\f", kMegabyte)},
        {"laserjet_resets", kPrinterLaserJet, repeatedTo("X\x1b" "E", kMegabyte)},
        {"overprinted_pages", kPrinterEpson, repeatedTo(overprinted, kMegabyte)},
        {"thinnest_pieces", kPrinterEpson, repeatedTo(thinPieces, kMegabyte)},
        {"report_lines", kPrinterEpson, repeatedTo(line + "\r\n", kMegabyte)},
    };
  }();
  return all;
}

struct Outcome {
  int pages = 0;
  bool refused = false;
};

// As the "pdf:" destination draws: bytes in pieces, pages into a PDF whose
// bytes go nowhere.
Outcome drawPdf(const Flood& flood) {
  Outcome outcome;
  PdfPages pdf([](std::string_view) {}, flood.name);
  PageRenderer renderer(flood.printerType, pdf);
  try {
    for (std::size_t at = 0; at < flood.bytes.size(); at += 64 * 1024) {
      renderer.feed(std::string_view(flood.bytes).substr(at, 64 * 1024));
    }
    renderer.finish();
    pdf.finish();
    outcome.pages = pdf.pages();
  } catch (const PageLimitError&) {
    outcome.refused = true;
    outcome.pages = pdf.pages();
  }
  return outcome;
}

void BM_FloodAsPdfDestination(benchmark::State& st) {
  const Flood& flood = floods()[static_cast<std::size_t>(st.range(0))];
  st.SetLabel(flood.name);
  Outcome outcome;
  double seconds = 0;
  for (auto _ : st) {
    const auto started = std::chrono::steady_clock::now();
    outcome = drawPdf(flood);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  st.counters["seconds"] = seconds;
  st.counters["pages_drawn"] = outcome.pages;
  st.counters["refused"] = outcome.refused ? 1 : 0;
}
BENCHMARK(BM_FloodAsPdfDestination)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// poolprint pdf FILE -o OUT, the program as a user runs it.
void BM_FloodThroughPoolprint(benchmark::State& st) {
  const Flood& flood = floods()[static_cast<std::size_t>(st.range(0))];
  st.SetLabel(flood.name);
  const fs::path dir = fs::temp_directory_path() / ("poolsheets-bench-floods-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path input = dir / "flood.rpt";
  std::ofstream(input, std::ios::binary).write(flood.bytes.data(), static_cast<std::streamsize>(flood.bytes.size()));
  const std::string program = std::string(POOLSHEETS_BIN_DIR) + "/poolprint";
  const std::string output = (dir / "flood.pdf").string();
  int status = -1;
  double seconds = 0;
  for (auto _ : st) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execl(program.c_str(), "poolprint", "pdf", input.c_str(), "-o", output.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::waitpid(child, &status, 0);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  st.counters["seconds"] = seconds;
  st.counters["exit_status"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove_all(dir);
}
BENCHMARK(BM_FloodThroughPoolprint)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
