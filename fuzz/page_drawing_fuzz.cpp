// The pages drawn: the page model's output through cairo into a PDF (thrown
// away) and the first pages as small PNGs, on any bytes in any printer
// type's language. What only drawing reaches: code page 437 to the font's
// glyphs, each glyph on its column, font matrices from any pitch and size the
// model allows, titles of any bytes. No crash, no undefined behaviour, no
// failure but the model's own refusal. Slow by nature: the page model's own
// promises are fuzzed in page_model_fuzz.cpp.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "paper/cairo_pages.h"
#include "paper/page_renderer.h"

using namespace poolsheets;

namespace {

// The first pages also go to the PNG drawing, at a resolution that costs little.
constexpr int kPngPages = 2;
constexpr double kPngDotsPerInch = 12;

struct BothDrawings : paper::PageSink {
  paper::PdfPages pdf;
  paper::PngPages png;
  int drawn = 0;
  explicit BothDrawings(const std::string& title)
      : pdf([](std::string_view) {}, title), png(kPngDotsPerInch, [](int, std::string_view) {}) {}
  void page(const paper::Page& page) override {
    pdf.page(page);
    if (drawn++ < kPngPages) png.page(page);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int printerType = 1 + data[0] % 3;
  // A title of a few of the bytes, as a report's file name may hold anything.
  const std::size_t titleLength = std::min<std::size_t>(data[1] % 16, size - 2);
  const std::string title(reinterpret_cast<const char*>(data + 2), titleLength);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2 + titleLength), size - 2 - titleLength);

  BothDrawings drawings(title);
  paper::PageRenderer renderer(printerType, drawings);
  try {
    renderer.feed(bytes);
    renderer.finish();
  } catch (const paper::PageLimitError&) {
    return 0;
  }
  drawings.pdf.finish();
  FUZZ_CHECK(drawings.pdf.pages() == std::max(renderer.pages(), 1), "the PDF does not hold the pages laid out");
  return 0;
}
