#pragma once
// The hand-back to the suite's main program.

#include "app/leaving.h"
#include "state/program.h"

namespace poolsheets {

// Writes the state and starts programPath + "ZOV" in place of this program,
// by the rule of stateWrittenToLeave: false when a first try could not write
// the state and the menu carries on.
bool handBack(Program& program, LeaveTry attempt = LeaveTry::First);

}  // namespace poolsheets
