#pragma once
// `poolstate set`: single elements of the state changed by name.
//
//   runMode, stateReady, printerType       16-bit integers
//   normalForeground 0..31, normalBackground 0..15
//   programPath, dataFileName              texts
//   cv.N    control value N, 0..70         32-bit integer
//   text.N  shared text N, 0..40           text
//   printer.N  printer string N, 1..16     text (the printer-string table's
//           numbering: printer.1 is printerDevice, printer.16 endOfReport)
//
// Texts are taken in the escaped notation that `show` prints: "\e" is ESC,
// "\xHH" any byte, "\\" a backslash.

#include <string>
#include <string_view>
#include <vector>

#include "state/shared_state.h"

namespace poolsheets::tools {

// Applies one NAME=VALUE to the state. Returns an error message (naming the
// assignment and what is wrong), or "" when it was applied.
std::string applyAssignment(SharedState& state, std::string_view assignment);

// Applies all of them or none: the state is changed only when every one is
// accepted. Returns the first error message, or "".
std::string applyAssignments(SharedState& state, const std::vector<std::string>& assignments);

}  // namespace poolsheets::tools
