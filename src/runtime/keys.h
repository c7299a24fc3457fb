#pragma once
// Keys as the PC keyboard delivers them: a plain character, or an extended
// key named by its scan code.

#include <cstdint>
#include <string>

namespace poolsheets::runtime {

struct Key {
  bool extended = false;
  // The character (its code page 437 byte), or the scan code of an extended key.
  std::uint8_t code = 0;

  static constexpr Key character(std::uint8_t c) { return Key{false, c}; }
  static constexpr Key scanCode(std::uint8_t s) { return Key{true, s}; }
  bool operator==(const Key&) const = default;
};

namespace scan {
inline constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
                              F8 = 66, F9 = 67, F10 = 68;
inline constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                              Down = 80, PgDn = 81, Insert = 82, Delete = 83;
inline constexpr std::uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117;
// No PC key has scan code 0: it stands for a character typed on today's
// keyboards that code page 437 cannot hold (a euro sign, a Polish Ł).
inline constexpr std::uint8_t Untypable = 0;
}  // namespace scan

namespace keychar {
inline constexpr std::uint8_t CtrlC = 3, Backspace = 8, Enter = 13, Esc = 27;
}

inline constexpr Key kEnter = Key::character(keychar::Enter);
inline constexpr Key kEsc = Key::character(keychar::Esc);
inline constexpr Key kBackspace = Key::character(keychar::Backspace);
// Raw mode hands Ctrl+C over as a byte; the terminal ends the program on it.
inline constexpr Key kCtrlC = Key::character(keychar::CtrlC);
inline constexpr Key kUntypable = Key::scanCode(scan::Untypable);
inline constexpr Key functionKey(int n) { return Key::scanCode(static_cast<std::uint8_t>(scan::F1 + n - 1)); }

// A readable name for test failures and logs ("F10", "Enter", "'a'").
std::string keyName(const Key& key);

}  // namespace poolsheets::runtime
