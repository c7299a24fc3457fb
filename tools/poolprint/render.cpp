#include "render.h"

#include <cstdio>

#include "output_files.h"
#include "paper/cairo_pages.h"
#include "paper/page_renderer.h"

namespace poolprint {

namespace {

using poolsheets::paper::Page;
using poolsheets::paper::PageRenderer;
using poolsheets::paper::PageSink;

// The language is told from the first bytes, where every report puts its
// start strings.
constexpr std::size_t kGuessBytes = 64 * 1024;
// Reports send text, line ends, form feeds and escape sequences; in a file
// where more than one byte in twenty is some other control code, the bytes
// are not a report.
constexpr std::uint64_t kStrayShareLimit = 20;

class NoPages : public PageSink {
 public:
  void page(const Page&) override {}
};

int chooseType(const std::string& input, std::optional<int> printerType) {
  if (printerType) return *printerType;
  std::string head;
  readInput(input, [&](std::string_view piece) { head.append(piece); }, kGuessBytes);
  return poolsheets::paper::guessPrinterType(head);
}

// Any failure here is the input's fault: nothing has been written yet.
void judge(const std::string& input, int printerType) {
  NoPages none;
  PageRenderer renderer(printerType, none);
  readInput(input, [&](std::string_view piece) {
    renderer.feed(piece);
    if (renderer.sawStrayNul()) throw BadInput(printable(input) + ": not a report: it holds NUL bytes (a binary file?)");
  });
  renderer.finish();
  if (renderer.bytesFed() == 0) throw BadInput(printable(input) + ": the file is empty, there is nothing to print");
  if (renderer.endedInsideSequence()) {
    throw BadInput(printable(input) + ": the last escape sequence is cut short (a truncated file?)");
  }
  if (renderer.strayControlBytes() * kStrayShareLimit > renderer.bytesFed()) {
    throw BadInput(printable(input) + ": not a report: " + std::to_string(renderer.strayControlBytes()) + " of " +
                   std::to_string(renderer.bytesFed()) + " bytes are control codes no printer prints");
  }
}

std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

RenderSummary draw(const std::string& input, int printerType, PageSink& sink) {
  PageRenderer renderer(printerType, sink);
  readInput(input, [&](std::string_view piece) { renderer.feed(piece); });
  renderer.finish();
  return RenderSummary{renderer.pages(), renderer.cutLines(), printerType};
}

}  // namespace

RenderSummary renderPdf(const std::string& input, const std::string& output, std::optional<int> printerType) {
  const int type = chooseType(input, printerType);
  judge(input, type);
  AtomicFile file(output);
  poolsheets::paper::PdfPages pdf([&](std::string_view bytes) { file.write(bytes); }, baseName(input));
  RenderSummary summary = draw(input, type, pdf);
  pdf.finish();
  file.commit();
  summary.pages = pdf.pages();
  return summary;
}

RenderSummary renderPng(const std::string& input, const std::string& directory, double dotsPerInch,
                        std::optional<int> printerType) {
  const int type = chooseType(input, printerType);
  judge(input, type);
  ensureDirectory(directory);
  poolsheets::paper::PngPages png(dotsPerInch, [&](int number, std::string_view bytes) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%04d.png", number);
    AtomicFile file(directory + "/" + name);
    file.write(bytes);
    file.commit();
  });
  return draw(input, type, png);
}

}  // namespace poolprint
