// The page model alone (printer bytes to positioned text and page breaks,
// nothing drawn) on any bytes, in any printer type's language: no crash, no
// undefined behaviour, nothing placed off the paper, no more than the limits,
// and the same pages however the bytes arrive. Pages are kept as fingerprints
// of what they show, not as copies, so that millions of inputs an hour go
// through; the drawing has a target of its own (page_drawing_fuzz.cpp).

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "paper/page_renderer.h"

using namespace poolsheets;

namespace {

// What paper shows: each printed character where it lands, in its font.
// How the characters are grouped into runs does not show.
struct Mark {
  double x, y;
  char glyph;
  double charsPerInch, pointSize;
  bool bold;
  auto operator<=>(const Mark&) const = default;
};

void mix(std::uint64_t& hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

template <typename T>
void mix(std::uint64_t& hash, const T& value) {
  mix(hash, &value, sizeof value);
}

struct Fingerprints : paper::PageSink {
  std::vector<std::uint64_t> pages;
  std::vector<Mark> marks;  // reused from page to page

  void page(const paper::Page& page) override {
    FUZZ_CHECK(!page.runs.empty(), "a blank page was drawn one by one");
    pages.push_back(fingerprint(page));
  }

  void blankPages(const paper::Page& blank, int count) override {
    FUZZ_CHECK(count > 0 && blank.runs.empty(), "blank pages that are none");
    const std::uint64_t print = fingerprint(blank);
    pages.insert(pages.end(), static_cast<std::size_t>(count), print);
  }

  std::uint64_t fingerprint(const paper::Page& page) {
    // Every character's box: its column, and the font's ascent and descent.
    constexpr double kSlack = 0.01;
    marks.clear();
    for (const paper::TextRun& run : page.runs) {
      const double step = 72.0 / run.charsPerInch;
      const double right = run.x + static_cast<double>(run.text.size()) * step;
      FUZZ_CHECK(run.x >= 0 && right <= page.widthPt + kSlack, "text placed off the paper's sides");
      FUZZ_CHECK(run.y - paper::kGlyphAscent * run.pointSize >= -kSlack &&
                     run.y + paper::kGlyphDescent * run.pointSize <= page.heightPt + kSlack,
                 "text placed off the paper's top or bottom");
      FUZZ_CHECK(!run.text.empty() && run.text.front() != ' ' && run.text.back() != ' ',
                 "a run that starts or ends with a blank");
      for (std::size_t i = 0; i < run.text.size(); ++i) {
        if (run.text[i] == ' ') continue;
        // Positions to a thousandth of a point: sums of advances may differ
        // in the last bits with the grouping, which no printer could show.
        const double x = std::round((run.x + static_cast<double>(i) * step) * 1000) / 1000;
        marks.push_back({x, std::round(run.y * 1000) / 1000, run.text[i], run.charsPerInch, run.pointSize, run.bold});
      }
    }
    std::sort(marks.begin(), marks.end());
    std::uint64_t hash = 14695981039346656037ull;
    mix(hash, page.widthPt);
    mix(hash, page.heightPt);
    for (const Mark& m : marks) {
      mix(hash, m.x);
      mix(hash, m.y);
      mix(hash, m.glyph);
      mix(hash, m.charsPerInch);
      mix(hash, m.pointSize);
      mix(hash, m.bold);
    }
    return hash;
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
