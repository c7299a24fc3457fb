#include "app/hand_back.h"

#include <cstring>
#include <string>

#include "runtime/errors.h"
#include "runtime/screen.h"

namespace poolsheets {

bool handBack(Program& program, LeaveTry attempt) {
  program.screen().resetWindow();
  // ZOV is started only with the state on disk.
  if (!stateWrittenToLeave(program, attempt)) return false;
  const std::string zov = program.state.programPath + "ZOV";
  for (;;) {
    const int failure = program.rt.process.handOver(zov, {program.stateFilePath});
    // Returns when the trap in force asks for the start to be tried again.
    program.rt.traps.raise({runtime::error::FileNotFound, zov, std::strerror(failure)});
  }
}

}  // namespace poolsheets
