#pragma once
// The scoring commands of poolstate: a week's picks and results in, its
// scoring shown, the week closed into the players' records or reopened, the
// season's standings and a new season. Each command works on a state in
// memory and answers what to print and whether the state changed; the
// program around it takes the lock, saves and sets the exit status. The rules
// themselves are the scoring library's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "poolstate/csv_table.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

struct ScoringRequest {
  std::optional<int> week;        // --week
  std::optional<int> season;      // --season
  bool json = false;              // --json
  std::string csvName;            // the CSV named on the command line, read already
  std::string_view csv;
  std::string teamsName;          // --teams
  std::optional<std::string_view> teams;
  std::vector<std::string> words; // set-result: WEEK GAME RESULT
  bool transliterate = false;     // import-picks: fold what code page 437 lacks in names
};

struct ScoringReply {
  bool changed = false;           // the state is to be saved
  std::string refusal;            // why nothing changed, one line
  ImportProblems problems;        // the CSV's bad rows; nothing changed
  std::vector<std::string> warnings;  // standard error, and still done
  std::string out;                // standard output
  bool refused() const { return !refusal.empty() || !problems.empty(); }
};

ScoringReply importPicksCommand(SharedState& state, const ScoringRequest& request);
ScoringReply exportPicksCommand(SharedState& state, const ScoringRequest& request);
ScoringReply clearPicksCommand(SharedState& state, const ScoringRequest& request);
ScoringReply importResultsCommand(SharedState& state, const ScoringRequest& request);
// WEEK GAME RESULT (1, 2, T, X or 0), WEEK total N (or none), WEEK tiebreaker G.
ScoringReply setResultCommand(SharedState& state, const ScoringRequest& request);
ScoringReply resultsCommand(SharedState& state, const ScoringRequest& request);
ScoringReply closeWeekCommand(SharedState& state, const ScoringRequest& request);
ScoringReply reopenWeekCommand(SharedState& state, const ScoringRequest& request);
ScoringReply standingsCommand(SharedState& state, const ScoringRequest& request);
ScoringReply newSeasonCommand(SharedState& state, const ScoringRequest& request);

// The week's scoring as `results` prints it: plain text of 80 columns, or
// the JSON object of `results --json`; the refusal's reason when the week
// cannot be scored.
std::string resultsText(const SharedState& state, int week, std::string& refusal);
std::string resultsJson(const SharedState& state, int week, std::string& refusal);
// The season so far, best first.
std::string standingsText(const SharedState& state);
std::string standingsJson(const SharedState& state);

}  // namespace poolsheets::tools
