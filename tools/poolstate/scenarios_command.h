#pragma once
// poolstate scenarios: who can still win the held week, as text of 80
// columns or as JSON.

#include <string>

#include "poolstate/scoring_commands.h"
#include "scoring/scenarios.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

ScoringReply scenariosCommand(SharedState& state, const ScoringRequest& request);

std::string scenariosText(const SharedState& state, const scoring::StillPossible& still);

}  // namespace poolsheets::tools
