#pragma once
// The question on row 25 whether the player being maintained is to be deleted.

#include "state/program.h"

namespace poolsheets {

// Asks about program.currentPlayerNumber. Yes: the record and the player's
// picks and entries are cleared, the question stays on row 25, true. Any other
// answer (N, Enter, or an answer blanked with Ctrl+End): row 25 shows again
// what it showed before, false.
bool confirmPlayerDelete(Program& program);

}  // namespace poolsheets
