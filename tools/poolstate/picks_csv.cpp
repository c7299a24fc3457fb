/*
 * Moves one week's pick sheets between the pool state and a CSV file, in both directions.
 * importPicks refuses the whole file on the first pass if its header has unknown, repeated or
 * missing columns, then settles one week and gets a picks-ready copy of the state from
 * scoring::startWeekPicks. It then reads each row onto the sheet the pool holds for that player.
 * It commits only when no row raised a problem, swapping the caller's state for an edited copy.
 * exportPicks writes the held week's sheets in the same columns, with cells the import reads back
 * to the same sheets.
 */
#include "poolstate/picks_csv.h"

#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "poolstate/cp437_text.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "scoring/week_score.h"
#include "state/player_table.h"
#include "state/schedule.h"

namespace poolsheets::tools {

namespace {

constexpr int kMaxPoints = 99;     // what the points column of a sheet holds
// The largest tie-breaker guess the import accepts and the export writes out; an exported guess
// above it becomes an empty cell.
constexpr std::int64_t kMaxGuess = 999;

std::string gameColumn(int game) { return "g" + std::to_string(game); }
std::string pointsColumn(int game) { return "p" + std::to_string(game); }

// The names of every column the import reads, lower case.
std::set<std::string> knownColumns() {
  // "verified" is the export's own column, read so that an exported file goes
  // back in; a sheet is verified only by keying it twice, never by a file.
  std::set<std::string> names{"week", "number", "firstname", "lastname", "tiebreaker", "gamesrightoption",
                              "mondaytieoption", "verified"};
  // Adds g1..gN and p1..pN for every game a week can hold, so a column beyond a given week's games
  // is still known and is refused later cell by cell, not as an unknown column.
  for (int g = 1; g <= kMaxGames; ++g) {
    names.insert(gameColumn(g));
    names.insert(pointsColumn(g));
  }
  return names;
}

// Wraps a built name such as "g7" as the one-name list that CsvTable::column takes.
std::optional<std::size_t> columnNamed(const CsvTable& table, const std::string& name) {
  return table.column({std::string_view(name)});
}

// A stored name trimmed and lower-cased the same way cellText treats a file's name cell, so the
// two compare directly.
std::string storedName(const SharedState& state, int player, const RecordField& f) {
  return cp437Lower(trimmed(playerText(state, player, f)));
}

// A team's name as a pick cell carries it: the name, unless it could be
// taken for a side's letter or number or for the other team.
std::string pickCell(const SharedState& state, int week, int game, std::int16_t pick) {
  // Only an away or home pick has a cell; any other value exports as empty, which the import reads
  // as no pick.
  if (pick != scoring::kPickAway && pick != scoring::kPickHome) return "";
  const std::string away = trimmed(awayTeamName(state, week, game));
  const std::string home = trimmed(homeTeamName(state, week, game));
  const std::string& name = pick == scoring::kPickAway ? away : home;
  auto plain = [](const std::string& n) {
    const std::string lower = cp437Lower(n);
    return !lower.empty() && lower != "a" && lower != "h" && lower != "1" && lower != "2" && lower != "0";
  };
  // For example, away "A" and home "Bears" export as "A"/"H", because "a" would read back as the
  // away side whichever team it named; likewise two teams whose names differ only in case.
  if (plain(away) && plain(home) && cp437Lower(away) != cp437Lower(home)) return guardedCell(utf8FromCp437(name));
  return pick == scoring::kPickAway ? "A" : "H";
}

}  // namespace

std::optional<PicksImported> importPicks(SharedState& state, const PicksImport& import, ImportProblems& problems,
                                         std::string& refusal) {
  // Every problem is recorded against the file's name and a line; bad and problems count the same
  // problems, which the per-row tallies below rely on.
  CsvProblems bad{import.csvName, problems};
  auto table = readCsv(import.csv, bad);
  if (!table) return std::nullopt;

  const std::set<std::string> known = knownColumns();
  for (const std::string& name : table->header)
    if (!known.contains(lowerAscii(trimmed(name))))
      bad.add(table->headerLine, "unknown column " + quotedValue(name) +
                                     " (the columns are number or firstName and lastName, g1..g18, p1..p18, "
                                     "tieBreaker, gamesRightOption, mondayTieOption, week)");
  refuseRepeatedColumns(*table, {}, bad);
  const auto weekColumn = table->column({"week"});
  const auto number = table->column({"number"});
  const auto first = table->column({"firstName"});
  const auto last = table->column({"lastName"});
  // A row needs a way to name its player: either the number column, or both name columns.
  if (!number && !(first && last))
    bad.add(table->headerLine, "no \"number\" column, nor \"firstName\" and \"lastName\" (which player a row is)");

  std::vector<std::optional<std::size_t>> gameColumns(kPickGames), pointColumns(kPickGames);
  bool anySheetColumn = false;
  for (int g = 1; g <= kMaxGames; ++g) {
    gameColumns[static_cast<std::size_t>(g)] = columnNamed(*table, gameColumn(g));
    pointColumns[static_cast<std::size_t>(g)] = columnNamed(*table, pointsColumn(g));
    anySheetColumn = anySheetColumn || gameColumns[static_cast<std::size_t>(g)] || pointColumns[static_cast<std::size_t>(g)];
  }
  const auto guessColumn = table->column({"tieBreaker"});
  const auto gamesRight = table->column({"gamesRightOption"});
  const auto mondayTie = table->column({"mondayTieOption"});
  anySheetColumn = anySheetColumn || guessColumn || gamesRight || mondayTie;
  // A sheet keeps what the file has no column for: a file of players alone
  // would change nothing, and is most likely the wrong file.
  if (!anySheetColumn)
    bad.add(table->headerLine, "no pick, points, tie-breaker or option column (g1..g18, p1..p18, tieBreaker, "
                               "gamesRightOption, mondayTieOption): the file changes no sheet");
  if (table->rows.empty()) bad.add(table->headerLine, "no sheets: a row a player follows the header");
  if (!bad.empty()) return std::nullopt;

  // The week: --week, else the file's own, else the pool's current week.
  const int weeks = weeksInSeason(state);
  // A week of 0 means "not yet known": with no --week and a week column, the first valid row's
  // week is taken.
  int week = import.week.value_or(0);
  if (!import.week) week = weekColumn ? 0 : state.control(cv::currentWeek);
  // Each row's week must match the one chosen, e.g. rows of 5, 5 and 6 flag the 6; with --week 3 a
  // row of 5 is flagged and the message names --week.
  for (const CsvRow& row : table->rows) {
    if (!weekColumn) break;
    const std::string text = trimmed(row.at(weekColumn));
    auto w = wholeNumber(text);
    if (!w || *w < 1 || *w > weeks) {
      bad.add(row.line, "week " + quotedValue(text) + " is not one of the season's weeks 1 to " + std::to_string(weeks));
    } else if (week == 0) {
      week = *w;
    } else if (*w != week) {
      bad.add(row.line, "week " + text + " in a file of week " + std::to_string(week) +
                            (import.week ? " (--week)" : "") + ": a file holds one week's picks");
    }
  }
  if (!bad.empty()) return std::nullopt;

  // Either step can refuse the week; the refusal goes to the caller as text rather than as a
  // problem with a line.
  auto started = scoring::startWeekPicks(state, week);
  if (!started) {
    refusal = started.reason();
    return std::nullopt;
  }
  if (std::string locked = scoring::weekLockedReason(*started, week); !locked.empty()) {
    refusal = locked;
    return std::nullopt;
  }
  // From here on the pool is the state startWeekPicks returned; the caller's state takes its
  // changes only at the end, and only if every row is clean.
  const SharedState& pool = *started;
  const int games = gamesInWeek(pool, week);
  const std::string weekText = "week " + std::to_string(week);

  // A cell as the pool's code page 437 text, lower case, for names compared
  // without regard to case; none, with the problem told, when it holds what
  // no pool text can.
  auto cellText = [&](const CsvRow& row, std::string_view column, const std::string& cell) -> std::optional<std::string> {
    Cp437Text text = cp437FromUtf8(trimmed(unguardedCell(cell)), import.transliterate);
    if (!text.refusal.empty()) {
      bad.add(row.line, std::string(column) + " " + quotedValue(trimmed(cell)) + " " + text.refusal);
      return std::nullopt;
    }
    return cp437Lower(trimmed(text.bytes));
  };

  // Sheets keyed by player number, so they are written in player order; lineOf remembers the first
  // line that named each player.
  std::map<int, scoring::Sheet> sheets;
  std::map<int, int> lineOf;
  for (const CsvRow& row : table->rows) {
    // Problems counted before this row; a row whose count grows is not kept.
    const std::size_t before = problems.count();
    // Which player.
    int player = 0;
    const std::string numberText = trimmed(row.at(number));
    // A name counts only when both cells hold text; one name alone is treated as no name.
    const bool named = first && last && !trimmed(row.at(first)).empty() && !trimmed(row.at(last)).empty();
    const auto firstName = named ? cellText(row, "firstName", row.at(first)) : std::nullopt;
    const auto lastName = named ? cellText(row, "lastName", row.at(last)) : std::nullopt;
    const bool readable = problems.count() == before;
    const std::string givenName = "\"" + trimmed(row.at(first)) + " " + trimmed(row.at(last)) + "\"";
    // An unreadable name has already been reported by cellText, so no player lookup is tried.
    if (!readable) {
      // The name's own problem is told.
    } else if (!numberText.empty()) {
      // With a number given, any name given as well must match that player's stored names,
      // ignoring case.
      auto n = wholeNumber(numberText);
      if (!n || *n < 1 || *n > kMaxPlayers) {
        bad.add(row.line, "number " + quotedValue(numberText) + " is not a player number 1 to 99");
      } else if (!isActivePlayer(pool, *n)) {
        bad.add(row.line, "player " + numberText + " is not in the pool");
      } else if (named && (firstName != storedName(pool, *n, field::firstName) ||
                           lastName != storedName(pool, *n, field::lastName))) {
        bad.add(row.line, "player " + numberText + " is " + shownCp437(scoring::poolPlayerName(pool, *n)) +
                              ", not " + givenName);
      } else {
        player = *n;
      }
    } else if (!named) {
      bad.add(row.line, "no player: a number, or a first and a last name");
    } else {
      // With only names, every active player is searched; two or more matches are refused rather
      // than guessed.
      std::vector<int> matches;
      for (int p = 1; p <= kMaxPlayers; ++p)
        if (isActivePlayer(pool, p) && firstName == storedName(pool, p, field::firstName) &&
            lastName == storedName(pool, p, field::lastName))
          matches.push_back(p);
      if (matches.empty()) bad.add(row.line, "no player in the pool is named " + givenName);
      else if (matches.size() > 1)
        bad.add(row.line, std::to_string(matches.size()) + " players are named " + givenName +
                              " (give the number)");
      else player = matches.front();
    }
    if (player != 0) {
      // A second row for the same player is refused and points back to the first row's line.
      auto [at, firstRow] = lineOf.try_emplace(player, row.line);
      if (!firstRow)
        bad.add(row.line, "player " + std::to_string(player) + " has a row already (line " +
                              std::to_string(at->second) + ")");
    }

    // The sheet as the pool holds it, with what the file's columns say over it.
    scoring::Sheet sheet = player != 0 ? scoring::readSheet(pool, player) : scoring::Sheet{};
    for (int g = 1; g <= kMaxGames; ++g) {
      const auto gi = static_cast<std::size_t>(g);
      const std::string pick = trimmed(row.at(gameColumns[gi]));
      const std::string points = trimmed(row.at(pointColumns[gi]));
      // Cells beyond the week's games are refused, e.g. a "g15" value in a week of 14 games.
      if (g > games) {
        if (!pick.empty() || !points.empty())
          bad.add(row.line, gameColumn(g) + ": " + weekText + " has " + std::to_string(games) +
                                (games == 1 ? " game" : " games"));
        continue;
      }
      // A present column clears the pick first, so an empty cell means no pick, while a missing
      // column leaves the held pick in place.
      if (gameColumns[gi]) sheet.picks[gi] = 0;
      if (!pick.empty()) {
        const std::string side = lowerAscii(pick);
        // The side codes are tried before team names, which is why pickCell never exports a name
        // that reads as a code.
        if (side == "1" || side == "a") sheet.picks[gi] = scoring::kPickAway;
        else if (side == "2" || side == "h") sheet.picks[gi] = scoring::kPickHome;
        else if (const auto text = cellText(row, gameColumn(g), pick); !text) {
          // Told: no team's name holds what the cell does.
        } else if (*text == cp437Lower(trimmed(awayTeamName(pool, week, g)))) sheet.picks[gi] = scoring::kPickAway;
        else if (*text == cp437Lower(trimmed(homeTeamName(pool, week, g)))) sheet.picks[gi] = scoring::kPickHome;
        else
          bad.add(row.line, gameColumn(g) + ": " + quotedValue(pick) + " is neither team of game " +
                                std::to_string(g) + " (" + shownCp437(trimmed(awayTeamName(pool, week, g))) + " at " +
                                shownCp437(trimmed(homeTeamName(pool, week, g))) + "); 1, 2, A, H or a team's name");
      }
      // Points work like picks: a present column with an empty cell gives 0; a missing column
      // keeps the held points.
      if (pointColumns[gi]) sheet.points[gi] = 0;
      if (!points.empty()) {
        auto p = wholeNumber(points);
        if (!p || *p < 0 || *p > kMaxPoints)
          bad.add(row.line, pointsColumn(g) + ": " + quotedValue(points) + " is not points 0 to 99");
        else sheet.points[gi] = static_cast<std::int16_t>(*p);
      }
    }
    if (guessColumn) {
      const std::string guess = trimmed(row.at(guessColumn));
      sheet.guess.reset();
      if (!guess.empty()) {
        auto g = wholeNumber(guess);
        // Also refuses any character besides the digits 0 to 9, so "+5" or "-0" fail here whatever
        // wholeNumber makes of them.
        if (!g || *g < 0 || *g > kMaxGuess || guess.find_first_not_of("0123456789") != std::string::npos)
          bad.add(row.line, "tieBreaker: " + quotedValue(guess) + " is not total points 0 to 999");
        else sheet.guess = *g;
      }
    }
    // Both option columns share one parse through a pointer to the sheet's field; an empty cell
    // turns the option off.
    for (auto [column, name, entered] : {std::tuple{gamesRight, "gamesRightOption", &sheet.gamesRightOption},
                                         std::tuple{mondayTie, "mondayTieOption", &sheet.mondayTieOption}}) {
      if (!column) continue;
      const std::string value = lowerAscii(trimmed(row.at(column)));
      *entered = value == "x" || value == "y" || value == "1";
      if (!*entered && !value.empty())
        bad.add(row.line, std::string(name) + ": " + quotedValue(trimmed(row.at(column))) + " is not X, Y, 1 or empty");
    }
    // Only rows that raised no problem are kept, and every row without a player has raised one.
    if (problems.count() == before) sheets[player] = sheet;
  }
  // A single bad row refuses the whole file, leaving the caller's state untouched.
  if (!bad.empty()) return std::nullopt;

  SharedState next = pool;
  PicksImported done;
  done.week = week;
  done.players = static_cast<int>(sheets.size());
  for (const auto& [player, sheet] : sheets) {
    const scoring::Sheet held = scoring::readSheet(pool, player);
    // An unchanged sheet is not written again: the tables keep it as typed.
    if (sheet == held) {
      ++done.unchangedSheets;
      continue;
    }
    // A held sheet equal to an empty Sheet counts the write as new; any other difference counts as
    // a change.
    ++(held == scoring::Sheet{} ? done.newSheets : done.changedSheets);
    scoring::writeSheet(next, player, sheet);
  }
  // Compares against the caller's state before the import: true when some other week was already
  // held.
  done.newWeek = scoring::heldWeek(state) != 0 && scoring::heldWeek(state) != week;
  // Counts every player with a sheet for the week, including those the file did not mention.
  for (int p = 1; p <= kMaxPlayers; ++p) done.sheets += scoring::hasSheet(next, p, week) ? 1 : 0;
  // The only point where the caller's state changes.
  state = std::move(next);
  return done;
}

std::string exportPicks(const SharedState& state) {
  // A held week of 0 gives a file of the header alone, with no game columns.
  const int week = scoring::heldWeek(state);
  const int games = week == 0 ? 0 : gamesInWeek(state, week);
  std::vector<std::string> header{"week", "number", "firstName", "lastName"};
  for (int g = 1; g <= games; ++g) header.push_back(gameColumn(g));
  for (int g = 1; g <= games; ++g) header.push_back(pointsColumn(g));
  for (const char* name : {"tieBreaker", "gamesRightOption", "mondayTieOption", "verified"}) header.push_back(name);
  std::string out = csvLine(header);
  if (week == 0) return out;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    if (!isActivePlayer(state, p)) continue;
    const scoring::Sheet sheet = scoring::readSheet(state, p);
    std::vector<std::string> row{std::to_string(week), std::to_string(p),
                                 guardedCell(utf8FromCp437(trimmed(playerText(state, p, field::firstName)))),
                                 guardedCell(utf8FromCp437(trimmed(playerText(state, p, field::lastName))))};
    // A player's row is written only if some pick, in-range points, guess or option is set;
    // otherwise the player is skipped.
    bool any = sheet.guess.has_value() || sheet.gamesRightOption || sheet.mondayTieOption;
    for (int g = 1; g <= games; ++g) {
      row.push_back(pickCell(state, week, g, sheet.picks[static_cast<std::size_t>(g)]));
      any = any || !row.back().empty();
    }
    for (int g = 1; g <= games; ++g) {
      const std::int16_t points = sheet.points[static_cast<std::size_t>(g)];
      // Points outside what a sheet holds are not carried: the import would refuse them.
      row.push_back(points > 0 && points <= kMaxPoints ? std::to_string(points) : "");
      any = any || !row.back().empty();
    }
    if (!any) continue;
    // The verified cell is written for information only: the import accepts the column but never
    // reads it.
    row.push_back(sheet.guess && *sheet.guess <= kMaxGuess ? std::to_string(*sheet.guess) : "");
    row.push_back(sheet.gamesRightOption ? "X" : "");
    row.push_back(sheet.mondayTieOption ? "X" : "");
    row.push_back(scoring::sheetVerified(state, p) ? "1" : "0");
    out += csvLine(row);
  }
  return out;
}

}  // namespace poolsheets::tools
