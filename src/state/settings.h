#pragma once
// The control values that have a name: each one's index, its name (as
// `poolstate show` and `set` spell it) and the range that the screens and
// tables can hold. Every use of a setting's name or range reads this table.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "state/shared_state.h"

namespace poolsheets {

// The three prize percentages may add up to this at most.
inline constexpr std::int64_t kMaxPrizePercents = 100;

struct Setting {
  int index;          // control value 0..70
  const char* name;   // lowerCamel, as shown
  std::int64_t low;   // the range a value may take
  std::int64_t high;
  bool scoringOnly;   // shown, but changed only by the scoring itself
};

inline constexpr std::int64_t kAny32Low = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kAny32High = std::numeric_limits<std::int32_t>::max();
// Fees are whole dollars a sheet. With 99 players and 21 weeks no total of
// them, nor a season pot within its own range, leaves 32 bits.
inline constexpr std::int64_t kMaxFee = 9999;
inline constexpr std::int64_t kMaxSeasonPot = 999'999'999;

inline constexpr std::array kSettings{
    Setting{cv::currentWeek, "currentWeek", 1, kMaxWeeks, false},
    Setting{cv::highestPlayerNumber, "highestPlayerNumber", 1, kMaxPlayers, false},
    Setting{cv::weeksInSeason, "weeksInSeason", 1, kMaxWeeks, false},
    Setting{cv::slotsPerWeek, "slotsPerWeek", 1, kMaxGames, false},
    Setting{cv::pointsColumn, "pointsColumn", kAny32Low, kAny32High, false},
    Setting{cv::gamesRightOption, "gamesRightOption", kAny32Low, kAny32High, false},
    Setting{cv::mondayTieOption, "mondayTieOption", kAny32Low, kAny32High, false},
    Setting{cv::toneFrequency, "toneFrequency", kAny32Low, kAny32High, false},
    Setting{cv::toneDuration, "toneDuration", kAny32Low, kAny32High, false},
    Setting{cv::shortLabels, "shortLabels", kAny32Low, kAny32High, false},
    Setting{cv::listSequence, "listSequence", 1, 3, false},
    Setting{cv::poolNumber, "poolNumber", kAny32Low, kAny32High, false},
    Setting{cv::mondayNightTieBreaker, "mondayNightTieBreaker", kAny32Low, kAny32High, false},
    Setting{cv::firstGameNotice, "firstGameNotice", kAny32Low, kAny32High, false},
    Setting{cv::labelSequence, "labelSequence", 1, 3, false},
    Setting{cv::labelLines, "labelLines", 4, 14, false},
    Setting{cv::reportToFile, "reportToFile", kAny32Low, kAny32High, false},
    Setting{cv::picksWeek, "picksWeek", 0, kMaxWeeks, true},
    Setting{cv::lastClosedWeek, "lastClosedWeek", 0, kMaxWeeks, true},
    Setting{cv::weeklyFee, "weeklyFee", 0, kMaxFee, false},
    Setting{cv::firstPrizePercent, "firstPrizePercent", 0, kMaxPrizePercents, false},
    Setting{cv::secondPrizePercent, "secondPrizePercent", 0, kMaxPrizePercents, false},
    Setting{cv::thirdPrizePercent, "thirdPrizePercent", 0, kMaxPrizePercents, false},
    Setting{cv::gamesRightOptionFee, "gamesRightOptionFee", 0, kMaxFee, false},
    Setting{cv::mondayTieOptionFee, "mondayTieOptionFee", 0, kMaxFee, false},
    Setting{cv::tieBreakerRule, "tieBreakerRule", 0, 1, false},
    Setting{cv::seasonPot, "seasonPot", 0, kMaxSeasonPot, false},
    Setting{cv::paperSize, "paperSize", 1, 2, false},
    Setting{cv::headingMethod, "headingMethod", 1, 2, false},
};

static_assert(std::is_sorted(kSettings.begin(), kSettings.end(),
                             [](const Setting& a, const Setting& b) { return a.index < b.index; }),
              "the settings are listed in index order");

// The setting of a named control value, for the screens that check its
// range at compile time; naming an unnamed index does not compile.
constexpr const Setting& settingOf(int index) {
  for (const Setting& s : kSettings)
    if (s.index == index) return s;
  throw "not a named control value";
}

// Every named control value, in index order.
std::span<const Setting> namedSettings();
// The setting of a name or of a control value index; none when unnamed.
const Setting* settingNamed(std::string_view name);
const Setting* settingAt(int index);
// Whether a value is one the setting can hold.
constexpr bool holds(const Setting& s, std::int64_t value) { return value >= s.low && value <= s.high; }

// The three prize percentages may add up to 100 at most.
std::int64_t prizePercentsTotal(const SharedState& state);

// The first scoring setting that is outside its range, or prize percentages
// that add up to more than 100, in words for the pool manager; empty when
// the money can be counted.
std::string scoringSettingsProblem(const SharedState& state);

}  // namespace poolsheets
