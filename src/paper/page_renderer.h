#pragma once
// The page renderer: the bytes a report sends to its printer, laid out on
// pages as that printer would print them. It does no I/O; pages go to a sink
// as soon as each is complete, so a season of pick sheets never sits in memory.
//
// Printer types as the shared state numbers them: 1 Epson and compatibles
// (ESC/P), 2 LaserJet Series II and compatibles (PCL), 3 any other printer
// (plain text with form feeds; escape sequences are skipped by the Epson
// grammar, the one such printers follow if they follow any).

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace poolsheets::paper {

inline constexpr int kPrinterEpson = 1;
inline constexpr int kPrinterLaserJet = 2;
inline constexpr int kPrinterOther = 3;

inline constexpr double kLetterHeightPt = 792.0;
inline constexpr double kLegalHeightPt = 1008.0;
inline constexpr double kPaperWidthPt = 612.0;

// The most any report of the pool lays out. The longest is a pick-sheet run
// of 99 players, 99 copies each, over the 21 weeks of a season, one full page
// a sheet: 205,821 pages. A page of any report holds a few hundred runs of
// text. Bytes beyond these are no report (a file of form feeds, one line
// overprinted millions of times) and are refused, rather than laid out until
// the disk or the memory runs out.
inline constexpr int kMostPages = 250000;
inline constexpr std::size_t kMostRunsPerPage = 10000;
// Nor does any report print many pages from a few bytes each: the thinnest
// page a report makes, the pick sheets' alignment line, takes 82 bytes. Past
// the first pages, bytes that give a page for fewer than this many each are
// refused, so that drawing (whose cost goes by the page) stays in proportion
// to the bytes however they are made up.
inline constexpr int kPagesBeforeTheirShareOfBytes = 1000;
inline constexpr std::uint64_t kFewestBytesPerPage = 64;
// The same for the pieces of text (runs), which cost by the piece to draw:
// a report's run is a line or a field, fifty bytes and more; a line
// overprinted by the character takes two bytes a piece.
inline constexpr std::uint64_t kRunsBeforeTheirShareOfBytes = 10000;
inline constexpr std::uint64_t kFewestBytesPerRun = 8;

// The glyph box of the face the pages are drawn in (DejaVu Sans Mono), as
// shares of the point size: from the baseline up, and down. The renderer keeps
// every box on the paper with them.
inline constexpr double kGlyphAscent = 1901.0 / 2048.0;
inline constexpr double kGlyphDescent = 483.0 / 2048.0;

// The bytes lay out beyond kMostPages or kMostRunsPerPage. Once thrown, every
// later feed() and finish() throws it again; no further page reaches the sink.
class PageLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The printer type whose language the bytes speak: 2 when they hold a PCL
// parameterised command (ESC, one of & ( ) *, a parameter letter or a digit),
// otherwise 1. For files whose printer type nobody recorded.
int guessPrinterType(std::string_view bytes);

// Characters printed with one font and pitch, left to right from (x, y).
// Positions are in points from the page's top-left corner; y is the baseline.
// The i-th character's left edge is at x + i * 72 / charsPerInch. The boxes
// of the characters (x to the end of the last one, y - kGlyphAscent *
// pointSize to y + kGlyphDescent * pointSize) lie on the page.
struct TextRun {
  double x = 0;
  double y = 0;
  std::string text;  // code page 437 bytes, no trailing blanks
  double charsPerInch = 10;
  double pointSize = 12;
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

struct Page {
  double widthPt = kPaperWidthPt;
  double heightPt = kLetterHeightPt;
  std::vector<TextRun> runs;
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void page(const Page& page) = 0;
  // `count` pages of that size with nothing on them, in a row. The renderer
  // holds blank pages back until a printed page or the end follows, so that
  // bytes that only feed paper are refused before any of it is drawn.
  virtual void blankPages(const Page& blank, int count) {
    for (int i = 0; i < count; ++i) page(blank);
  }
};

class PageRenderer {
 public:
  PageRenderer(int printerType, PageSink& sink);

  // Any split of the same bytes into calls gives the same pages.
  // Throws PageLimitError when the bytes go beyond what a report makes.
  void feed(std::string_view bytes);
  // Ends the job: a page with print on it comes out, as the printer ejects
  // it at the end of a job. Further feeds are not expected.
  void finish();

  // Pages laid out so far (those held back included); after finish(), the
  // pages the sink got.
  int pages() const { return pages_ + blankPages_; }
  // Lines on which printable characters ran past the right edge and were lost.
  int cutLines() const { return cutLines_; }
  // The bytes ended in the middle of an escape sequence or its data.
  bool endedInsideSequence() const { return endedInsideSequence_; }
  // Control bytes outside any escape sequence that no report sends and no
  // printer prints (NUL, BEL, and the like); a file full of them is no report.
  std::uint64_t strayControlBytes() const { return strayControls_; }
  bool sawStrayNul() const { return sawStrayNul_; }
  std::uint64_t bytesFed() const { return bytesFed_; }

 private:
  enum class Mode { Text, Escape, SkipData, TransparentData };

  void textByte(unsigned char byte);
  void escapeByte(unsigned char byte);
  void epsonEscapeByte(unsigned char byte);
  void pclEscapeByte(unsigned char byte);
  void runEpson(std::string_view command);
  void runPcl(char group, char parameter, double value, bool relative, char letter);
  void startData(std::uint64_t count, Mode mode);

  void printGlyph(unsigned char byte);
  void printText(std::string_view text);
  void carriageReturn();
  void lineFeed(double distance);
  void formFeed();
  void emitPage();
  void checkRoomForAPage();
  void sendBlankPages();
  void closeRun();
  void resetPrinter();
  void setPaper(double heightPt);
  double advance() const;
  double pointSize() const;
  bool bold() const;
  double textBottom() const;
  void refuse(const std::string& why);

  int printerType_;
  PageSink& sink_;
  Page page_;
  TextRun run_;
  bool runOpen_ = false;
  std::vector<std::string> spareTexts_;

  Mode mode_ = Mode::Text;
  std::string sequence_;  // bytes after ESC of the sequence being read
  std::uint64_t dataLeft_ = 0;
  // PCL parameterised sequence being read: its group and parameter
  // characters and the value gathered so far.
  std::string pclValue_;

  // Position: x from the left margin, lineTop from the page's top edge.
  double x_ = 0;
  double lineTop_ = 0;
  double topMargin_ = 0;
  double textLength_ = kLetterHeightPt;
  double lineSpacing_ = 12;
  // The paper moved past the last line; the page comes out when the next
  // character is printed, so a form feed right after a full page does not
  // make a blank page.
  bool pendingEject_ = false;
  bool marked_ = false;
  bool lineCut_ = false;

  // Epson state.
  bool elite_ = false;
  bool condensed_ = false;
  bool fifteenCpi_ = false;
  bool emphasised_ = false;
  bool doubleStrike_ = false;
  // PCL state.
  double hmi_ = 7.2;
  double fontHeight_ = 12;
  bool pclBold_ = false;
  bool crAddsLf_ = false;
  bool lfAddsCr_ = false;

  int pages_ = 0;  // given to the sink
  std::uint64_t runs_ = 0;  // on every page so far
  // Blank pages held back, all of the size of blankPage_.
  int blankPages_ = 0;
  Page blankPage_;
  // The bytes up to and including the one being laid out, whatever pieces
  // they came in: what a page is measured against.
  std::uint64_t atByte_ = 0;
  std::uint64_t stretchStart_ = 0;  // the bytes before the text being laid out
  int cutLines_ = 0;
  bool endedInsideSequence_ = false;
  std::uint64_t strayControls_ = 0;
  bool sawStrayNul_ = false;
  std::uint64_t bytesFed_ = 0;
  std::string refusal_;
};

}  // namespace poolsheets::paper
