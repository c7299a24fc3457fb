#pragma once
// The terminal back end: draws the screen model with ncursesw in the top-left
// 80x25 cells of any terminal at least that large, and delivers keys in the
// PC's form (characters and scan codes).

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "runtime/stop_signal.h"
#include "runtime/terminal.h"

namespace poolsheets::runtime {

class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard output and input. The streams are
  // named in the runtime's source rather than as default arguments, so that
  // the program's start above the runtime refers to no C stream.
  CursesTerminal();
  // Takes over the terminal on the given streams.
  explicit CursesTerminal(std::FILE* out, std::FILE* in);
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const Screen& screen) override;
  std::optional<Key> pollKey() override;
  Key waitKey() override;
  void tone(int frequency, int ticks) override;

  // Gives the terminal back (before exec, at the end); the next present()
  // takes it over again. Safe to call more than once.
  void restore();

  // Installs the handlers of SIGHUP, SIGTERM and SIGINT (before the terminal
  // is taken over); a caught signal makes the next key wait throw TerminalStopped.
  static void installSignalHandlers();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace poolsheets::runtime
