// The page renderer: byte strings in, pages of positioned runs out.
#include "paper/page_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paper/paper_support.h"

namespace poolsheets::paper {
namespace {

using testing::renderPages;
using namespace std::string_literals;

constexpr double kLeft = 18;      // quarter-inch margin
constexpr double kPica = 7.2;     // 10 characters an inch
// The first line of a continuous form is at the top edge: its baseline moves
// down until its capitals' box is on the paper. The lines below keep theirs.
constexpr double kTop1 = 12 * kGlyphAscent;
constexpr double kLine2 = 9 + 12;
constexpr double kTop2 = 36 + 9;  // a LaserJet's, half an inch down
constexpr double kCondensedCpi = 120.0 / 7.0;

#define ESC "\x1b"
#define LJ_CONDENSED ESC "(10U" ESC "(s0p16.66h8.5v0s0b0T"
#define LJ_PICA ESC "(10U" ESC "(s0p10.00h12.00v0s0b3T"

struct Case {
  const char* name;
  int printerType;
  std::string bytes;
  std::vector<std::vector<TextRun>> pages;
};

TextRun run(double x, double y, const std::string& text, double cpi = 10, double size = 12, bool bold = false) {
  return TextRun{x, y, text, cpi, size, bold};
}

std::string describe(const std::vector<Page>& pages) {
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    out += "page " + std::to_string(p + 1) + " " + std::to_string(pages[p].widthPt) + "x" +
           std::to_string(pages[p].heightPt) + "\n";
    for (const TextRun& r : pages[p].runs) {
      out += "  (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") '" + r.text + "' cpi " +
             std::to_string(r.charsPerInch) + " pt " + std::to_string(r.pointSize) + (r.bold ? " bold" : "") + "\n";
    }
  }
  return out;
}

void expectSameRuns(const std::vector<TextRun>& want, const std::vector<TextRun>& got, const std::string& context) {
  ASSERT_EQ(want.size(), got.size()) << context;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].text, got[i].text) << context;
    EXPECT_NEAR(want[i].x, got[i].x, 0.01) << context;
    EXPECT_NEAR(want[i].y, got[i].y, 0.01) << context;
    EXPECT_NEAR(want[i].charsPerInch, got[i].charsPerInch, 0.01) << context;
    EXPECT_NEAR(want[i].pointSize, got[i].pointSize, 0.01) << context;
    EXPECT_EQ(want[i].bold, got[i].bold) << context;
  }
}

std::string numberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "L" + std::to_string(i) + "\r\n";
  return text;
}

