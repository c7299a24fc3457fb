#pragma once
// Final scores into the schedule: `poolstate import-results` reads the games
// files that leagues and sports sites publish (one row a game: week, the two
// teams, their scores; a season and a game type when the file covers more).
// Each row finds its game of the stored schedule by week and teams; its
// scores give the result, and the tie-breaker game's scores give the week's
// total. A score not yet in (empty) changes nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "poolstate/csv_table.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

struct ResultsImport {
  std::string csvName;            // for the messages
  std::string_view csv;
  std::optional<int> week;        // --week: that week's rows only
  std::optional<int> season;      // --season
  std::string teamsName;          // --teams, when given
  std::optional<std::string_view> teams;
};

struct ResultsImported {
  int results = 0;                // games whose result was stored
  int totals = 0;                 // tie-breaker totals stored
  int notFinal = 0;               // rows without both scores
  std::vector<int> weeks;         // weeks that took a result or a total
  // "CSV:LINE: ..." for a score that disagrees with a closed week, which
  // never changes.
  std::vector<std::string> warnings;
};

// All or nothing: a row that matches no game of the schedule, a score that is
// not a score or a game listed twice with other scores refuses the file,
// each named "CSV:LINE: ...", and the state is untouched.
std::optional<ResultsImported> importResults(SharedState& state, const ResultsImport& import,
                                             ImportProblems& problems);

}  // namespace poolsheets::tools
