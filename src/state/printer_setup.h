#pragma once
// The printer control strings that the suite's printer set-up gives a pool,
// by printer type. The stand-alone tools fill a new state with them.

#include <string>

#include "state/shared_state.h"

namespace poolsheets {

// The 16 strings of the block for printerType 1 (Epson and compatibles),
// 2 (LaserJet Series II and compatibles) or 3 (any other printer), with the
// port ("LPT1:" or "LPT2:") as printerDevice. A type outside 1..3 gets the
// strings of type 3, which send nothing but form feeds.
PrinterStrings printerStringsFor(PrinterType printerType, const std::string& port);

// "Epson", "LaserJet II", "other" (and "unknown" outside 1..3), for displays.
std::string printerTypeName(PrinterType printerType);

}  // namespace poolsheets
