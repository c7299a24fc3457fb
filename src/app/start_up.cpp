#include "app/start_up.h"

#include "app/menus.h"
#include "console/error_traps.h"
#include "runtime/screen.h"
#include "state/page_length.h"

namespace poolsheets {

namespace {

constexpr std::int16_t kStateReady = -1;
constexpr int kPickSheetMode = 2;

}  // namespace

void startUp(Program& program) {
  // The function-key line and the screen mode of the PC have no counterpart
  // on a terminal; the screen model is always 80x25 in colour.
  program.screen().showCursor(false);
  // main() checks this before the terminal is touched; checked again here so
  // that no menu ever runs on a block that was not set up.
  if (program.state.stateReady != kStateReady) {
    throw runtime::ProgramEnd(3, "poolsheets: " + program.stateFilePath + ": the shared state is not set up");
  }

  // The main trap lives as long as start-up runs, which is the program's
  // whole life; an end of the program that unwinds through here takes it
  // out of force with it, so that nothing is left pointing at it.
  MainErrorTrap mainTrap(program);
  ArmedTrap armed(program.rt.traps, mainTrap);

  program.pageLength = derivePageLength(program.state, program.pageLength);
  if (program.state.runMode == kPickSheetMode) {
    pickSheetMenu(program);
  } else {
    playerMenu(program);
  }
}

}  // namespace poolsheets
