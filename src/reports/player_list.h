#pragma once
#include "state/program.h"
namespace poolsheets {
// Option 2 of the player menu: the player list in one of three orders.
void printPlayerList(Program& program);
}  // namespace poolsheets
