/*
 * Turns a Key into a readable name: a plain character gets its control-key name, or else is shown
 * in quotes after conversion from code page 437 to UTF-8, and an extended key gets its key name.
 */
#include "runtime/keys.h"

#include "runtime/cp437.h"

namespace poolsheets::runtime {

std::string keyName(const Key& key) {
  if (!key.extended) {
    switch (key.code) {
      case keychar::Enter: return "Enter";
      case keychar::Esc: return "ESC";
      case keychar::Backspace: return "Backspace";
      case keychar::CtrlC: return "Ctrl+C";
      default: return "'" + cp437ToUtf8(std::string(1, static_cast<char>(key.code))) + "'";
    }
  }
  // Function key scan codes are consecutive from F1, so scan 68 gives "F" + (68 - 59 + 1) = "F10".
  if (key.code >= scan::F1 && key.code <= scan::F10) return "F" + std::to_string(key.code - scan::F1 + 1);
  switch (key.code) {
    case scan::Home: return "Home";
    case scan::Up: return "Up";
    case scan::PgUp: return "PgUp";
    case scan::Left: return "Left";
    case scan::Right: return "Right";
    case scan::End: return "End";
    case scan::Down: return "Down";
    case scan::PgDn: return "PgDn";
    case scan::Insert: return "Insert";
    case scan::Delete: return "Delete";
    case scan::CtrlLeft: return "Ctrl+Left";
    case scan::CtrlRight: return "Ctrl+Right";
    case scan::CtrlEnd: return "Ctrl+End";
    case scan::Untypable: return "untypable character";
    // Any other scan code is named by its number, for example "scan 74".
    default: return "scan " + std::to_string(key.code);
  }
}

}  // namespace poolsheets::runtime
