#pragma once
// Translation of the key codes ncurses delivers into the PC's keys. Kept apart
// from the terminal so that it can be checked without one.

#include <cstdint>
#include <map>
#include <optional>

#include "runtime/keys.h"

namespace poolsheets::runtime {

// Codes that ncurses assigns at run time (Ctrl+Left, Ctrl+Right, Ctrl+End
// differ between terminal types), each with the scan code it stands for.
using RuntimeKeyCodes = std::map<int, std::uint8_t>;

// The PC key for a code from wgetch in keypad mode, or nothing for a key the
// program does not know (it is then ignored).
std::optional<Key> translateCursesKey(int code, const RuntimeKeyCodes& runtimeCodes = {});

}  // namespace poolsheets::runtime