TEST(PageRenderer, LaysOutTheTableOfByteStrings) {
  const std::vector<Case> cases = {
      {"text and line ends", 1, "AB\r\n  CD  \r\n", {{run(kLeft, kTop1, "AB"), run(kLeft + 2 * kPica, kLine2, "CD")}}},
      {"inner blanks stay in the run", 3, "A  B", {{run(kLeft, kTop1, "A  B")}}},
      {"carriage return alone overprints", 1, "AB\rC", {{run(kLeft, kTop1, "AB"), run(kLeft, kTop1, "C")}}},
      {"Epson bold, condensed and back",
       1,
       ESC "G" ESC "EBold" ESC "H" ESC "F " ESC "\x0f" "cond\x12X",
       {{run(kLeft, kTop1, "Bold", 10, 12, true), run(kLeft + 5 * kPica, kTop1, "cond", kCondensedCpi),
         run(kLeft + 5 * kPica + 4 * 72 / kCondensedCpi, kTop1, "X")}}},
      {"Epson condensed elite is 20 to the inch",
       1,
       ESC "M\x0f" "ab" ESC "P\x12" "c",
       {{run(kLeft, kTop1, "ab", 20, 10), run(kLeft + 2 * 3.6, kTop1, "c")}}},
      {"Epson 1/8 inch lines", 1, ESC "0A\r\nB", {{run(kLeft, kTop1, "A"), run(kLeft, 6.75 + 9, "B")}}},
      {"Epson reset ends bold", 1, ESC "EA" ESC "@B", {{run(kLeft, kTop1, "A", 10, 12, true), run(kLeft + kPica, kTop1, "B")}}},
      {"Epson sequences of known length are skipped whole",
       1,
       "A" ESC "x\x01" ESC "K\x03\x00xyz" ESC "D\x08\x10\x00" ESC "*\x00\x02\x00pqB"s,
       {{run(kLeft, kTop1, "AB")}}},
      {"Epson command unknown to it: ESC and one byte", 3, "A" ESC "~B", {{run(kLeft, kTop1, "AB")}}},
      {"form feed starts a page", 1, "A\x0c" "B", {{run(kLeft, kTop1, "A")}, {run(kLeft, kTop1, "B")}}},
      {"other printer: form feed, no margins", 3, "A\x0c\x0c" "B", {{run(kLeft, kTop1, "A")}, {}, {run(kLeft, kTop1, "B")}}},
      {"LaserJet eject and reset", 2, "A" ESC "&l0HB" ESC "E", {{run(kLeft, kTop2, "A")}, {run(kLeft, kTop2, "B")}}},
      {"LaserJet form feed byte", 2, "A\x0c" "B", {{run(kLeft, kTop2, "A")}, {run(kLeft, kTop2, "B")}}},
      {"LaserJet condensed, motion index, pica",
       2,
       LJ_CONDENSED "ab" ESC "&k6.00H" "cd" LJ_PICA "e",
       {{run(kLeft, kTop2, "ab", 16.66, 8.5), run(kLeft + 2 * 72 / 16.66, kTop2, "cd", 20, 8.5),
         run(kLeft + 2 * 72 / 16.66 + 2 * 3.6, kTop2, "e")}}},
      {"LaserJet bold", 2, ESC "(s3BA" ESC "(s0BB", {{run(kLeft, kTop2, "A", 10, 12, true), run(kLeft + kPica, kTop2, "B")}}},
      {"LaserJet line pitch in 1/48 inch",
       2,
       ESC "&l7.27CA\r\nB",
       {{run(kLeft, 36 + 0.75 * 10.905, "A"), run(kLeft, 36 + 1.75 * 10.905, "B")}}},
      {"LaserJet sequences unknown to it are skipped by the PCL grammar",
       2,
       "A" ESC "*c100a200b0P" ESC "*b3Wxyz" ESC "&d0D" ESC "zB",
       {{run(kLeft, kTop2, "AB")}}},
      {"LaserJet: a byte no sequence has ends it and prints", 2, "A" ESC "&l\x01" "B", {{run(kLeft, kTop2, "AB")}}},
      {"LaserJet column and row positions", 2, ESC "&a10C" "A" ESC "&a2R" "B",
       {{run(kLeft + 10 * kPica, kTop2, "A"), run(kLeft + 11 * kPica, kTop2 + 24, "B")}}},
      {"transparent print shows control codes as glyphs", 2, ESC "&p2X\x01\x0c" "A", {{run(kLeft, kTop2, "\x01\x0c" "A")}}},
      {"code page 437 bytes print", 1, "\xc9\xcd\xbb", {{run(kLeft, kTop1, "\xc9\xcd\xbb")}}},
      {"nothing printed, no page", 1, ESC "P " ESC "2\r\n", {}},
  };
  for (const Case& c : cases) {
    const auto pages = renderPages(c.printerType, c.bytes);
    const std::string context = std::string(c.name) + "\n" + describe(pages);
    ASSERT_EQ(c.pages.size(), pages.size()) << context;
    for (std::size_t p = 0; p < pages.size(); ++p) expectSameRuns(c.pages[p], pages[p].runs, context);
  }
}

