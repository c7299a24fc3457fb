#pragma once
// A week's scoring as a close books it, in one piece of plain data: what the
// results report, the results screen and `results --json` show, and what the
// close adds to the records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scoring/refusable.h"
#include "scoring/rules.h"
#include "state/schedule.h"
#include "state/shared_state.h"

namespace poolsheets::scoring {

// A player's part in a side option.
enum class OptionStatus { Out, In, Won };

// "away", "home", "tie", "no contest", "not in".
const char* resultWord(GameResult result);
// "out", "in", "won".
const char* optionWord(OptionStatus status);

struct GameLine {
  int game = 0;
  std::string away;  // team names
  std::string home;
  GameResult result = GameResult::NotIn;
};

struct PlayerWeek {
  int number = 0;
  std::string name;
  int right = 0;
  int wrong = 0;
  int score = 0;
  std::optional<std::int64_t> guess;
  std::optional<std::int64_t> distance;  // from the total; none without a guess or a total
  int place = 0;                         // 1.. as in sport
  std::int64_t prize = 0;
  OptionStatus gamesRightOption = OptionStatus::Out;
  std::int64_t gamesRightPrize = 0;
  OptionStatus mondayTieOption = OptionStatus::Out;
  std::int64_t mondayTiePrize = 0;
  std::int64_t due = 0;  // the weekly fee unless prepaid, plus the options entered
};

struct WeekScore {
  int week = 0;
  bool closed = false;
  std::optional<std::int32_t> total;  // the tie-breaker total, once entered
  int tieBreakerGame = 0;
  std::int64_t pot = 0;               // weekly fee x sheets
  std::int64_t gamesRightPot = 0;
  std::int64_t mondayTiePot = 0;
  std::vector<GameLine> games;
  std::vector<PlayerWeek> players;    // ranking order; equal places by player number
  std::vector<int> withoutSheet;      // the active players with no sheet, by number
  int unverified = 0;                 // sheets not verified by a second keying: a warning, never a refusal
  std::int64_t remainder = 0;         // what this week leaves to the season pot
  std::int64_t seasonPot = 0;         // the season pot once this week is booked
};

// The held week's scoring. Refused for a week whose picks are not held and
// when the money settings cannot be counted with. Results not yet in count
// neither way; without a total the guesses rank only as present or not.
Refusable<WeekScore> scoreWeek(const SharedState& state, int week);

// Why picks, results or the total of the week cannot be changed now: the
// week is closed ("WEEK 5 IS CLOSED: REOPEN IT FIRST"); empty when they can.
std::string weekLockedReason(const SharedState& state, int week);

}  // namespace poolsheets::scoring
