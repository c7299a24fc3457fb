#pragma once
#include "state/program.h"
namespace poolsheets {
// F7 of the player menu: paper size and heading method of the player reports.
void setPrintOptions(Program& program);
}  // namespace poolsheets
