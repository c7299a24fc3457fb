#pragma once
// The held week as typed data over the shared state: the pick tables hold one
// week's sheets at a time (control value 50), the schedule holds its results,
// its tie-breaker total and game, and the control values its money rules.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "scoring/rules.h"
#include "state/shared_state.h"

namespace poolsheets::scoring {

// The week whose picks the tables hold; 0 when none.
int heldWeek(const SharedState& state);

// The rules of the pool that a week is scored and paid by.
struct WeekRules {
  bool pointsColumn = false;       // control value 8
  bool gamesRightOffered = false;  // control value 14
  bool mondayTieOffered = false;   // control value 17
  bool mondayNight = false;        // control value 32: the total is Monday night's
  std::int64_t weeklyFee = 0;
  std::array<std::int64_t, kPrizePlaces> prizePercents{};
  std::int64_t gamesRightFee = 0;
  std::int64_t mondayTieFee = 0;
  TieBreakerRule tieBreakerRule = TieBreakerRule::Closest;
};
WeekRules readRules(const SharedState& state);

// The number of games and their results.
WeekGames readGames(const SharedState& state, int week);

// The tie-breaker game when none is chosen: with a Monday-night total
// (control value 32 non-zero) the week's last game on a Monday, or its last
// game when none is on Monday; otherwise the week's last game. 0 without games.
int defaultTieBreakerGame(const SharedState& state, int week);
// The chosen game when it is one of the week's games, else the default.
int tieBreakerGame(const SharedState& state, int week);

// The tie-breaker guess of an entry: its digits, blanks around them allowed;
// none for an empty entry or one that holds anything but digits.
std::optional<std::int64_t> guessFromText(const std::string& text);
// "X" (either case, blanks around it allowed): in the option.
bool optionEntered(const std::string& text);

// Player p's sheet as the tables hold it.
Sheet readSheet(const SharedState& state, int player);
// Stores a sheet: picks and points of games 1..18, the guess as digits and
// "X" for the options entered; nothing else of the player changes, but for
// the verified mark, which a sheet that differs from the stored one loses:
// the second keying vouched for the sheet as it stood.
void writeSheet(SharedState& state, int player, const Sheet& sheet);

// Whether the held sheet was verified by a second keying, every field keyed
// twice alike (PlayerPicks(p, 0, 1)). Only the second keying sets the mark;
// writeSheet, clearing the held week and deleting the player take it away.
bool sheetVerified(const SharedState& state, int player);
void markSheetVerified(SharedState& state, int player);

// A sheet takes part when it picks a game of the week, holds a guess, or
// enters an option the pool offers (an "X" for an option not offered counts
// for nothing). Only active players have sheets.
bool sheetTakesPart(const Sheet& sheet, int games, const WeekRules& rules);
bool hasSheet(const SharedState& state, int player, int week);

// The sheets of the week that take part, and how many of them are verified.
struct SheetsIn {
  int sheets = 0;
  int verified = 0;
  int unverified() const { return sheets - verified; }
};
SheetsIn sheetsIn(const SharedState& state, int week);

// A sheet as it stands against the week's games and results so far, for a
// screen that shows it while it is typed.
SheetTally tallyAgainstWeek(const SharedState& state, int week, const Sheet& sheet);

// The player's name as the results show it: first name, middle initial when
// not blank, last name, as stored, single blanks between.
std::string poolPlayerName(const SharedState& state, int player);

}  // namespace poolsheets::scoring
