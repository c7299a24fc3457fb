// `poolstate import-players` on any CSV: either every problem is listed and
// the state is left exactly as it was, or the players are in, and their
// export brought back with --replace leaves the player table byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "poolstate/import_limits.h"
#include "poolstate/player_csv.h"
#include "poolstate/pool_setup.h"

using namespace poolsheets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string csv(reinterpret_cast<const char*>(data), size);
  const SharedState fresh = tools::newPoolState({});
  SharedState state = fresh;
  tools::ImportProblems problems;
  if (!tools::importPlayers(state, "players.csv", csv, {}, problems)) {
    FUZZ_CHECK(state == fresh, "refused players changed the state");
    FUZZ_CHECK(!problems.empty(), "players refused without a reason");
    FUZZ_CHECK(problems.lines.size() <= tools::kProblemsListed, "more problems listed than a screenful");
    for (const std::string& line : problems.lines)
      FUZZ_CHECK(std::string_view(line).starts_with("players.csv:"), "a problem that names no CSV line");
    return 0;
  }
  SharedState again = state;
  problems = {};
  FUZZ_CHECK(tools::importPlayers(again, "export.csv", tools::exportPlayers(state), {.replace = true}, problems)
                 .has_value(),
             "the export of imported players is refused");
  FUZZ_CHECK(again.playerTable == state.playerTable, "export and import change the player table");
  return 0;
}
