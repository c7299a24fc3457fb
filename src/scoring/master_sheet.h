#pragma once
// The master pick sheet as plain data: every sheet of the held week with its
// picks, whether it was verified, and the running score and place the week's
// scoring gives it from the results in so far; how many picked each side of
// every game.

#include <array>
#include <cstdint>
#include <vector>

#include "scoring/refusable.h"
#include "scoring/week_score.h"
#include "state/shared_state.h"

namespace poolsheets::scoring {

struct MasterLine {
  PlayerWeek week;                               // score, place, guess and options as scored
  std::array<std::int16_t, kPickGames> picks{};  // by game 1..18
  bool verified = false;
};

struct MasterSheet {
  WeekScore score;                 // the games with their results, the tie-breaker game
  std::vector<MasterLine> sheets;  // by player number
  bool resultsIn = false;          // a result (a tie or no contest too) is in for some game
  std::array<int, kPickGames> pickedAway{};  // by game 1..18: how many sheets picked each side
  std::array<int, kPickGames> pickedHome{};
};

// Refused as scoreWeek refuses.
Refusable<MasterSheet> masterSheet(const SharedState& state, int week);

}  // namespace poolsheets::scoring
