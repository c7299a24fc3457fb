#include "reports/report_output.h"

#include "console/screen_helpers.h"
#include "runtime/text.h"
#include "state/page_length.h"

namespace poolsheets {

namespace {

// Row-25 texts while a report prints.
constexpr std::string_view kNeedsAttention = " PRINTER NEEDS ATTENTION ";
constexpr std::string_view kPressEscToCancel = " Press ESC To Cancel Printing ";
constexpr int kCancelHintColumn = 25;

constexpr int kStreamWidth = 80;
// Bytes gathered before they go to the channel in one write: whole blocks
// rather than lines keep a season of sheets to a few dozen system calls.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr int kUnlimitedWidth = 255;
}  // namespace

ReportOutput::ReportOutput(Program& program) : program_(program) {}

// A report left by an exception (the program is ending) drops its channel and
// any unfinished line without closing strings: the trap that ended it must not
// be entered again.
ReportOutput::~ReportOutput() = default;

void ReportOutput::openReport(std::string_view fileName, std::string_view title) {
  const SharedState& state = program_.state;
  if (state.control(cv::reportToFile) == 0) {
    destination_ = state.printerString(ps::printerDevice);
    channel_ = program_.rt.devices.openPrinter(runtime::PrintJob{destination_, std::string(title), state.printerType});
  } else {
    destination_ = state.sharedTexts[text::reportDirectory] + std::string(fileName);
    channel_ = program_.rt.devices.openReportFile(destination_);
  }
  pending_.clear();
  pending_.reserve(kBlockSize);
  bulk_ = false;
  column_ = 1;
  lineWidth_ = kStreamWidth;
  linesOnPage = 0;
  pageNumber = 0;
  lineLimit = 0;
}

void ReportOutput::setUnlimitedWidth() { lineWidth_ = kUnlimitedWidth; }

void ReportOutput::announcePrinting() {
  runtime::Screen& screen = program_.screen();
  clearStatusLine(program_);
  setReverseColours(program_);
  screen.printAt(runtime::kRows, runtime::centreColumn(static_cast<int>(kNeedsAttention.size())), kNeedsAttention);
  // The message must be on the terminal while the printer takes (or refuses) the first bytes.
  program_.console().present();

  writePrinterString(program_.state.printerString(ps::startOfReport));
  writeText(" ");
  // Sent now, under the attention message, rather than with the first block.
  sendPending();

  screen.locate(runtime::kRows, 1);
  setNormalColours(program_);
  screen.tabTo(kCancelHintColumn);
  setReverseColours(program_);
  screen.print(kPressEscToCancel);
  setNormalColours(program_);
  program_.console().present();
}

void ReportOutput::sendPageSetup() {
  const SharedState& state = program_.state;
  if (isLegalPageLength(program_.pageLength)) {
    writePrinterString(state.printerString(ps::legalPageSetup));
    writePrinterString(state.printerString(ps::legalLineSpacing));
  } else {
    writePrinterString(state.printerString(ps::letterPageSetup));
    writePrinterString(state.printerString(ps::letterLineSpacing));
  }
}

void ReportOutput::tabTo(int column) {
  if (column_ > column) endLine();
  if (column_ < column) {
    pending_.append(static_cast<std::size_t>(column - column_), ' ');
    column_ = column;
  }
}

void ReportOutput::writeText(std::string_view text) {
  if (text.empty()) return;
  // A text that would run past the line width starts a new line first; width
  // 255 is the stream's "no width" and never breaks a line.
  if (lineWidth_ != kUnlimitedWidth && column_ > 1 && column_ - 1 + static_cast<int>(text.size()) > lineWidth_) {
    endLine();
  }
  emit(text);
  column_ += static_cast<int>(text.size());
}

void ReportOutput::writeNumber(std::int64_t value) { writeText(runtime::printNumber(value)); }

void ReportOutput::endLine() {
  emit("\r\n");
  column_ = 1;
}

void ReportOutput::writeLines(std::string_view lines) {
  if (lineWidth_ == kUnlimitedWidth) {
    // No line can be too long: the block goes as it is.
    emit(lines);
    column_ = 1;
    return;
  }
  for (std::size_t end; (end = lines.find("\r\n")) != std::string_view::npos; lines.remove_prefix(end + 2)) {
    writeText(lines.substr(0, end));
    endLine();
  }
}

void ReportOutput::writePrinterString(std::string_view bytes) {
  if (bytes.empty()) return;
  emit(bytes);
  // Control strings reach the printer at once: a page setup or a form feed acts
  // before the screen asks the next question, and a printer that is not ready
  // is found while the message that belongs to those bytes is shown. Once the
  // report runs in bulk nobody waits at the screen for them until it closes.
  if (!bulk_) sendPending();
}

void ReportOutput::pageBreak() { writePrinterString(program_.state.printerString(ps::formFeed)); }

bool ReportOutput::cancelRequested() {
  bulk_ = true;
  // Keys typed while the report ran wait in the buffer; ESC among them cancels,
  // everything else is swallowed so that it does not reach the next prompt.
  while (auto key = program_.console().pollKey()) {
    if (*key == runtime::kEsc) return true;
  }
  return false;
}

void ReportOutput::closeReport(bool withFormFeed) {
  if (withFormFeed) writePrinterString(program_.state.printerString(ps::formFeed));
  writePrinterString(program_.state.printerString(ps::endOfReport));
  close();
}

void ReportOutput::close() {
  if (!channel_) return;
  sendPending();
  channel_->close();
  channel_.reset();
}

void ReportOutput::emit(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kBlockSize) sendPending();
}

void ReportOutput::sendPending() {
  if (pending_.empty()) return;
  // A failed write is retried inside the channel until it is taken, so the
  // block is whole on the destination when this returns.
  channel_->write(pending_);
  pending_.clear();
}

}  // namespace poolsheets
