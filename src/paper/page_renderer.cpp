#include "paper/page_renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace poolsheets::paper {

namespace {

constexpr unsigned char kEsc = 27;
constexpr double kEps = 0.01;
// Both printers keep a quarter inch at each side: 80 columns of 10 characters
// an inch are the 8 inches between.
constexpr double kSideMargin = 18.0;
// A LaserJet's text area starts half an inch down and ends half an inch above
// the bottom edge; a continuous form has no margins, its 66 lines of 1/6 inch
// take the whole 11 inches.
constexpr double kPclTopMargin = 36.0;
constexpr double kPclBottomMargin = 36.0;
constexpr double kA4WidthPt = 595.28;
constexpr double kA4HeightPt = 841.89;
// The baseline sits three quarters of the line pitch below the line's top.
constexpr double kBaselineShare = 0.75;
// A bigger sequence is no printer command; reading it as one would swallow text.
constexpr std::size_t kLongestSequence = 256;
// A PCL value is at most 32767 in size, whatever its digits say; clamped to
// that, every value converts to any integer type and multiplies with any
// pitch or spacing without leaving the range of a double.
constexpr double kLargestPclValue = 32767;
// Pitches beyond these are no font: the motion index stays between 100
// characters an inch and one character in ten inches, and the font between
// the sizes a LaserJet scales to.
constexpr double kSmallestAdvance = 0.72;
constexpr double kLargestAdvance = 720;
constexpr double kSmallestPointSize = 0.25;
constexpr double kLargestPointSize = 999.75;
// The size of the reports' print on every printer type.
constexpr double kNormalPointSize = 12;
// An Epson form is at most 22 inches long.
constexpr double kLongestEpsonForm = 22 * 72.0;

double pointsPerInch(double perInch) { return 72.0 / perInch; }

double parseValue(const std::string& text, bool& relative) {
  relative = !text.empty() && (text[0] == '+' || text[0] == '-');
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  double value = 0;
  // from_chars ignores the locale, which the program may have set for curses.
  const auto result = std::from_chars(first, last, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large for a double, or too close to 0 for one.
    const std::string_view digits(first, static_cast<std::size_t>(result.ptr - first));
    const bool tiny = digits.find_first_of("123456789") > digits.find('.');
    value = tiny ? 0 : (!digits.empty() && digits[0] == '-' ? -kLargestPclValue : kLargestPclValue);
  }
  if (!std::isfinite(value)) value = 0;
  return std::clamp(value, -kLargestPclValue, kLargestPclValue);
}

// Epson commands by the number of bytes that follow the command character;
// anything not listed is taken as a command without parameters.
int epsonParameterCount(unsigned char command) {
  switch (command) {
    case '3': case 'A': case '+': case 'N': case 'Q': case 'l': case '-': case 'W': case 'w':
    case 'x': case 'k': case 'S': case 'p': case '!': case 'R': case 't': case 'J': case 'j':
    case 'a': case 'U': case 's': case ' ': case '%': case 'I': case 'i': case '/': case 'q':
    case 'r': case 'm': case 'h': case 0x19: case 'C':
      return 1;
    case 'f': case 'c': case '$': case '\\': case 'e': case 'K': case 'L': case 'Y': case 'Z':
      return 2;
    case 'X': case '*': case '^': case ':': case '&': case '(':
      return 3;
    case '.':
      return 6;
    default:
      return 0;
  }
}

bool isLowerParameter(unsigned char c) { return c >= 0x60 && c <= 0x7E; }

bool isPrintable(unsigned char c) { return c >= 32 && c != 127; }

}  // namespace

int guessPrinterType(std::string_view bytes) {
  for (std::size_t i = 0; i + 2 < bytes.size(); ++i) {
    if (bytes[i] != kEsc) continue;
    const char group = bytes[i + 1];
    const auto next = static_cast<unsigned char>(bytes[i + 2]);
    if ((group == '&' || group == '(' || group == ')' || group == '*') &&
        ((next >= 'a' && next <= 'z') || (next >= '0' && next <= '9'))) {
      return kPrinterLaserJet;
    }
  }
  return kPrinterEpson;
}

PageRenderer::PageRenderer(int printerType, PageSink& sink) : printerType_(printerType), sink_(sink) {
  resetPrinter();
  if (printerType_ == kPrinterLaserJet) {
    lineTop_ = topMargin_;
  } else {
    topMargin_ = 0;
    textLength_ = kLetterHeightPt;
    lineTop_ = 0;
  }
}

