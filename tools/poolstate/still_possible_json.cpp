/*
 * Turns a who-can-still-win result into an ordered JSON object. Members keep the order they are
 * set in: week, gamesLeft, totalIn, then one object per entry of still.players, in that order.
 */
#include "poolstate/still_possible_json.h"

#include <nlohmann/json.hpp>

namespace poolsheets::tools {

nlohmann::ordered_json stillPossibleJson(const scoring::StillPossible& still) {
  nlohmann::ordered_json out;
  out["week"] = still.week;
  out["gamesLeft"] = still.gamesLeft;
  out["totalIn"] = still.totalIn;
  // Set to an empty array first, so a result with no players gives [] rather than null.
  out["players"] = nlohmann::ordered_json::array();
  // The outcomes member comes from still itself, not from the player, so every player object
  // carries the same value.
  for (const scoring::ScenarioPlayer& p : still.players)
    out["players"].push_back({{"number", p.number},
                              {"first", p.first},
                              {"second", p.second},
                              {"third", p.third},
                              {"outcomes", still.outcomes},
                              {"firstIn", p.firstIn}});
  return out;
}

}  // namespace poolsheets::tools
