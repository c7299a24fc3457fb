#pragma once
// The program's own standard output and error, for the lines said before the
// terminal is taken over and after it is given back.

#include <string_view>

namespace poolsheets::runtime {

// Writes the text to standard output as it is.
void writeStandardOutput(std::string_view text);
// Writes the text to standard error as it is (a usage text of several lines).
void writeStandardError(std::string_view text);
// One line on standard error, control bytes shown escaped (visibleText): a
// path typed on the command line must not reach the terminal as commands.
void sayOnStandardError(std::string_view line);

}  // namespace poolsheets::runtime
