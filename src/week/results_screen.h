#pragma once
// Enter Game Results: the week's results typed from the result sheet.

#include "state/program.h"

namespace poolsheets {

void enterGameResults(Program& program);

}  // namespace poolsheets
