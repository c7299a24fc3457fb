#pragma once
// The season schedule of the shared state, in one place: what each item of a
// ScheduleTable slot holds, the date codes, the season's bounds, the teams of
// a game and the days. Pick sheets, scoring and the tools read the table only
// through these names, so every bound on it is kept here.
//
// A week's games fill slots 1.. upwards; the first slot whose away team is 0
// ends the week. Item 0 of a game slot is the game's result. Slot 0 of a week
// holds no game but the week's tie-breaker total, its tie-breaker game, the
// fingerprint of its close and its flags; slot 0 of week 0 keeps what the last
// close changed in the control values, so that the close can be undone.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/shared_state.h"

namespace poolsheets {

// Items of a game slot (slots 1..18).
namespace sched {
inline constexpr int result = 0;    // GameResult
inline constexpr int awayTeam = 1;  // team number; 0 = no game in this slot
inline constexpr int homeTeam = 2;  // team number
inline constexpr int dateCode = 3;  // day digit then MMDDYY

// Slot 0 of a week.
inline constexpr int weekSlot = 0;
inline constexpr int tieBreakerTotal = 0;  // valid while kTotalEntered is set
inline constexpr int tieBreakerGame = 1;   // 0: the default game
inline constexpr int fingerprint = 2;      // written by the close
inline constexpr int weekFlags = 3;

// Slot 0 of week 0: the control values from before the last close.
inline constexpr int keptWeek = 0;
inline constexpr int keptCurrentWeek = 0;
inline constexpr int keptLastClosedWeek = 1;
}  // namespace sched

// Bits of a week's flags item.
inline constexpr std::int32_t kTotalEntered = 1;
inline constexpr std::int32_t kWeekClosed = 2;

// The result of a game as item 0 of its slot holds it.
enum class GameResult : std::int32_t { NotIn = 0, AwayWon = 1, HomeWon = 2, Tie = 3, NoContest = 4 };

// Control value 4 (last week of the season) kept within the table, 0..21.
int weeksInSeason(const SharedState& state);
// Control value 5 (game slots per week) kept within the table, 0..18.
int slotsPerWeek(const SharedState& state);
// Games of the week: the slots before the first slot whose away team is 0.
int gamesInWeek(const SharedState& state, int week);

// One item of a slot; 0 for a week outside 0..21, a slot outside 0..18 or an
// item outside 0..3, so that no caller reads past the table.
std::int32_t scheduleItem(const SharedState& state, int week, int slot, int item);
// Writes one item; a place outside the table is ignored.
void setScheduleItem(SharedState& state, int week, int slot, int item, std::int32_t value);

std::int32_t awayTeam(const SharedState& state, int week, int game);
std::int32_t homeTeam(const SharedState& state, int week, int game);
// The name of a team number; empty for a number outside 1..400.
std::string teamNameOf(const SharedState& state, std::int32_t team);
// The team names of item 1 (away) or item 2 (home) of the game's slot.
std::string awayTeamName(const SharedState& state, int week, int game);
std::string homeTeamName(const SharedState& state, int week, int game);

// The game's date code as stored; 0 outside the table.
std::int32_t gameDateCode(const SharedState& state, int week, int game);
// Puts a game into slot `game` (1..18) of a week (1..21); ignored elsewhere.
void setGame(SharedState& state, int week, int game, std::int32_t away, std::int32_t home, std::int32_t dateCode);

// A season as the ScheduleTable holds it, built from its games in slot order.
struct SeasonGame {
  int week = 0;  // 1..21
  std::int32_t away = 0, home = 0, dateCode = 0;
};
struct SeasonTable {
  ScheduleTable table{};
  int lastWeek = 0;   // for control value 4
  int mostGames = 0;  // for control value 5
  int weeks = 0;      // weeks that have a game
};
// Each week's games take its slots from 1 up in the order given; the caller
// keeps a week to 18 games.
SeasonTable fillSlots(const std::vector<SeasonGame>& games);

// The team numbers of a season: a name the pool knows (`known`) that the
// season still holds keeps its number; the others are let go, and the new
// names take the free numbers from 1 up in the order of `names`, so that
// season after season of renamed teams never runs out of numbers. None when
// the 400 numbers cannot hold every name.
std::optional<TeamNames> numberTeams(const TeamNames& known, const std::vector<std::string>& names);

// The result of game 1..18 of a week; a value outside 0..4 reads as not in.
GameResult gameResult(const SharedState& state, int week, int game);
void setGameResult(SharedState& state, int week, int game, GameResult result);

// The week's flags (kTotalEntered, kWeekClosed).
std::int32_t weekFlags(const SharedState& state, int week);
bool isWeekClosed(const SharedState& state, int week);
// The tie-breaker total points, when entered.
std::optional<std::int32_t> tieBreakerTotal(const SharedState& state, int week);
// Enters the total (sets kTotalEntered), or takes it back with no value.
void setTieBreakerTotal(SharedState& state, int week, std::optional<std::int32_t> total);
// The tie-breaker game slot as stored: 0 for the default game.
int storedTieBreakerGame(const SharedState& state, int week);

// A date code: the day digit, then month, day and year as two digits each.
struct GameDate {
  int dayCode = 0;  // 1 Monday .. 6 Saturday, 7 Sunday
  int month = 0;
  int day = 0;
  int year = 0;  // the last two digits
  bool operator==(const GameDate&) const = default;
};
// The date code of a date: 4091526 for Thursday (4) 09-15-26.
std::int32_t dateCodeOf(const GameDate& date);
// The parts of a positive seven-digit date code.
GameDate gameDateOf(std::int32_t dateCode);

// The first digit of the game's date code, taken with its sign position:
// 1..9 for a positive code, a negative number for a negative one, 0 for 0.
int dayCode(const SharedState& state, int week, int game);
inline constexpr int kMonday = 1;
// "M", "T", "W", "T", "F", "S" for 1..6, one blank for any other code.
char dayLetter(int code);
// "MONDAY" .. "SATURDAY" for 1..6, empty for any other code.
std::string dayName(int code);
// The game's date as the sheets print it: month, day and year pairs of its
// date code joined by "-" (a shorter code gives shorter pairs, 0 gives "--").
std::string gameDateText(const SharedState& state, int week, int game);

}  // namespace poolsheets
