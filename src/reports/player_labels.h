#pragma once
#include "state/program.h"
namespace poolsheets {
// Option 3 of the player menu: mailing labels of 4 to 14 lines.
void printPlayerLabels(Program& program);
}  // namespace poolsheets
