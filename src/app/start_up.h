#pragma once
// Start-up, the two menus and the hand-back to the suite's main program.

#include "state/program.h"

namespace poolsheets {

// Arms the main trap, derives the page length and runs the menu of runMode.
// Leaves only through hand-back or an exception that ends the program.
void startUp(Program& program);
void playerMenu(Program& program);
void pickSheetMenu(Program& program);
// Writes the state and starts programPath + "ZOV" in place of this program.
// Returns only when the state could not be written (the message was shown);
// the menu then carries on.
void handBack(Program& program);

}  // namespace poolsheets
