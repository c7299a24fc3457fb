/*
 * Draws a screen's tables of placed texts, switching to reverse colours for texts marked so and
 * back to normal after each. Key hints serve twice: keysOf makes every hint's key an end key, even
 * with no text, and drawKeyHints draws only the hints that have text.
 */
#include "console/screen_text.h"

#include "console/screen_helpers.h"
#include "runtime/screen.h"

namespace poolsheets {

void drawText(Program& program, const ScreenText& text) {
  if (text.colour == ColourRole::Reverse) setReverseColours(program);
  program.screen().printAt(text.row, text.column, text.text);
  if (text.colour == ColourRole::Reverse) setNormalColours(program);
}

void drawTexts(Program& program, std::span<const ScreenText> texts) {
  for (const ScreenText& text : texts) drawText(program, text);
}

EndKeys keysOf(std::span<const KeyHint> hints) {
  EndKeys keys;
  for (const KeyHint& h : hints) keys.add(h.key);
  return keys;
}

void drawKeyHints(Program& program, std::span<const KeyHint> hints) {
  for (const KeyHint& h : hints) {
    if (!h.hint.text.empty()) drawText(program, h.hint);
  }
}

}  // namespace poolsheets
