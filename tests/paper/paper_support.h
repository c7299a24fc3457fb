#pragma once
// Shared by the renderer, PDF and poolprint tests: pages kept in memory, the
// fixtures of the reports and pick sheets, the printer strings each printer
// type's reports send around them, and commands run with their output kept.

#include <string>
#include <vector>

#include "paper/page_renderer.h"

namespace poolsheets::paper::testing {

struct PageCollector : PageSink {
  std::vector<Page> pages;
  void page(const Page& page) override { pages.push_back(page); }
};

// Feeds the bytes in pieces of `piece` bytes (0: all at once).
std::vector<Page> renderPages(int printerType, const std::string& bytes, std::size_t piece = 0);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// A fixture under tests/, e.g. "reports/fixtures/list_epson.txt".
std::string fixture(const std::string& relative);

// The printer strings a report sends, per printer type, as the printer
// set-up gives them.
struct PrinterStrings {
  std::string startOfReport, formFeed, letterPageSetup, letterLineSpacing, legalPageSetup, legalLineSpacing,
      endOfReport;
};
PrinterStrings printerStrings(int printerType);

// A pick-sheet run's bytes as a printer type's printer receives them: the
// start strings, the fixture's body with its form feeds in the type's form,
// the end string.
std::string pickSheetRun(const std::string& body, int printerType);
// A label run: labels fixtures hold the Epson start string; this puts the
// type's in its place.
std::string labelRun(const std::string& epsonLabels, int printerType);

// What a page shows: the non-empty lines of the text between form feeds, as
// words, from a report's bytes after the printer strings are taken out. Text
// longer than a page goes on over as many pages as it needs.
using Words = std::vector<std::string>;
std::vector<std::vector<Words>> expectedPages(std::string bytes, int printerType, std::size_t linesPerPage);
std::vector<Words> wordsOfLines(const std::string& text);

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};
// Runs a shell command line; the caller quotes.
CommandResult runCommand(const std::string& commandLine);
std::string quote(const std::string& text);

// A folder of its own under the system's temporary folder, removed at the end.
struct ScratchDir {
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path;
};

}  // namespace poolsheets::paper::testing
