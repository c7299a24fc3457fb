/*
 * Turns NAME=VALUE assignments into changes to a SharedState. targetOf resolves a name to a
 * Target, which is a setter bound by reference to one element of the state plus, for integers, the
 * range it accepts; applyAssignment parses the value against that Target and writes it.
 * applyAssignments runs every assignment on a copy, then checks the rules that span elements and
 * refits the printer strings to a new printer type, and only then replaces the caller's state.
 */
#include "poolstate/state_edit.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "poolstate/state_report.h"
#include "state/printer_setup.h"
#include "state/settings.h"
#include "poolstate/text_escapes.h"

namespace poolsheets::tools {

namespace {

// The leading '+' is dropped because std::from_chars accepts no plus sign; the whole text must be
// the number, so "+42" gives 42, while "++42", " 42", "4x" and values beyond 64 bits give no
// value.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "cv.12" with prefix "cv." gives 12; no value when the rest is not a plain index.
std::optional<int> indexAfter(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  // At most six digits keeps std::stoi within int, and leading zeros pass, so "cv.007" gives 7;
  // any sign or space gives no value.
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(std::string(digits));
}

// Names beside cv.N and text.N: the settings' names, and "week" for short.
std::optional<int> controlIndexOf(std::string_view name) {
  if (name == "week") return cv::currentWeek;
  if (const Setting* s = settingNamed(name)) return s->index;
  return std::nullopt;
}

std::optional<int> textIndexOf(std::string_view name) {
  for (int i = 0; i <= 40; ++i)
    if (!sharedTextName(i).empty() && sharedTextName(i) == name) return i;
  return std::nullopt;
}

// The setters hold references into the state that targetOf was given, so a Target is good only
// while that state lives, and applyAssignment uses it at once. Only the setter matching kind is
// filled.
struct Target {
  enum Kind { Integer, Text } kind;
  std::int64_t low = 0, high = 0;                 // the range of an integer
  std::function<void(std::int64_t)> setNumber;
  std::function<void(std::string)> setText;
};

// The setter narrows without a check of its own; applyAssignment tests low..high first, so a
// narrower range such as printerType's 1..3 limits what reaches it.
Target integer16(std::int16_t& element, std::int64_t low = std::numeric_limits<std::int16_t>::min(),
                 std::int64_t high = std::numeric_limits<std::int16_t>::max()) {
  return {Target::Integer, low, high, [&element](std::int64_t v) { element = static_cast<std::int16_t>(v); }, {}};
}

Target textElement(std::string& element) {
  return {Target::Text, 0, 0, {}, [&element](std::string v) { element = std::move(v); }};
}

// The element a name stands for; the message when the name is not one.
std::optional<Target> targetOf(SharedState& s, std::string_view name, std::string& error) {
  if (name == "runMode") return integer16(s.runMode);
  if (name == "stateReady") return integer16(s.stateReady);
  if (name == "printerType") return integer16(s.printerType, 1, 3);
  if (name == "normalForeground") return integer16(s.normalForeground, 0, 31);
  if (name == "normalBackground") return integer16(s.normalBackground, 0, 15);
  if (name == "programPath") return textElement(s.programPath);
  if (name == "dataFileName") return textElement(s.dataFileName);
  // cv.N is tried first; otherwise "week" or a setting's name gives the index, and the same checks
  // follow either way.
  auto control = indexAfter(name, "cv.");
  if (!control) control = controlIndexOf(name);
  if (control) {
    // indexAfter gives only non-negative numbers of up to six digits, so cv.999999 reaches this
    // check and is refused here.
    if (*control > 70) {
      error = "control values are cv.0 to cv.70";
      return std::nullopt;
    }
    // The current week is checked against the season's length again once
    // every assignment is in (see applyAssignments).
    const Setting* setting = settingAt(*control);
    if (setting && setting->scoringOnly) {
      // The held week and the last closed week say what the records hold:
      // only the scoring commands, which change the records with them, set them.
      error = std::string(setting->name) + " (cv." + std::to_string(*control) +
              ") is changed only by the scoring commands (import-picks, clear-picks, close-week, reopen-week, "
              "new-season)";
      return std::nullopt;
    }
    // An index with no setting accepts any 32-bit value; a named setting narrows this to its own
    // low..high.
    std::int32_t& element = s.control(*control);
    Target t{Target::Integer, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
             [&element](std::int64_t v) { element = static_cast<std::int32_t>(v); }, {}};
    if (setting) t.low = setting->low, t.high = setting->high;
    return t;
  }
  if (auto i = textIndexOf(name); i) return textElement(s.sharedTexts[static_cast<std::size_t>(*i)]);
  if (auto i = indexAfter(name, "text."); i) {
    if (*i > 40) {
      error = "shared texts are text.0 to text.40";
      return std::nullopt;
    }
    return textElement(s.sharedTexts[static_cast<std::size_t>(*i)]);
  }
  if (auto i = indexAfter(name, "printer."); i) {
    if (*i < 1 || *i > 16) {
      error = "printer strings are printer.1 to printer.16";
      return std::nullopt;
    }
    // printer.N counts from 1, so printer.1 is printerStrings[0].
    return textElement(s.printerStrings[static_cast<std::size_t>(*i - 1)]);
  }
  error = "unknown element (use runMode, stateReady, printerType, normalForeground, normalBackground, "
          "programPath, dataFileName, cv.N or a control value's name, text.N or a text's name, or printer.N)";
  return std::nullopt;
}

}  // namespace

// Splits at the first '=', so the value may itself contain one: "reportTitle=a=b" sets the text to
// "a=b". Every error starts with the quoted assignment. The value is written straight into the
// given state, and no rule across elements is checked.
std::string applyAssignment(SharedState& state, std::string_view assignment) {
  const std::string quoted = "\"" + std::string(assignment) + "\"";
  const auto equals = assignment.find('=');
  if (equals == std::string_view::npos) return quoted + ": not NAME=VALUE";
  const std::string_view name = assignment.substr(0, equals);
  const std::string_view value = assignment.substr(equals + 1);

  std::string error;
  auto target = targetOf(state, name, error);
  if (!target) return quoted + ": " + error;

  if (target->kind == Target::Integer) {
    auto number = wholeNumber(value);
    if (!number) return quoted + ": not a whole number";
    // The range is checked in 64 bits before the setter narrows the value, so printerType=4 fails
    // with "out of range 1..3" and nothing is stored.
    if (*number < target->low || *number > target->high)
      return quoted + ": out of range " + std::to_string(target->low) + ".." + std::to_string(target->high);
    target->setNumber(*number);
    return "";
  }
  // Texts are taken in the escaped notation and stored as raw bytes, at most 32767 of them.
  auto bytes = unescapeText(value);
  if (!bytes) return quoted + ": bad escape (use \\e, \\xHH or \\\\)";
  if (bytes->size() > 32767) return quoted + ": longer than 32767 bytes";
  target->setText(std::move(*bytes));
  return "";
}

std::string applyAssignments(SharedState& state, const std::vector<std::string>& assignments) {
  // All work is done on this copy, so any early return below leaves the caller's state untouched.
  SharedState changed = state;
  // The last assignment that touches the week or a prize percent is kept, so that a cross-element
  // error can quote it.
  std::string weekAssignment, percentAssignment;
  bool printerTypeSet = false, printerStringSet = false;
  for (const auto& a : assignments) {
    std::string error = applyAssignment(changed, a);
    if (!error.empty()) return error;
    const std::string_view name = std::string_view(a).substr(0, a.find('='));
    printerTypeSet = printerTypeSet || name == "printerType";
    printerStringSet = printerStringSet || indexAfter(name, "printer.").has_value();
    auto index = indexAfter(name, "cv.");
    if (!index) index = controlIndexOf(name);
    if (index == cv::currentWeek || index == cv::weeksInSeason) weekAssignment = a;
    if (index == cv::firstPrizePercent || index == cv::secondPrizePercent || index == cv::thirdPrizePercent)
      percentAssignment = a;
  }
  // The three final values are totalled, whatever order they were set in, and compared with
  // kMaxPrizePercents.
  if (!percentAssignment.empty() && prizePercentsTotal(changed) > kMaxPrizePercents)
    return "\"" + percentAssignment + "\": the prize percents would add up to " +
           std::to_string(prizePercentsTotal(changed)) + ", more than 100 (firstPrizePercent " +
           std::to_string(changed.control(cv::firstPrizePercent)) + ", secondPrizePercent " +
           std::to_string(changed.control(cv::secondPrizePercent)) + ", thirdPrizePercent " +
           std::to_string(changed.control(cv::thirdPrizePercent)) + ")";
  // The current week is one of the season's weeks, as the pick-sheet run
  // takes it for its first week.
  const std::int32_t week = changed.control(cv::currentWeek);
  const std::int32_t weeks = changed.control(cv::weeksInSeason);
  // Checked only after all assignments, so the week and the season's length can be raised together
  // in one command, in either order; shortening the season below the current week is refused here.
  if (!weekAssignment.empty() && (week < 1 || week > weeks))
    return "\"" + weekAssignment + "\": the current week " + std::to_string(week) + " is outside 1.." +
           std::to_string(weeks) + ", the weeks of the season (cv.4)";
  // A printer type is its printer strings: the reports would otherwise send
  // the old printer's codes to the new one. Strings set in the same command
  // are the user's own and stay; the device in force stays too.
  if (printerTypeSet && !printerStringSet) {
    // The device is printer.1 as it stands after the assignments, or the printerPort text when
    // that is empty; all 16 strings are then replaced by those of the new type.
    std::string device = changed.printerStrings[0];
    if (device.empty()) device = changed.sharedTexts[text::printerPort];
    changed.printerStrings = printerStringsFor(static_cast<PrinterType>(changed.printerType), device);
  }
  state = std::move(changed);
  return "";
}

}  // namespace poolsheets::tools
