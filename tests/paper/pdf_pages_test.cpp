// PDF and PNG pages read back: poppler's tools give back the page count, the
// paper, the embedded font and every printed line of each report on each
// printer type; cairo reads the PNG back.
#include "paper/cairo_pages.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "paper/paper_support.h"
#include "paper/pdf_rendering.h"
#include "runtime/errors.h"
#include "runtime/output.h"
#include "runtime/print_destinations.h"

namespace poolsheets::paper {
namespace {

using namespace testing;

// One report to render and read back: its name serves as both the PDF title and the file name, its
// bytes go to the renderer as they are, heightPt is the paper height that pdfinfo must report, and
// linesPerPage is how expectedPages breaks text that runs past a page.
struct Document {
  std::string name;
  int printerType;
  std::string bytes;
  double heightPt;
  std::size_t linesPerPage;
};

// Builds 33 documents: 6 list fixtures that each carry their own printer type, then, for each of
// types 1 to 3, 3 label runs and 6 pick-sheet runs named with a "_typeN" suffix. Only the two
// legal fixtures use 1008 pt (14 in) paper and 85 lines; every other document uses 792 pt (11 in)
// paper.
std::vector<Document> documents() {
  std::vector<Document> docs = {
      {"list_epson", 1, fixture("reports/fixtures/list_epson.txt"), 792, 66},
      {"list_page_break", 1, fixture("reports/fixtures/list_page_break.txt"), 792, 66},
      {"list_laserjet_letter", 2, fixture("reports/fixtures/list_laserjet_letter.txt"), 792, 66},
      {"list_laserjet_legal", 2, fixture("reports/fixtures/list_laserjet_legal.txt"), 1008, 85},
      {"list_laserjet_legal_method2", 2, fixture("reports/fixtures/list_laserjet_legal_method2.txt"), 1008, 85},
      {"list_other_printer", 3, fixture("reports/fixtures/list_other_printer.txt"), 792, 66},
  };
  for (int type = 1; type <= 3; ++type) {
    const std::string suffix = "_type" + std::to_string(type);
    for (const char* labels : {"labels_height4", "labels_height14", "labels_dept_height6"}) {
      // On printer type 2, expectedPages breaks label text every 60 lines; on types 1 and 3 it
      // breaks every 66.
      docs.push_back({labels + suffix, type,
                      labelRun(fixture(std::string("reports/fixtures/") + labels + ".txt"), type), 792,
                      type == 2 ? 60u : 66u});
    }
    for (const char* layout : {"layout1_generic_points", "layout1_player_copies", "layout2_players_short_labels",
                               "layout3_players_points", "layout4_generic_copies", "layout5_result"}) {
      docs.push_back({layout + suffix, type,
                      pickSheetRun(fixture(std::string("picksheets/fixtures/") + layout + ".txt"), type), 792, 66});
    }
  }
  return docs;
}

// Renders into memory: the PdfPages sink appends each piece of PDF output to pdfBytes. The
// renderer is finished before the PdfPages, so any page it still holds is passed on before the PDF
// is closed. The renderer and the PDF must agree on the page count, and the renderer must report
// no cut lines. The PDF is written to disk only after both checks.
std::string renderPdf(const Document& doc, const std::string& path) {
  std::string pdfBytes;
  PdfPages pdf([&](std::string_view bytes) { pdfBytes.append(bytes); }, doc.name);
  PageRenderer renderer(doc.printerType, pdf);
  renderer.feed(doc.bytes);
  renderer.finish();
  pdf.finish();
  EXPECT_EQ(renderer.pages(), pdf.pages()) << doc.name;
  EXPECT_EQ(0, renderer.cutLines()) << doc.name;
  writeFile(path, pdfBytes);
  return path;
}

// Every separator closes a piece, so a trailing separator leaves an empty last piece: "a\nb\n"
// gives {"a", "b", ""}, and "" gives {""}.
std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// For each document, pdfinfo must report the expected page count, a width of 612 pt (8.5 in), the
// document's height and its name as Title. pdffonts must list only embedded DejaVuSansMono. The
// text of each page must equal, word for word, the text taken from the bytes.
TEST(PdfPages, EveryReportReadsBackOnEveryPrinterType) {
  ScratchDir dir;
  for (const Document& doc : documents()) {
    const std::string pdf = renderPdf(doc, dir.path + "/" + doc.name + ".pdf");
    const auto expected = expectedPages(doc.bytes, doc.printerType, doc.linesPerPage);

    const CommandResult info = runCommand("pdfinfo " + quote(pdf));
    ASSERT_EQ(0, info.status) << doc.name << info.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info.out, m, std::regex("Pages: +([0-9]+)"))) << info.out;
    EXPECT_EQ(expected.size(), std::stoul(m[1])) << doc.name;
    ASSERT_TRUE(std::regex_search(info.out, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) << info.out;
    EXPECT_EQ(612.0, std::stod(m[1])) << doc.name;
    EXPECT_EQ(doc.heightPt, std::stod(m[2])) << doc.name;
    EXPECT_NE(std::string::npos, info.out.find("Title:           " + doc.name)) << info.out;

    const CommandResult fonts = runCommand("pdffonts " + quote(pdf));
    ASSERT_EQ(0, fonts.status) << fonts.err;
    const auto fontLines = split(fonts.out, '\n');
    int fontCount = 0;
    // pdffonts prints a header row and a dashed rule before the font rows, so the loop starts at
    // index 2; the " yes yes yes " pattern checks the emb, sub and uni columns.
    for (std::size_t i = 2; i < fontLines.size(); ++i) {
      if (fontLines[i].empty()) continue;
      ++fontCount;
      EXPECT_NE(std::string::npos, fontLines[i].find("DejaVuSansMono")) << fontLines[i];
      EXPECT_TRUE(std::regex_search(fontLines[i], std::regex(" yes +yes +yes "))) << "not embedded: " << fontLines[i];
    }
    EXPECT_GE(fontCount, 1) << doc.name;

    const CommandResult text = runCommand("pdftotext -layout " + quote(pdf) + " -");
    ASSERT_EQ(0, text.status) << text.err;
    // pdftotext ends each page with a form feed, which leaves an empty piece after the last page;
    // that piece is dropped.
    auto pages = split(text.out, '\f');
    if (!pages.empty() && pages.back().empty()) pages.pop_back();
    ASSERT_EQ(expected.size(), pages.size()) << doc.name;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(expected[p], wordsOfLines(pages[p])) << doc.name << " page " << p + 1;
    }
  }
}

