#pragma once
// The state file's life around the program's run: loaded and checked before
// the terminal is touched, written on the way out whatever the ending, and
// the ending's status and line for standard error.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state_keeper.h"
#include "runtime/errors.h"
#include "runtime/state_file.h"
#include "state/shared_state.h"

namespace poolsheets {

struct LoadedState {
  std::unique_ptr<runtime::StateFile> file;  // locked
  std::vector<std::uint8_t> bytes;           // as read under the lock
  SharedState state;
};

// Locks and reads the state file. A file that is no state file, cannot be
// read or locked, or holds a state that is not set up, throws ProgramEnd
// with the exit status and the line to say ("PROGRAM: PATH: ..."), before a
// lock file is made beside it.
LoadedState loadState(std::string_view programName, const std::string& path);

// Writes the state on the way out; what went wrong when it did not fully
// work. A state that could not be written at all goes to an emergency copy,
// so that no accepted change is lost however the program ends.
std::optional<std::string> finalSave(StateKeeper& keeper, const std::string& path, const SharedState& state);

// The exit status and the line for standard error (empty for none) of an
// ending, after the final save.
struct Ending {
  int status;
  std::string reason;
};
Ending endingAfterSave(std::string_view programName, const runtime::ProgramEnd& end,
                       const std::optional<std::string>& saveFailure);

}  // namespace poolsheets
