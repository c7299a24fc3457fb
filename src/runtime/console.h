#pragma once
// The console service: the screen model, the keyboard and the tone, glued to
// one back end. Before waiting for a key it shows the screen and runs the idle
// hook, which is where the shared state is written back when it has changed.

#include <functional>
#include <optional>

#include "runtime/keys.h"
#include "runtime/screen.h"
#include "runtime/terminal.h"

namespace poolsheets::runtime {

class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // A key if one is waiting; never waits.
  std::optional<Key> pollKey();
  // Shows the screen, runs the idle hook, then waits for a key.
  Key waitKey();
  void tone(int frequency, int ticks);
  // Brings the terminal up to date with the model.
  void present();

  void setIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }

 private:
  Terminal& terminal_;
  Screen screen_;
  std::function<void()> idleHook_;
};

}  // namespace poolsheets::runtime
