#pragma once
// Who can still win as JSON, one object for `scenarios --json` and for the
// "stillPossible" member of `results --json`:
// {"week": 5, "gamesLeft": [9, 14], "totalIn": false, "players": [{"number":
// 25, "first": true, "second": true, "third": false, "outcomes": 4,
// "firstIn": 3}]}

#include <nlohmann/json_fwd.hpp>

#include "scoring/scenarios.h"

namespace poolsheets::tools {

nlohmann::ordered_json stillPossibleJson(const scoring::StillPossible& still);

}  // namespace poolsheets::tools
