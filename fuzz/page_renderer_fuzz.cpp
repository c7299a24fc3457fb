// The page renderer on any bytes, in any printer type's language: no crash,
// no undefined behaviour, nothing drawn off the paper, no more than the
// limits, and the same pages however the bytes arrive.

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "paper/page_renderer.h"

using namespace poolsheets;

namespace {

struct KeptPages : paper::PageSink {
  std::vector<paper::Page> pages;
  void page(const paper::Page& page) override {
    // Every character's box: its column, and the font's ascent and descent.
    constexpr double kSlack = 0.01;
    for (const paper::TextRun& run : page.runs) {
      const double right = run.x + static_cast<double>(run.text.size()) * 72.0 / run.charsPerInch;
      FUZZ_CHECK(run.x >= 0 && right <= page.widthPt + kSlack, "text placed off the paper's sides");
      FUZZ_CHECK(run.y - paper::kGlyphAscent * run.pointSize >= -kSlack &&
                     run.y + paper::kGlyphDescent * run.pointSize <= page.heightPt + kSlack,
                 "text placed off the paper's top or bottom");
    }
    pages.push_back(page);
  }
};

// What paper shows: each printed character where it lands, in its font.
// How the characters are grouped into runs does not show.
struct Mark {
  double x, y;
  char glyph;
  double charsPerInch, pointSize;
  bool bold;
  auto operator<=>(const Mark&) const = default;
};

std::vector<Mark> marksOf(const paper::Page& page) {
  std::vector<Mark> marks;
  for (const paper::TextRun& run : page.runs) {
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      if (run.text[i] == ' ') continue;
      // Positions to a thousandth of a point: sums of advances may differ in
      // the last bits with the grouping, which no printer could show.
      const double x = std::round((run.x + static_cast<double>(i) * 72.0 / run.charsPerInch) * 1000) / 1000;
      marks.push_back({x, std::round(run.y * 1000) / 1000, run.text[i], run.charsPerInch, run.pointSize, run.bold});
    }
  }
  std::sort(marks.begin(), marks.end());
  return marks;
}

bool samePages(const std::vector<paper::Page>& a, const std::vector<paper::Page>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].widthPt != b[i].widthPt || a[i].heightPt != b[i].heightPt) return false;
    const auto ma = marksOf(a[i]), mb = marksOf(b[i]);
    if (ma.size() != mb.size()) return false;
    for (std::size_t k = 0; k < ma.size(); ++k) {
      const Mark& p = ma[k];
      const Mark& q = mb[k];
      if (p.glyph != q.glyph || p.bold != q.bold || p.charsPerInch != q.charsPerInch || p.pointSize != q.pointSize ||
          p.x != q.x || p.y != q.y)
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int printerType = 1 + data[0] % 3;
  const std::size_t split = data[1] % (size - 1);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  // Bytes beyond what a report makes are refused; until then, and for the
  // bytes within the limits, the same promises hold.
  KeptPages whole;
  paper::PageRenderer once(printerType, whole);
  bool refusedOnce = false;
  try {
    once.feed(bytes);
    once.finish();
  } catch (const paper::PageLimitError&) {
    refusedOnce = true;
  }

  KeptPages pieces;
  paper::PageRenderer twice(printerType, pieces);
  bool refusedTwice = false;
  try {
    twice.feed(bytes.substr(0, split));
    twice.feed(bytes.substr(split));
    twice.finish();
  } catch (const paper::PageLimitError&) {
    refusedTwice = true;
  }

  for (const KeptPages* kept : {&whole, &pieces}) {
    FUZZ_CHECK(kept->pages.size() <= static_cast<std::size_t>(paper::kMostPages), "more pages than the limit");
    for (const paper::Page& page : kept->pages) {
      FUZZ_CHECK(page.runs.size() <= paper::kMostRunsPerPage, "more runs on a page than the limit");
    }
  }
  FUZZ_CHECK(refusedOnce == refusedTwice, "the refusal depends on how the bytes arrive");
  if (refusedOnce) return 0;
  FUZZ_CHECK(samePages(whole.pages, pieces.pages), "the pages depend on how the bytes arrive");
  FUZZ_CHECK(once.pages() == static_cast<int>(whole.pages.size()), "the page count is not the pages made");
  return 0;
}
