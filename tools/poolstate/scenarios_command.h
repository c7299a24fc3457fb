#pragma once
// poolstate scenarios: who can still win the held week, as text of 80
// columns or as JSON, and the same JSON object for `results --json` while
// the week is open.

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "poolstate/scoring_commands.h"
#include "scoring/scenarios.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

ScoringReply scenariosCommand(SharedState& state, const ScoringRequest& request);

// {"week": 5, "gamesLeft": [9, 14], "totalIn": false, "players": [{"number":
// 25, "first": true, "second": true, "third": false, "outcomes": 4,
// "firstIn": 3}]}
nlohmann::ordered_json stillPossibleJson(const scoring::StillPossible& still);

std::string scenariosText(const SharedState& state, const scoring::StillPossible& still);

}  // namespace poolsheets::tools
