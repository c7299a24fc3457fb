#pragma once
// Texts placed on the screen, kept by each screen as tables: a text at a row
// and column with its colour role, and the key hints of row 25 together with
// the keys they name.

#include <span>
#include <string_view>

#include "console/line_edit.h"
#include "state/program.h"

namespace poolsheets {

enum class ColourRole {
  Current,  // in the colours in force
  Reverse,  // in reverse colours, normal colours afterwards
};

struct ScreenText {
  int row;
  int column;
  std::string_view text;
  ColourRole colour = ColourRole::Current;
};

void drawText(Program& program, const ScreenText& text);
void drawTexts(Program& program, std::span<const ScreenText> texts);

// A key a field may end with and the hint that names it ("ESC=EXIT"); keys
// that go without a hint have an empty text.
struct KeyHint {
  EndKey key;
  ScreenText hint{0, 0, {}};
};

EndKeys keysOf(std::span<const KeyHint> hints);
// Draws the hints that have a text.
void drawKeyHints(Program& program, std::span<const KeyHint> hints);

}  // namespace poolsheets
