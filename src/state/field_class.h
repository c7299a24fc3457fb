#pragma once
// Beside the state rather than the line editor: the player record's field
// table names each field's class, and the record's users (the scoring among
// them) read it without a console beneath them.

#include <cstdint>

namespace poolsheets {

// The character classes of a field, numbered as the shared state's fieldType.
enum class FieldClass : std::int16_t {
  AnyText = 0,             // any code page 437 text character, as typed
  UpperText = 1,           // the same, stored upper case
  Digits = 2,              // digits and blank; leading zeros dropped at the end
  SignedDigits = 3,        // digits, "-", blank; leading zeros dropped
  DecimalDigits = 4,       // digits, ".", blank; leading zeros dropped
  Number = 5,              // digits, "-", ".", blank; leading zeros dropped
  NumberKeepingZeros = 6,  // as Number, leading zeros kept
  EditOnly = 7,            // no characters, only the editing keys
  YesNo = 8,               // "Y" or "N"; Delete does nothing
  WaitOnly = 9,            // no field: waits for an enabled end key
};

}  // namespace poolsheets