void PageRenderer::resetPrinter() {
  elite_ = condensed_ = fifteenCpi_ = emphasised_ = doubleStrike_ = false;
  hmi_ = 7.2;
  fontHeight_ = 12;
  pclBold_ = false;
  crAddsLf_ = lfAddsCr_ = false;
  lineSpacing_ = 12;
  if (printerType_ == kPrinterLaserJet) {
    page_.widthPt = kPaperWidthPt;
    page_.heightPt = kLetterHeightPt;
    topMargin_ = kPclTopMargin;
    textLength_ = kLetterHeightPt - kPclTopMargin - kPclBottomMargin;
  }
}

double PageRenderer::advance() const {
  if (printerType_ == kPrinterLaserJet) return hmi_;
  if (condensed_) return elite_ ? pointsPerInch(20) : pointsPerInch(120.0 / 7.0);
  if (fifteenCpi_) return pointsPerInch(15);
  return elite_ ? pointsPerInch(12) : pointsPerInch(10);
}

double PageRenderer::pointSize() const {
  if (printerType_ == kPrinterLaserJet) return fontHeight_;
  return elite_ || fifteenCpi_ ? 10 : 12;
}

bool PageRenderer::bold() const {
  return printerType_ == kPrinterLaserJet ? pclBold_ : emphasised_ || doubleStrike_;
}

double PageRenderer::textBottom() const { return topMargin_ + textLength_; }

void PageRenderer::refuse(const std::string& why) {
  refusal_ = why;
  throw PageLimitError(refusal_);
}

