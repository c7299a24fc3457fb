/*
 * Turns a key script string into the key sequence a test feeds to the editor, in one left-to-right
 * pass. A braced name must be both closed and found in a fixed table, or the whole script is
 * rejected with std::invalid_argument. A mistyped script therefore fails the test loudly instead
 * of sending the wrong keys.
 */
#pragma once
// Key scripts for editor tests: plain characters as typed, extended and
// control keys in braces ("{Ins}", "{F7}", "{Esc}", "{BS}", "\r" for Enter).

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keys.h"

namespace poolsheets::testing {

inline std::vector<runtime::Key> keyScript(std::string_view script) {
  namespace scan = runtime::scan;
  using runtime::Key;
  // The transparent std::less<> comparator lets find take the string_view slice directly, without
  // building a std::string. Being static, the table is built once, on the first call.
  static const std::map<std::string, Key, std::less<>> named{
      {"Ins", Key::scanCode(scan::Insert)},     {"Del", Key::scanCode(scan::Delete)},
      {"Home", Key::scanCode(scan::Home)},      {"End", Key::scanCode(scan::End)},
      {"Right", Key::scanCode(scan::Right)},    {"Left", Key::scanCode(scan::Left)},
      {"CRight", Key::scanCode(scan::CtrlRight)}, {"CLeft", Key::scanCode(scan::CtrlLeft)},
      {"CEnd", Key::scanCode(scan::CtrlEnd)},   {"Up", Key::scanCode(scan::Up)},
      {"Down", Key::scanCode(scan::Down)},      {"PgUp", Key::scanCode(scan::PgUp)},
      {"PgDn", Key::scanCode(scan::PgDn)},      {"F1", runtime::functionKey(1)},
      {"F2", runtime::functionKey(2)},          {"F3", runtime::functionKey(3)},
      {"F4", runtime::functionKey(4)},          {"F5", runtime::functionKey(5)},
      {"F6", runtime::functionKey(6)},          {"F7", runtime::functionKey(7)},
      {"F8", runtime::functionKey(8)},          {"F9", runtime::functionKey(9)},
      {"F10", runtime::functionKey(10)},        {"Esc", runtime::kEsc},
      {"BS", runtime::kBackspace},              {"Enter", runtime::kEnter},
      {"Untypable", runtime::kUntypable},
  };
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      // The cast to uint8_t keeps bytes above 127 from turning negative. A '{' can never be sent
      // as a character, since it always opens a name.
      keys.push_back(Key::character(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    const auto close = script.find('}', i);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed key name");
    // For "{F9}" starting at i, close is i+3, so the slice begins at i+1 with length 2 and is
    // "F9".
    const auto found = named.find(script.substr(i + 1, close - i - 1));
    if (found == named.end()) throw std::invalid_argument("unknown key name");
    keys.push_back(found->second);
    // Setting i to the closing brace lets the loop's ++i resume just after it.
    i = close;
  }
  return keys;
}

}  // namespace poolsheets::testing
