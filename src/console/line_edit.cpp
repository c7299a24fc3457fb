#include "console/line_edit.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "runtime/cp437.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Characters each class lets into the field; '\0' means refused. Text takes
// every character that has a code page 437 byte, the accented letters
// included: the state's texts and the printers are in that code page.
char acceptedCharacter(FieldClass fieldClass, std::uint8_t code) {
  const char c = static_cast<char>(code);
  const bool text = runtime::isCp437TextByte(code);
  switch (fieldClass) {
    case FieldClass::AnyText: return text ? c : '\0';
    case FieldClass::UpperText: return text ? static_cast<char>(runtime::cp437UpperCase(code)) : '\0';
    case FieldClass::Digits: return (isDigit(c) || c == ' ') ? c : '\0';
    case FieldClass::SignedDigits: return (isDigit(c) || c == '-' || c == ' ') ? c : '\0';
    case FieldClass::DecimalDigits: return (isDigit(c) || c == '.' || c == ' ') ? c : '\0';
    case FieldClass::Number:
    case FieldClass::NumberKeepingZeros: return (isDigit(c) || c == '-' || c == '.' || c == ' ') ? c : '\0';
    case FieldClass::YesNo: {
      const char upper = runtime::upperCase(c);
      return (upper == 'Y' || upper == 'N') ? upper : '\0';
    }
    default: return '\0';
  }
}

// Leading zeros go (unless kept) until some other character has been seen;
// a blank inside the number refuses it.
bool normaliseNumber(const std::string& trimmed, bool keepZeros, std::string& number) {
  bool significant = keepZeros;
  for (const char c : trimmed) {
    if (c == ' ') return false;
    if (c == '0' && !significant) continue;
    significant = true;
    number += c;
  }
  return true;
}

constexpr LineEdit::Outcome kEditing{};
constexpr LineEdit::Outcome redrawField() { return {LineEdit::State::Editing, std::nullopt, LineEdit::Draw::Field, 0}; }

}  // namespace

LineEdit::LineEdit(FieldClass fieldClass, int width, std::string_view text, EndKeys enabled, bool autoAccept)
    : class_(fieldClass), width_(std::max(1, width)), enabled_(enabled), autoAccept_(autoAccept) {
  text_ = runtime::fixedField(std::string(text), static_cast<std::size_t>(width_));
  const auto lastNonBlank = text_.find_last_not_of(' ');
  textEnd_ = lastNonBlank == std::string::npos ? 0 : static_cast<int>(lastNonBlank) + 1;
}

std::string LineEdit::result() const { return runtime::trimRight(text_); }

bool LineEdit::isNumeric() const {
  return class_ >= FieldClass::Digits && class_ <= FieldClass::NumberKeepingZeros;
}

LineEdit::Outcome LineEdit::handleKey(runtime::Key key) {
  // A character no field can hold is refused aloud, wherever it is typed.
  if (key == runtime::kUntypable) return {State::Refused, std::nullopt, Draw::Nothing, 0};
  // A wait shows no field: every key is only a possible end key.
  if (class_ == FieldClass::WaitOnly) return key.extended ? endByExtendedKey(key.code) : endByCharacterKey(key.code);
  return key.extended ? extendedKey(key.code) : characterKey(key.code);
}

LineEdit::Outcome LineEdit::endByExtendedKey(std::uint8_t scanCode) {
  for (const auto& endKey : kExtendedEndKeys) {
    if (endKey.scanCode != scanCode) continue;
    if (!enabled_.contains(endKey.key)) return kEditing;
    return endWith(endKey.key);
  }
  return kEditing;
}

// "+" ends the field in place of Enter, so it reports as Enter.
LineEdit::Outcome LineEdit::endByCharacterKey(std::uint8_t code) {
  if (code == runtime::keychar::Enter && enabled_.contains(EndKey::Enter)) return endWith(EndKey::Enter);
  if (code == '+' && enabled_.contains(EndKey::Plus)) return endWith(EndKey::Enter);
  if (code == runtime::keychar::Esc && enabled_.contains(EndKey::Esc)) return endWith(EndKey::Esc);
  return kEditing;
}

