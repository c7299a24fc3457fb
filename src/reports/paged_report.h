#pragma once
// A report of blocks: the one loop every player report runs. It opens the
// report, prints the heading on every page (or on the first only, by the
// heading method), keeps a block whole on its page, looks for ESC after each
// block, and ends with the count line and the closing strings. The report
// itself prints only its blocks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "reports/report_output.h"
#include "state/program.h"

namespace poolsheets {

// A text at a column of a printed line.
struct ReportText {
  int column;
  std::string_view text;
};

// The heading of a paginated report:
//   an empty line; the report title of text 2 centred, with an empty line, when set;
//   "POOL" n at column 1, the title, "WEEK" n at column 71 (after its prefix);
//   today's date at column 71;
//   the upper column titles, "PAGE" n at column 71;
//   the column names; an empty line.
struct ReportHeading {
  ReportText title;
  std::span<const ReportText> upperTitles;
  std::span<const ReportText> columnNames;
  // The week shown; 0: the current week.
  int week = 0;
  // Printed before "WEEK", ending where it begins: "AFTER " for a report of
  // the weeks closed so far.
  std::string_view weekPrefix{};
};

class PagedReport {
 public:
  // fileName: the report file when control value 44 says so; jobTitle names
  // the printer job.
  PagedReport(Program& program, std::string_view fileName, std::string_view jobTitle);

  ReportOutput& out() { return out_; }

  // Opens the report and shows the printing messages: startOfReport and the
  // blank begin the first line.
  void open();
  // The page strings for pageLength, the line limit by the heading method, and
  // the first page's heading, with no form feed before it.
  void startPages(const ReportHeading& heading);

  // Before a block of up to `lines` more lines: when they would not fit (the
  // page has reached its limit less that reserve) a page break and the heading.
  // Without pages (startPages not called) nothing.
  void keepTogether(int lines);

  // Each item printed by printBlock(item), the page rule before it and the ESC
  // check after it. False when ESC cancelled the report.
  template <class Items, class PrintBlock>
  bool printBlocks(const Items& items, int blockReserve, PrintBlock printBlock) {
    for (const auto& item : items) {
      keepTogether(blockReserve);
      printBlock(item);
      if (out_.cancelRequested()) return false;
    }
    return true;
  }

  // Lines printed under the heading of every page from now on (a table's own
  // column names); none when empty.
  void setPageTop(std::function<void(ReportOutput&)> pageTop) { pageTop_ = std::move(pageTop); }
  // Prints them now, for the page the table starts on.
  void printPageTop() {
    if (pageTop_) pageTop_(out_);
  }

  // "PLAYER COUNT" at column 7 followed by the count.
  void countLine(std::size_t count);

  // The closing strings (formFeed when asked, endOfReport) and the close.
  void close(bool withFormFeed) { out_.closeReport(withFormFeed); }

 private:
  void printHeading();

  Program& program_;
  ReportOutput out_;
  std::string fileName_;
  std::string jobTitle_;
  ReportHeading heading_{};
  std::function<void(ReportOutput&)> pageTop_;
  bool paged_ = false;
  std::int32_t lineLimit_ = 0;
};

// Today's date as the headings print it: MM-DD-YY.
std::string headingDate(Program& program);

}  // namespace poolsheets
