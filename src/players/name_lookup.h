#pragma once
// The player name lookup: every active player, sorted by name, with the player
// number in front, 40 to a page. Read-only; F9 at a number prompt shows it.

#include <string>
#include <vector>

#include "state/program.h"

namespace poolsheets {

// The name sort keys (player_table.h) of every active player 1..99 in
// ascending order.
std::vector<std::string> sortedLookupKeys(const SharedState& state);

// The caller's text window must be the whole screen; on return it is again,
// the last page stays on the screen and the field request and key flags are changed.
void playerNameLookup(Program& program);

}  // namespace poolsheets
