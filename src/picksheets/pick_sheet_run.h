#pragma once
// The pick-sheet run: its options screen, the alignment test line, and the
// print run of the sheets it starts (the sheets themselves: sheet_layout.h).
#include <string>

#include "picksheets/pick_sheet_options.h"
#include "state/program.h"

namespace poolsheets {

// The report file of a layout: "PKSHT" + the layout digit + ".RPT".
std::string pickSheetFileName(int layout);

// The pick-sheet menu's choices 1..5: the run options screen and the print run.
void printPickSheets(Program& program);

}  // namespace poolsheets
