#pragma once
// The bounds of what poolstate takes in and says back. A pool holds at most
// 99 players and 21 weeks of 18 games: its CSV files are tens of kilobytes,
// and a file thousands of times larger is a mistake (a wrong file, a device,
// a log), refused before anything is read into memory or locked.

#include <cstddef>

namespace poolsheets::tools {

// The largest CSV an import reads: 4 MiB.
inline constexpr std::size_t kCsvMaxBytes = std::size_t{4} << 20;
inline constexpr const char* kCsvMaxText = "4 MiB";

// Problems listed one per line, about a screenful; the rest are counted.
inline constexpr std::size_t kProblemsListed = 20;

// Characters of a CSV value quoted in a message; a longer one is cut.
inline constexpr std::size_t kValueShownCharacters = 40;

}  // namespace poolsheets::tools