TEST(PageRenderer, PutsAsManyLinesOnAPageAsThePaperTakes) {
  struct Fit {
    const char* name;
    int printerType;
    std::string setup;
    std::size_t linesPerPage;
    double heightPt;
  };
  const std::vector<Fit> fits = {
      {"Epson continuous form, 6 to the inch", 1, ESC "2", 66, 792},
      {"Epson, 8 to the inch", 1, ESC "0", 88, 792},
      {"other printer", 3, "", 66, 792},
      {"LaserJet default", 2, ESC "E", 60, 792},
      {"LaserJet letter set-up", 2, ESC "&l66P" ESC "&l2A" ESC "&l7.27C", 66, 792},
      {"LaserJet legal set-up", 2, ESC "&l84P" ESC "&l3A" ESC "&l7.34C", 85, 1008},
      {"Epson 22-line form", 1, ESC "C\x16", 22, 264},
  };
  for (const Fit& fit : fits) {
    const auto pages = renderPages(fit.printerType, fit.setup + numberedLines(static_cast<int>(fit.linesPerPage) + 1));
    ASSERT_EQ(2u, pages.size()) << fit.name << "\n" << describe(pages);
    EXPECT_EQ(fit.linesPerPage, pages[0].runs.size()) << fit.name;
    EXPECT_EQ(fit.heightPt, pages[0].heightPt) << fit.name;
    EXPECT_LE(pages[0].runs.back().y, fit.heightPt) << fit.name;
    ASSERT_EQ(1u, pages[1].runs.size()) << fit.name;
    EXPECT_EQ("L" + std::to_string(fit.linesPerPage + 1), pages[1].runs[0].text) << fit.name;
    EXPECT_EQ(pages[0].runs[0].y, pages[1].runs[0].y) << fit.name;
  }
}

TEST(PageRenderer, AFormFeedAfterAFullPageMakesNoBlankPage) {
  // A half-page pick sheet pair is 65 lines and a form feed; a full 66-line
  // page and a form feed is the same paper, not an extra sheet.
  EXPECT_EQ(1u, renderPages(1, numberedLines(66) + "\x0c").size());
  EXPECT_EQ(1u, renderPages(2, ESC "&l66P" ESC "&l2A" ESC "&l7.27C" + numberedLines(66) + ESC "&l0H" ESC "E").size());
  // A whole page of blank lines is paper that went through.
  EXPECT_EQ(3u, renderPages(1, "A" + std::string(2 * 66, '\n') + "B").size());
}

TEST(PageRenderer, CutsTextPastTheRightEdgeAndCountsTheLines) {

  testing::PageCollector pages;
  PageRenderer renderer(1, pages);
  renderer.feed(std::string(85, 'x') + "\r\n" + std::string(80, 'y') + std::string(10, ' ') + "\r\n" +
                ESC "\x0f" + std::string(138, 'z') + "\x12\r\n" + std::string(81, 'w') + "\r" + "v\r\n");
  renderer.finish();
  ASSERT_EQ(1u, pages.pages.size());
  const auto& runs = pages.pages[0].runs;
  ASSERT_EQ(5u, runs.size());
  EXPECT_EQ(std::string(80, 'x'), runs[0].text);
  EXPECT_EQ(std::string(80, 'y'), runs[1].text);
  EXPECT_EQ(std::string(137, 'z'), runs[2].text);  // 8 inches of condensed print
  EXPECT_EQ(3, renderer.cutLines());                // x, w, and not the trailing blanks of y
}

