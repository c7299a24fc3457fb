#include "console/field_editor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/screen_helpers.h"
#include "runtime/keys.h"
#include "runtime/screen.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

using Flag = std::int16_t KeyFlags::*;

struct EndKeyFlags {
  EndKey key;
  Flag enabled;
  Flag pressed;
};

// Indexed by EndKey. "+" has an enable flag of its own but reports as Enter.
constexpr std::array<EndKeyFlags, 17> kEndKeyFlags{{
    {EndKey::Plus, &KeyFlags::plusEnabled, &KeyFlags::enterPressed},
    {EndKey::Enter, &KeyFlags::enterEnabled, &KeyFlags::enterPressed},
    {EndKey::Esc, &KeyFlags::escEnabled, &KeyFlags::escPressed},
    {EndKey::Down, &KeyFlags::downEnabled, &KeyFlags::downPressed},
    {EndKey::Up, &KeyFlags::upEnabled, &KeyFlags::upPressed},
    {EndKey::PgUp, &KeyFlags::pgUpEnabled, &KeyFlags::pgUpPressed},
    {EndKey::PgDn, &KeyFlags::pgDnEnabled, &KeyFlags::pgDnPressed},
    {EndKey::F1, &KeyFlags::f1Enabled, &KeyFlags::f1Pressed},
    {EndKey::F2, &KeyFlags::f2Enabled, &KeyFlags::f2Pressed},
    {EndKey::F3, &KeyFlags::f3Enabled, &KeyFlags::f3Pressed},
    {EndKey::F4, &KeyFlags::f4Enabled, &KeyFlags::f4Pressed},
    {EndKey::F5, &KeyFlags::f5Enabled, &KeyFlags::f5Pressed},
    {EndKey::F6, &KeyFlags::f6Enabled, &KeyFlags::f6Pressed},
    {EndKey::F7, &KeyFlags::f7Enabled, &KeyFlags::f7Pressed},
    {EndKey::F8, &KeyFlags::f8Enabled, &KeyFlags::f8Pressed},
    {EndKey::F9, &KeyFlags::f9Enabled, &KeyFlags::f9Pressed},
    {EndKey::F10, &KeyFlags::f10Enabled, &KeyFlags::f10Pressed},
}};

constexpr bool tableFollowsEndKeyOrder() {
  for (std::size_t i = 0; i < kEndKeyFlags.size(); ++i) {
    if (static_cast<std::size_t>(kEndKeyFlags[i].key) != i) return false;
  }
  return true;
}
static_assert(tableFollowsEndKeyOrder());

const EndKeyFlags& flagsOf(EndKey key) { return kEndKeyFlags[static_cast<std::size_t>(key)]; }

// The extended keys that may end a field, in the order they are tested.
struct ExtendedEndKey {
  std::uint8_t scanCode;
  EndKey key;
};
constexpr std::array<ExtendedEndKey, 14> kExtendedEndKeys{{
    {runtime::scan::Down, EndKey::Down},
    {runtime::scan::F10, EndKey::F10},
    {runtime::scan::Up, EndKey::Up},
    {runtime::scan::F1, EndKey::F1},
    {runtime::scan::F2, EndKey::F2},
    {runtime::scan::F3, EndKey::F3},
    {runtime::scan::F4, EndKey::F4},
    {runtime::scan::F5, EndKey::F5},
    {runtime::scan::F6, EndKey::F6},
    {runtime::scan::F7, EndKey::F7},
    {runtime::scan::F8, EndKey::F8},
    {runtime::scan::F9, EndKey::F9},
    {runtime::scan::PgUp, EndKey::PgUp},
    {runtime::scan::PgDn, EndKey::PgDn},
}};

namespace fieldClass {
constexpr int anyText = 0;
constexpr int upperText = 1;
constexpr int firstNumeric = 2;
constexpr int numberKeepingZeros = 6;
constexpr int lastNumeric = 6;
constexpr int yesNo = 8;
constexpr int waitOnly = 9;
}  // namespace fieldClass

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Characters each class lets into the field; '\0' means refused.
char acceptedCharacter(int fieldType, std::uint8_t code) {
  const char c = static_cast<char>(code);
  const bool printable = code >= 32 && code <= 126;
  switch (fieldType) {
    case fieldClass::anyText: return printable ? c : '\0';
    case fieldClass::upperText: return printable ? runtime::upperCase(c) : '\0';
    case 2: return (isDigit(c) || c == ' ') ? c : '\0';
    case 3: return (isDigit(c) || c == '-' || c == ' ') ? c : '\0';
    case 4: return (isDigit(c) || c == '.' || c == ' ') ? c : '\0';
    case 5:
    case 6: return (isDigit(c) || c == '-' || c == '.' || c == ' ') ? c : '\0';
    case fieldClass::yesNo: {
      const char upper = runtime::upperCase(c);
      return (upper == 'Y' || upper == 'N') ? upper : '\0';
    }
    default: return '\0';
  }
}

