#pragma once
// The console service: the screen model, the keyboard and the tone, glued to
// one back end. Before waiting for a key it shows the screen and runs the idle
// hook, which is where the shared state is written back when it has changed;
// the key hook runs as soon as the key has arrived, before anyone acts on it.

#include <cstdint>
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

  // A key if one is waiting; never waits. Draws only what changed since the
  // last time, so looking for keys between blocks of a report costs no drawing.
  std::optional<Key> pollKey();
  // Shows the screen, runs the idle hook, then waits for a key.
  Key waitKey();
  void tone(int frequency, int ticks);
  // Brings the terminal up to date with the model (nothing to do when the
  // model has not changed since it was last shown).
  void present();

  void setIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }
  void setKeyHook(std::function<void()> hook) { keyHook_ = std::move(hook); }

 private:
  // What the terminal was last given: the cells' revision and the cursor.
  struct Shown {
    std::uint64_t revision;
    int row;
    int column;
    bool visible;
    CursorShape shape;
    bool operator==(const Shown&) const = default;
  };
  Shown current() const;

  Terminal& terminal_;
  Screen screen_;
  std::optional<Shown> shown_;
  std::function<void()> idleHook_;
  std::function<void()> keyHook_;
};

}  // namespace poolsheets::runtime
