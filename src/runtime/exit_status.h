#pragma once
// The exit statuses of poolsheets, ZOV, poolstate and poolprint. Every ending
// with a status other than `done` leaves one line on standard error.

namespace poolsheets::runtime::exitStatus {

inline constexpr int done = 0;
inline constexpr int failed = 1;     // an error while running, a save that failed
inline constexpr int refused = 2;    // the command line, the state file or an input file
inline constexpr int notSetUp = 3;   // a state whose stateReady is not -1
// Ended by a signal (SIGHUP, SIGTERM, SIGINT; Ctrl+C as SIGINT).
constexpr int bySignal(int signal) { return 128 + signal; }

}  // namespace poolsheets::runtime::exitStatus
