#pragma once
// Queries on the season schedule of the shared state, for one week: the games,
// their team names, the day marks, the date of the first game and the earliest
// early game day. Only this file reads the ScheduleTable and the TeamNames for
// the sheets, so every bound on those tables is kept here.

#include <string>

#include "state/shared_state.h"

namespace poolsheets {

// Control value 4 (last week of the season) kept within the table, 0..21.
int weeksInSeason(const SharedState& state);
// Control value 5 (game slots per week) kept within the table, 0..18.
int slotsPerWeek(const SharedState& state);

// Games of the week: the slots before the first slot whose away team is 0.
int gamesInWeek(const SharedState& state, int week);
// The team name of item 1 (away) or item 2 (home) of the game's slot; empty
// for a team number outside 1..400.
std::string awayTeamName(const SharedState& state, int week, int game);
std::string homeTeamName(const SharedState& state, int week, int game);

// The first digit of the game's date code, taken with its sign position:
// 1..9 for a positive code, a negative number for a negative one, 0 for 0.
int dayCode(const SharedState& state, int week, int game);
// "M", "T", "W", "T", "F", "S" for 1..6, one blank for any other code.
char dayLetter(int code);
// "MONDAY" .. "SATURDAY" for 1..6, empty for any other code.
std::string dayName(int code);

// The date of the week's game 1 as three pairs of digits joined by "-".
std::string dateText(const SharedState& state, int week);
// The same for any game of the week: month, day and year pairs of its date code.
std::string gameDateText(const SharedState& state, int week, int game);

// No early game in the week.
inline constexpr int kNoEarlyDay = 9;
// The smallest day code among games 1..count that count as early: Tuesday to
// Saturday with a Monday night tie breaker (control value 32 non-zero), Monday
// to Friday with a tie breaker game. kNoEarlyDay when none.
int earliestEarlyDay(const SharedState& state, int week, int count);

}  // namespace poolsheets
