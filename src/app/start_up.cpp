#include "app/start_up.h"

#include "app/menus.h"
#include "console/error_traps.h"
#include "runtime/screen.h"
#include "state/page_length.h"

namespace poolsheets {

namespace {

constexpr int kPickSheetMode = 2;

}  // namespace

void startUp(Program& program) {
  // The function-key line and the screen mode of the PC have no counterpart
  // on a terminal; the screen model is always 80x25 in colour.
  program.screen().showCursor(false);
  // A block that is not set up never gets here: loadState refuses it before
  // the terminal is touched.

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
