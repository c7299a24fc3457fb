#pragma once
// The order of the player list and the labels: one sort key per active player,
// built from the record by the chosen sequence and sorted by character codes.

#include <cstdint>
#include <string>
#include <vector>

#include "state/shared_state.h"

namespace poolsheets {

// Sequence codes of control values 30 (list) and 40 (labels).
namespace sequence {
inline constexpr int name = 1;
inline constexpr int departmentThenName = 2;
inline constexpr int playerNumber = 3;
}  // namespace sequence

// The key of one player: sequence 1 the name sort key of the player table;
// sequence 2 the department code (5) in front of that; sequence 3 the number
// alone. Every key ends with the player number right-aligned in two
// characters (playerNumberInKey), so no two keys are equal.
std::string playerSortKey(const SharedState& state, int playerNumber, int orderSequence);

// Keys of the active players numbered 1 up to highestPlayerNumber, in ascending order.
std::vector<std::string> sortedPlayerKeys(const SharedState& state, int orderSequence);

}  // namespace poolsheets
