#pragma once
// The suite's main menu, "OFFICE FOOTBALL POOL": choices 1 and 2 hand the
// state to poolsheets in its player or pick-sheet mode; the week's screens and
// reports run here.

#include "state/program.h"

namespace poolsheets {

// Arms the main trap, derives the page length and runs the menu until ESC
// with the state written (status 0), or until poolsheets has been started in
// this program's place. ESC with a state that cannot be written says why and
// stays; a second ESC in a row ends the program (runtime::ProgramEnd).
int runZovMenu(Program& program);

}  // namespace poolsheets
