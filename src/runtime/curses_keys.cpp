#include "runtime/curses_keys.h"

#include <array>
#include <cstddef>
#include <vector>

#include "runtime/cp437.h"

namespace poolsheets::runtime {

namespace {

constexpr unsigned char kEscByte = 0x1B;
// A sequence longer than this is noise, not a key: dropped.
constexpr std::size_t kLongestSequence = 32;

bool isParameterByte(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool isFinalByte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// The length of a UTF-8 character from its first byte; 0 for a byte that
// cannot start one.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The numbers between the introducer and the final byte ("1;5" → 1, 5); none
// when anything else stands there (private markers, intermediate bytes).
std::optional<std::vector<int>> parameters(std::string_view text) {
  std::vector<int> numbers;
  if (text.empty()) return numbers;
  int value = 0;
  bool digits = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      if (value > 9999) return std::nullopt;
      digits = true;
    } else if (c == ';') {
      numbers.push_back(digits ? value : 1);
      value = 0;
      digits = false;
    } else {
      return std::nullopt;
    }
  }
  numbers.push_back(digits ? value : 1);
  return numbers;
}

// xterm's modifier parameter: 1 none, 2 Shift, 3 Alt, 5 Ctrl, and sums.
constexpr int kNoModifier = 1;
constexpr int kCtrl = 5;

// ESC [ n ~ (vt220 and xterm): the editing keys and F1..F10 by number.
std::optional<Key> tildeKey(int number, int modifier) {
  std::optional<std::uint8_t> scanCode;
  switch (number) {
    case 1:
    case 7: scanCode = scan::Home; break;
    case 2: scanCode = scan::Insert; break;
    case 3: scanCode = scan::Delete; break;
    case 4:
    case 8: scanCode = scan::End; break;
    case 5: scanCode = scan::PgUp; break;
    case 6: scanCode = scan::PgDn; break;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: scanCode = static_cast<std::uint8_t>(scan::F1 + number - 11); break;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: scanCode = static_cast<std::uint8_t>(scan::F6 + number - 17); break;
    default: return std::nullopt;  // F11, F12 and beyond: not keys of the PC program
  }
  if (modifier == kNoModifier) return Key::scanCode(*scanCode);
  if (modifier == kCtrl && *scanCode == scan::End) return Key::scanCode(scan::CtrlEnd);
  return std::nullopt;
}

// The cursor keys and F1..F4 by their final byte (ESC [ A, ESC O A,
// ESC [ 1 ; 5 C, the older ESC [ 5 C and ESC O 5 C).
std::optional<Key> letterKey(char final, const std::vector<int>& numbers) {
  int modifier = kNoModifier;
  if (numbers.size() == 1) {
    modifier = numbers[0];
  } else if (numbers.size() == 2) {
    if (numbers[0] != 1) return std::nullopt;
    modifier = numbers[1];
  } else if (numbers.size() > 2) {
    return std::nullopt;
  }
  struct Letter {
    char final;
    std::uint8_t plain;
    std::optional<std::uint8_t> withCtrl;
  };
  static constexpr std::array<Letter, 10> kLetters{{
      {'A', scan::Up, std::nullopt},
      {'B', scan::Down, std::nullopt},
      {'C', scan::Right, scan::CtrlRight},
      {'D', scan::Left, scan::CtrlLeft},
      {'H', scan::Home, std::nullopt},
      {'F', scan::End, scan::CtrlEnd},
      {'P', scan::F1, std::nullopt},
      {'Q', scan::F2, std::nullopt},
      {'R', scan::F3, std::nullopt},
      {'S', scan::F4, std::nullopt},
  }};
  for (const Letter& letter : kLetters) {
    if (letter.final != final) continue;
    if (modifier == kNoModifier) return Key::scanCode(letter.plain);
    if (modifier == kCtrl && letter.withCtrl) return Key::scanCode(*letter.withCtrl);
    return std::nullopt;
  }
  return std::nullopt;
}

// ESC O and a byte that only SS3 sends: rxvt's Ctrl+arrows and the numeric
// keypad in application mode (tmux sends it so whatever TERM says), whose
// keys type what is printed on them.
std::optional<Key> ss3OnlyKey(char final) {
  switch (final) {
    case 'c': return Key::scanCode(scan::CtrlRight);
    case 'd': return Key::scanCode(scan::CtrlLeft);
    case 'M': return kEnter;
    case 'j': return Key::character('*');
    case 'k': return Key::character('+');
    case 'l': return Key::character(',');
    case 'm': return Key::character('-');
    case 'n': return Key::character('.');
    case 'o': return Key::character('/');
    case 'X': return Key::character('=');
    default: break;
  }
  if (final >= 'p' && final <= 'y') return Key::character(static_cast<std::uint8_t>('0' + (final - 'p')));
  return std::nullopt;
}

}  // namespace