// Reads the word boxes of page 1 only and compares each word's left edge with the printer column
// it started at in the bytes.
TEST(PdfPages, PutsEveryWordOnItsPrinterColumn) {
  // pdftotext -layout squeezes blanks; the word boxes keep the true places.
  ScratchDir dir;
  const Document doc{"layout3", 1, pickSheetRun(fixture("picksheets/fixtures/layout3_players_points.txt"), 1), 792, 66};
  const std::string pdf = renderPdf(doc, dir.path + "/layout3.pdf");
  const CommandResult boxes = runCommand("pdftotext -f 1 -l 1 -bbox " + quote(pdf) + " -");
  ASSERT_EQ(0, boxes.status) << boxes.err;

  // The first page's lines of words with the column each starts at, from the bytes.
  using Line = std::vector<std::pair<std::string, double>>;
  const std::string body = fixture("picksheets/fixtures/layout3_players_points.txt");
  std::vector<Line> want;
  // Takes the fixture up to its first form feed, or the whole fixture if it has none. A word
  // starting at column c is expected at 18 + 7.2c points: 7.2 pt is a tenth of an inch per column,
  // and 18 pt is a quarter-inch margin. Column 10, for example, gives 90 pt. A carriage return
  // counts as a blank.
  for (const std::string& text : split(body.substr(0, body.find('\f')), '\n')) {
    Line line;
    for (std::size_t at = text.find_first_not_of(" \r"); at != std::string::npos;) {
      const std::size_t end = text.find_first_of(" \r", at);
      line.emplace_back(text.substr(at, end - at), 18 + 7.2 * static_cast<double>(at));
      // When the last word runs to the end of the line, end is npos and so is at, which ends the
      // loop.
      at = end == std::string::npos ? end : text.find_first_not_of(" \r", end);
    }
    if (!line.empty()) want.push_back(line);
  }
  // The boxes by line (their top) and then left to right.
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
  // Keys are yMin in tenths of a point (21.03 becomes 210), so the words of one line share a key,
  // and the ordered map yields the lines from top to bottom.
  std::map<long, Line> byTop;
  for (auto it = std::sregex_iterator(boxes.out.begin(), boxes.out.end(), word); it != std::sregex_iterator(); ++it) {
    byTop[std::lround(std::stod((*it)[2]) * 10)].emplace_back((*it)[3], std::stod((*it)[1]));
  }
  std::vector<Line> got;
  for (auto& [top, line] : byTop) {
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    got.push_back(line);
  }
  // Lines and words must match one for one, and each x position must be within 0.05 pt.
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t l = 0; l < want.size(); ++l) {
    ASSERT_EQ(want[l].size(), got[l].size()) << "line " << l + 1;
    for (std::size_t w = 0; w < want[l].size(); ++w) {
      EXPECT_EQ(want[l][w].first, got[l][w].first);
      EXPECT_NEAR(want[l][w].second, got[l][w].second, 0.05) << want[l][w].first;
    }
  }
}

