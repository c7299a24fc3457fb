#pragma once
// The pool's rules as functions from plain data to plain data: a game picked
// right or wrong, a sheet's score, the ranking and its places, and how a pot
// is shared. No shared state, no screen, no file.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "state/schedule.h"
#include "state/shared_state.h"

namespace poolsheets::scoring {

// A pick as PlayerPicks holds it: 0 none, 1 away team, 2 home team; any
// other value is no pick.
inline constexpr std::int16_t kPickAway = 1;
inline constexpr std::int16_t kPickHome = 2;
bool isPick(std::int16_t pick);

enum class GameCount { Right, Wrong, Neither };
// A won game counts right for its winner's pick and wrong for any other pick
// or none; a tie, a cancelled game and a result not yet in count neither.
GameCount countGame(GameResult result, std::int16_t pick);

// One player's sheet of the held week.
struct Sheet {
  std::array<std::int16_t, kPickGames> picks{};   // by game 1..18
  std::array<std::int16_t, kPickGames> points{};  // by game 1..18, as written
  std::optional<std::int64_t> guess;              // the tie-breaker guess
  bool gamesRightOption = false;                  // "X" in the games-right option
  bool mondayTieOption = false;                   // "X" in the Monday-night / tie-breaker option
  bool operator==(const Sheet&) const = default;
};

// The week's games as the sheets are scored against them.
struct WeekGames {
  int games = 0;                                  // games 1..games are on the sheet
  std::array<GameResult, kPickGames> results{};   // by game 1..18
};

struct SheetTally {
  int right = 0;
  int wrong = 0;
  int score = 0;  // games right, or with a points column the points they carry
  bool operator==(const SheetTally&) const = default;
};

// The points values of a sheet that score: 1 to the number of games, written
// once among all the points on the sheet (beside a pick or not). Indexed by
// game; false where the value scores on none of its games.
std::array<bool, kPickGames> countingPoints(const Sheet& sheet, int games);

SheetTally tallySheet(const Sheet& sheet, const WeekGames& week, bool pointsColumn);

// control value 59
enum class TieBreakerRule { Closest = 0, NotOver = 1 };

// What the ranking looks at: the score, then the guess against the total.
struct Standing {
  std::int64_t score = 0;
  std::optional<std::int64_t> guess;
};

// Negative when a ranks before b, positive when after, 0 when they share a
// place: higher score; a guess before none; with NotOver a guess not over the
// total before one over it; the smaller distance to the total; at the same
// distance the guess under the total. Without a total only the first two
// steps can tell players apart.
int compareStandings(const Standing& a, const Standing& b, std::optional<std::int64_t> total, TieBreakerRule rule);

// The place of each entry as in sport: 1 + the number of entries ranked
// before it. Two sharing 1st leave no 2nd; the next is 3rd.
std::vector<int> placesOf(std::span<const Standing> standings, std::optional<std::int64_t> total,
                          TieBreakerRule rule);

inline constexpr int kPrizePlaces = 3;

struct PotShares {
  std::vector<std::int64_t> shares;             // each entry's money, by entry
  std::array<std::int64_t, kPrizePlaces> prizes{};  // prize of 1st, 2nd, 3rd place
  std::int64_t remainder = 0;                   // what no prize took: to the season pot
};

// Prize k = pot x percent k / 100, rounded down. Those sharing a place share
// the prizes of the places they cover, each the sum divided by their number,
// rounded down. The percentages' remainder, prizes of places nobody holds and
// every rounding make the remainder.
PotShares sharePrizes(std::int64_t pot, const std::array<std::int64_t, kPrizePlaces>& percents,
                      std::span<const int> places);

// A side option's pot goes whole to those in 1st place, shared; the rounding
// is the remainder.
PotShares shareOptionPot(std::int64_t pot, std::span<const int> places);

}  // namespace poolsheets::scoring
