#pragma once
// The output stream of every printed report: the printer destination or a
// report file, the printer strings at start and end, the row-25 messages while
// printing, column tracking for tabs, page breaks and the ESC check.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/output.h"
#include "state/program.h"

namespace poolsheets {

// Where a report went, for the screen that asked for it; complete once the
// report is closed.
struct ReportOutcome {
  bool toFile = false;     // a report file (control value 44), not a printer port
  std::string device;      // the port ("LPT1:"), or the report file's path
  std::string leadsTo;     // what the port led to: a device, a spooler, a queue, the PDF file; may be empty
  bool cancelled = false;  // ESC, or given up at a printer message
};

// " PRINTER NEEDS ATTENTION " centred on row 25 in reverse colours, on the
// terminal at once: the words of a printer the program waits for.
void showPrinterAttention(Program& program);

class ReportOutput {
  // Where a report given up at a printer message stands: its bytes are
  // dropped until its next cancel check has said so, and only tried after
  // that (the form feed and the end strings go out if the printer takes them).
  enum class GivenUp { No, Dropping, Closing };

 public:
  explicit ReportOutput(Program& program);
  ~ReportOutput();

  // The printer destination when reportToFile (control value 44) is 0,
  // otherwise reportDirectory followed by the file name, emptied if it exists.
  // The title names the printer job (a queue's job, a PDF's title).
  void openReport(std::string_view fileName, std::string_view title = {});
  // No automatic line breaks (line width 255).
  void setUnlimitedWidth();
  // The reports' start: row 25 cleared, showPrinterAttention, startOfReport
  // and one blank on the first line, then showCancelHint.
  void announcePrinting();
  // " PRINTER NEEDS ATTENTION " centred on row 25, on the terminal at once: it
  // stays while the first bytes go out, so a printer that is not ready is
  // found under it.
  void showPrinterAttention();
  // " Press ESC To Cancel Printing " on row 25 from column 25, over the
  // attention message.
  void showCancelHint();
  // The legal pair of page strings when pageLength is 81 or 281, else the letter pair.
  void sendPageSetup();

  // Pads with blanks to the column; a column already passed ends the line first.
  void tabTo(int column) {
    if (column_ > column) endLine();
    if (column_ < column) {
      if (givenUp_ != GivenUp::Dropping) pending_.append(static_cast<std::size_t>(column - column_), ' ');
      column_ = column;
    }
  }
  // A text that would run past the line width starts a new line first; width
  // 255 is the stream's "no width" and never breaks a line.
  void writeText(std::string_view text) {
    if (text.empty()) return;
    if (lineWidth_ != kUnlimitedWidth && column_ > 1 &&
        column_ - 1 + static_cast<int>(text.size()) > lineWidth_) {
      endLine();
    }
    emit(text);
    column_ += static_cast<int>(text.size());
  }
  // Text at a column: tabTo, then writeText.
  void at(int column, std::string_view text) {
    tabTo(column);
    writeText(text);
  }
  // The print format: blank or "-", digits, one blank.
  void writeNumber(std::int64_t value);
  void endLine();
  // n line ends (n below 1: none).
  void blankLines(int n);
  // A printer string, exactly as stored; it does not move the output column.
  void writePrinterString(std::string_view bytes);

  // formFeed; the report then prints its heading and begins the page's count.
  void pageBreak();
  // Reads waiting keys without waiting; true when one of them is ESC, or when
  // the report was given up at a printer message. To a destination that can
  // stall, the block written since the last check goes out first, so keys
  // typed while the printer takes it are read here too.
  bool cancelRequested();
  // formFeed when asked, then endOfReport, then close.
  void closeReport(bool withFormFeed);
  // Closes the channel with no closing strings (the pick-sheet run writes its own).
  // After a report given up at a printer message, what is left is only tried.
  void close();

  bool isOpen() const { return channel_ != nullptr; }
  const std::string& destination() const { return destination_; }
  ReportOutcome outcome() const { return {toFile_, destination_, leadsTo_, cancelled_}; }
  int column() const { return column_; }

  // Lines ended since the current page's heading began.
  std::int32_t linesOnPage() const { return linesOnPage_; }
  // Pages begun so far; 0 before the first heading.
  std::int32_t pageNumber() const { return pageNumber_; }
  // A heading begins: one more page, and no line on it yet.
  void beginPage() {
    ++pageNumber_;
    linesOnPage_ = 0;
  }

 private:
  static constexpr int kUnlimitedWidth = 255;

  void emit(std::string_view bytes);
  // Hands the bytes gathered so far to the channel.
  void sendPending();
  // Throws away the keys typed while the printer was busy.
  void discardTypedKeys();
  // The report no longer answers ESC at a printer message.
  void endCancelling();

  Program& program_;
  std::unique_ptr<runtime::OutputChannel> channel_;
  std::string destination_;
  bool toFile_ = false;
  // What the channel said it led to when it closed.
  std::string leadsTo_;
  bool cancelled_ = false;
  // The block being built: a report goes to its channel in large blocks, and
  // in smaller ones only where the screen waits for the printer.
  std::string pending_;
  // Looking for ESC between blocks has begun.
  bool bulk_ = false;
  // The channel can stall: blocks go out at every cancel check.
  bool blockByBlock_ = false;
  GivenUp givenUp_ = GivenUp::No;
  // This report told the traps that ESC at a printer message may give it up.
  bool cancelAllowed_ = false;
  int column_ = 1;
  int lineWidth_ = 80;
  std::int32_t linesOnPage_ = 0;
  std::int32_t pageNumber_ = 0;
};

}  // namespace poolsheets