// Every character's box (its column, and the font's ascent and descent about
// the baseline) lies on the paper: the alignment test line at the top of a
// continuous form, the last line of a full page, and settings no report sends
// but a captured file may hold.
TEST(PageRenderer, KeepsEveryCharacterBoxOnThePaper) {
  struct Extreme {
    const char* name;
    int printerType;
    std::string bytes;
  };
  const std::string xs(79, 'X');
  const Extreme cases[] = {
      {"Epson test line at the top edge", 1, ESC "@ " + xs + "\r\n\x0c"},
      {"other printer's 66 lines", 3, numberedLines(66)},
      {"Epson 1/8 inch lines", 1, ESC "0" + numberedLines(88)},
      {"Epson form of one 7/72 inch line", 1, ESC "1" ESC "C\x01" + xs + "\r\n"},
      {"Epson form longer than 22 inches", 1, ESC "A\xff" ESC "C\x7f" + numberedLines(3)},
      {"LaserJet row 0, no top margin", 2, ESC "&l0E" ESC "&a0R" + xs + "\r\n"},
      {"LaserJet font taller than the page", 2, ESC "(s999V" "big\r\n" ESC "(s99999999999999999999V" "bigger"},
      {"LaserJet position far below the page", 2, ESC "*p9999999999Y" "low" ESC "&a+99999R" "lower"},
      {"LaserJet position far right", 2, ESC "&a99999999999C" "right" ESC "*p-99999999999999999999X" "left"},
      {"line spacing far beyond the page", 2, ESC "&l99999999C" "below\r\n"},
      {"text length far beyond the page", 2, ESC "&l9999F" + std::string(200, 'x') + "\r\n"},
      {"a hairline motion index", 2, ESC "&k0.0000000001H" "squeezed\r\n" ESC "(s0.00000001H" "wide"},
  };
  for (const Extreme& c : cases) {
    testing::PageCollector pages;
    PageRenderer renderer(c.printerType, pages);
    renderer.feed(c.bytes);
    renderer.finish();
    ASSERT_FALSE(pages.pages.empty()) << c.name;
    for (const Page& page : pages.pages) {
      for (const TextRun& r : page.runs) {
        const double right = r.x + static_cast<double>(r.text.size()) * 72 / r.charsPerInch;
        EXPECT_TRUE(r.x >= 0 && right <= page.widthPt + 0.01) << c.name << ": run from " << r.x << " to " << right;
        EXPECT_GE(r.y - kGlyphAscent * r.pointSize, -0.01) << c.name << ": '" << r.text << "' at " << r.y;
        EXPECT_LE(r.y + kGlyphDescent * r.pointSize, page.heightPt + 0.01) << c.name << ": '" << r.text << "' at " << r.y;
      }
    }
  }
  // Only the line at the top edge moves; the last of 66 keeps its place.
  const auto full = renderPages(3, numberedLines(66));
  ASSERT_EQ(66u, full.at(0).runs.size());
  EXPECT_NEAR(kTop1, full[0].runs[0].y, 0.01);
  EXPECT_NEAR(kLine2, full[0].runs[1].y, 0.01);
  EXPECT_NEAR(65 * 12 + 9, full[0].runs[65].y, 0.01);
}

// Numbers beyond the range of PCL's values (32767) are read as that bound:
// the raster and transparent data that follow are that long, not endless.
TEST(PageRenderer, ReadsPclValuesBeyondTheirRangeAsTheirBound) {
  const std::string data(32767, 'x');
  const auto raster = renderPages(2, "A" ESC "*b99999999999999999999W" + data + "B");
  ASSERT_EQ(1u, raster.size());
  ASSERT_EQ(1u, raster[0].runs.size());
  EXPECT_EQ("AB", raster[0].runs[0].text);

  const auto transparent = renderPages(2, ESC "&p99999999999999999999X" + data + "\x0c" "B");
  ASSERT_EQ(2u, transparent.size());
  EXPECT_EQ(std::string(80, 'x'), transparent[0].runs.at(0).text);
  EXPECT_EQ("B", transparent[1].runs.at(0).text);

  // A value too small for a double is 0, not the bound: no data follows.
  const auto tiny = renderPages(2, "A" ESC "*b0." + std::string(200, '0') + "1WB");
  EXPECT_EQ("AB", tiny.at(0).runs.at(0).text);
}

struct PageCounter : PageSink {
  int pages = 0;
  std::size_t mostRuns = 0;
  void page(const Page& page) override {
    ++pages;
    mostRuns = std::max(mostRuns, page.runs.size());
  }
};

