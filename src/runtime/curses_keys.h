#pragma once
// The bytes a terminal sends for its keys, decoded into the PC's keys. The
// sequences of the xterm, vt100/vt220, rxvt and Linux console families are
// all read whatever TERM says: emulators send the xterm or vt220 forms even
// where the terminal description (vt100 on a serial line or an old telnet
// set-up) names others or none. Typed characters arrive as UTF-8 and become
// their code page 437 byte. Pure: bytes in, keys out, so that it is checked
// with byte strings and no terminal.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/keys.h"

namespace poolsheets::runtime {

class KeyDecoder {
 public:
  // A sequence that the terminal's description names for a key. It is read
  // only where the common forms give it no meaning of their own, so that a
  // description cannot take a key away from the terminals that send it.
  void addSequence(std::string_view sequence, Key key);

  // One byte from the terminal.
  void feed(unsigned char byte);
  void feed(std::string_view bytes) {
    for (const char c : bytes) feed(static_cast<unsigned char>(c));
  }
  // The next whole key, if one is decoded.
  std::optional<Key> next();
  // The bytes so far begin a sequence or a character that more bytes may
  // complete: the reader waits a moment for them, then calls timeOut().
  bool pending() const { return !held_.empty(); }
  // Nothing more came in time: ESC alone is the ESC key; a sequence cut off
  // is dropped (never read as ESC); a character cut off is an untypable one.
  void timeOut();

 private:
  void emit(Key key) { keys_.push_back(key); }
  void plainByte(unsigned char byte);
  void escapeByte(unsigned char byte);
  void characterByte(unsigned char byte);
  void finishSequence();

  std::string held_;
  std::deque<Key> keys_;
  std::map<std::string, Key, std::less<>> described_;
};

// The key of a whole escape sequence (ESC [ ... final, ESC O ... final), by
// the forms common to every terminal family; none for a sequence that names
// no key of the program (F11, Shift+arrows, the mouse).
std::optional<Key> decodeKeySequence(std::string_view sequence);

}  // namespace poolsheets::runtime
