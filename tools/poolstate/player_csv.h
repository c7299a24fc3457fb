#pragma once
// The players in and out as CSV: `poolstate import-players` and
// `export-players`. Columns are the fields the maintenance screen shows, named
// as the record names them, plus the player number.
//
// An import runs in three stages: parse (the CSV's columns and rows, nothing
// known of the pool), check (each row against the pool: which player it is,
// its values in the record's form, every problem listed) and apply (the plan
// into the state, which cannot fail).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "poolstate/csv_table.h"
#include "state/player_fields.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

struct PlayerImportOptions {
  bool replace = false;        // rows of players in the pool update them
  bool transliterate = false;  // letters code page 437 lacks lose their accent
  bool truncate = false;       // texts longer than their field are cut
};


struct ParsedPlayers {
  std::string csvName;
  int headerLine = 1;
  std::optional<std::size_t> numberColumn;
  std::vector<const PlayerField*> columns;  // per CSV column; none for number
  std::vector<CsvRow> rows;
};

// What one row does to the pool.
struct PlayerChange {
  enum Kind { New, Update, LeaveAlone } kind;
  int line = 0;
  int number = 0;
  std::vector<std::pair<const PlayerField*, std::string>> values;  // code page 437, checked
};

struct PlayerPlan {
  std::vector<PlayerChange> changes;
  // Rows left alone whose values differ from the pool's.
  int differing = 0;
  // "CSV:LINE: ..." for each text transliterated or cut.
  std::vector<std::string> notes;
};

struct PlayersImported {
  int added = 0;
  int updated = 0;
  int unchanged = 0;
  int differing = 0;  // of the unchanged: rows --replace would have applied
  std::vector<std::string> notes;
};

std::optional<ParsedPlayers> parsePlayers(const std::string& csvName, std::string_view csv,
                                          ImportProblems& problems);

// A row is a player in the pool when its number names an active player of
// the same first and last name, or, without a number, when its names match
// one active player's (case-blind, blanks trimmed). Without replace such rows
// are left alone; a number that names an active player of another name is
// refused. With replace a row with a number updates that player, and then
// the name columns may be left out.
std::optional<PlayerPlan> checkPlayers(const SharedState& state, const ParsedPlayers& parsed,
                                       const PlayerImportOptions& options, ImportProblems& problems);

PlayersImported applyPlayers(SharedState& state, const PlayerPlan& plan);

// The three stages: the state changes only when every row is good.
std::optional<PlayersImported> importPlayers(SharedState& state, const std::string& csvName, std::string_view csv,
                                             const PlayerImportOptions& options, ImportProblems& problems);

// Every active player in number order: number, then the columns in record
// order; texts as UTF-8, guarded against spreadsheet formulas.
std::string exportPlayers(const SharedState& state);

}  // namespace poolsheets::tools
