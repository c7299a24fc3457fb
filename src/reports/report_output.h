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

class ReportOutput {
 public:
  explicit ReportOutput(Program& program);
  ~ReportOutput();

  // The printer destination when reportToFile (control value 44) is 0,
  // otherwise reportDirectory followed by the file name, emptied if it exists.
  // The title names the printer job (a queue's job, a PDF's title).
  void openReport(std::string_view fileName, std::string_view title = {});
  // No automatic line breaks (line width 255).
  void setUnlimitedWidth();
  // Row-25 messages, startOfReport and one blank.
  void announcePrinting();
  // The legal pair of page strings when pageLength is 81 or 281, else the letter pair.
  void sendPageSetup();

  // Pads with blanks to the column; a column already passed ends the line first.
  void tabTo(int column);
  void writeText(std::string_view text);
  // The print format: blank or "-", digits, one blank.
  void writeNumber(std::int64_t value);
  void endLine();
  // Whole lines, each ending in "\r\n", as writeText and endLine would send them.
  void writeLines(std::string_view lines);
  // A printer string, exactly as stored; it does not move the output column.
  void writePrinterString(std::string_view bytes);

  // formFeed; the report then prints its heading and resets linesOnPage.
  void pageBreak();
  // Reads waiting keys without waiting; true when one of them is ESC.
  bool cancelRequested();
  // formFeed when asked, then endOfReport, then close.
  void closeReport(bool withFormFeed);
  // Closes the channel with no closing strings (the pick-sheet run writes its own).
  void close();

  bool isOpen() const { return channel_ != nullptr; }
  const std::string& destination() const { return destination_; }
  int column() const { return column_; }

  std::int32_t linesOnPage = 0;
  std::int32_t pageNumber = 0;
  std::int32_t lineLimit = 0;

 private:
  void emit(std::string_view bytes);
  // Hands the bytes gathered so far to the channel.
  void sendPending();

  Program& program_;
  std::unique_ptr<runtime::OutputChannel> channel_;
  std::string destination_;
  // The block being built: a report goes to its channel in large blocks, and
  // in smaller ones only where the screen waits for the printer.
  std::string pending_;
  // Looking for ESC between blocks has begun.
  bool bulk_ = false;
  int column_ = 1;
  int lineWidth_ = 80;
};

}  // namespace poolsheets
