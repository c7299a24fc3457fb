#pragma once
// The parts a screen of fields is built from: a number field asked until its
// value lies in range, and the Up/Down movement between a screen's fields.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/field_editor.h"
#include "state/program.h"

namespace poolsheets {

// What a refused field shows when it is asked again.
enum class AfterRefusal {
  ShowOffered,  // the text it was offered (the stored value)
  ShowTyped,    // what the user typed, to be corrected
};

struct NumberField {
  FieldSetup setup;
  std::int64_t low = 0;
  std::int64_t high = 0;
  // Keys that leave the field without the check (ESC, F9 for a lookup).
  EndKeys unchecked{};
  // A refused value sounds the error tone; the menus' own fields refuse silently.
  bool tone = true;
  AfterRefusal afterRefusal = AfterRefusal::ShowOffered;
};

struct NumberAnswer {
  // The accepted value; none when an unchecked key ended the field.
  std::optional<std::int64_t> value;
  std::optional<EndKey> endKey;
  std::string text;
};

// Asks the field until its text, read as a whole number (no number reads as
// 0), lies in low..high, or an unchecked key ends it.
NumberAnswer askNumber(Program& program, const NumberField& field);

// The field a screen of `count` fields asks next: Up the one before, any
// other ending the one after, round from the last to the first and back.
std::size_t nextFieldIndex(std::size_t index, std::size_t count, std::optional<EndKey> endKey);

}  // namespace poolsheets
