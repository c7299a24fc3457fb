/*
 * Looks up the header's kSettings table by name or by control value index with linear scans, and
 * checks that the control values the week's money is counted from are each in range and that the
 * prize percentages fit in 100.
 */
#include "state/settings.h"

#include <algorithm>
#include <array>

namespace poolsheets {

namespace {

// What the money of a week is counted from; each must be in its range.
constexpr std::array kScoringSettings{cv::picksWeek,          cv::lastClosedWeek,      cv::weeklyFee,
                                      cv::firstPrizePercent,  cv::secondPrizePercent,  cv::thirdPrizePercent,
                                      cv::gamesRightOptionFee, cv::mondayTieOptionFee, cv::tieBreakerRule,
                                      cv::seasonPot};

}  // namespace

std::span<const Setting> namedSettings() { return kSettings; }

// Exact, case-sensitive match on the first row; null for an unknown name.
const Setting* settingNamed(std::string_view name) {
  for (const auto& s : kSettings)
    if (name == s.name) return &s;
  return nullptr;
}

// Null for an index with no row.
const Setting* settingAt(int index) {
  for (const auto& s : kSettings)
    if (s.index == index) return &s;
  return nullptr;
}

std::int64_t prizePercentsTotal(const SharedState& state) {
  // Summed in 64 bits, so three values near the 32-bit limit cannot overflow the total.
  return std::int64_t{state.control(cv::firstPrizePercent)} + state.control(cv::secondPrizePercent) +
         state.control(cv::thirdPrizePercent);
}

std::string scoringSettingsProblem(const SharedState& state) {
  for (int index : kScoringSettings) {
    // Each index in kScoringSettings has a row in kSettings, so settingAt finds one.
    const Setting& s = *settingAt(index);
    const std::int32_t value = state.control(index);
    // Reports the first value out of range in list order: a weeklyFee of 10000 gives "THE SETTING
    // weeklyFee IS 10000, NOT 0 TO 9999".
    if (!holds(s, value))
      return std::string("THE SETTING ") + s.name + " IS " + std::to_string(value) + ", NOT " +
             std::to_string(s.low) + " TO " + std::to_string(s.high);
  }
  // Reached only once each percent is within 0..100; for example 50, 30 and 30 add up to 110.
  if (const std::int64_t total = prizePercentsTotal(state); total > kMaxPrizePercents)
    return "THE PRIZE PERCENTS ADD UP TO " + std::to_string(total) + ", MORE THAN 100";
  return {};
}

}  // namespace poolsheets
