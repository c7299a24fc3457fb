#include "picksheets/schedule.h"

#include <algorithm>
#include <array>

#include "runtime/text.h"

namespace poolsheets {

namespace {

constexpr int kLastWeek = kWeeks - 1;  // 21
constexpr int kLastSlot = kSlots - 1;  // 18
constexpr int kAwayTeam = 1;
constexpr int kHomeTeam = 2;
constexpr int kDateCode = 3;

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

bool inSchedule(int week, int game) { return week >= 1 && week <= kLastWeek && game >= 1 && game <= kLastSlot; }

std::int32_t item(const SharedState& state, int week, int game, int which) {
  return inSchedule(week, game) ? state.schedule(week, game, which) : 0;
}

std::string teamName(const SharedState& state, std::int32_t team) {
  if (team < 1 || team >= kTeams) return {};
  return state.teamNames[static_cast<std::size_t>(team)];
}

}  // namespace

int weeksInSeason(const SharedState& state) { return std::clamp(state.control(cv::weeksInSeason), 0, kLastWeek); }

int slotsPerWeek(const SharedState& state) { return std::clamp(state.control(cv::slotsPerWeek), 0, kLastSlot); }

int gamesInWeek(const SharedState& state, int week) {
  if (week < 1 || week > kLastWeek) return 0;
  const int slots = slotsPerWeek(state);
  int count = 0;
  while (count < slots && state.schedule(week, count + 1, kAwayTeam) != 0) ++count;
  return count;
}

std::string awayTeamName(const SharedState& state, int week, int game) {
  return teamName(state, item(state, week, game, kAwayTeam));
}

std::string homeTeamName(const SharedState& state, int week, int game) {
  return teamName(state, item(state, week, game, kHomeTeam));
}

int dayCode(const SharedState& state, int week, int game) {
  // The sign position and the first digit read together: " 3..." gives 3, "-3..." gives -3.
  const std::string text = runtime::numberText(item(state, week, game, kDateCode));
  return static_cast<int>(runtime::wholeNumberFromText(text.substr(0, 2)));
}

char dayLetter(int code) {
  if (code < 1 || code > static_cast<int>(kGameDays.size())) return ' ';
  return kGameDays[static_cast<std::size_t>(code - 1)].letter;
}

std::string dayName(int code) {
  if (code < 1 || code > static_cast<int>(kGameDays.size())) return {};
  return kGameDays[static_cast<std::size_t>(code - 1)].name;
}

std::string dateText(const SharedState& state, int week) {
  // Slot 1 holds the date even in a week without games.
  return gameDateText(state, week, 1);
}

std::string gameDateText(const SharedState& state, int week, int game) {
  const std::string text = runtime::numberText(item(state, week, game, kDateCode));
  const std::string digits = text.size() > 2 ? text.substr(2, 6) : std::string{};
  auto pair = [&digits](std::size_t from) { return from < digits.size() ? digits.substr(from, 2) : std::string{}; };
  return pair(0) + "-" + pair(2) + "-" + pair(4);
}

int earliestEarlyDay(const SharedState& state, int week, int count) {
  // With a Monday night tie breaker, Tuesday to Saturday are early; with a tie
  // breaker game, Monday to Friday. Codes without a day name (Sunday is 7) are
  // never early: a notice naming no day would tell the player nothing.
  const bool mondayNight = state.control(cv::mondayNightTieBreaker) != 0;
  const int first = mondayNight ? 2 : 1;
  const int last = mondayNight ? 6 : 5;
  int earliest = kNoEarlyDay;
  const int games = std::min(count, kLastSlot);
  for (int g = 1; g <= games; ++g) {
    const int c = dayCode(state, week, g);
    if (c >= first && c <= last && c < earliest) earliest = c;
  }
  return earliest;
}

}  // namespace poolsheets
