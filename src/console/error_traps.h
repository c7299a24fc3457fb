#pragma once
// The two error traps: the main trap (menus, player screens, player reports)
// and the printing trap (pick-sheet runs). Messages go on row 25 between
// four arrows each side, centred in reverse colours.

#include <string>
#include <string_view>

#include "runtime/errors.h"
#include "runtime/keys.h"
#include "state/program.h"

namespace poolsheets {

// The message text between the arrows for a handled error, "" for others.
std::string trapMessageText(int errorNumber, const std::string& device);

// Row 25's words when the state file could not be written.
std::string_view notSavedText();

// Row 25 as one reverse bar with "►►►►" + text + "◄◄◄◄" centred in it.
void drawArrowBar(Program& program, std::string_view text);

// Shows the arrow bar, waits for a key and restores row 25 from
// errorStatusSave; gives the key.
runtime::Key showTrapMessage(Program& program, const std::string& text);

// A trap in force for as long as this lives; the trap in force before comes
// back when it goes, however the scope is left.
class ArmedTrap {
 public:
  ArmedTrap(runtime::ErrorTraps& traps, runtime::ErrorTrap& trap) : traps_(traps), previous_(traps.armed()) {
    traps_.arm(&trap);
  }
  ~ArmedTrap() { traps_.arm(previous_); }
  ArmedTrap(const ArmedTrap&) = delete;
  ArmedTrap& operator=(const ArmedTrap&) = delete;

 private:
  runtime::ErrorTraps& traps_;
  runtime::ErrorTrap* previous_;
};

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
