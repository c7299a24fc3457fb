#pragma once
// A terminal for tests: keys are typed in advance, tones are recorded, and the
// screen is read back from the model. Waiting for a key with none left throws
// KeyScriptEnded, so a test that types too few keys fails instead of hanging.

#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "runtime/terminal.h"

namespace poolsheets::runtime {

struct KeyScriptEnded : std::runtime_error {
  KeyScriptEnded() : std::runtime_error("the program waited for a key after the last typed key") {}
};

struct Tone {
  int frequency;
  int ticks;
  bool operator==(const Tone&) const = default;
};

class VirtualTerminal : public Terminal {
 public:
  void present(const Screen& screen) override;
  std::optional<Key> pollKey() override;
  Key waitKey() override;
  void tone(int frequency, int ticks) override { tones.push_back({frequency, ticks}); }

  // Typing: plain characters (Enter is "\r", ESC "\x1b").
  void type(std::string_view text);
  void press(Key key) { keys_.push_back(key); }
  void pressScan(std::uint8_t scanCode) { keys_.push_back(Key::scanCode(scanCode)); }
  std::size_t keysLeft() const { return keys_.size(); }

  std::vector<Tone> tones;
  int presentCount = 0;
  int waitCount = 0;

 private:
  std::deque<Key> keys_;
};

}  // namespace poolsheets::runtime