// A file of form feeds, or one line overprinted over and over, is no report:
// the renderer refuses it at the bound instead of laying it out.
TEST(PageRenderer, RefusesMorePagesOrMoreTextOnAPageThanAReportMakes) {
  struct Flood {
    const char* name;
    std::vector<std::string_view> pieces;
    const char* refusal;  // nullptr: laid out
  };
  std::string overprinted;
  for (std::size_t i = 0; i <= kMostRunsPerPage; ++i) overprinted += "A\r";
  // Pages to the bound, each of as many bytes as a page must take, that print nothing.
  const std::string blankPage = std::string(kFewestBytesPerPage - 1, '\r') + "\x0c";
  std::string pagesToTheBound;
  pagesToTheBound.reserve(blankPage.size() * kMostPages);
  for (int i = 0; i < kMostPages; ++i) pagesToTheBound += blankPage;
  // A page of blank lines and the line feed that makes it come out.
  const std::string linesOfAPage(67, '\n');
  const std::vector<Flood> floods = {
      {"as many pages as the bound", {pagesToTheBound}, nullptr},
      {"one page of blank lines more", {pagesToTheBound, linesOfAPage}, "more than 250000 pages"},
      {"a line overprinted as many times as the bound", {std::string_view(overprinted).substr(2)}, nullptr},
      {"once more", {overprinted}, "more than 10000 pieces of text"},
  };
  for (const Flood& f : floods) {
    PageCounter sink;
    PageRenderer renderer(1, sink);
    std::string refusal;
    try {
      for (std::string_view piece : f.pieces) renderer.feed(piece);
      renderer.finish();
    } catch (const PageLimitError& error) {
      refusal = error.what();
      // Spent: later bytes are refused too, and no page comes out.
      const int pages = sink.pages;
      EXPECT_THROW(renderer.feed("B\x0c"), PageLimitError) << f.name;
      EXPECT_THROW(renderer.finish(), PageLimitError) << f.name;
      EXPECT_EQ(pages, sink.pages) << f.name;
    }
    if (f.refusal == nullptr) {
      EXPECT_EQ(refusal, "") << f.name;
    } else {
      EXPECT_NE(refusal.find(f.refusal), std::string::npos) << f.name << ": " << refusal;
    }
    EXPECT_LE(sink.pages, kMostPages) << f.name;
    EXPECT_LE(sink.mostRuns, kMostRunsPerPage) << f.name;
  }
}

// Drawing costs by the page and by the piece of text, so bytes that make
// pages or pieces of next to nothing are refused before much is drawn: a file
// of form feeds before anything at all, since blank pages are only counted
// until something follows them; pages of one character each after the first
// thousand; a line overprinted character by character after ten thousand.
TEST(PageRenderer, RefusesPagesOfNextToNothingBeforeDrawingThem) {
  struct Flood {
    const char* name;
    std::string bytes;
    int mostPagesDrawn;
    const char* refusal;
  };
  std::string oneCharacterPages;
  for (int i = 0; i < 5000; ++i) oneCharacterPages += "X\x0c";
  // A page with as many pieces of text as a page may hold, two bytes each.
  std::string overprintedPages;
  for (int page = 0; page < 3; ++page) {
    for (std::size_t i = 0; i + 1 < kMostRunsPerPage; ++i) overprintedPages += "A\r";
    overprintedPages += "\x0c";
  }
  const Flood floods[] = {
      {"a megabyte of form feeds", std::string(1 << 20, '\x0c'), 0, "bytes a page: no report"},
      {"pages of one character", oneCharacterPages, kPagesBeforeTheirShareOfBytes + 40, "bytes a page: no report"},
      {"pages of a line overprinted", overprintedPages, 1, "bytes a piece: no report"},
  };
  for (const Flood& f : floods) {
    PageCounter sink;
    PageRenderer renderer(1, sink);
    std::string refusal;
    try {
      renderer.feed(f.bytes);
      renderer.finish();
    } catch (const PageLimitError& error) {
      refusal = error.what();
    }
    EXPECT_NE(refusal.find(f.refusal), std::string::npos) << f.name << ": " << refusal;
    EXPECT_LE(sink.pages, f.mostPagesDrawn) << f.name;
  }
}