// One call of the editor: the text exactly fieldLength wide, positions 1-based.
class FieldEditor {
 public:
  explicit FieldEditor(Program& program)
      : program_(program),
        request_(program.state.fieldRequest),
        flags_(program.state.keyFlags),
        screen_(program.screen()) {}

  void run() {
    if (request_.fieldLength < 1) request_.fieldLength = 1;
    length_ = request_.fieldLength;
    if (request_.fieldType == fieldClass::waitOnly) {
      waitForEndKey();
      return;
    }
    text_ = runtime::fixedField(request_.fieldText, static_cast<std::size_t>(length_));
    const auto lastNonBlank = text_.find_last_not_of(' ');
    textEnd_ = lastNonBlank == std::string::npos ? 0 : static_cast<int>(lastNonBlank) + 1;
    pos_ = 1;
    setInsertMode(false);
    setReverseColours(program_);
    screen_.showCursor(true);
    redraw();
    editUntilExit();
  }

 private:
  // Class 9 shows nothing and only waits for an enabled end key.
  void waitForEndKey() {
    for (;;) {
      const runtime::Key key = program_.console().waitKey();
      const bool ended = key.extended ? endByExtendedKey(key.code) : endByCharacterKey(key.code);
      if (ended) return;
    }
  }

  void editUntilExit() {
    for (;;) {
      const runtime::Key key = program_.console().waitKey();
      std::int16_t* pressedFlag = nullptr;
      bool exitNow = false;
      if (key.extended) {
        exitNow = handleExtended(key.code, pressedFlag);
      } else {
        exitNow = handleCharacter(key.code, pressedFlag);
      }
      if (exitNow && finish(pressedFlag)) return;
      placeCursor();
    }
  }

  // True when an enabled end key was pressed; its pressed flag is then set.
  bool endByExtendedKey(std::uint8_t scanCode, std::int16_t** pressedFlag = nullptr) {
    for (const auto& endKey : kExtendedEndKeys) {
      if (endKey.scanCode != scanCode) continue;
      return endWith(endKey.key, pressedFlag);
    }
    return false;
  }

  bool endByCharacterKey(std::uint8_t code, std::int16_t** pressedFlag = nullptr) {
    if (code == runtime::keychar::Enter) return endWith(EndKey::Enter, pressedFlag);
    if (code == '+' && flags_.plusEnabled != 0) return endWith(EndKey::Plus, pressedFlag);
    if (code == runtime::keychar::Esc) return endWith(EndKey::Esc, pressedFlag);
    return false;
  }

  bool endWith(EndKey key, std::int16_t** pressedFlag) {
    const auto& entry = flagsOf(key);
    if (flags_.*entry.enabled == 0) return false;
    flags_.*entry.pressed = kSet;
    if (pressedFlag != nullptr) *pressedFlag = &(flags_.*entry.pressed);
    return true;
  }

  bool handleExtended(std::uint8_t scanCode, std::int16_t*& pressedFlag) {
    namespace scan = runtime::scan;
    switch (scanCode) {
      case scan::Insert:
        if (pos_ <= textEnd_) setInsertMode(!insertMode_);
        return false;
      case scan::Right:
        if (pos_ <= textEnd_) ++pos_;
        if (pos_ > length_) --pos_;
        if (insertMode_ && pos_ > textEnd_) --pos_;
        return false;
      case scan::Left:
        if (pos_ > 1) --pos_;
        return false;
      default: break;
    }
    setInsertMode(false);
    switch (scanCode) {
      case scan::Delete:
        if (request_.fieldType == fieldClass::yesNo) break;
        if (pos_ <= textEnd_) {
          removeAt(pos_);
          --textEnd_;
        }
        redraw();
        return false;
      case scan::Home:
        pos_ = 1;
        return false;
      case scan::End:
        pos_ = std::min(textEnd_ + 1, length_);
        return false;
      case scan::CtrlEnd:
        for (int p = pos_; p <= length_; ++p) at(p) = ' ';
        textEnd_ = pos_ - 1;
        redraw();
        return false;
      case scan::CtrlRight:
        nextWord();
        return false;
      case scan::CtrlLeft:
        previousWord();
        return false;
      default: break;
    }
    return endByExtendedKey(scanCode, &pressedFlag);
  }

  bool handleCharacter(std::uint8_t code, std::int16_t*& pressedFlag) {
    if (endByCharacterKey(code, &pressedFlag)) return true;
    if (const char c = acceptedCharacter(request_.fieldType, code); c != '\0') return typeCharacter(c);
    if (code == runtime::keychar::Backspace && pos_ > 1) {
      removeAt(pos_ - 1);
      --textEnd_;
      --pos_;
      redraw();
    }
    return false;
  }

