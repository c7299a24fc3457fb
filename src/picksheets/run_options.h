#pragma once
#include "state/program.h"
namespace poolsheets {
// The pick-sheet menu's choices 1..5: the run options screen and the print run.
void printPickSheets(Program& program);
}  // namespace poolsheets
