#pragma once
#include "state/program.h"
namespace poolsheets {
// Option 1 of the player menu: add, change and delete player records.
void maintainPlayerRecords(Program& program);
}  // namespace poolsheets
