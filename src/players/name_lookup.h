#pragma once
// The player name lookup: every active player, sorted by name, with the player
// number in front, 40 to a page. Read-only; F9 at a number prompt shows it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/program.h"

namespace poolsheets {

// The name sort keys (player_table.h) of every active player 1..99 in
// ascending order.
std::vector<std::string> sortedLookupKeys(const SharedState& state);

// The caller's text window must be the whole screen; on return it is again,
// the last page stays on the screen and the field request and key flags are changed.
void playerNameLookup(Program& program);

// The same list as a way to pick a player, for screens that take the player
// straight from it: a bar on one name that the arrows, PgUp/PgDn, Home and
// End move, letters typed find the first name that begins with them (last
// name, a blank, first name), Enter takes the player under the bar and ESC
// takes none. Players the caller names are marked with "*" beside the number.
struct PlayerChoice {
  std::string_view title{};            // row 1, centred in reverse colours
  std::function<bool(int)> listed{};   // which active players are listed; all when empty
  std::function<bool(int)> marked{};   // which listed players carry the mark; none when empty
  std::string legend{};                // row 2: what the mark or the list means
  std::string_view nobody{};           // boxed when nobody is listed
};
// The same text window contract as playerNameLookup.
std::optional<int> choosePlayer(Program& program, const PlayerChoice& choice);

}  // namespace poolsheets
