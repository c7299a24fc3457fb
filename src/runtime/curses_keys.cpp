#include "runtime/curses_keys.h"

#include <curses.h>

#include <array>
#include <utility>

namespace poolsheets::runtime {

namespace {

// Fixed ncurses key codes. KEY_FIND and KEY_SELECT are how the vt220 keypad
// names Home and End on some terminal types.
constexpr std::array<std::pair<int, std::uint8_t>, 12> kFixedKeys = {{
    {KEY_UP, scan::Up},
    {KEY_DOWN, scan::Down},
    {KEY_LEFT, scan::Left},
    {KEY_RIGHT, scan::Right},
    {KEY_HOME, scan::Home},
    {KEY_FIND, scan::Home},
    {KEY_END, scan::End},
    {KEY_SELECT, scan::End},
    {KEY_PPAGE, scan::PgUp},
    {KEY_NPAGE, scan::PgDn},
    {KEY_IC, scan::Insert},
    {KEY_DC, scan::Delete},
}};

}  // namespace

std::optional<Key> translateCursesKey(int code, const RuntimeKeyCodes& runtimeCodes) {
  if (code >= 32 && code <= 126) return Key::character(static_cast<std::uint8_t>(code));
  switch (code) {
    case 13:
    case 10:
    case KEY_ENTER:
      return kEnter;
    case 8:
    case 127:
    case KEY_BACKSPACE:
      return kBackspace;
    case 27:
      return kEsc;
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) return functionKey(code - KEY_F0);
  for (const auto& [curses, scanCode] : kFixedKeys) {
    if (code == curses) return Key::scanCode(scanCode);
  }
  if (auto it = runtimeCodes.find(code); it != runtimeCodes.end()) return Key::scanCode(it->second);
  return std::nullopt;
}

}  // namespace poolsheets::runtime
