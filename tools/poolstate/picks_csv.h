#pragma once
// The week's sheets in and out as CSV: `poolstate import-picks` and
// `export-picks`. One row a player: the player (`number`, or `firstName` and
// `lastName`), the picks `g1`..`g18` (1 or A for the away team, 2 or H for the
// home team, or the team's name as the schedule holds it), the points written
// beside them `p1`..`p18`, the tie-breaker guess and the two side options.
//
// The pick tables hold one week at a time: picks for another week start that
// week (the scoring's rules decide when that is allowed), picks for the held
// week change the sheets of the players in the file and keep the others. A
// row changes what the file has columns for: a file of tie-breaker guesses
// alone keeps every pick.

#include <optional>
#include <string>
#include <string_view>

#include "poolstate/csv_table.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

struct PicksImport {
  std::string csvName;        // for the messages
  std::string_view csv;
  std::optional<int> week;    // --week; else the file's week column, else the current week
  bool transliterate = false; // names' letters code page 437 lacks lose their accent
};

struct PicksImported {
  int week = 0;
  int players = 0;            // rows taken
  int newSheets = 0;          // of those, players who had nothing on the sheet before
  int changedSheets = 0;      // players whose sheet the file changed
  int unchangedSheets = 0;    // rows that say what the sheet held already
  int sheets = 0;             // sheets the week holds now
  bool newWeek = false;       // the tables held another week before
};

// Every problem of a row is listed as "CSV:LINE: ..."; a refusal of the week
// itself (its picks are closed, another week is still open) is `refusal`.
// Either way the state is untouched.
std::optional<PicksImported> importPicks(SharedState& state, const PicksImport& import, ImportProblems& problems,
                                         std::string& refusal);

// The held week's sheets with the columns the import reads: week, number,
// firstName, lastName, g1..gN and p1..pN for the week's N games, tieBreaker,
// gamesRightOption, mondayTieOption, and verified (1 when the sheet was
// keyed twice alike, else 0), which the import passes over. A row for every
// active player with anything on the sheet; picks as the team's name.
std::string exportPicks(const SharedState& state);

}  // namespace poolsheets::tools
