#include "picksheets/schedule.h"

#include <algorithm>

namespace poolsheets {

std::string dateText(const SharedState& state, int week) {
  // Slot 1 holds the date even in a week without games.
  return gameDateText(state, week, 1);
}

int earliestEarlyDay(const SharedState& state, int week, int count) {
  // With a Monday night tie breaker, Tuesday to Saturday are early; with a tie
  // breaker game, Monday to Friday. Codes without a day name (Sunday is 7) are
  // never early: a notice naming no day would tell the player nothing.
  const bool mondayNight = state.control(cv::mondayNightTieBreaker) != 0;
  const int first = mondayNight ? 2 : 1;
  const int last = mondayNight ? 6 : 5;
  int earliest = kNoEarlyDay;
  const int games = std::min(count, kMaxGames);
  for (int g = 1; g <= games; ++g) {
    const int c = dayCode(state, week, g);
    if (c >= first && c <= last && c < earliest) earliest = c;
  }
  return earliest;
}

}  // namespace poolsheets
