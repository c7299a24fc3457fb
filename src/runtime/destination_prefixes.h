#pragma once
// The printer destinations that are no device or command: "pdf:DIR",
// "cups:QUEUE" and "cups-raw:QUEUE". The program opens them through the
// printing module; poolprint and the tests link them in.

#include <array>
#include <string_view>

namespace poolsheets::runtime::destination {

inline constexpr std::string_view pdf = "pdf:";
inline constexpr std::string_view cups = "cups:";
inline constexpr std::string_view cupsRaw = "cups-raw:";
inline constexpr std::array kPrefixes{pdf, cups, cupsRaw};

// The prefix a destination starts with; empty when none.
constexpr std::string_view prefixOf(std::string_view destination) {
  for (std::string_view prefix : kPrefixes)
    if (destination.substr(0, prefix.size()) == prefix) return prefix;
  return {};
}

}  // namespace poolsheets::runtime::destination
