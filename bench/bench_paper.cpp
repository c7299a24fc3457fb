// A whole season of pick sheets (21 weeks × 99 players, layout 3: 2,079
// sheets, one page each) as the Epson receives it, laid out by the page
// renderer alone, and drawn into a PDF, against writing the same bytes to a
// file with one buffered write. The PDF goes to a real file through the byte
// sink; pages are counted per second, and the peak resident size is read
// before and after the season: pages are drawn and written one by one, so
// the season must not make it grow beyond the fonts and cairo's caches.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "paper/cairo_pages.h"
#include "paper/page_renderer.h"

namespace {

using namespace poolsheets::paper;
namespace fs = std::filesystem;

constexpr int kSeasonSheets = 21 * 99;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixture holds four player sheets of layout 3, each ending in a form
// feed; the season repeats them, framed by the Epson start strings.
std::string seasonBytes(int sheets) {
  const std::string body = readFile(std::string(TESTS_DIR) + "/picksheets/fixtures/layout3_players_points.txt");
  std::vector<std::string> sheetBytes;
  for (std::size_t start = 0, end; (end = body.find('\f', start)) != std::string::npos; start = end + 1) {
    sheetBytes.push_back(body.substr(start, end + 1 - start));
  }
  std::string season = "\x1bP \x1b" "2";
  for (int i = 0; i < sheets; ++i) season += sheetBytes[static_cast<std::size_t>(i) % sheetBytes.size()];
  return season;
}

const std::string& season() {
  static const std::string bytes = seasonBytes(kSeasonSheets);
  return bytes;
}

long peakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

fs::path scratchFile(const char* name) {
  return fs::temp_directory_path() / (std::string("poolsheets-bench-") + name + "-" + std::to_string(::getpid()));
}

class NoPages : public PageSink {
 public:
  void page(const Page& page) override { benchmark::DoNotOptimize(page.runs.data()); }
};

// Report files are written in pieces of 5000 bytes; the renderer gets them so.
template <typename Renderer>
void feedInPieces(Renderer& renderer, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += 5000) renderer.feed(std::string_view(bytes).substr(at, 5000));
}

int drawSeasonPdf(const std::string& bytes, const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  PdfPages pdf([&](std::string_view chunk) { std::fwrite(chunk.data(), 1, chunk.size(), file); }, "season");
  PageRenderer renderer(kPrinterEpson, pdf);
  feedInPieces(renderer, bytes);
  renderer.finish();
  pdf.finish();
  std::fclose(file);
  return pdf.pages();
}

// Runs first, before the other benchmarks have made cairo's caches.
void BM_SeasonPdf(benchmark::State& st) {
  const fs::path path = scratchFile("season.pdf");
  drawSeasonPdf(seasonBytes(4), path);  // fonts and caches in place
  const std::string& bytes = season();
  const long before = peakResidentKb();
  int pages = 0;
  for (auto _ : st) pages = drawSeasonPdf(bytes, path);
  st.counters["pages"] = pages;
  st.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(st.iterations()),
                                                  benchmark::Counter::kIsRate);
  st.counters["pdf_bytes"] = static_cast<double>(fs::file_size(path));
  st.counters["peak_rss_kb"] = static_cast<double>(peakResidentKb());
  st.counters["rss_growth_kb"] = static_cast<double>(peakResidentKb() - before);
  fs::remove(path);
}
BENCHMARK(BM_SeasonPdf)->Unit(benchmark::kMillisecond);

void BM_SeasonRendererAlone(benchmark::State& st) {
  const std::string& bytes = season();
  int pages = 0;
  for (auto _ : st) {
    NoPages none;
    PageRenderer renderer(kPrinterEpson, none);
    feedInPieces(renderer, bytes);
    renderer.finish();
    pages = renderer.pages();
  }
  st.counters["pages"] = pages;
  st.counters["bytes"] = static_cast<double>(bytes.size());
  st.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * st.iterations());
}
BENCHMARK(BM_SeasonRendererAlone)->Unit(benchmark::kMillisecond);

// What the renderer is held against: the same bytes to a file, one write.
void BM_SeasonRawWrite(benchmark::State& st) {
  const std::string& bytes = season();
  const fs::path path = scratchFile("season.rpt");
  for (auto _ : st) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  st.counters["bytes"] = static_cast<double>(bytes.size());
  st.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * st.iterations());
  fs::remove(path);
}
BENCHMARK(BM_SeasonRawWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
