#pragma once
// The back end behind the console: shows the screen model and delivers keys.
// Two of them exist: the terminal (ncursesw) and a virtual one for tests.

#include <optional>

#include "runtime/keys.h"
#include "runtime/screen.h"

namespace poolsheets::runtime {

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Makes the terminal show the model (only what changed since the last call).
  virtual void present(const Screen& screen) = 0;
  // A key if one is waiting, at once.
  virtual std::optional<Key> pollKey() = 0;
  // Waits for a key.
  virtual Key waitKey() = 0;
  // Sounds the tone: frequency in hertz, duration in clock ticks (18.2 per second).
  virtual void tone(int frequency, int ticks) = 0;
};

}  // namespace poolsheets::runtime
