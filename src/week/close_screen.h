#pragma once
// Close Or Reopen A Week: what closing the held week books, and the close or
// the reopen of the last closed week.

#include "state/program.h"

namespace poolsheets {

void closeOrReopenWeek(Program& program);

}  // namespace poolsheets
