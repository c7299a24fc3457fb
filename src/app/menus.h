#pragma once
// The two menus: the player menu and the pick-sheet menu.

#include "state/program.h"

namespace poolsheets {

// Each runs until the hand-back starts the suite's main program or an
// exception ends this one.
void playerMenu(Program& program);
void pickSheetMenu(Program& program);

}  // namespace poolsheets
