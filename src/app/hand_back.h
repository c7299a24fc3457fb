#pragma once
// The hand-back to the suite's main program.

#include "state/program.h"

namespace poolsheets {

// Writes the state and starts programPath + "ZOV" in place of this program.
// Returns only when the state could not be written (the message was shown);
// the menu then carries on.
void handBack(Program& program);

}  // namespace poolsheets
