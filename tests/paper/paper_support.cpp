/*
 * Provides shared helpers for the paper tests. `renderPages` feeds bytes to a `PageRenderer` whole
 * or in fixed-size pieces and collects the pages it emits. `printerStrings` gives each printer
 * type's control strings, which `pickSheetRun` and `labelRun` wrap around a report body.
 * `expectedPages` strips those same strings back out and splits the text into the words of each
 * page. `runCommand` runs a shell command with its output redirected into a `ScratchDir`, which
 * deletes itself afterwards.
 */
#include "paper/paper_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>

namespace poolsheets::paper::testing {

namespace fs = std::filesystem;

std::vector<Page> renderPages(int printerType, const std::string& bytes, std::size_t piece) {
  PageCollector collector;
  PageRenderer renderer(printerType, collector);
  // A piece size of 0 feeds everything at once. Otherwise the last piece may be short: 10 bytes in
  // pieces of 3 go in as 3, 3, 3 and 1.
  if (piece == 0) {
    renderer.feed(bytes);
  } else {
    for (std::size_t at = 0; at < bytes.size(); at += piece) renderer.feed(std::string_view(bytes).substr(at, piece));
  }
  renderer.finish();
  return collector.pages;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string fixture(const std::string& relative) { return readFile(std::string(TESTS_DIR) + "/" + relative); }

#define ESC "\x1b"
PrinterStrings printerStrings(int printerType) {
  switch (printerType) {
    case 1:
      // Type 1 and any unknown type use the single form feed byte between pages. Type 2 has its
      // own page eject and set-up strings.
      return {ESC "P", "\x0c", "", ESC "2", "", "", ""};
    case 2:
      return {ESC "E" ESC "(10U" ESC "(s0p10.00h12.00v0s0b3T",
              ESC "&l0H",
              ESC "&l66P" ESC "&l2A",
              ESC "&l7.27C",
              ESC "&l84P" ESC "&l3A",
              ESC "&l7.34C",
              ESC "E"};
    default:
      return {"", "\x0c", "", "", "", "", ""};
  }
}
#undef ESC

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty pattern would match at every position and never advance, so the text is returned
  // unchanged.
  if (from.empty()) return text;
  // The search resumes after the inserted text, so a replacement that contains the pattern is not
  // replaced again, as happens in `quote`.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::string pickSheetRun(const std::string& body, int printerType) {
  const PrinterStrings p = printerStrings(printerType);
  // The blank after the start string is part of the run that the tests expect.
  return p.startOfReport + " " + p.letterPageSetup + p.letterLineSpacing + replaceAll(body, "\x0c", p.formFeed) +
         p.endOfReport;
}

std::string labelRun(const std::string& epsonLabels, int printerType) {
  const PrinterStrings p = printerStrings(printerType);
  const std::string epsonStart = printerStrings(1).startOfReport;
  // Precondition: the label text begins with the Epson start string. That prefix is cut off and
  // replaced by the chosen printer's own start string.
  return p.startOfReport + epsonLabels.substr(epsonStart.size()) + p.endOfReport;
}

std::vector<Words> wordsOfLines(const std::string& text) {
  std::vector<Words> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line, '\n')) {
    std::istringstream words(line);
    Words w;
    for (std::string word; words >> word;) w.push_back(word);
    // Lines with no words are dropped, so blank lines and trailing spaces never affect a
    // comparison.
    if (!w.empty()) lines.push_back(w);
  }
  return lines;
}

std::vector<std::vector<Words>> expectedPages(std::string bytes, int printerType, std::size_t linesPerPage) {
  const PrinterStrings p = printerStrings(printerType);
  // Longest first: the LaserJet's end string is the start of its start string.
  for (const std::string* s : {&p.startOfReport, &p.legalPageSetup, &p.letterPageSetup, &p.legalLineSpacing,
                               &p.letterLineSpacing}) {
    bytes = replaceAll(bytes, *s, "");
  }
  // The printer's page eject string is turned back into the form feed byte so the loop below can
  // split pages on a single character.
  if (p.formFeed != "\x0c") bytes = replaceAll(bytes, p.formFeed, "\x0c");
  bytes = replaceAll(bytes, p.endOfReport, "");
  bytes = replaceAll(bytes, "\r", "");
  std::vector<std::vector<Words>> pages;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = bytes.find('\x0c', start);
    const std::string text = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, '\n');) lines.push_back(line);
    while (!lines.empty() && wordsOfLines(lines.back()).empty()) lines.pop_back();
    // A chunk that ends in a form feed but holds no text still counts as a blank page. The empty
    // chunk after the last form feed adds none.
    if (lines.empty() && end != std::string::npos) pages.emplace_back();
    // Text longer than a page is split into pages: 130 lines at 66 a page gives pages of 66 and
    // 64.
    for (std::size_t first = 0; first < lines.size(); first += linesPerPage) {
      std::string pageText;
      for (std::size_t i = first; i < std::min(lines.size(), first + linesPerPage); ++i) pageText += lines[i] + "\n";
      pages.push_back(wordsOfLines(pageText));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pages;
}

CommandResult runCommand(const std::string& commandLine) {
  ScratchDir capture;
  const std::string out = capture.path + "/out";
  const std::string err = capture.path + "/err";
  const int raw = std::system((commandLine + " >" + quote(out) + " 2>" + quote(err)).c_str());
  CommandResult result;
  // A command stopped by a signal, rather than exiting, reports status -1.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

// Each single quote becomes '\'' inside single quotes, so `it's` becomes 'it'\''s' and reaches the
// shell as one word.
std::string quote(const std::string& text) { return "'" + replaceAll(text, "'", "'\\''") + "'"; }

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "poolsheets-paper-XXXXXX").string();
  // `mkdtemp` fills in the XXXXXX in place, so after the call the pattern holds the name of the
  // directory it made.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The `error_code` overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path, ignored);
}

}  // namespace poolsheets::paper::testing
