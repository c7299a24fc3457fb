#pragma once
// The hand-back to the suite's main program.

#include "state/program.h"

namespace poolsheets {

// Whether the ESC that asks for the hand-back follows one whose state could
// not be written, with nothing else done at the menu in between.
enum class HandBackTry { First, Again };

// Writes the state and starts programPath + "ZOV" in place of this program.
// When the state cannot be written, a first try shows the reason on row 25
// and returns false, so that the menu carries on and the user may free the
// disk and press ESC again; a try again ends the program (runtime::ProgramEnd,
// status 1), whose ending writes the emergency copy, so that the user is
// never held in the program.
bool handBack(Program& program, HandBackTry attempt = HandBackTry::First);

}  // namespace poolsheets
