#pragma once
// The control values that have a name: each one's index, its name (as
// `poolstate show` and `set` spell it) and the range that the screens and
// tables can hold. Every use of a setting's name or range reads this table.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/shared_state.h"

namespace poolsheets {

struct Setting {
  int index;          // control value 0..70
  const char* name;   // lowerCamel, as shown
  std::int64_t low;   // the range a value may take
  std::int64_t high;
  bool scoringOnly;   // shown, but changed only by the scoring itself
};

// Every named control value, in index order.
std::span<const Setting> namedSettings();
// The setting of a name or of a control value index; none when unnamed.
const Setting* settingNamed(std::string_view name);
const Setting* settingAt(int index);
// Whether a value is one the setting can hold.
constexpr bool holds(const Setting& s, std::int64_t value) { return value >= s.low && value <= s.high; }

// The three prize percentages may add up to 100 at most.
inline constexpr std::int64_t kMaxPrizePercents = 100;
std::int64_t prizePercentsTotal(const SharedState& state);

// The first scoring setting that is outside its range, or prize percentages
// that add up to more than 100, in words for the pool manager; empty when
// the money can be counted.
std::string scoringSettingsProblem(const SharedState& state);

}  // namespace poolsheets
