#pragma once
// `poolstate show`: the state block as a person reads it, or as JSON.
// Every text is given in the escaped notation of text_escapes.h, so printer
// control strings show their bytes and anything shown can be typed back
// with `poolstate set`.

#include <string>

#include "state/shared_state.h"

namespace poolsheets::tools {

std::string stateReport(const SharedState& state, const std::string& path);
std::string stateJson(const SharedState& state, const std::string& path);

// Control value names used by the program ("currentWeek" for 2), "" for the
// indices it does not use.
std::string controlValueName(int index);
// Shared text names ("reportTitle" for 2), "" for the others.
std::string sharedTextName(int index);
// Printer string names by the table's numbering 1..16 ("formFeed" for 3).
std::string printerStringName(int number);

}  // namespace poolsheets::tools
