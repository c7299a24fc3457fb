#pragma once
// The players in and out as CSV: `poolstate import-players` and
// `export-players`. Columns are the fields the maintenance screen shows, named
// as the record names them, plus the player number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/shared_state.h"

namespace poolsheets::tools {

struct PlayersImported {
  int added = 0;
  int replaced = 0;
};

// Imports into the state, or leaves it untouched and lists the problems
// ("CSV:LINE: ..."). With replace, a row whose number is active overwrites
// that record; without, it is refused.
std::optional<PlayersImported> importPlayers(SharedState& state, const std::string& csvName, std::string_view csv,
                                             bool replace, std::vector<std::string>& problems);

// Every active player in number order: number, then the columns in record order.
std::string exportPlayers(const SharedState& state);

}  // namespace poolsheets::tools
