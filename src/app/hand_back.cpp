#include "app/hand_back.h"

#include <cstring>
#include <string>

#include "console/error_traps.h"
#include "runtime/screen.h"
#include "runtime/state_file.h"

namespace poolsheets {

void handBack(Program& program) {
  program.screen().resetWindow();
  // ZOV is started only with the state on disk: a state that cannot be
  // written stays here, with the user told and free to try again.
  try {
    if (program.writeState) program.writeState();
  } catch (const runtime::StateFileError&) {
    showTrapMessage(program, std::string(notSavedText()));
    return;
  }
  const std::string zov = program.state.programPath + "ZOV";
  for (;;) {
    const int failure = program.rt.process.handOver(zov, {program.stateFilePath});
    // Returns when the trap in force asks for the start to be tried again.
    program.rt.traps.raise({runtime::error::FileNotFound, zov, std::strerror(failure)});
  }
}

}  // namespace poolsheets
