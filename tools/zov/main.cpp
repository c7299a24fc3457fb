// ZOV: the stand-in for the suite's main program. It takes the state file,
// lets the user choose the player records or the pick sheets, and starts
// poolsheets in that mode; poolsheets starts ZOV again when it hands back.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/curses_terminal.h"
#include "runtime/errors.h"
#include "runtime/process.h"
#include "runtime/state_file.h"
#include "state/state_codec.h"
#include "zov/launcher.h"

using namespace poolsheets;

namespace {

constexpr const char* kHelp = R"(Usage: ZOV STATEFILE
       ZOV --help | --version

The suite's main program, as far as poolsheets needs one: shows the pool
number and week and two choices,
   1 - Maintain Player Records & Lists
   2 - Print Player Pick Sheets
A choice sets runMode in STATEFILE and starts poolsheets (programPath
followed by "poolsheets") with it; ESC ends. The state file is locked while
ZOV runs.

Exit status: 0 after ESC, 2 when the command line or the file is refused,
3 when the state is not set up (stateReady not -1), 1 for other failures,
128 + the signal number after a signal.
)";

// Every ending but a plain ESC says why, in one line; control bytes of a path
// typed on the command line are shown escaped, never sent to the terminal.
int refuse(int status, const std::string& message) {
  std::cerr << runtime::visibleText("ZOV: " + message) << "\n";
  return status;
}

// The state, or the refusal with its exit status: 2 a file that is not a
// state file, 3 a state that is not set up.
struct Refusal {
  int status;
  std::string message;
};

SharedState usableState(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  SharedState state;
  try {
    state = decodeState(bytes);
  } catch (const StateFormatError& e) {
    // The codec's message names the element and the byte offset already.
    throw Refusal{2, path + ": not a usable state file: " + e.what()};
  }
  // poolsheets would end at once on such a state; say so before it is chosen.
  if (state.stateReady != kSet) {
    throw Refusal{3, path + ": the shared state is not set up (stateReady is " + std::to_string(state.stateReady) +
                         ", not -1)"};
  }
  return state;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (a == "--version") {
      std::cout << "ZOV " << POOLSHEETS_VERSION << "\n";
      return 0;
    }
  }
  if (argc != 2) return refuse(2, "usage: ZOV STATEFILE (ZOV --help tells more)");
  const std::string path = argv[1];

  // Everything about the file is settled before the terminal is touched.
  std::optional<runtime::StateFile> file;
  SharedState state;
  // A refused file gets no lock file beside it.
  try {
    file.emplace(path, true, [&path](const std::vector<std::uint8_t>& bytes) { usableState(path, bytes); });
    state = usableState(path, file->read());
  } catch (const runtime::StateFileError& e) {
    return refuse(2, e.what());
  } catch (const Refusal& refusal) {
    return refuse(refusal.status, refusal.message);
  }

  try {
    runtime::CursesTerminal::installSignalHandlers();
    runtime::CursesTerminal terminal;
    runtime::Console console(terminal);
    // poolsheets takes the lock and the terminal itself; if it cannot be
    // started, both are taken back (the lock when the state is next written,
    // the terminal when the screen is next shown).
    runtime::SystemProcess process([&] {
      terminal.restore();
      file.reset();
    });
    tools::LauncherServices services{console, process, path, [&] {
                                       if (!file) file.emplace(path, true);
                                       file->write(encodeState(state));
                                     }};
    try {
      const int status = tools::runLauncher(state, services);
      terminal.restore();
      return status;
    } catch (const runtime::TerminalStopped& e) {
      terminal.restore();
      return refuse(128 + e.signal, "ended by " + runtime::signalText(e.signal));
    }
  } catch (const std::exception& e) {
    return refuse(1, e.what());
  }
}
