/*
 * Matches each row of a published games file to a game of the stored schedule and writes the
 * results and tie-breaker totals into the shared state. importResults first checks the columns and
 * the --week range. It then narrows the rows to regular-season games of the season and week asked
 * for, and turns each row into a Final keyed by (week, game), collecting every problem before it
 * gives up. Only when no problem was reported does a second pass apply the finals, working on a
 * copy that replaces the caller's state at the end. Finals of a closed week are never stored; a
 * disagreement there becomes a warning.
 */
#include "poolstate/results_csv.h"

#include <charconv>
#include <map>
#include <set>

#include "poolstate/cp437_text.h"
#include "poolstate/schedule_csv.h"
#include "scoring/held_week.h"
#include "scoring/week_score.h"
#include "state/schedule.h"

namespace poolsheets::tools {

namespace {

// No football score comes near; a larger number is a wrong column.
constexpr int kMaxScore = 999;

// Orders the two scores as the schedule orders the sides; equal scores, 0-0 included, make a Tie.
// Example: away 17, home 24 gives HomeWon.
GameResult resultOf(int away, int home) {
  if (away > home) return GameResult::AwayWon;
  if (home > away) return GameResult::HomeWon;
  return GameResult::Tie;
}

// Words for a stored result in the closed-week warnings; NotIn falls out of the switch to "no
// result".
std::string resultText(GameResult result) {
  switch (result) {
    case GameResult::AwayWon:
      return "the away team won";
    case GameResult::HomeWon:
      return "the home team won";
    case GameResult::Tie:
      return "a tie";
    case GameResult::NoContest:
      return "no contest";
    case GameResult::NotIn:
      break;
  }
  return "no result";
}

// One final score, for its game.
struct Final {
  // CSV line of the row, used to name the earlier row when a duplicate disagrees and to place a
  // closed-week warning.
  int line = 0;
  int week = 0;
  int game = 0;
  // The scores in the schedule's away/home order, already swapped back when the file listed the
  // sides the other way.
  int awayScore = 0;
  int homeScore = 0;
};

}  // namespace

std::optional<ResultsImported> importResults(SharedState& state, const ResultsImport& import,
                                             ImportProblems& problems) {
  CsvProblems bad{import.csvName, problems};
  CsvProblems badTeams{import.teamsName, problems};
  std::map<std::string, MappedName> teamMap;
  // Without --teams the map stays empty and every team is looked up as written.
  if (import.teams) readTeamMap(*import.teams, teamMap, badTeams);

  auto table = readCsv(import.csv, bad);
  if (!table) return std::nullopt;
  // Each lookup accepts any of the listed header spellings; season and game_type are optional and
  // may come back empty.
  const auto week = columnOnce(*table, {"week"}, bad);
  const auto away = columnOnce(*table, {"away_team", "away"}, bad);
  const auto home = columnOnce(*table, {"home_team", "home"}, bad);
  const auto awayScore = columnOnce(*table, {"away_score"}, bad);
  const auto homeScore = columnOnce(*table, {"home_score"}, bad);
  const auto season = columnOnce(*table, {"season"}, bad);
  const auto gameType = columnOnce(*table, {"game_type"}, bad);
  // All five required columns are checked before returning, so one run names every missing column.
  for (auto [column, name] : {std::pair{week, "week"}, std::pair{away, "away_team"}, std::pair{home, "home_team"},
                              std::pair{awayScore, "away_score"}, std::pair{homeScore, "home_score"}})
    if (!column) bad.add(table->headerLine, std::string("no \"") + name + "\" column");
  if (import.season && !season) bad.add(table->headerLine, "--season needs a \"season\" column");
  if (!bad.empty()) return std::nullopt;

  const int weeks = weeksInSeason(state);
  // --week is checked against the stored season length, not against the file: with 18 weeks,
  // --week 19 is refused before any row is matched.
  if (import.week && (*import.week < 1 || *import.week > weeks)) {
    bad.add(table->headerLine, "--week " + std::to_string(*import.week) + ": the season has weeks 1 to " +
                                   std::to_string(weeks));
    return std::nullopt;
  }

  // Regular-season rows of the season asked for (one season a file without
  // --season), of the week asked for.
  const auto seasonGames = seasonRows(*table, gameType, season, import.season, bad);
  if (!seasonGames) return std::nullopt;
  // Without --week every season row stays and its week is checked below; with --week a row whose
  // week cell is not that number is dropped here.
  std::vector<const CsvRow*> rows;
  for (const CsvRow* row : *seasonGames)
    if (!import.week || wholeNumber(trimmed(row->at(week))) == import.week) rows.push_back(row);
  // An empty selection refuses the file instead of reporting zero results, and the message names
  // the season and week asked for.
  if (rows.empty()) {
    std::string what = "no regular-season games";
    if (import.season) what += " of season " + std::to_string(*import.season);
    if (import.week) what += " in week " + std::to_string(*import.week);
    bad.add(table->headerLine, what);
    return std::nullopt;
  }

  ResultsImported done;
  std::vector<Final> finals;
  // First final seen for each (week, game), so that the same game listed twice can be compared.
  std::map<std::pair<int, int>, Final> listed;  // (week, game)
  for (const CsvRow* row : rows) {
    const std::string weekText = trimmed(row->at(week));
    auto w = wholeNumber(weekText);
    if (!w || *w < 1 || *w > weeks) {
      bad.add(row->line, "week " + quotedValue(weekText) + " is not one of the season's weeks 1 to " +
                             std::to_string(weeks));
      continue;
    }
    // The teams as the schedule names them: through --teams, or as written.
    std::string names[2];
    std::string given[2];
    bool readable = true;
    for (int side = 0; side < 2; ++side) {
      // Side 0 reads the away column and side 1 the home column; the cell passes through
      // unguardedCell and trimming before the map lookup, as readTeamMap does with its keys.
      given[side] = trimmed(unguardedCell(row->at(side == 0 ? away : home)));
      auto mapped = teamMap.find(given[side]);
      const std::string& text = mapped == teamMap.end() ? given[side] : mapped->second.name;
      // The false argument turns transliteration off, so a name with characters outside code page
      // 437 gets a refusal instead of a folded spelling.
      Cp437Text converted = cp437FromUtf8(text, false);
      if (!converted.refusal.empty()) {
        bad.add(row->line, "team " + quotedValue(given[side]) + " " + converted.refusal);
        readable = false;
      }
      // Both sides are lower-cased and trimmed before comparing, so "DALLAS " in the file matches
      // a stored "Dallas".
      names[side] = cp437Lower(trimmed(converted.bytes));
    }
    // Both sides are converted before skipping, so a row with two bad names reports both.
    if (!readable) continue;
    int game = 0;
    bool swapped = false;
    // Stops at the first game of the week whose two teams match in either order.
    for (int g = 1; g <= gamesInWeek(state, *w) && game == 0; ++g) {
      const std::string a = cp437Lower(trimmed(awayTeamName(state, *w, g)));
      const std::string h = cp437Lower(trimmed(homeTeamName(state, *w, g)));
      if (a == names[0] && h == names[1]) game = g;
      // A game at a neutral field may be listed with the sides the other way.
      else if (a == names[1] && h == names[0]) game = g, swapped = true;
    }
    // The hint about --teams appears only when no teams file was given.
    if (game == 0) {
      bad.add(row->line, "no game " + quotedValue(given[0]) + " at " + quotedValue(given[1]) + " in week " +
                             std::to_string(*w) + " of the schedule" + (import.teams ? "" : " (--teams maps codes to names)"));
      continue;
    }
    const std::string awayText = trimmed(row->at(awayScore));
    const std::string homeText = trimmed(row->at(homeScore));
    // An empty score on either side counts the row as not final instead of refusing it, so a file
    // fetched mid-week imports the games already over.
    if (awayText.empty() || homeText.empty()) {
      ++done.notFinal;  // not played yet, or still being played
      continue;
    }
    auto as = wholeNumber(awayText);
    auto hs = wholeNumber(homeText);
    // Negative scores and anything over kMaxScore are refused as well as text that is not a whole
    // number.
    if (!as || !hs || *as < 0 || *hs < 0 || *as > kMaxScore || *hs > kMaxScore) {
      bad.add(row->line, "scores " + quotedValue(awayText) + " and " + quotedValue(homeText) +
                             " are not points 0 to 999");
      continue;
    }
    // When swapped, the file's home score is the schedule's away score: file New York 20 at Miami
    // 17, against scheduled Miami at New York, stores away 17, home 20.
    const Final f{row->line, *w, game, swapped ? *hs : *as, swapped ? *as : *hs};
    // A repeat with equal scores is accepted silently; only differing scores are a problem, naming
    // the first row's line.
    auto [at, first] = listed.try_emplace({*w, game}, f);
    if (first) finals.push_back(f);
    else if (at->second.awayScore != f.awayScore || at->second.homeScore != f.homeScore)
      bad.add(row->line, "week " + std::to_string(*w) + " game " + std::to_string(game) +
                             " is listed with other scores on line " + std::to_string(at->second.line));
  }
  // Any problem in the row pass refuses the whole file before the state is touched.
  if (!bad.empty()) return std::nullopt;

  SharedState next = state;
  std::set<int> weeksTaken;
  for (const Final& f : finals) {
    const GameResult result = resultOf(f.awayScore, f.homeScore);
    // Only the week's tie-breaker game sets the week's total, the sum of both scores: 24-20 stores
    // 44.
    const bool breaker = f.game == scoring::tieBreakerGame(next, f.week);
    const std::int32_t total = f.awayScore + f.homeScore;
    const std::string score = std::to_string(f.awayScore) + "-" + std::to_string(f.homeScore);
    // A closed week keeps what it has; the result is compared first and the total only when the
    // result agrees, so a final gives at most one warning.
    if (isWeekClosed(next, f.week)) {
      const std::string where = import.csvName + ":" + std::to_string(f.line) + ": week " + std::to_string(f.week) +
                                " is closed and keeps its ";
      const GameResult stored = gameResult(next, f.week, f.game);
      if (stored != result)
        done.warnings.push_back(where + "result of game " + std::to_string(f.game) + ", " + resultText(stored) +
                                "; the file says " + score + " (reopen-week first to change it)");
      else if (breaker && tieBreakerTotal(next, f.week) != total)
        done.warnings.push_back(where + "tie-breaker total " + std::to_string(tieBreakerTotal(next, f.week).value_or(0)) +
                                "; the file says " + score + " (reopen-week first to change it)");
      continue;
    }
    // An open week's result is overwritten whatever was stored, so a corrected file replaces an
    // earlier import.
    setGameResult(next, f.week, f.game, result);
    ++done.results;
    if (breaker) {
      setTieBreakerTotal(next, f.week, total);
      ++done.totals;
    }
    weeksTaken.insert(f.week);
  }
  // The set gives the weeks sorted and once each; a week whose finals all fell in closed weeks is
  // not listed.
  done.weeks.assign(weeksTaken.begin(), weeksTaken.end());
  state = std::move(next);
  return done;
}

}  // namespace poolsheets::tools
