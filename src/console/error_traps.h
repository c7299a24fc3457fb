#pragma once
// The two error traps: the main trap (menus, player screens, player reports)
// and the printing trap (pick-sheet runs). Messages go on row 25 between
// four arrows each side, centred in reverse colours.

#include <string>

#include "runtime/errors.h"
#include "state/program.h"

namespace poolsheets {

// The message text between the arrows for a handled error, "" for others.
std::string trapMessageText(int errorNumber, const std::string& device);

// Shows "►►►►" + text + "◄◄◄◄" centred on row 25 in reverse colours, waits for
// a key and restores row 25 from errorStatusSave.
void showTrapMessage(Program& program, const std::string& text);

class MainErrorTrap : public runtime::ErrorTrap {
 public:
  explicit MainErrorTrap(Program& program) : program_(program) {}
  runtime::TrapAction handle(const runtime::RuntimeError& error) override;

 private:
  Program& program_;
};

class PrintingErrorTrap : public runtime::ErrorTrap {
 public:
  explicit PrintingErrorTrap(Program& program) : program_(program) {}
  runtime::TrapAction handle(const runtime::RuntimeError& error) override;

 private:
  Program& program_;
};

// Error 53: the full-screen message naming dataFileName; ends the program
// after a key, with the error's standard report as the reason.
void showMissingFileScreen(Program& program, const runtime::RuntimeError& error);

}  // namespace poolsheets
