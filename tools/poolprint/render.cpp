#include "render.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "output_files.h"
#include "paper/cairo_pages.h"
#include "paper/page_renderer.h"
#include "runtime/file_write.h"

namespace poolprint {

namespace {

using poolsheets::paper::PageLimitError;
using poolsheets::paper::PageRenderer;
using poolsheets::paper::PageSink;

// The language is told from the first bytes, where every report puts its
// start strings.
constexpr std::size_t kGuessBytes = 64 * 1024;
// Reports send text, line ends, form feeds and escape sequences; in a file
// where more than one byte in twenty is some other control code, the bytes
// are not a report.
constexpr std::uint64_t kStrayShareLimit = 20;

using poolsheets::runtime::baseName;

// One pass over the input into the sink. Any failure here is the input's
// fault, found before the caller makes the output visible.
class Pass {
 public:
  Pass(const std::string& input, std::optional<int> printerType, PageSink& sink)
      : input_(input), printerType_(printerType), sink_(sink) {}

  RenderSummary run(InputFile& file) {
    file.read([&](std::string_view piece) {
      if (renderer_) {
        feed(piece);
        return;
      }
      head_.append(piece);
      if (head_.size() >= kGuessBytes) start();
    });
    if (!renderer_) start();
    try {
      renderer_->finish();
    } catch (const PageLimitError& refused) {
      throw BadInput(printable(input_) + ": not a report: " + refused.what());
    }
    if (renderer_->bytesFed() == 0) throw BadInput(printable(input_) + ": the file is empty, there is nothing to print");
    if (renderer_->endedInsideSequence()) {
      throw BadInput(printable(input_) + ": the last escape sequence is cut short (a truncated file?)");
    }
    judgeControls();
    return RenderSummary{renderer_->pages(), renderer_->cutLines(), type_, 0};
  }

 private:
  void start() {
    type_ = printerType_ ? *printerType_ : poolsheets::paper::guessPrinterType(head_);
    renderer_.emplace(type_, sink_);
    feed(head_);
    // A binary file is told from its first bytes, before the rest is drawn.
    judgeControls();
    head_.clear();
    head_.shrink_to_fit();
  }

  void feed(std::string_view piece) {
    try {
      renderer_->feed(piece);
    } catch (const PageLimitError& refused) {
      throw BadInput(printable(input_) + ": not a report: " + refused.what());
    }
    if (renderer_->sawStrayNul()) {
      throw BadInput(printable(input_) + ": not a report: it holds NUL bytes (a binary file?)");
    }
  }

  void judgeControls() const {
    if (renderer_->strayControlBytes() * kStrayShareLimit > renderer_->bytesFed()) {
      throw BadInput(printable(input_) + ": not a report: " + std::to_string(renderer_->strayControlBytes()) + " of " +
                     std::to_string(renderer_->bytesFed()) + " bytes are control codes no printer prints");
    }
  }

  const std::string& input_;
  std::optional<int> printerType_;
  PageSink& sink_;
  std::string head_;
  std::optional<PageRenderer> renderer_;
  int type_ = 0;
};

}  // namespace

RenderSummary renderPdf(const std::string& input, const std::string& output, std::optional<int> printerType) {
  checkReplaceable(output);
  // Opened first: a missing input is told before anything is made.
  InputFile in(input);
  AtomicFile file(output);
  poolsheets::paper::PdfPages pdf([&](std::string_view bytes) { file.write(bytes); }, baseName(input));
  RenderSummary summary = Pass(input, printerType, pdf).run(in);
  pdf.finish();
  file.commit();
  summary.pages = pdf.pages();
  return summary;
}

RenderSummary renderPng(const std::string& input, const std::string& directory, double dotsPerInch,
                        std::optional<int> printerType) {
  InputFile in(input);
  PageFolder folder(directory);
  poolsheets::paper::PngPages png(dotsPerInch, [&](int number, std::string_view bytes) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%04d.png", number);
    folder.add(name, bytes);
  });
  RenderSummary summary = Pass(input, printerType, png).run(in);
  summary.removedPages = folder.commit();
  return summary;
}

}  // namespace poolprint
