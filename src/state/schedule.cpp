/*
 * Gives bounded access to the shared state's ScheduleTable and team names: readers return 0, empty
 * or NotIn for a place outside the table, and writers ignore one. gamesInWeek counts slots up to
 * the first empty away team. Week-level data lives in slot 0 and is reached through weekFlags and
 * the tie-breaker helpers, which keep the total and its kTotalEntered bit in step. fillSlots and
 * numberTeams build a new season's table and team numbering from plain lists without touching the
 * state. Date codes pack a day digit and MMDDYY into one integer, and the day and date text
 * helpers read them through their printed digits.
 */
#include "state/schedule.h"

#include <algorithm>
#include <array>
#include <set>

#include "runtime/text.h"

namespace poolsheets {

namespace {

// The letter and name shown for one day code.
struct GameDay {
  char letter;
  const char* name;
};
// Day codes 1..6; every other code has neither letter nor name.
constexpr std::array<GameDay, 6> kGameDays{{
    {'M', "MONDAY"},
    {'T', "TUESDAY"},
    {'W', "WEDNESDAY"},
    {'T', "THURSDAY"},
    {'F', "FRIDAY"},
    {'S', "SATURDAY"},
}};

// Unlike isGame, week 0 and slot 0 pass, so the week-level items and week 0's kept control values
// can be reached.
bool inTable(int week, int slot, int item) {
  return week >= 0 && week <= kMaxWeeks && slot >= 0 && slot <= kMaxGames && item >= 0 && item < kItems;
}

// Only real game places: weeks 1..kMaxWeeks, games 1..kMaxGames.
bool isGame(int week, int game) { return week >= 1 && week <= kMaxWeeks && game >= 1 && game <= kMaxGames; }

}  // namespace

// A stored 30 reads as kMaxWeeks and -2 as 0.
int weeksInSeason(const SharedState& state) { return std::clamp(state.control(cv::weeksInSeason), 0, kMaxWeeks); }

int slotsPerWeek(const SharedState& state) { return std::clamp(state.control(cv::slotsPerWeek), 0, kMaxGames); }

// Counting stops at the first empty away team even when later slots hold games: slots 1 and 2
// filled, 3 empty, 4 filled gives 2. It never goes past slotsPerWeek.
int gamesInWeek(const SharedState& state, int week) {
  if (week < 1 || week > kMaxWeeks) return 0;
  const int slots = slotsPerWeek(state);
  int count = 0;
  while (count < slots && state.schedule(week, count + 1, sched::awayTeam) != 0) ++count;
  return count;
}

std::int32_t scheduleItem(const SharedState& state, int week, int slot, int item) {
  return inTable(week, slot, item) ? state.schedule(week, slot, item) : 0;
}

void setScheduleItem(SharedState& state, int week, int slot, int item, std::int32_t value) {
  if (inTable(week, slot, item)) state.schedule(week, slot, item) = value;
}

std::int32_t awayTeam(const SharedState& state, int week, int game) {
  return isGame(week, game) ? state.schedule(week, game, sched::awayTeam) : 0;
}

std::int32_t homeTeam(const SharedState& state, int week, int game) {
  return isGame(week, game) ? state.schedule(week, game, sched::homeTeam) : 0;
}

std::string teamNameOf(const SharedState& state, std::int32_t team) {
  // Index 0 of teamNames is not a team, so team 0 gives an empty name.
  if (team < 1 || team >= kTeams) return {};
  return state.teamNames[static_cast<std::size_t>(team)];
}

std::string awayTeamName(const SharedState& state, int week, int game) {
  return teamNameOf(state, awayTeam(state, week, game));
}

std::string homeTeamName(const SharedState& state, int week, int game) {
  return teamNameOf(state, homeTeam(state, week, game));
}

std::int32_t gameDateCode(const SharedState& state, int week, int game) {
  return isGame(week, game) ? state.schedule(week, game, sched::dateCode) : 0;
}

// The result item is left as it was, so rewriting a game keeps any result already entered.
void setGame(SharedState& state, int week, int game, std::int32_t away, std::int32_t home, std::int32_t dateCode) {
  if (!isGame(week, game)) return;
  state.schedule(week, game, sched::awayTeam) = away;
  state.schedule(week, game, sched::homeTeam) = home;
  state.schedule(week, game, sched::dateCode) = dateCode;
}

// `used` counts the slots taken in each week. A game with a week outside 1..kMaxWeeks, or one
// beyond kMaxGames in its week, is skipped without notice. For games in weeks 2, 2 and 5 the
// result has weeks 2, lastWeek 5 and mostGames 2.
SeasonTable fillSlots(const std::vector<SeasonGame>& games) {
  SeasonTable season;
  std::array<int, kWeeks> used{};
  for (const SeasonGame& g : games) {
    if (g.week < 1 || g.week > kMaxWeeks || used[static_cast<std::size_t>(g.week)] == kMaxGames) continue;
    const int slot = ++used[static_cast<std::size_t>(g.week)];
    // A week's first game counts the week once.
    if (slot == 1) ++season.weeks;
    auto at = [&](int item) -> std::int32_t& { return season.table[scheduleIndex(g.week, slot, item)]; };
    at(sched::awayTeam) = g.away;
    at(sched::homeTeam) = g.home;
    at(sched::dateCode) = g.dateCode;
    season.lastWeek = std::max(season.lastWeek, g.week);
    season.mostGames = std::max(season.mostGames, slot);
  }
  return season;
}

// The first pass keeps each known number whose name is still wanted; the set also folds duplicate
// names, so a name repeated in `names` gets one number.
std::optional<TeamNames> numberTeams(const TeamNames& known, const std::vector<std::string>& names) {
  TeamNames numbered{};
  std::set<std::string> waiting(names.begin(), names.end());
  for (int t = 1; t < kTeams; ++t) {
    const std::string& name = known[static_cast<std::size_t>(t)];
    if (waiting.erase(name) != 0) numbered[static_cast<std::size_t>(t)] = name;
  }
  int t = 1;
  for (const std::string& name : names) {
    if (!waiting.contains(name)) continue;
    while (t < kTeams && !numbered[static_cast<std::size_t>(t)].empty()) ++t;
    // Out of numbers: the whole numbering fails rather than leaving a team without a number.
    if (t == kTeams) return std::nullopt;
    numbered[static_cast<std::size_t>(t)] = name;
    waiting.erase(name);
  }
  return numbered;
}

GameResult gameResult(const SharedState& state, int week, int game) {
  const std::int32_t value = isGame(week, game) ? state.schedule(week, game, sched::result) : 0;
  // Negative or too large stored values read as NotIn rather than an enum value with no name.
  if (value < 0 || value > static_cast<std::int32_t>(GameResult::NoContest)) return GameResult::NotIn;
  return static_cast<GameResult>(value);
}

void setGameResult(SharedState& state, int week, int game, GameResult result) {
  if (isGame(week, game)) state.schedule(week, game, sched::result) = static_cast<std::int32_t>(result);
}

std::int32_t weekFlags(const SharedState& state, int week) {
  return scheduleItem(state, week, sched::weekSlot, sched::weekFlags);
}

bool isWeekClosed(const SharedState& state, int week) { return (weekFlags(state, week) & kWeekClosed) != 0; }

// A value stored while the bit is clear is ignored.
std::optional<std::int32_t> tieBreakerTotal(const SharedState& state, int week) {
  if ((weekFlags(state, week) & kTotalEntered) == 0) return std::nullopt;
  return scheduleItem(state, week, sched::weekSlot, sched::tieBreakerTotal);
}

void setTieBreakerTotal(SharedState& state, int week, std::optional<std::int32_t> total) {
  // The flags are read before anything is written; taking the total back stores 0 and clears only
  // kTotalEntered, so kWeekClosed stays.
  const std::int32_t flags = weekFlags(state, week);
  setScheduleItem(state, week, sched::weekSlot, sched::tieBreakerTotal, total.value_or(0));
  setScheduleItem(state, week, sched::weekSlot, sched::weekFlags,
                  total ? (flags | kTotalEntered) : (flags & ~kTotalEntered));
}

int storedTieBreakerGame(const SharedState& state, int week) {
  return scheduleItem(state, week, sched::weekSlot, sched::tieBreakerGame);
}

// Each part takes two decimal places, so a part of 100 or more would run into the next; the year
// keeps its last two digits, 1999 giving 99.
std::int32_t dateCodeOf(const GameDate& date) {
  return date.dayCode * 1000000 + date.month * 10000 + date.day * 100 + date.year % 100;
}

// 4091526 splits into day 4, month 9, day 15 and year 26.
GameDate gameDateOf(std::int32_t dateCode) {
  return GameDate{dateCode / 1000000, dateCode / 10000 % 100, dateCode / 100 % 100, dateCode % 100};
}

int dayCode(const SharedState& state, int week, int game) {
  // The sign position and the first digit read together: " 3..." gives 3, "-3..." gives -3.
  const std::int32_t code = isGame(week, game) ? state.schedule(week, game, sched::dateCode) : 0;
  const std::string text = runtime::numberText(code);
  // A shorter code such as 91526 still gives its first digit, 9.
  return static_cast<int>(runtime::wholeNumberFromText(text.substr(0, 2)));
}

char dayLetter(int code) {
  // Codes outside 1..6, Sunday's 7 among them, get a blank.
  if (code < 1 || code > static_cast<int>(kGameDays.size())) return ' ';
  return kGameDays[static_cast<std::size_t>(code - 1)].letter;
}

std::string dayName(int code) {
  // Same bounds as dayLetter.
  if (code < 1 || code > static_cast<int>(kGameDays.size())) return {};
  return kGameDays[static_cast<std::size_t>(code - 1)].name;
}

std::string gameDateText(const SharedState& state, int week, int game) {
  const std::int32_t code = isGame(week, game) ? state.schedule(week, game, sched::dateCode) : 0;
  const std::string text = runtime::numberText(code);
  // Skips the sign position and the day digit: 4091526 prints as " 4091526", leaving "091526" and
  // so "09-15-26".
  const std::string digits = text.size() > 2 ? text.substr(2, 6) : std::string{};
  auto pair = [&digits](std::size_t from) { return from < digits.size() ? digits.substr(from, 2) : std::string{}; };
  return pair(0) + "-" + pair(2) + "-" + pair(4);
}

}  // namespace poolsheets
