#include "runtime/stop_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace poolsheets::runtime {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;
// The self-pipe: a key wait that sleeps in poll() wakes up on its read end.
int gWakeRead = -1;
int gWakeWrite = -1;

extern "C" void noteStopSignal(int sig) {
  gStopSignal = sig;
  if (gWakeWrite >= 0) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up: nothing is lost when this fails.
    [[maybe_unused]] const auto ignored = ::write(gWakeWrite, &byte, 1);
    errno = saved;
  }
}

}  // namespace

void installStopSignalHandlers() {
  if (gWakeRead < 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      gWakeRead = ends[0];
      gWakeWrite = ends[1];
    }
  }
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted system calls, so a write in progress is not cut short; poll()
  // is never restarted, so the waits still wake up and look at the note.
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) sigaction(sig, &action, nullptr);
}

int pendingStopSignal() { return gStopSignal; }

int stopSignalWakeFd() { return gWakeRead; }

void endIfStopSignalled(const std::optional<std::string>& heldBy) {
  if (const int sig = gStopSignal; sig != 0) {
    TerminalStopped stopped(sig);
    if (heldBy) stopped.addCause(*heldBy);
    throw stopped;
  }
}

}  // namespace poolsheets::runtime
