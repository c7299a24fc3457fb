#pragma once
// Start-up: the main trap, the page length and the menu of the run mode.

#include "state/program.h"

namespace poolsheets {

// Arms the main trap, derives the page length and runs the menu of runMode.
// Leaves only through hand-back or an exception that ends the program.
void startUp(Program& program);

}  // namespace poolsheets
