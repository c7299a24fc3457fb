#include "runtime/console.h"

namespace poolsheets::runtime {

void Console::present() { terminal_.present(screen_); }

std::optional<Key> Console::pollKey() {
  present();
  return terminal_.pollKey();
}

Key Console::waitKey() {
  present();
  // Whatever the last key changed goes to disk before the user types the next one.
  if (idleHook_) idleHook_();
  return terminal_.waitKey();
}

void Console::tone(int frequency, int ticks) { terminal_.tone(frequency, ticks); }

}  // namespace poolsheets::runtime