// In code page 437, bytes C9 CD BB, 9C, E1 and B0 are ╔═╗, £, ß and ░. Asking pdftotext for UTF-8
// lets the test compare the output with a UTF-8 literal.
TEST(PdfPages, ShowsCodePage437GlyphsAsText) {
  std::string pdfBytes;
  PdfPages pdf([&](std::string_view bytes) { pdfBytes.append(bytes); }, "glyphs");
  PageRenderer renderer(1, pdf);
  renderer.feed("\xc9\xcd\xbb \x9c \xe1 \xb0\r\n");
  renderer.finish();
  pdf.finish();
  ScratchDir dir;
  writeFile(dir.path + "/g.pdf", pdfBytes);
  const CommandResult text = runCommand("pdftotext -layout -enc UTF-8 " + quote(dir.path + "/g.pdf") + " -");
  EXPECT_NE(std::string::npos, text.out.find("╔═╗ £ ß ░")) << text.out;
}

// Finishing a PdfPages that got no page still gives one page and output that starts with the PDF
// header.
TEST(PdfPages, AnEmptyJobIsOneBlankPageAndASinkFailureComesBack) {
  std::string pdfBytes;
  PdfPages empty([&](std::string_view bytes) { pdfBytes.append(bytes); }, "empty");
  empty.finish();
  EXPECT_EQ(1, empty.pages());
  EXPECT_EQ("%PDF-", pdfBytes.substr(0, 5));

  struct DiskFull : std::runtime_error {
    DiskFull() : std::runtime_error("disk full") {}
  };
  // This sink throws on every write. The test only requires that DiskFull comes out of the block,
  // at whichever of feed, finish or the PDF's finish first writes.
  PdfPages failing([](std::string_view) { throw DiskFull(); }, "x");
  EXPECT_THROW(
      {
        PageRenderer renderer(1, failing);
        renderer.feed("A\x0c");
        renderer.finish();
        failing.finish();
      },
      DiskFull);
}