void PageRenderer::feed(std::string_view bytes) {
  if (!refusal_.empty()) throw PageLimitError(refusal_);
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (mode_ == Mode::Text) {
      // Text comes in stretches between line ends; each is laid out at once.
      std::size_t end = at;
      while (end < bytes.size() && isPrintable(static_cast<unsigned char>(bytes[end]))) ++end;
      if (end > at) {
        stretchStart_ = bytesFed_;
        bytesFed_ += end - at;
        printText(bytes.substr(at, end - at));
        at = end;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    ++bytesFed_;
    atByte_ = bytesFed_;
    switch (mode_) {
      case Mode::Text:
        textByte(byte);
        break;
      case Mode::Escape:
        escapeByte(byte);
        break;
      case Mode::SkipData:
        if (--dataLeft_ == 0) mode_ = Mode::Text;
        break;
      case Mode::TransparentData:
        printGlyph(byte);
        if (--dataLeft_ == 0) mode_ = Mode::Text;
        break;
    }
  }
}

void PageRenderer::finish() {
  if (!refusal_.empty()) throw PageLimitError(refusal_);
  endedInsideSequence_ = mode_ != Mode::Text;
  mode_ = Mode::Text;
  closeRun();
  atByte_ = bytesFed_;
  if (marked_ || pendingEject_) emitPage();
  pendingEject_ = false;
  sendBlankPages();
}

void PageRenderer::textByte(unsigned char byte) {
  switch (byte) {
    case kEsc:
      mode_ = Mode::Escape;
      sequence_.clear();
      pclValue_.clear();
      return;
    case '\r':
      carriageReturn();
      if (crAddsLf_) lineFeed(lineSpacing_);
      return;
    case '\n':
      lineFeed(lineSpacing_);
      if (lfAddsCr_) carriageReturn();
      return;
    case '\v':
      lineFeed(lineSpacing_);
      return;
    case '\f':
      formFeed();
      return;
    case '\b':
      closeRun();
      x_ = std::max(0.0, x_ - advance());
      return;
    case '\t': {
      const double stop = 8 * advance();
      x_ = (std::floor(x_ / stop + kEps) + 1) * stop;
      return;
    }
    case 15:  // SI: condensed on an Epson, the primary font on a LaserJet
      if (printerType_ != kPrinterLaserJet) condensed_ = true;
      return;
    case 18:  // DC2: condensed off
      if (printerType_ != kPrinterLaserJet) condensed_ = false;
      return;
    case 14:  // SO, DC1, DC3, DC4: double width, printer select: nothing on the page
    case 17:
    case 19:
    case 20:
      return;
    default:
      break;
  }
  if (byte < 32 || byte == 127) {
    ++strayControls_;
    if (byte == 0) sawStrayNul_ = true;
    return;
  }
  printGlyph(byte);
}

void PageRenderer::escapeByte(unsigned char byte) {
  sequence_.push_back(static_cast<char>(byte));
  if (printerType_ == kPrinterLaserJet) {
    pclEscapeByte(byte);
  } else {
    epsonEscapeByte(byte);
  }
}

void PageRenderer::epsonEscapeByte(unsigned char byte) {
  const auto command = static_cast<unsigned char>(sequence_[0]);
  const std::size_t parameters = sequence_.size() - 1;
  bool complete = false;
  switch (command) {
    case 'D':  // tab stops, ended by NUL
    case 'B':
      complete = (parameters >= 1 && byte == 0) || parameters >= 33;
      break;
    case 'b':  // channel, then tab stops ended by NUL
      complete = (parameters >= 2 && byte == 0) || parameters >= 34;
      break;
    case 'C':  // page length in lines, or NUL and inches
      complete = parameters == 2 || (parameters == 1 && sequence_[1] != 0);
      break;
    default:
      complete = static_cast<int>(parameters) >= epsonParameterCount(command);
      break;
  }
  if (!complete) return;
  mode_ = Mode::Text;
  runEpson(sequence_);
}

void PageRenderer::runEpson(std::string_view seq) {
  auto arg = [&](std::size_t i) -> unsigned { return i < seq.size() ? static_cast<unsigned char>(seq[i]) : 0u; };
  const unsigned command = arg(0);
  const unsigned count = arg(2) + 256u * arg(3);
  switch (command) {
    case '@':
      resetPrinter();
      return;
    case 'E': emphasised_ = true; return;
    case 'F': emphasised_ = false; return;
    case 'G': doubleStrike_ = true; return;
    case 'H': doubleStrike_ = false; return;
    case 'M': elite_ = true; fifteenCpi_ = false; return;
    case 'P': elite_ = false; fifteenCpi_ = false; return;
    case 'g': fifteenCpi_ = true; elite_ = false; return;
    case 15: condensed_ = true; return;
    case '!': {
      const unsigned mode = arg(1);
      elite_ = (mode & 1) != 0;
      condensed_ = (mode & 4) != 0;
      emphasised_ = (mode & 8) != 0;
      doubleStrike_ = (mode & 16) != 0;
      fifteenCpi_ = false;
      return;
    }
    case '0': lineSpacing_ = 9; return;
    case '1': lineSpacing_ = 7; return;
    case '2': lineSpacing_ = 12; return;
    case '3': lineSpacing_ = arg(1) * 72.0 / 216.0; return;
    case 'A': lineSpacing_ = arg(1); return;
    case '+': lineSpacing_ = arg(1) * 72.0 / 360.0; return;
    case 'C': {
      const double length = std::min(arg(1) != 0 ? arg(1) * lineSpacing_ : arg(2) * 72.0, kLongestEpsonForm);
      if (length <= 0) return;
      closeRun();
      if (marked_ || pendingEject_) emitPage();
      pendingEject_ = false;
      textLength_ = length;
      page_.heightPt = length;
      lineTop_ = std::min(lineTop_, textBottom() - lineSpacing_);
      if (lineTop_ < 0) lineTop_ = 0;
      return;
    }
    case 'J':
      lineFeed(arg(1) * 72.0 / 216.0);
      return;
    case 'j':
      closeRun();
      lineTop_ = std::max(topMargin_, lineTop_ - arg(1) * 72.0 / 216.0);
      return;
    case '$':
      closeRun();
      x_ = (arg(1) + 256.0 * arg(2)) * 72.0 / 60.0;
      return;
    case '\\': {
      closeRun();
      const auto steps = static_cast<std::int16_t>(static_cast<std::uint16_t>(arg(1) + 256u * arg(2)));
      x_ = std::max(0.0, x_ + steps * 72.0 / 120.0);
      return;
    }
    case 'K': case 'L': case 'Y': case 'Z':
      startData(arg(1) + 256u * arg(2), Mode::SkipData);
      return;
    case '*': {
      const unsigned mode = arg(1);
      const unsigned perColumn = mode >= 71 && mode <= 73 ? 6 : mode >= 32 && mode <= 40 ? 3 : 1;
      startData(std::uint64_t{count} * perColumn, Mode::SkipData);
      return;
    }
    case '^':
      startData(std::uint64_t{count} * 2, Mode::SkipData);
      return;
    case '(':
      startData(count, Mode::SkipData);
      return;
    case '.':
      // Uncompressed raster only; a compressed block has no length up front.
      if (arg(1) == 0) {
        const unsigned dots = arg(5) + 256u * arg(6);
        startData(std::uint64_t{arg(4)} * ((dots + 7) / 8), Mode::SkipData);
      }
      return;
    default:
      return;
  }
}

void PageRenderer::pclEscapeByte(unsigned char byte) {
  const auto group = static_cast<unsigned char>(sequence_[0]);
  if (sequence_.size() == 1) {
    if (group >= 0x21 && group <= 0x2F) return;  // a parameterised command follows
    mode_ = Mode::Text;
    if (group >= 0x30 && group <= 0x7E) {
      if (group == 'E') {
        closeRun();
        if (marked_ || pendingEject_) emitPage();
        pendingEject_ = false;
        resetPrinter();
        lineTop_ = topMargin_;
        x_ = 0;
      } else if (group == '=') {
        lineFeed(lineSpacing_ / 2);
      }
      return;
    }
    // Not a command: the ESC is lost and the byte is read as it stands.
    textByte(byte);
    return;
  }
  if (sequence_.size() == 2 && isLowerParameter(byte)) return;
  if ((byte >= '0' && byte <= '9') || byte == '+' || byte == '-' || byte == '.') {
    pclValue_.push_back(static_cast<char>(byte));
    if (sequence_.size() > kLongestSequence) {
      mode_ = Mode::Text;
    }
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    const char parameter = isLowerParameter(static_cast<unsigned char>(sequence_[1])) ? sequence_[1] : 0;
    const bool last = byte <= 0x5E;
    bool relative = false;
    const double value = parseValue(pclValue_, relative);
    pclValue_.clear();
    if (last) mode_ = Mode::Text;
    const auto letter = static_cast<char>(last ? byte : byte - 0x20);
    runPcl(static_cast<char>(group), parameter, value, relative, letter);
    if (!last && sequence_.size() > kLongestSequence) mode_ = Mode::Text;
    return;
  }
  // A byte no command has: the sequence ends and the byte is read as text.
  mode_ = Mode::Text;
  textByte(byte);
}

void PageRenderer::runPcl(char group, char parameter, double value, bool relative, char letter) {
  if (letter == 'W' && mode_ == Mode::Text) {
    if (value > 0) startData(static_cast<std::uint64_t>(value), Mode::SkipData);
    return;
  }
  if (group == '(' && parameter == 's') {
    switch (letter) {
      case 'H': if (value > 0) hmi_ = std::clamp(pointsPerInch(value), kSmallestAdvance, kLargestAdvance); return;
      case 'V': if (value > 0) fontHeight_ = std::clamp(value, kSmallestPointSize, kLargestPointSize); return;
      case 'B': pclBold_ = value > 0; return;
      default: return;
    }
  }
  if (group == '&' && parameter == 'l') {
    switch (letter) {
      case 'P': {
        const double length = value * lineSpacing_;
        if (std::fabs(length - kLetterHeightPt) < 7) setPaper(kLetterHeightPt);
        else if (std::fabs(length - kLegalHeightPt) < 7) setPaper(kLegalHeightPt);
        return;
      }
      case 'A':
        if (value == 2) setPaper(kLetterHeightPt);
        else if (value == 3) setPaper(kLegalHeightPt);
        else if (value == 26) setPaper(kA4HeightPt);
        return;
      case 'C': if (value >= 0) lineSpacing_ = value * 72.0 / 48.0; return;
      case 'D': if (value > 0) lineSpacing_ = pointsPerInch(value); return;
      case 'E':
        if (value >= 0) {
          topMargin_ = value * lineSpacing_;
          textLength_ = std::max(0.0, page_.heightPt - topMargin_ - kPclBottomMargin);
        }
        return;
      case 'F': if (value > 0) textLength_ = value * lineSpacing_; return;
      case 'H':
        if (value == 0) {
          formFeed();
        } else {
          closeRun();
          if (marked_ || pendingEject_) emitPage();
          pendingEject_ = false;
          lineTop_ = topMargin_;
          x_ = 0;
        }
        return;
      default: return;
    }
  }
  if (group == '&' && parameter == 'k') {
    switch (letter) {
      case 'H': if (value > 0) hmi_ = std::clamp(value * 72.0 / 120.0, kSmallestAdvance, kLargestAdvance); return;
      case 'S':
        if (value == 0) hmi_ = pointsPerInch(10);
        else if (value == 2) hmi_ = pointsPerInch(16.67);
        else if (value == 4) hmi_ = pointsPerInch(12);
        return;
      case 'G': {
        const int mode = static_cast<int>(value);
        crAddsLf_ = mode == 1 || mode == 3;
        lfAddsCr_ = mode == 2 || mode == 3;
        return;
      }
      default: return;
    }
  }
  if (group == '&' && parameter == 'p' && letter == 'X') {
    if (value > 0) startData(static_cast<std::uint64_t>(value), Mode::TransparentData);
    return;
  }
  const double lowestTop = std::max(0.0, page_.heightPt - lineSpacing_);
  auto moveDown = [&](double top) {
    closeRun();
    lineTop_ = std::clamp(top, 0.0, lowestTop);
  };
  auto moveAcross = [&](double x) {
    closeRun();
    x_ = std::clamp(x, 0.0, page_.widthPt);
  };
  if (group == '&' && parameter == 'a') {
    switch (letter) {
      case 'R': moveDown((relative ? lineTop_ : topMargin_) + value * lineSpacing_); return;
      case 'C': moveAcross((relative ? x_ : 0) + value * hmi_); return;
      case 'H': moveAcross((relative ? x_ : 0) + value / 10); return;
      case 'V':
        moveDown(relative ? lineTop_ + value / 10 : topMargin_ + value / 10 - kBaselineShare * lineSpacing_);
        return;
      default: return;
    }
  }
  if (group == '*' && parameter == 'p') {
    if (letter == 'X') moveAcross((relative ? x_ : 0) + value * 72.0 / 300.0);
    if (letter == 'Y') {
      moveDown(relative ? lineTop_ + value * 72.0 / 300.0
                        : topMargin_ + value * 72.0 / 300.0 - kBaselineShare * lineSpacing_);
    }
  }
}

void PageRenderer::startData(std::uint64_t count, Mode mode) {
  if (count == 0) return;
  dataLeft_ = count;
  mode_ = mode;
}

void PageRenderer::setPaper(double heightPt) {
  closeRun();
  const double width = heightPt == kA4HeightPt ? kA4WidthPt : kPaperWidthPt;
  if ((marked_ || pendingEject_) && (heightPt != page_.heightPt || width != page_.widthPt)) emitPage();
  pendingEject_ = false;
  page_.heightPt = heightPt;
  page_.widthPt = width;
  topMargin_ = kPclTopMargin;
  textLength_ = heightPt - kPclTopMargin - kPclBottomMargin;
  lineTop_ = topMargin_;
}

void PageRenderer::printGlyph(unsigned char byte) {
  const char glyph = static_cast<char>(byte);
  stretchStart_ = bytesFed_ - 1;
  printText(std::string_view(&glyph, 1));
}

void PageRenderer::printText(std::string_view text) {
  const double step = advance();
  const double startX = x_;
  x_ = startX + static_cast<double>(text.size()) * step;
  const double room = (page_.widthPt - 2 * kSideMargin + kEps - startX) / step;
  // A motion index of a hair's breadth gives room for more characters than
  // a size can count: compare before converting.
  const std::size_t fit = !(room > 0)                                 ? 0
                          : room >= static_cast<double>(text.size()) ? text.size()
                                                                      : static_cast<std::size_t>(room);
  // A font taller than the paper is drawn as tall as the paper.
  const double size = std::min(pointSize(), page_.heightPt / (kGlyphAscent + kGlyphDescent));
  double baseline = lineTop_ + kBaselineShare * lineSpacing_;
  // A line spacing or text length set beyond the paper puts lines below its
  // bottom edge: what would print there is lost, as it is past the right edge.
  const bool onPaper = baseline <= page_.heightPt;
  // A line that starts at the top edge (a continuous form's first) would have
  // the tops of its capitals cut off, one whose descenders reach past the
  // bottom edge their tails: they move onto the paper by that much.
  // The room above is that of the reports' normal 12-point font at least, so
  // that smaller print on the same first line keeps its baseline.
  const double lowest = page_.heightPt - kGlyphDescent * size;
  baseline = std::clamp(baseline, std::min(kGlyphAscent * std::max(size, kNormalPointSize), lowest), lowest);
  const std::string_view shown = text.substr(0, onPaper ? fit : 0);
  if (!lineCut_ && text.find_first_not_of(' ', shown.size()) != std::string_view::npos) {
    lineCut_ = true;
    ++cutLines_;
  }
  const double perInch = 72.0 / step;
  const bool continues = runOpen_ && std::fabs(run_.y - baseline) < kEps && run_.bold == bold() &&
                         std::fabs(run_.charsPerInch - perInch) < kEps && run_.pointSize == size &&
                         std::fabs(run_.x + static_cast<double>(run_.text.size()) * step - kSideMargin - startX) < kEps;
  const std::size_t first = shown.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    // Blanks print nothing; inside a run they keep its columns.
    if (continues) run_.text.append(shown);
    return;
  }
  // A page that comes out, or a run that ends, here is measured against the
  // bytes up to this character, however the bytes were split.
  atByte_ = stretchStart_ + first + 1;
  if (pendingEject_) {
    emitPage();
    pendingEject_ = false;
  }
  if (continues && runOpen_) {
    run_.text.append(shown);
  } else {
    closeRun();
    // The texts of the last page's runs are used again: no allocation per run.
    std::string reused;
    if (!spareTexts_.empty()) {
      reused = std::move(spareTexts_.back());
      spareTexts_.pop_back();
    }
    reused.assign(shown.substr(first));
    run_ = TextRun{kSideMargin + startX + static_cast<double>(first) * step, baseline, std::move(reused), perInch,
                   size, bold()};
    runOpen_ = true;
  }
  marked_ = true;
}

