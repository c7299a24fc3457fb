#include "runtime/stop_signal.h"

#include <csignal>

namespace poolsheets::runtime {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void noteStopSignal(int sig) { gStopSignal = sig; }

}  // namespace

void installStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted system calls, so a write in progress is not cut short; poll()
  // is never restarted, so the waits still wake up and look at the note.
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) sigaction(sig, &action, nullptr);
}

int pendingStopSignal() { return gStopSignal; }

void endIfStopSignalled() {
  if (const int sig = gStopSignal; sig != 0) throw TerminalStopped(sig);
}

}  // namespace poolsheets::runtime
