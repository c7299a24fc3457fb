#pragma once
// The run options screen of the pick sheets and the print run it starts.
#include <string>

#include "picksheets/pick_sheet_options.h"
#include "state/program.h"

namespace poolsheets {

// The report file of a layout: "PKSHT" + the layout digit + ".RPT".
std::string pickSheetFileName(int layout);

// The pick-sheet menu's choices 1..5: the run options screen and the print run.
void printPickSheets(Program& program);

}  // namespace poolsheets
