#include "runtime/console.h"

namespace poolsheets::runtime {

Console::Shown Console::current() const {
  return {screen_.revision(), screen_.cursorRow(), screen_.cursorColumn(), screen_.cursorVisible(),
          screen_.cursorShape()};
}

void Console::present() {
  const Shown now = current();
  if (shown_ == now) return;
  terminal_.present(screen_);
  shown_ = now;
}

std::optional<Key> Console::pollKey() {
  present();
  return terminal_.pollKey();
}

Key Console::waitKey() {
  present();
  // Whatever the last key changed goes to disk before the user types the next one.
  if (idleHook_) {
    idleHook_();
    present();
  }
  const Key key = terminal_.waitKey();
  if (keyHook_) keyHook_();
  return key;
}

void Console::tone(int frequency, int ticks) { terminal_.tone(frequency, ticks); }

}  // namespace poolsheets::runtime
