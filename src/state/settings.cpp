#include "state/settings.h"

#include <algorithm>
#include <array>
#include <limits>

namespace poolsheets {

namespace {

constexpr std::int64_t kAny32Low = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kAny32High = std::numeric_limits<std::int32_t>::max();
// Fees are whole dollars a sheet. With 99 players and 21 weeks no total of
// them, nor a season pot within its own range, leaves 32 bits.
constexpr std::int64_t kMaxFee = 9999;
constexpr std::int64_t kMaxSeasonPot = 999'999'999;

constexpr std::array kSettings{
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

// What the money of a week is counted from; each must be in its range.
constexpr std::array kScoringSettings{cv::picksWeek,          cv::lastClosedWeek,      cv::weeklyFee,
                                      cv::firstPrizePercent,  cv::secondPrizePercent,  cv::thirdPrizePercent,
                                      cv::gamesRightOptionFee, cv::mondayTieOptionFee, cv::tieBreakerRule,
                                      cv::seasonPot};

}  // namespace

std::span<const Setting> namedSettings() { return kSettings; }

const Setting* settingNamed(std::string_view name) {
  for (const auto& s : kSettings)
    if (name == s.name) return &s;
  return nullptr;
}

const Setting* settingAt(int index) {
  for (const auto& s : kSettings)
    if (s.index == index) return &s;
  return nullptr;
}

std::int64_t prizePercentsTotal(const SharedState& state) {
  return std::int64_t{state.control(cv::firstPrizePercent)} + state.control(cv::secondPrizePercent) +
         state.control(cv::thirdPrizePercent);
}

std::string scoringSettingsProblem(const SharedState& state) {
  for (int index : kScoringSettings) {
    const Setting& s = *settingAt(index);
    const std::int32_t value = state.control(index);
    if (!holds(s, value))
      return std::string("THE SETTING ") + s.name + " IS " + std::to_string(value) + ", NOT " +
             std::to_string(s.low) + " TO " + std::to_string(s.high);
  }
  if (const std::int64_t total = prizePercentsTotal(state); total > kMaxPrizePercents)
    return "THE PRIZE PERCENTS ADD UP TO " + std::to_string(total) + ", MORE THAN 100";
  return {};
}

}  // namespace poolsheets
