#include "app/printer_wait.h"

#include "console/screen_helpers.h"
#include "reports/report_output.h"
#include "runtime/keys.h"

namespace poolsheets {

runtime::WaitAnswer PrinterWaitNotice::waiting(std::chrono::milliseconds waited) {
  // Read as the report's own check between blocks reads them: ESC stops the
  // look at once, everything before it is swallowed. Ctrl+C never returns
  // from the console.
  while (auto key = program_.console().pollKey()) {
    if (*key == runtime::kEsc) return runtime::WaitAnswer::CancelReport;
  }
  if (!showing_ && waited >= kPrinterWaitShownAfter) show();
  return runtime::WaitAnswer::KeepWaiting;
}

// The notice may come up under any screen, a report's row-25 hints or a
// sheet run's question, so what it covers is kept here rather than in the
// shared state's row saves, which may be in use.
void PrinterWaitNotice::show() {
  runtime::Screen& screen = program_.screen();
  covered_.keep(screen);
  showing_ = true;
  screen.showCursor(false);
  clearStatusLine(program_);
  showPrinterAttention(program_);
  covered_.restoreColours(screen);
}

void PrinterWaitNotice::waitOver() {
  if (!showing_) return;
  showing_ = false;
  runtime::Screen& screen = program_.screen();
  covered_.putBack(screen);
  program_.console().present();
}

}  // namespace poolsheets
