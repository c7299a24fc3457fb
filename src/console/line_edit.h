#pragma once
// The one-line field editor's rules as a plain object: text, cursor, insert
// mode, character class and width, changed one key at a time. It knows no
// screen and no shared state; field_editor.h draws it and keeps the shared
// state's field request and key flags.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/keys.h"
#include "state/field_class.h"

namespace poolsheets {

// Keys that may end a field.
enum class EndKey { Plus, Enter, Esc, Down, Up, PgUp, PgDn, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10 };
inline constexpr int kEndKeyCount = 17;

// A set of end keys; written as a braced list where a field is set up.
class EndKeys {
 public:
  constexpr EndKeys() = default;
  constexpr EndKeys(std::initializer_list<EndKey> keys) {
    for (const EndKey key : keys) add(key);
  }
  constexpr EndKeys& add(EndKey key) {
    bits_ |= bit(key);
    return *this;
  }
  constexpr bool contains(EndKey key) const { return (bits_ & bit(key)) != 0; }

 private:
  static constexpr std::uint32_t bit(EndKey key) { return std::uint32_t{1} << static_cast<unsigned>(key); }
  std::uint32_t bits_ = 0;
};

class LineEdit {
 public:
  // What a key did, so that the one who shows the field redraws only that.
  enum class Draw { Nothing, Character, Field };
  // Refused: the number check refused the end, or a character that code
  // page 437 cannot hold was typed; either way the tone sounds.
  enum class State { Editing, Ended, Refused };
  struct Outcome {
    State state = State::Editing;
    // The key that ended the field, or whose end the number check refused;
    // none when a typed character ended a one-character field by itself.
    std::optional<EndKey> key;
    Draw draw = Draw::Nothing;
    int drawnPosition = 0;  // with Draw::Character: the position written
  };

  // A width below 1 is taken as 1; the text is padded or cut to the width.
  LineEdit(FieldClass fieldClass, int width, std::string_view text, EndKeys enabled, bool autoAccept);

  // The text is an offer: a character typed before any editing key replaces
  // the whole of it, as one expects of a number put forward for Enter, so
  // that "2" typed over an offered "10" is 2 and not 20. An editing key
  // (a move, Insert, Delete, Backspace) takes the offer in hand and the
  // usual overwrite typing goes on from there.
  void typingReplaces() { replacePending_ = true; }

  Outcome handleKey(runtime::Key key);

  // Exactly width() characters; after an accepted end, the normalised text.
  const std::string& text() const { return text_; }
  // The text as handed back: without trailing blanks.
  std::string result() const;
  int cursor() const { return pos_; }  // 1-based position
  bool insertMode() const { return insertMode_; }
  int width() const { return width_; }
  FieldClass fieldClass() const { return class_; }

 private:
  bool isNumeric() const;
  Outcome extendedKey(std::uint8_t scanCode);
  Outcome characterKey(std::uint8_t code);
  Outcome typeCharacter(char c);
  Outcome endByExtendedKey(std::uint8_t scanCode);
  Outcome endByCharacterKey(std::uint8_t code);
  Outcome endWith(std::optional<EndKey> key);
  void nextWord();
  void previousWord();
  void removeAt(int p);
  char& at(int p) { return text_[static_cast<std::size_t>(p - 1)]; }

  FieldClass class_;
  int width_;
  EndKeys enabled_;
  bool autoAccept_;
  std::string text_;
  int pos_ = 1;
  int textEnd_ = 0;
  bool insertMode_ = false;
  bool replacePending_ = false;
};

}  // namespace poolsheets
