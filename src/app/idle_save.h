#pragma once
// Writing the state back before each wait for a key. When the file cannot be
// written (disk full, a read-only folder) the user is told once on row 25 and
// keeps working; every later wait tries again, and a new failure after a
// successful save is told again.

#include "state/program.h"
#include "app/state_keeper.h"

namespace poolsheets {

class IdleSave {
 public:
  IdleSave(Program& program, StateKeeper& keeper) : program_(program), keeper_(keeper) {}
  void operator()();

 private:
  void tellNotSaved();

  Program& program_;
  StateKeeper& keeper_;
  bool told_ = false;
  bool telling_ = false;
};

}  // namespace poolsheets
