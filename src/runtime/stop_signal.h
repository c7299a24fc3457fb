#pragma once
// SIGHUP, SIGTERM and SIGINT end the program, but never from inside a signal
// handler: the handler only notes the signal, and every place that waits (the
// key poll, a printer that does not take its bytes, a spooler finishing its
// job) looks at the note and ends the program through TerminalStopped, which
// main() turns into "write the state, give the terminal back, exit".

#include <optional>
#include <string>

#include "runtime/errors.h"
#include "runtime/exit_status.h"

namespace poolsheets::runtime {

// The terminal went away (hang-up, closed pane) or a stop signal arrived.
// Ends with 128 + the signal number.
struct TerminalStopped : ProgramEnd {
  explicit TerminalStopped(int sig)
      : ProgramEnd(exitStatus::bySignal(sig), "poolsheets: ended by " + signalText(sig)), signal(sig) {}
  int signal;  // the signal number (SIGHUP for a lost terminal)
};

// Installs the handlers of SIGHUP, SIGTERM and SIGINT. Done before the
// terminal is taken over, so that ncurses leaves these signals to us.
void installStopSignalHandlers();
// The signal noted so far, 0 when none.
int pendingStopSignal();
// A descriptor that becomes readable when a stop signal arrives (-1 before
// the handlers are installed): a wait that sleeps in poll() watches it too.
int stopSignalWakeFd();
// Throws TerminalStopped when a stop signal has been noted; `heldBy` (a
// printer fault being retried) goes into the ending's reason.
void endIfStopSignalled(const std::optional<std::string>& heldBy = std::nullopt);

}  // namespace poolsheets::runtime