// pdftotext's word boxes reach from the font's ascent above the baseline to
// its descent below: the box of every word is on the page, the alignment test
// line at the top edge of a continuous form included, and the lines below it
// keep their places.
TEST(PdfPages, NoWordBoxLeavesThePage) {
  struct Sheet {
    const char* name;
    int printerType;
    std::string bytes;
  };
  std::string lines;
  for (int i = 2; i <= 66; ++i) lines += "Line" + std::to_string(i) + "\r\n";
  const std::string testLine = std::string(79, 'X') + "\r\n";
  // The LaserJet sheet sends a PCL reset, a top margin of zero lines and a move to row 0, so the
  // test line is printed at the very top edge.
  const std::vector<Sheet> sheets = {
      {"Epson test line and a full page", 1, "\x1b@ " + testLine + lines},
      {"other printer", 3, testLine + lines},
      {"LaserJet at row 0 without a top margin", 2, "\x1b" "E" "\x1b&l0E" "\x1b&a0R" + testLine},
  };
  ScratchDir dir;
  // Unlike the pattern above, this one accepts negative numbers, so a box above or left of the
  // page is still matched and fails the bounds checks instead of being skipped.
  const std::regex word(R"re(<word xMin="(-?[0-9.]+)" yMin="(-?[0-9.]+)" xMax="(-?[0-9.]+)" yMax="(-?[0-9.]+)">([^<]*)</word>)re");
  for (const Sheet& sheet : sheets) {
    const Document doc{sheet.name, sheet.printerType, sheet.bytes, 792, 66};
    const std::string pdf = renderPdf(doc, dir.path + "/sheet.pdf");
    const CommandResult boxes = runCommand("pdftotext -bbox " + quote(pdf) + " -");
    ASSERT_EQ(0, boxes.status) << boxes.err;
    std::map<std::string, double> tops;
    int words = 0;
    for (auto it = std::sregex_iterator(boxes.out.begin(), boxes.out.end(), word); it != std::sregex_iterator(); ++it) {
      ++words;
      const std::string text = (*it)[5];
      EXPECT_GE(std::stod((*it)[1]), 0) << sheet.name << ": " << text;
      EXPECT_GE(std::stod((*it)[2]), 0) << sheet.name << ": " << text;
      EXPECT_LE(std::stod((*it)[3]), 612) << sheet.name << ": " << text;
      EXPECT_LE(std::stod((*it)[4]), 792) << sheet.name << ": " << text;
      // Each word is unique on these sheets, so keying by text finds each line's top.
      tops[text] = std::stod((*it)[2]);
    }
    EXPECT_GE(words, 1) << sheet.name;
    // The 66 words are the run of X's plus Line2 to Line66. With 12 pt lines, Line2's baseline is
    // at 21 pt and Line66's at 789 pt.
    if (sheet.printerType != 2) {
      EXPECT_EQ(66, words) << sheet.name;
      // Line n's baseline is 12n - 3 points down, its box 0.928 em above that.
      EXPECT_NEAR(21 - 12 * kGlyphAscent, tops["Line2"], 0.01) << sheet.name;
      EXPECT_NEAR(789 - 12 * kGlyphAscent, tops["Line66"], 0.01) << sheet.name;
    }
  }
}