  // True when the character ends a one-character field by itself.
  bool typeCharacter(char c) {
    if (!insertMode_) {
      at(pos_) = c;
      if (cursorColumn() <= runtime::kColumns) {
        setReverseColours(program_);
        screen_.locate(request_.fieldRow, cursorColumn());
        screen_.print(std::string(1, c));
      }
      ++pos_;
      if (pos_ > textEnd_) textEnd_ = pos_ - 1;
      if (pos_ > length_) pos_ = length_;
      return request_.autoAccept != 0 && length_ == 1;
    }
    if (textEnd_ >= length_) return false;
    ++textEnd_;
    text_.insert(static_cast<std::size_t>(pos_ - 1), 1, c);
    text_.pop_back();
    pos_ = std::min(pos_ + 1, length_);
    redraw();
    return false;
  }

  void nextWord() {
    if (pos_ == textEnd_ + 1) return;
    bool armed = false;
    for (int p = pos_ + 1; p <= textEnd_; ++p) {
      if (at(p) == ' ') {
        armed = true;
      } else if (armed) {
        pos_ = p;
        return;
      }
    }
  }

  void previousWord() {
    if (pos_ == 1) return;
    bool armed = false;
    for (int p = pos_ - 1; p >= 1; --p) {
      if (at(p) != ' ') {
        armed = true;
      } else if (armed) {
        pos_ = p + 1;
        return;
      }
    }
    pos_ = 1;
  }

  // The exit steps; false when the numeric check refuses the text and the
  // field stays open.
  bool finish(std::int16_t* pressedFlag) {
    const int type = request_.fieldType;
    if (type >= fieldClass::firstNumeric && type <= fieldClass::lastNumeric) {
      std::string number;
      if (!normaliseNumber(runtime::trim(text_), type == fieldClass::numberKeepingZeros, number)) {
        errorTone(program_);
        if (pressedFlag != nullptr) *pressedFlag = kClear;
        return false;
      }
      text_ = runtime::fixedField(number, static_cast<std::size_t>(length_));
    }
    if (request_.keepHighlight == 0) setNormalColours(program_);
    setInsertMode(false);
    screen_.showCursor(false);
    writeText();
    setNormalColours(program_);
    request_.fieldText = runtime::trimRight(text_);
    return true;
  }

  // Leading zeros go (unless kept) until some other character has been seen;
  // a blank inside the number refuses it.
  static bool normaliseNumber(const std::string& trimmed, bool keepZeros, std::string& number) {
    bool significant = keepZeros;
    for (const char c : trimmed) {
      if (c == ' ') return false;
      if (c == '0' && !significant) continue;
      significant = true;
      number += c;
    }
    return true;
  }

  void setInsertMode(bool on) {
    insertMode_ = on;
    screen_.setCursorShape(on ? runtime::CursorShape::Block : runtime::CursorShape::Underline);
  }

  void removeAt(int p) {
    text_.erase(static_cast<std::size_t>(p - 1), 1);
    text_.push_back(' ');
  }

  // Fields are kept inside the screen row: whatever would pass column 80 is
  // not drawn, so a field on row 25 never scrolls the screen.
  void writeText() {
    const int room = runtime::kColumns - request_.fieldColumn + 1;
    if (room <= 0) return;
    screen_.locate(request_.fieldRow, request_.fieldColumn);
    screen_.print(std::string_view(text_).substr(0, static_cast<std::size_t>(std::min(room, length_))));
  }

  void redraw() {
    setReverseColours(program_);
    writeText();
    placeCursor();
  }

  int cursorColumn() const { return request_.fieldColumn + pos_ - 1; }
  void placeCursor() { screen_.locate(request_.fieldRow, cursorColumn()); }
  char& at(int p) { return text_[static_cast<std::size_t>(p - 1)]; }

  Program& program_;
  FieldRequest& request_;
  KeyFlags& flags_;
  runtime::Screen& screen_;
  std::string text_;
  int length_ = 1;
  int pos_ = 1;
  int textEnd_ = 0;
  bool insertMode_ = false;
};

}  // namespace

void resetKeyFlags(SharedState& state) {
  state.fieldRequest.autoAccept = kClear;
  state.fieldRequest.keepHighlight = kClear;
  state.keyFlags = KeyFlags{};
}

void enableKey(KeyFlags& flags, EndKey key) { flags.*flagsOf(key).enabled = kSet; }

bool pressed(const KeyFlags& flags, EndKey key) { return flags.*flagsOf(key).pressed != 0; }

void editField(Program& program) { FieldEditor(program).run(); }

std::string askField(Program& program, const FieldSetup& setup) {
  auto& request = program.state.fieldRequest;
  request.fieldRow = runtime::toInt16(setup.row);
  request.fieldColumn = runtime::toInt16(setup.column);
  request.fieldLength = runtime::toInt16(setup.length);
  request.fieldType = runtime::toInt16(setup.type);
  resetKeyFlags(program.state);
  for (const EndKey key : setup.keys) enableKey(program.state.keyFlags, key);
  if (setup.autoAccept) request.autoAccept = kSet;
  if (setup.keepHighlight) request.keepHighlight = kSet;
  request.fieldText = setup.text;
  editField(program);
  return request.fieldText;
}

}  // namespace poolsheets