void PageRenderer::carriageReturn() {
  closeRun();
  x_ = 0;
}

void PageRenderer::lineFeed(double distance) {
  closeRun();
  lineCut_ = false;
  lineTop_ += distance;
  if (lineTop_ + lineSpacing_ > textBottom() + kEps) {
    // A whole page of blank lines went by since the last print: it came out.
    if (pendingEject_) emitPage();
    pendingEject_ = true;
    lineTop_ = topMargin_;
  }
}

void PageRenderer::formFeed() {
  closeRun();
  emitPage();
  pendingEject_ = false;
  lineTop_ = topMargin_;
  x_ = 0;
  lineCut_ = false;
}

void PageRenderer::emitPage() {
  closeRun();
  checkRoomForAPage();
  if (page_.runs.empty()) {
    // Counted, not drawn: a run of blank pages goes out in one piece when
    // something follows it, and bytes of nothing but paper feeds are refused
    // before any of it is drawn.
    if (blankPages_ > 0 && (blankPage_.widthPt != page_.widthPt || blankPage_.heightPt != page_.heightPt)) {
      sendBlankPages();
    }
    blankPage_.widthPt = page_.widthPt;
    blankPage_.heightPt = page_.heightPt;
    ++blankPages_;
    marked_ = false;
    return;
  }
  sendBlankPages();
  sink_.page(page_);
  for (TextRun& run : page_.runs) spareTexts_.push_back(std::move(run.text));
  page_.runs.clear();
  ++pages_;
  marked_ = false;
}