// A report beyond what the renderer lays out fails as a device I/O error of
// its printer, and leaves no PDF, whole or half, in the folder.
TEST(PdfDestination, AReportBeyondTheRenderersLimitsIsADeviceIoError) {
  std::string overprinted;
  // With no line feed or form feed, every "A\r" lands on the same page. That makes
  // kMostRunsPerPage + 1 pieces of text there, one more than the renderer allows.
  for (std::size_t i = 0; i <= kMostRunsPerPage; ++i) overprinted += "A\r";

  auto rendering = makePdfRendering({"LPT1:", "Flood", 1}, [](std::string_view) {});
  EXPECT_THROW(rendering->feed(overprinted), runtime::RenderingRefused);

  // Records each error, then ends the program by throwing ProgramEnd, so the open, write and close
  // block below ends with ProgramEnd.
  struct EndingTrap : runtime::ErrorTrap {
    std::vector<runtime::RuntimeError> errors;
    runtime::TrapAction handle(const runtime::RuntimeError& error) override {
      errors.push_back(error);
      throw runtime::ProgramEnd(1, "ended");
    }
  };
  ScratchDir dir;
  // Saves POOL_LPT1 so it can be restored, then sends LPT1 to PDF output in the scratch folder.
  const char* old = std::getenv("POOL_LPT1");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("POOL_LPT1", ("pdf:" + dir.path).c_str(), 1);
  runtime::ErrorTraps traps;
  EndingTrap trap;
  traps.arm(&trap);
  runtime::SystemOutputDevices devices(traps);
  devices.setPrinterDestinations(runtime::openPrinterDestination);
  devices.setPdfRenderer(makePdfRendering);
  EXPECT_THROW(
      {
        auto channel = devices.openPrinter(runtime::PrintJob{"LPT1:", "Flood", 1});
        channel->write(overprinted);
        channel->close();
      },
      runtime::ProgramEnd);
  // Restored before any ASSERT, because a failing ASSERT returns at once and would leave the
  // variable set for later tests.
  if (old != nullptr) {
    ::setenv("POOL_LPT1", saved.c_str(), 1);
  } else {
    ::unsetenv("POOL_LPT1");
  }
  ASSERT_EQ(1u, trap.errors.size());
  EXPECT_EQ(runtime::error::DeviceIoError, trap.errors[0].number);
  EXPECT_EQ("LPT1:", trap.errors[0].device);
  EXPECT_NE(std::string::npos, trap.errors[0].systemMessage.find("more than 10000")) << trap.errors[0].systemMessage;
  // An empty folder shows that neither a finished PDF nor a partial one was left behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST(PngPages, DrawsEachPageAtTheAskedResolution) {
  std::vector<std::string> pngs;
  // At 50 dpi, the callback must receive pages numbered from 1 in order.
  PngPages png(50, [&](int number, std::string_view bytes) {
    EXPECT_EQ(static_cast<int>(pngs.size()) + 1, number);
    pngs.emplace_back(bytes);
  });
  PageRenderer renderer(2, png);
  renderer.feed(fixture("reports/fixtures/list_laserjet_legal.txt"));
  // A PCL reset and a bold page after the legal report make a second page, expected on letter
  // paper.
  renderer.feed("\x1b" "E" "\x1b" "(s3B" "BOLD LETTER PAGE\x0c");
  renderer.finish();
  ASSERT_EQ(2u, pngs.size());
  struct Reader {
    const std::string* bytes;
    std::size_t at = 0;
  };
  // At 50 dpi: 8.5 in × 14 in gives 425 × 700 pixels, and 8.5 in × 11 in gives 425 × 550.
  const int sizes[2][2] = {{425, 700}, {425, 550}};
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    Reader reader{&pngs[i]};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
          auto* r = static_cast<Reader*>(closure);
          if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
          std::copy_n(r->bytes->data() + r->at, length, data);
          r->at += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(image));
    EXPECT_EQ(sizes[i][0], cairo_image_surface_get_width(image));
    EXPECT_EQ(sizes[i][1], cairo_image_surface_get_height(image));
    // Ink in the first line's band (half an inch down, a quarter in), none in the bottom inch.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* pixels = cairo_image_surface_get_data(image);
    auto darkIn = [&](int top, int bottom) {
      int dark = 0;
      for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
          // Each pixel is 4 bytes in an image surface; a pixel counts as dark when its first three
          // bytes are all below 128.
          const unsigned char* px = pixels + y * stride + x * 4;
          if (px[0] < 128 && px[1] < 128 && px[2] < 128) ++dark;
        }
      }
      return dark;
    };
    const int h = cairo_image_surface_get_height(image);
    // Rows 25 to 35 lie 0.5 to 0.7 inch down; the last 50 rows are the bottom inch.
    EXPECT_GT(darkIn(25, 35), 20);
    EXPECT_EQ(0, darkIn(h - 50, h));
    cairo_surface_destroy(image);
  }
}

}  // namespace
}  // namespace poolsheets::paper
