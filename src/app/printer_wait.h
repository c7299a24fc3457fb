#pragma once
// The screen's side of a wait for a printer, a spooler command or a CUPS
// server: the keyboard is read all the while (ESC gives the report up, Ctrl+C
// ends the program as at every key wait, other keys are swallowed as while a
// report prints), and a wait that goes on says so on row 25, so that a still
// screen never hides one.


#include "runtime/errors.h"
#include "runtime/screen.h"
#include "console/screen_helpers.h"
#include "state/program.h"

namespace poolsheets {

// A printer that pauses now and then while it prints is no news; one that has
// taken nothing for this long is.
inline constexpr std::chrono::milliseconds kPrinterWaitShownAfter{1000};

class PrinterWaitNotice : public runtime::PrinterWait {
 public:
  explicit PrinterWaitNotice(Program& program) : program_(program) {}
  runtime::WaitAnswer waiting(std::chrono::milliseconds waited) override;
  void waitOver() override;

 private:
  void show();

  Program& program_;
  bool showing_ = false;
  CoveredBottomRow covered_;
};

}  // namespace poolsheets
