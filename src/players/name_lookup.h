#pragma once
// The player name lookup: every active player, sorted by name, with the player
// number in front, 40 to a page. Read-only; F9 at a number prompt shows it.

#include <string>
#include <vector>

#include "state/program.h"

namespace poolsheets {

// The 28-character sort key of an active player: last name (15), first name
// (10) and middle initial (1), upper-cased, then the number right-aligned in two.
std::string lookupKey(const SharedState& state, int playerNumber);
// The keys of every active player in ascending order.
std::vector<std::string> sortedLookupKeys(const SharedState& state);
// The player number at the end of a key.
int playerNumberOfKey(const std::string& key);

// The caller's text window must be the whole screen; on return it is again,
// the last page stays on the screen and the field request and key flags are changed.
void playerNameLookup(Program& program);

}  // namespace poolsheets
