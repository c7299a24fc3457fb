#pragma once
// Writing the data back before each wait for a key. When the file cannot be
// written (disk full, a read-only folder) the user is told on row 25 after
// every accepted change that is not on disk, and keeps working. The notice
// stays only until the next key, which then does what it always does: a key
// typed at the notice is never lost.

#include <string>

#include "app/state_keeper.h"
#include "runtime/screen.h"
#include "console/screen_helpers.h"
#include "state/program.h"

namespace poolsheets {

// Row 25's words when the state could not be written: the notice's usual
// text with a short word on the reason behind its first part
// (" POOL DATA NOT SAVED - DISK FULL - PRESS ANY KEY TO CONTINUE "), from the
// error number of the failed save; without it when the number is 0.
std::string notSavedNotice(int systemError);

class IdleSave {
 public:
  IdleSave(Program& program, StateKeeper& keeper) : program_(program), keeper_(keeper) {}
  // Before a key wait: saves a data change, or shows the notice when it failed.
  void operator()();
  // After the key arrived: puts back what the notice covered.
  void keyArrived();

 private:
  void showNotice();

  Program& program_;
  StateKeeper& keeper_;
  bool showing_ = false;
  CoveredBottomRow covered_;
};

}  // namespace poolsheets
