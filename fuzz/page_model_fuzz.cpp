// The page model alone (printer bytes to positioned text and page breaks,
// nothing drawn) on any bytes, in any printer type's language: no crash, no
// undefined behaviour, nothing placed off the paper, no more than the limits,
// and the same pages however the bytes arrive. Pages are kept as fingerprints
// of what they show, made in one pass, not as copies, so that millions of
// inputs an hour go through; the drawing has a target of its own
// (page_drawing_fuzz.cpp).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "paper/page_renderer.h"

using namespace poolsheets;

namespace {

// A 64-bit mix of a value (the finaliser of splitmix64).
std::uint64_t mixed(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// What paper shows is each printed character where it lands, in its font;
// how the characters are grouped into runs, and in which order the runs
// come, does not show. A page's fingerprint is therefore a sum over its
// characters, the same for any grouping and order, made in one pass.
struct Fingerprints : paper::PageSink {
  std::vector<std::uint64_t> pages;

  void page(const paper::Page& page) override {
    FUZZ_CHECK(!page.runs.empty(), "a blank page was drawn one by one");
    pages.push_back(fingerprint(page));
  }

  void blankPages(const paper::Page& blank, int count) override {
    FUZZ_CHECK(count > 0 && blank.runs.empty(), "blank pages that are none");
    pages.insert(pages.end(), static_cast<std::size_t>(count), fingerprint(blank));
  }

  static std::uint64_t fingerprint(const paper::Page& page) {
    // Every character's box: its column, and the font's ascent and descent.
    constexpr double kSlack = 0.01;
    std::uint64_t sum = mixed(bitsOf(page.widthPt)) ^ mixed(bitsOf(page.heightPt) + 1);
    for (const paper::TextRun& run : page.runs) {
      const double step = 72.0 / run.charsPerInch;
      const double right = run.x + static_cast<double>(run.text.size()) * step;
      FUZZ_CHECK(run.x >= 0 && right <= page.widthPt + kSlack, "text placed off the paper's sides");
      FUZZ_CHECK(run.y - paper::kGlyphAscent * run.pointSize >= -kSlack &&
                     run.y + paper::kGlyphDescent * run.pointSize <= page.heightPt + kSlack,
                 "text placed off the paper's top or bottom");
      FUZZ_CHECK(!run.text.empty() && run.text.front() != ' ' && run.text.back() != ' ',
                 "a run that starts or ends with a blank");
      const std::uint64_t font =
          mixed(bitsOf(run.charsPerInch)) ^ mixed(bitsOf(run.pointSize) + 2) ^ (run.bold ? 0x5bd1e995ull : 0);
      // Positions to a thousandth of a point: sums of advances may differ in
      // the last bits with the grouping, which no printer could show.
      const auto y = static_cast<std::int64_t>(std::llround(run.y * 1000));
      for (std::size_t i = 0; i < run.text.size(); ++i) {
        if (run.text[i] == ' ') continue;
        const auto x = static_cast<std::int64_t>(std::llround((run.x + static_cast<double>(i) * step) * 1000));
        sum += mixed(font ^ mixed(static_cast<std::uint64_t>(x) * 0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(y)) ^
                     static_cast<unsigned char>(run.text[i]));
      }
    }
    return sum;
  }
};

struct Laid {
  Fingerprints pages;
  bool refused = false;
  int counted = 0;
};

// The bytes in the pieces that the cuts make.
void layOut(Laid& laid, int printerType, std::string_view bytes, std::size_t firstCut, std::size_t secondCut) {
  paper::PageRenderer renderer(printerType, laid.pages);
  try {
    renderer.feed(bytes.substr(0, firstCut));
    renderer.feed(bytes.substr(firstCut, secondCut - firstCut));
    renderer.feed(bytes.substr(secondCut));
    renderer.finish();
  } catch (const paper::PageLimitError&) {
    laid.refused = true;
  }
  laid.counted = renderer.pages();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int printerType = 1 + data[0] % 3;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::size_t a = data[1] % (bytes.size() + 1);
  const std::size_t b = data[2] % (bytes.size() + 1);

  // Bytes beyond what a report makes are refused; until then, and for the
  // bytes within the limits, the same promises hold.
  Laid whole;
  layOut(whole, printerType, bytes, bytes.size(), bytes.size());
  Laid pieces;
  layOut(pieces, printerType, bytes, std::min(a, b), std::max(a, b));

  for (const Laid* laid : {&whole, &pieces}) {
    FUZZ_CHECK(laid->pages.pages.size() <= static_cast<std::size_t>(paper::kMostPages), "more pages than the limit");
  }
  FUZZ_CHECK(whole.refused == pieces.refused, "the refusal depends on how the bytes arrive");
  if (whole.refused) return 0;
  FUZZ_CHECK(whole.pages.pages == pieces.pages.pages, "the pages depend on how the bytes arrive");
  FUZZ_CHECK(whole.counted == static_cast<int>(whole.pages.pages.size()), "the page count is not the pages made");
  return 0;
}
