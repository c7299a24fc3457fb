#pragma once
// The one-line field editor that every input of the program goes through.
// askField is the one place where a screen calls it: it fills the shared
// state's FieldRequest and KeyFlags, lets editField edit the field and hands
// back the text and the key that ended it.

#include <optional>
#include <string>

#include "console/line_edit.h"
#include "state/program.h"

namespace poolsheets {

// Clears autoAccept, keepHighlight, every enable flag and every pressed flag.
void resetKeyFlags(SharedState& state);
void enableKey(KeyFlags& flags, EndKey key);
// Whether the key's pressed flag is set ("+" reports through Enter).
bool pressed(const KeyFlags& flags, EndKey key);

// Edits the field described by the shared state's FieldRequest, with the end
// keys its KeyFlags enable, and leaves the results there.
void editField(Program& program);

struct FieldSetup {
  int row = 1;
  int column = 1;
  int length = 1;
  FieldClass fieldClass = FieldClass::AnyText;
  std::string text{};
  EndKeys keys{};
  bool autoAccept = false;
  bool keepHighlight = false;
  // The text is offered: the first character typed replaces it whole
  // (LineEdit::typingReplaces). The fields of the week's screens ask so; the
  // other screens keep plain overwrite typing.
  bool typingReplaces = false;
};

struct FieldAnswer {
  std::string text;
  // Enter also for "+"; none when a typed character ended a one-character
  // field by itself.
  std::optional<EndKey> endKey;
};

FieldAnswer askField(Program& program, const FieldSetup& setup);

}  // namespace poolsheets
