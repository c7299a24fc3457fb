#pragma once
// What the pick sheets and result sheets ask of the season schedule beyond
// the schedule itself (state/schedule.h): the date printed in a sheet's
// heading and the earliest early game day of the first-game notice.

#include <string>

#include "state/schedule.h"
#include "state/shared_state.h"

namespace poolsheets {

// The date of the week's game 1 as three pairs of digits joined by "-".
std::string dateText(const SharedState& state, int week);

// No early game in the week.
inline constexpr int kNoEarlyDay = 9;
// The smallest day code among games 1..count that count as early: Tuesday to
// Saturday with a Monday night tie breaker (control value 32 non-zero), Monday
// to Friday with a tie breaker game. kNoEarlyDay when none.
int earliestEarlyDay(const SharedState& state, int week, int count);

}  // namespace poolsheets
