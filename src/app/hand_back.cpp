#include "app/hand_back.h"

#include <cstring>
#include <string>

#include "app/idle_save.h"
#include "console/error_traps.h"
#include "runtime/errors.h"
#include "runtime/screen.h"
#include "runtime/state_file.h"

namespace poolsheets {

bool handBack(Program& program, HandBackTry attempt) {
  program.screen().resetWindow();
  // ZOV is started only with the state on disk.
  try {
    if (program.writeState) program.writeState();
  } catch (const runtime::StateFileError& e) {
    if (attempt == HandBackTry::Again) {
      // The ending says why the state is not on disk, and where its copy went.
      throw runtime::ProgramEnd(1, "poolsheets: ended by a second ESC with the state still not written");
    }
    showTrapMessage(program, notSavedNotice(e.systemError));
    return false;
  }
  const std::string zov = program.state.programPath + "ZOV";
  for (;;) {
    const int failure = program.rt.process.handOver(zov, {program.stateFilePath});
    // Returns when the trap in force asks for the start to be tried again.
    program.rt.traps.raise({runtime::error::FileNotFound, zov, std::strerror(failure)});
  }
}

}  // namespace poolsheets