// Blank pages held back come out in order, with their sizes, as one piece
// per run of one size; the page count is the same as if each had gone alone.
TEST(PageRenderer, BlankPagesComeOutInOrderWhenSomethingFollowsThem) {
  struct Recorder : PageSink {
    std::vector<std::string> events;
    void page(const Page& page) override { events.push_back("page " + page.runs.at(0).text); }
    void blankPages(const Page& blank, int count) override {
      events.push_back(std::to_string(count) + " blank " + std::to_string(static_cast<int>(blank.heightPt)));
    }
  };
  Recorder sink;
  PageRenderer renderer(1, sink);
  // Form feeds, then a form length of 6 inches (ESC C NUL 6) for two more.
  renderer.feed("\x0c\x0c\x0c" ESC "C" + std::string(1, '\0') + "\x06" "\x0c\x0c" "A\x0c\x0c");
  EXPECT_EQ(sink.events, (std::vector<std::string>{"3 blank 792", "2 blank 432", "page A"}));
  renderer.finish();
  EXPECT_EQ(sink.events.back(), "1 blank 432");
  EXPECT_EQ(renderer.pages(), 7);
}

TEST(PageRenderer, TellsWhenTheBytesEndInsideASequence) {
  struct Ending {
    int printerType;
    std::string bytes;
    bool inside;
  };
  const std::vector<Ending> endings = {
      {1, "A" ESC, true},
      {1, "A" ESC "3", true},
      {1, "A" ESC "K\x05\x00" "ab"s, true},
      {1, "A" ESC "K\x02\x00" "ab"s, false},
      {2, "A" ESC "&l6", true},
      {2, "A" ESC "*b4Wab", true},
      {2, "A" ESC "&l6P", false},
      {3, "A" ESC "C", true},
      {3, "A" ESC "C\x00"s, true},
      {3, "A" ESC "C\x00\x0e"s, false},
  };
  for (const Ending& e : endings) {
    testing::PageCollector pages;
    PageRenderer renderer(e.printerType, pages);
    renderer.feed(e.bytes);
    renderer.finish();
    EXPECT_EQ(e.inside, renderer.endedInsideSequence()) << testing::quote(e.bytes);
    ASSERT_EQ(1u, pages.pages.size());
    EXPECT_EQ("A", pages.pages[0].runs.at(0).text);
  }
}

TEST(PageRenderer, CountsControlBytesNoReportSends) {
  testing::PageCollector pages;
  PageRenderer renderer(1, pages);
  renderer.feed("A\x07" "B\r\n\x0f\x12");
  EXPECT_EQ(1u, renderer.strayControlBytes());
  EXPECT_FALSE(renderer.sawStrayNul());
  renderer.feed(ESC "C\x00\x0b" "C\x00"s);  // the NUL of ESC C is a parameter
  EXPECT_EQ(2u, renderer.strayControlBytes());
  EXPECT_TRUE(renderer.sawStrayNul());
}

TEST(PageRenderer, GivesTheSamePagesForAnySplitOfTheBytes) {
  const std::vector<std::pair<std::string, int>> inputs = {
      {"reports/fixtures/list_laserjet_legal_method2.txt", 2},
      {"reports/fixtures/list_page_break.txt", 1},
      {"reports/fixtures/labels_height14.txt", 1},
  };
  for (const auto& [path, type] : inputs) {
    const std::string bytes = testing::fixture(path);
    const std::string whole = describe(renderPages(type, bytes));
    for (std::size_t piece : {1u, 2u, 3u, 7u, 64u}) EXPECT_EQ(whole, describe(renderPages(type, bytes, piece))) << path;
  }
  const std::string sheets = testing::pickSheetRun(testing::fixture("picksheets/fixtures/layout1_generic_points.txt"), 2);
  EXPECT_EQ(describe(renderPages(2, sheets)), describe(renderPages(2, sheets, 1)));
}

TEST(PageRenderer, GuessesTheLanguageFromTheBytes) {
  EXPECT_EQ(2, guessPrinterType(testing::fixture("reports/fixtures/list_laserjet_letter.txt")));
  EXPECT_EQ(1, guessPrinterType(testing::fixture("reports/fixtures/list_epson.txt")));
  EXPECT_EQ(1, guessPrinterType(testing::fixture("reports/fixtures/list_other_printer.txt")));
  EXPECT_EQ(1, guessPrinterType(ESC "G" ESC "E" "bold"));
}

}  // namespace
}  // namespace poolsheets::paper