// The numeric check may refuse the end: the text stays as it is and the
// field stays open.
LineEdit::Outcome LineEdit::endWith(std::optional<EndKey> key) {
  if (isNumeric()) {
    std::string number;
    if (!normaliseNumber(runtime::trim(text_), class_ == FieldClass::NumberKeepingZeros, number)) {
      return {State::Refused, key, Draw::Nothing, 0};
    }
    text_ = runtime::fixedField(number, static_cast<std::size_t>(width_));
  }
  if (class_ != FieldClass::WaitOnly) insertMode_ = false;
  return {State::Ended, key, Draw::Nothing, 0};
}

LineEdit::Outcome LineEdit::extendedKey(std::uint8_t scanCode) {
  namespace scan = runtime::scan;
  // Only the editing keys below take an offered text in hand.
  const bool offerStands = replacePending_;
  replacePending_ = false;
  switch (scanCode) {
    case scan::Insert:
      if (pos_ <= textEnd_) insertMode_ = !insertMode_;
      return kEditing;
    case scan::Right:
      if (pos_ <= textEnd_) ++pos_;
      if (pos_ > width_) --pos_;
      if (insertMode_ && pos_ > textEnd_) --pos_;
      return kEditing;
    case scan::Left:
      if (pos_ > 1) --pos_;
      return kEditing;
    default: break;
  }
  insertMode_ = false;
  switch (scanCode) {
    case scan::Delete:
      if (class_ == FieldClass::YesNo) break;
      if (pos_ <= textEnd_) {
        removeAt(pos_);
        --textEnd_;
      }
      return redrawField();
    case scan::Home:
      pos_ = 1;
      return kEditing;
    case scan::End:
      pos_ = std::min(textEnd_ + 1, width_);
      return kEditing;
    case scan::CtrlEnd:
      for (int p = pos_; p <= width_; ++p) at(p) = ' ';
      textEnd_ = pos_ - 1;
      return redrawField();
    case scan::CtrlRight:
      nextWord();
      return kEditing;
    case scan::CtrlLeft:
      previousWord();
      return kEditing;
    default: break;
  }
  replacePending_ = offerStands;
  return endByExtendedKey(scanCode);
}

LineEdit::Outcome LineEdit::characterKey(std::uint8_t code) {
  if (const Outcome ended = endByCharacterKey(code); ended.state != State::Editing) return ended;
  if (const char c = acceptedCharacter(class_, code); c != '\0') {
    if (!replacePending_) return typeCharacter(c);
    replacePending_ = false;
    text_.assign(static_cast<std::size_t>(width_), ' ');
    textEnd_ = 0;
    pos_ = 1;
    insertMode_ = false;
    Outcome typed = typeCharacter(c);
    typed.draw = Draw::Field;
    return typed;
  }
  if (code == runtime::keychar::Backspace) replacePending_ = false;
  if (code == runtime::keychar::Backspace && pos_ > 1) {
    removeAt(pos_ - 1);
    --textEnd_;
    --pos_;
    return redrawField();
  }
  return kEditing;
}

// A one-character field with autoAccept ends on the character itself, with
// no end key.
LineEdit::Outcome LineEdit::typeCharacter(char c) {
  if (!insertMode_) {
    const int written = pos_;
    at(pos_) = c;
    ++pos_;
    if (pos_ > textEnd_) textEnd_ = pos_ - 1;
    if (pos_ > width_) pos_ = width_;
    Outcome typed{State::Editing, std::nullopt, Draw::Character, written};
    if (autoAccept_ && width_ == 1) {
      const Outcome ended = endWith(std::nullopt);
      typed.state = ended.state;
    }
    return typed;
  }
  if (textEnd_ >= width_) return kEditing;
  ++textEnd_;
  text_.insert(static_cast<std::size_t>(pos_ - 1), 1, c);
  text_.pop_back();
  pos_ = std::min(pos_ + 1, width_);
  return redrawField();
}

void LineEdit::nextWord() {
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

void LineEdit::previousWord() {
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

void LineEdit::removeAt(int p) {
  text_.erase(static_cast<std::size_t>(p - 1), 1);
  text_.push_back(' ');
}

}  // namespace poolsheets