void PageRenderer::checkRoomForAPage() {
  const int page = pages_ + blankPages_ + 1;
  if (page > kMostPages) {
    refuse("more than " + std::to_string(kMostPages) + " pages, more than any report of the pool makes");
  }
  if (page > kPagesBeforeTheirShareOfBytes &&
      static_cast<std::uint64_t>(page - kPagesBeforeTheirShareOfBytes) * kFewestBytesPerPage > atByte_) {
    refuse(std::to_string(page) + " pages from " + std::to_string(atByte_) + " bytes, fewer than " +
           std::to_string(kFewestBytesPerPage) + " bytes a page: no report of the pool prints so little a page");
  }
}

void PageRenderer::sendBlankPages() {
  if (blankPages_ == 0) return;
  const int count = std::exchange(blankPages_, 0);
  sink_.blankPages(blankPage_, count);
  pages_ += count;
}

void PageRenderer::closeRun() {
  if (!runOpen_) return;
  runOpen_ = false;
  const auto end = run_.text.find_last_not_of(' ');
  if (end == std::string::npos) return;
  run_.text.resize(end + 1);
  if (page_.runs.size() >= kMostRunsPerPage) {
    refuse("more than " + std::to_string(kMostRunsPerPage) + " pieces of text on page " + std::to_string(pages() + 1) +
           ", more than any report of the pool puts on a page");
  }
  ++runs_;
  if (runs_ > kRunsBeforeTheirShareOfBytes && (runs_ - kRunsBeforeTheirShareOfBytes) * kFewestBytesPerRun > atByte_) {
    refuse(std::to_string(runs_) + " pieces of text from " + std::to_string(atByte_) + " bytes, fewer than " +
           std::to_string(kFewestBytesPerRun) + " bytes a piece: no report of the pool prints so little a piece");
  }
  page_.runs.push_back(std::move(run_));
  run_ = TextRun{};
}

}  // namespace poolsheets::paper