std::optional<Key> decodeKeySequence(std::string_view sequence) {
  if (sequence.size() < 3 || static_cast<unsigned char>(sequence[0]) != kEscByte) return std::nullopt;
  const char introducer = sequence[1];
  const char final = sequence.back();
  // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
  if (introducer == '[' && sequence.size() == 4 && sequence[2] == '[') {
    if (final >= 'A' && final <= 'E') return Key::scanCode(static_cast<std::uint8_t>(scan::F1 + (final - 'A')));
    return std::nullopt;
  }
  const auto numbers = parameters(sequence.substr(2, sequence.size() - 3));
  if (!numbers) return std::nullopt;
  if (introducer == '[') {
    if (final == '~') {
      if (numbers->empty() || numbers->size() > 2) return std::nullopt;
      return tildeKey((*numbers)[0], numbers->size() == 2 ? (*numbers)[1] : kNoModifier);
    }
    // rxvt: ESC [ 8 ^ is Ctrl+End.
    if (final == '^') {
      if (numbers->size() == 1 && ((*numbers)[0] == 8 || (*numbers)[0] == 4)) return Key::scanCode(scan::CtrlEnd);
      return std::nullopt;
    }
    return letterKey(final, *numbers);
  }
  if (introducer == 'O') {
    if (numbers->empty()) {
      if (auto key = ss3OnlyKey(final)) return key;
    }
    return letterKey(final, *numbers);
  }
  return std::nullopt;
}

void KeyDecoder::addSequence(std::string_view sequence, Key key) {
  // Only whole sequences of the common grammar can ever be matched.
  if (sequence.size() < 3 || static_cast<unsigned char>(sequence[0]) != kEscByte) return;
  if (sequence[1] != '[' && sequence[1] != 'O') return;
  if (!isFinalByte(static_cast<unsigned char>(sequence.back()))) return;
  const bool linuxForm = sequence.size() == 4 && sequence[1] == '[' && sequence[2] == '[';
  for (std::size_t i = 2; i + 1 < sequence.size() && !linuxForm; ++i) {
    if (!isParameterByte(static_cast<unsigned char>(sequence[i]))) return;
  }
  if (decodeKeySequence(sequence)) return;
  described_.emplace(std::string(sequence), key);
}

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::feed(unsigned char byte) {
  if (held_.empty()) {
    plainByte(byte);
  } else if (static_cast<unsigned char>(held_[0]) == kEscByte) {
    escapeByte(byte);
  } else {
    characterByte(byte);
  }
}

void KeyDecoder::plainByte(unsigned char byte) {
  if (byte == kEscByte || utf8Length(byte) != 0) {
    held_.assign(1, static_cast<char>(byte));
    return;
  }
  if (byte >= 32 && byte <= 126) {
    emit(Key::character(byte));
    return;
  }
  switch (byte) {
    case '\r':
    case '\n': emit(kEnter); return;
    case 8:
    case 127: emit(kBackspace); return;
    case keychar::CtrlC: emit(kCtrlC); return;
    default: break;
  }
  // A byte of the upper half that starts no UTF-8 character.
  if (byte >= 0x80) emit(kUntypable);
  // Other control bytes (Tab, Ctrl+letters) are no keys of the program.
}

void KeyDecoder::escapeByte(unsigned char byte) {
  if (held_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      held_ += static_cast<char>(byte);
      return;
    }
    // ESC and then something that starts no sequence: ESC, then that key
    // (Alt+letter reads as the two keys, as on the PC's BASIC).
    held_.clear();
    emit(kEsc);
    feed(byte);
    return;
  }
  // ESC [ [ : the Linux console's function keys take one more byte.
  const bool linuxForm = held_.size() == 3 && held_[1] == '[' && held_[2] == '[';
  if (held_.size() == 2 && held_[1] == '[' && byte == '[') {
    held_ += '[';
    return;
  }
  if (isFinalByte(byte) || (linuxForm && byte >= 0x20 && byte <= 0x7E)) {
    held_ += static_cast<char>(byte);
    finishSequence();
    return;
  }
  if (isParameterByte(byte) && !linuxForm && held_.size() < kLongestSequence) {
    held_ += static_cast<char>(byte);
    return;
  }
  // Broken off (a control byte, a new ESC, an overlong run): what was held is
  // dropped and the byte starts afresh.
  held_.clear();
  feed(byte);
}

void KeyDecoder::finishSequence() {
  std::optional<Key> key = decodeKeySequence(held_);
  if (!key) {
    if (auto it = described_.find(held_); it != described_.end()) key = it->second;
  }
  held_.clear();
  if (key) emit(*key);
}

void KeyDecoder::characterByte(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {
    // Cut short by a byte that continues nothing.
    held_.clear();
    emit(kUntypable);
    feed(byte);
    return;
  }
  held_ += static_cast<char>(byte);
  if (held_.size() < utf8Length(static_cast<unsigned char>(held_[0]))) return;
  std::size_t pos = 0;
  const std::optional<char32_t> c = nextUtf8(held_, pos);
  held_.clear();
  const std::optional<unsigned char> textByte = c ? cp437TextByte(*c) : std::nullopt;
  emit(textByte ? Key::character(*textByte) : kUntypable);
}

void KeyDecoder::timeOut() {
  if (held_.empty()) return;
  const bool escAlone = held_.size() == 1 && static_cast<unsigned char>(held_[0]) == kEscByte;
  const bool character = static_cast<unsigned char>(held_[0]) != kEscByte;
  held_.clear();
  if (escAlone) {
    emit(kEsc);
  } else if (character) {
    emit(kUntypable);
  }
}

}  // namespace poolsheets::runtime
