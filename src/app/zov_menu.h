#pragma once
// The suite's main menu, "OFFICE FOOTBALL POOL": choices 1 and 2 hand the
// state to poolsheets in its player or pick-sheet mode; the week's screens and
// reports run here.

#include "state/program.h"

namespace poolsheets {

// Arms the main trap, derives the page length and runs the menu until ESC
// (status 0) or until poolsheets has been started in this program's place.
int runZovMenu(Program& program);

}  // namespace poolsheets
