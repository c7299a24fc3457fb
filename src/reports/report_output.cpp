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
}  // namespace

ReportOutput::ReportOutput(Program& program) : program_(program) {}

// A report left by an exception (the program is ending) drops its channel and
// any unfinished line without closing strings: the trap that ended it must not
// be entered again.
ReportOutput::~ReportOutput() { endCancelling(); }

void ReportOutput::endCancelling() {
  if (cancelAllowed_) program_.rt.traps.allowCancel(false);
  cancelAllowed_ = false;
}

void ReportOutput::openReport(std::string_view fileName, std::string_view title) {
  const SharedState& state = program_.state;
  givenUp_ = GivenUp::No;
  program_.rt.traps.allowCancel(true);
  cancelAllowed_ = true;
  toFile_ = state.control(cv::reportToFile) != 0;
  leadsTo_.clear();
  cancelled_ = false;
  try {
    if (!toFile_) {
      destination_ = state.printerString(ps::printerDevice);
      channel_ =
          program_.rt.devices.openPrinter(runtime::PrintJob{destination_, std::string(title), state.printerType});
    } else {
      destination_ = state.sharedTexts[text::reportDirectory] + std::string(fileName);
      channel_ = program_.rt.devices.openReportFile(destination_);
    }
  } catch (const runtime::OutputCancelled&) {
    // ESC at the printer's message: the report runs on into nothing and ends
    // at its first cancel check.
    givenUp_ = GivenUp::Dropping;
    cancelled_ = true;
  }
  blockByBlock_ = channel_ && channel_->mayStall();
  pending_.clear();
  pending_.reserve(kBlockSize);
  bulk_ = false;
  column_ = 1;
  lineWidth_ = kStreamWidth;
  linesOnPage_ = 0;
  pageNumber_ = 0;
}

void ReportOutput::setUnlimitedWidth() { lineWidth_ = kUnlimitedWidth; }

void ReportOutput::announcePrinting() {
  clearStatusLine(program_);
  showPrinterAttention();
  writePrinterString(program_.state.printerString(ps::startOfReport));
  writeText(" ");
  // Sent now, under the attention message, rather than with the first block.
  sendPending();
  showCancelHint();
}

void showPrinterAttention(Program& program) {
  setReverseColours(program);
  program.screen().printAt(runtime::kRows, runtime::centreColumn(static_cast<int>(kNeedsAttention.size())),
                           kNeedsAttention);
  setNormalColours(program);
  program.console().present();
}

void ReportOutput::showPrinterAttention() { poolsheets::showPrinterAttention(program_); }

void ReportOutput::showCancelHint() {
  runtime::Screen& screen = program_.screen();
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

void ReportOutput::writeNumber(std::int64_t value) { writeText(runtime::printNumber(value)); }

void ReportOutput::endLine() {
  emit("\r\n");
  column_ = 1;
  ++linesOnPage_;
}

void ReportOutput::blankLines(int n) {
  for (int i = 0; i < n; ++i) endLine();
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
  // A printer that takes bytes slowly must not be handed the whole report at
  // once: the keys would all be looked at before it prints the first line.
  if (blockByBlock_) sendPending();
  if (givenUp_ != GivenUp::No) {
    givenUp_ = GivenUp::Closing;
    cancelled_ = true;
    return true;
  }
  // Keys typed while the report ran wait in the buffer; ESC among them cancels,
  // everything else is swallowed so that it does not reach the next prompt.
  while (auto key = program_.console().pollKey()) {
    if (*key == runtime::kEsc) {
      cancelled_ = true;
      return true;
    }
  }
  return false;
}

void ReportOutput::closeReport(bool withFormFeed) {
  // A report given up before it reached a cancel check still tries its closing strings.
  if (givenUp_ == GivenUp::Dropping) givenUp_ = GivenUp::Closing;
  if (withFormFeed) writePrinterString(program_.state.printerString(ps::formFeed));
  writePrinterString(program_.state.printerString(ps::endOfReport));
  close();
}

void ReportOutput::close() {
  if (channel_) {
    sendPending();
    runtime::ErrorTraps& traps = program_.rt.traps;
    const bool onlyTry = givenUp_ != GivenUp::No;
    if (onlyTry) cancelled_ = true;
    traps.setQuiet(onlyTry);
    try {
      channel_->close();
      leadsTo_ = channel_->whereTo();
    } catch (const runtime::OutputCancelled&) {
      // Given up at the message, or not taken after a report was given up:
      // the channel is dropped and nothing goes out twice.
      cancelled_ = true;
    } catch (...) {
      traps.setQuiet(false);
      throw;
    }
    traps.setQuiet(false);
    channel_.reset();
    // Keys typed while the printer took the last block and the closing
    // strings belong to this report, not to the menu it goes back to.
    if (blockByBlock_) discardTypedKeys();
  }
  endCancelling();
  givenUp_ = GivenUp::No;
  pending_.clear();
}

void ReportOutput::discardTypedKeys() {
  while (program_.console().pollKey()) {
  }
}

void ReportOutput::emit(std::string_view bytes) {
  if (givenUp_ == GivenUp::Dropping) return;
  pending_.append(bytes);
  if (pending_.size() >= kBlockSize) sendPending();
}

void ReportOutput::sendPending() {
  if (pending_.empty()) return;
  if (!channel_) {
    pending_.clear();
    return;
  }
  runtime::ErrorTraps& traps = program_.rt.traps;
  const bool onlyTry = givenUp_ == GivenUp::Closing;
  traps.setQuiet(onlyTry);
  try {
    // A failed write is retried inside the channel until it is taken, so the
    // block is whole on the destination when this returns.
    channel_->write(pending_);
  } catch (const runtime::OutputCancelled&) {
    // The rest of this block is dropped: what the printer took stays, and
    // nothing is sent again.
    if (!onlyTry) givenUp_ = GivenUp::Dropping;
  } catch (...) {
    traps.setQuiet(false);
    pending_.clear();
    throw;
  }
  traps.setQuiet(false);
  pending_.clear();
}

}  // namespace poolsheets
