/*
 * Formats the still-possible outcomes of the held week for the scenarios command. scenariosCommand
 * finds the held week and asks scoring::stillPossible for the counts, then answers with JSON or
 * with scenariosText. A held week of 0, or a reason given by stillPossible, becomes the reply's
 * refusal instead. scenariosText lays out the games left, the tie-breaker total, a table of how
 * many outcomes give each player each place and, when few games are left, one sentence per
 * contender.
 */
#include "poolstate/scenarios_command.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "poolstate/cp437_text.h"
#include "poolstate/csv_table.h"
#include "poolstate/still_possible_json.h"
#include "scoring/held_week.h"
#include "state/schedule.h"

namespace poolsheets::tools {

namespace {

constexpr int kWidth = 80;
constexpr int kIndent = 4;
// Width of the name column, matching the %-27s of the header line.
constexpr std::size_t kNameWidth = 27;

// Lines of code page 437 text broken to the width, each shown as UTF-8.
std::string wrapped(const std::string& bytes, int indent) {
  std::string out;
  for (const std::string& l : scoring::wrappedLines(bytes, kWidth, indent)) out += shownCp437(l) + "\n";
  return out;
}

// Pads or cuts the code page 437 name to exactly width bytes before converting it for display, so
// the number columns after it line up.
std::string padded(std::string bytes, std::size_t width) {
  bytes.resize(width, ' ');
  return shownCp437(bytes);
}

}  // namespace

std::string scenariosText(const SharedState& state, const scoring::StillPossible& still) {
  const std::string week = std::to_string(still.week);
  std::string out = "WEEK " + week + ": WHO CAN STILL WIN\n";
  if (still.gamesLeft.empty()) {
    out += "Every game is in.\n";
  } else {
    std::string games;
    for (const int g : still.gamesLeft)
      games += (games.empty() ? "" : ", ") + std::to_string(g) + " " + trimmed(awayTeamName(state, still.week, g)) +
               " at " + trimmed(homeTeamName(state, still.week, g));
    // The list of games left is wrapped with an indent of 2, so its continuation lines sit under
    // the text.
    out += wrapped("Games left: " + games + " (" + std::to_string(still.outcomes) + " ways they can end)", 2);
  }
  const std::optional<std::int32_t> total = tieBreakerTotal(state, still.week);
  out += total ? "Tie-breaker total: " + std::to_string(*total) + "\n" : "Tie-breaker total: not in yet\n";
  if (scoring::everythingIn(still)) out += "Every result and the total are in: the places stand.\n";
  if (!still.gamesLeft.empty())
    out += "A game left is taken as won by one team or the other: a tie is not considered.\n";
  if (still.players.empty()) return out + "No sheets yet.\n";

  char line[128];
  // The header's %3s and a space line up with each row's padded number and its space, for player
  // numbers below 1000.
  std::snprintf(line, sizeof line, "\n%3s %-27s %5s %5s %5s\n", "No", "Name", "1st", "2nd", "3rd");
  out += line;
  for (const scoring::ScenarioPlayer& p : still.players) {
    std::snprintf(line, sizeof line, " %5lld %5lld %5lld\n", static_cast<long long>(p.firstIn),
                  static_cast<long long>(p.secondIn), static_cast<long long>(p.thirdIn));
    out += (p.number < 10 ? "  " : p.number < 100 ? " " : "") + std::to_string(p.number) + " " +
           padded(p.name, kNameWidth) + line;
  }
  // The wording depends on totalIn: without the total, a place counts when some total would give
  // it.
  out += wrapped("Of the " + std::to_string(still.outcomes) + " ways the games left can end, those " +
                     (still.totalIn ? "that give" : "in which some total gives") + " the place (alone or shared).",
                 0);

  // Sentences are written only when the games left are at most kWordsGamesLeft and something is
  // still open, and only for players whose first is set.
  if (still.gamesLeft.size() <= static_cast<std::size_t>(scoring::kWordsGamesLeft) && !scoring::everythingIn(still)) {
    out += "\n";
    for (const scoring::ScenarioPlayer& p : still.players)
      if (p.first) out += wrapped(scoring::scenarioSentence(p), kIndent);
  }
  return out;
}

ScoringReply scenariosCommand(SharedState& state, const ScoringRequest& request) {
  ScoringReply reply;
  const int week = scoring::heldWeek(state);
  if (week == 0) {
    reply.refusal = "NO PICKS ARE HELD";
    return reply;
  }
  const auto still = scoring::stillPossible(state, week);
  if (!still) {
    reply.refusal = still.reason();
    return reply;
  }
  // JSON output goes straight from the scoring result; the text form also reads team names and the
  // total from the state.
  reply.out = request.json ? stillPossibleJson(*still).dump() + "\n" : scenariosText(state, *still);
  return reply;
}

}  // namespace poolsheets::tools
