#pragma once
// ESC at a menu of poolsheets or ZOV leaves the program (handing the state
// back, or ending) only with the state on disk; the user is never held in it.

#include "state/program.h"

namespace poolsheets {

// Whether the ESC follows one whose state could not be written, with nothing
// else done at the menu in between.
enum class LeaveTry { First, Again };

// Writes the state for the way out. True when it is on disk. When it cannot
// be written, a first try shows the reason on row 25 until a key and gives
// false, so that the menu carries on and the user may free the disk and press
// ESC again; a try again ends the program (runtime::ProgramEnd, status 1),
// whose ending writes the emergency copy and names it.
bool stateWrittenToLeave(Program& program, LeaveTry attempt);

}  // namespace poolsheets
