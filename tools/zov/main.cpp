// ZOV: the stand-in for the suite's main program. It takes the state file,
// lets the user choose the player records or the pick sheets, and starts
// poolsheets in that mode; poolsheets starts ZOV again when it hands back.

#include <iostream>
#include <optional>
#include <string>

#include "runtime/console.h"
#include "runtime/curses_terminal.h"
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

int refuse(int status, const std::string& message) {
  std::cerr << "ZOV: " << message << "\n";
  return status;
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
  try {
    file.emplace(path, true);
    state = decodeState(file->read());
  } catch (const runtime::StateFileError& e) {
    return refuse(2, e.what());
  } catch (const StateFormatError& e) {
    // The codec's message names the element and the byte offset already.
    return refuse(2, path + ": not a usable state file: " + e.what());
  }
  // poolsheets would end at once on such a state; say so before it is chosen.
  if (state.stateReady != kSet)
    return refuse(3, path + ": the shared state is not set up (stateReady is " + std::to_string(state.stateReady) +
                         ", not -1)");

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
      return 128 + e.signal;
    }
  } catch (const std::exception& e) {
    return refuse(1, e.what());
  }
}
