#include "reports/paged_report.h"

#include "runtime/text.h"
#include "state/page_length.h"

namespace poolsheets {

namespace {

// Under heading method 2 the bound lies far beyond any report, so the heading
// is printed once.
constexpr int kFirstPageOnlyAllowance = 2000;
// A printer type outside 1 to 3 derives no lines per page at all; taken as
// such, every block would get a page and a heading of its own. Such a report
// is paginated as on the plain 60-line page of printer types 1 and 3 instead.
constexpr int kFallbackPageLines = 60;

constexpr ReportText kPoolLabel{1, "POOL"};
constexpr ReportText kWeekLabel{71, "WEEK"};
constexpr int kDateColumn = 71;
constexpr ReportText kPageLabel{71, "PAGE"};
constexpr ReportText kCountLabel{7, "PLAYER COUNT"};

int pageLimit(int pageLength) {
  return pageLength % kFirstPageHeadingsAllowance == 0 ? pageLength + kFallbackPageLines : pageLength;
}

}  // namespace

std::string headingDate(Program& program) {
  const std::string full = runtime::dateText(program.rt.clock.today());  // MM-DD-YYYY
  return runtime::left(full, 6) + runtime::right(full, 2);
}

PagedReport::PagedReport(Program& program, std::string_view fileName, std::string_view jobTitle)
    : program_(program), out_(program), fileName_(fileName), jobTitle_(jobTitle) {}

void PagedReport::open() {
  out_.openReport(fileName_, jobTitle_);
  out_.announcePrinting();
}

void PagedReport::startPages(const ReportHeading& heading) {
  heading_ = heading;
  paged_ = true;
  out_.sendPageSetup();
  lineLimit_ = pageLimit(program_.pageLength);
  if (headingsOnFirstPageOnly(program_.state)) lineLimit_ += kFirstPageOnlyAllowance;
  printHeading();
}

void PagedReport::keepTogether(int lines) {
  if (!paged_ || out_.linesOnPage() < lineLimit_ - lines) return;
  out_.pageBreak();
  printHeading();
  printPageTop();
}

void PagedReport::countLine(std::size_t count) {
  out_.at(kCountLabel.column, kCountLabel.text);
  out_.writeNumber(static_cast<std::int64_t>(count));
  out_.endLine();
}

void PagedReport::printHeading() {
  const SharedState& state = program_.state;
  out_.beginPage();
  out_.endLine();
  const std::string& title = state.sharedTexts[text::reportTitle];
  if (!title.empty()) {
    // A title too long to centre starts at column 1, cut to the line.
    const int column = runtime::centreColumn(static_cast<int>(title.size()));
    if (column < 1) {
      out_.writeText(runtime::left(title, runtime::kColumns));
    } else {
      out_.at(column, title);
    }
    out_.blankLines(2);
  }
  out_.at(kPoolLabel.column, kPoolLabel.text);
  out_.writeNumber(state.control(cv::poolNumber));
  out_.at(heading_.title.column, heading_.title.text);
  if (!heading_.weekPrefix.empty())
    out_.at(kWeekLabel.column - static_cast<int>(heading_.weekPrefix.size()), heading_.weekPrefix);
  out_.at(kWeekLabel.column, kWeekLabel.text);
  out_.writeNumber(heading_.week != 0 ? heading_.week : state.control(cv::currentWeek));
  out_.endLine();

  out_.at(kDateColumn, headingDate(program_));
  out_.endLine();

  for (const ReportText& t : heading_.upperTitles) out_.at(t.column, t.text);
  out_.at(kPageLabel.column, kPageLabel.text);
  out_.writeNumber(out_.pageNumber());
  out_.endLine();

  for (const ReportText& t : heading_.columnNames) out_.at(t.column, t.text);
  out_.blankLines(2);
}

}  // namespace poolsheets
