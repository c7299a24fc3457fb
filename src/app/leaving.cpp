#include "app/leaving.h"

#include <string>

#include "app/idle_save.h"
#include "console/error_traps.h"
#include "runtime/errors.h"
#include "runtime/exit_status.h"
#include "runtime/state_file.h"

namespace poolsheets {

bool stateWrittenToLeave(Program& program, LeaveTry attempt) {
  try {
    if (program.writeState) program.writeState();
    return true;
  } catch (const runtime::StateFileError& e) {
    if (attempt == LeaveTry::Again) {
      // The ending says why the state is not on disk, and where its copy went.
      throw runtime::ProgramEnd(runtime::exitStatus::failed,
                                program.programName + ": ended by a second ESC with the state still not written");
    }
    showTrapMessage(program, notSavedNotice(e.systemError));
    return false;
  }
}

}  // namespace poolsheets
