#pragma once
// The one-line field editor that every input of the program goes through. The
// caller fills the FieldRequest and KeyFlags of the shared state, calls
// editField and reads fieldText and the pressed flags back.

#include <initializer_list>
#include <string>

#include "state/program.h"

namespace poolsheets {

// Keys that may end a field.
enum class EndKey { Plus, Enter, Esc, Down, Up, PgUp, PgDn, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10 };

// Clears autoAccept, keepHighlight, every enable flag and every pressed flag.
void resetKeyFlags(SharedState& state);
void enableKey(KeyFlags& flags, EndKey key);
// Whether the key's pressed flag is set ("+" reports through Enter).
bool pressed(const KeyFlags& flags, EndKey key);

// Edits the field described by the shared state's FieldRequest.
void editField(Program& program);

// The calling protocol in one step: set the field, reset the flags, enable the
// keys, set the initial text, edit. Returns the final fieldText.
struct FieldSetup {
  int row = 1;
  int column = 1;
  int length = 1;
  int type = 0;
  std::string text{};
  std::initializer_list<EndKey> keys{};
  bool autoAccept = false;
  bool keepHighlight = false;
};
std::string askField(Program& program, const FieldSetup& setup);

}  // namespace poolsheets
