// ZOV: the stand-in for the suite's main program. It takes the state file,
// lets the user choose the player records or the pick sheets, and starts
// poolsheets in that mode; poolsheets starts ZOV again when it hands back.

#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/state_loading.h"
#include "runtime/console.h"
#include "runtime/curses_terminal.h"
#include "runtime/errors.h"
#include "runtime/exit_status.h"
#include "runtime/standard_streams.h"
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

constexpr std::string_view kProgram = "ZOV";

// Every ending but a plain ESC says why, in one line; control bytes of a path
// typed on the command line are shown escaped, never sent to the terminal.
int refuse(int status, const std::string& message) {
  runtime::sayOnStandardError(std::string(kProgram) + ": " + message);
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
  if (argc != 2) return refuse(runtime::exitStatus::refused, "usage: ZOV STATEFILE (ZOV --help tells more)");
  const std::string path = argv[1];

  // Everything about the file is settled before the terminal is touched.
  LoadedState loaded;
  try {
    loaded = loadState(kProgram, path);
  } catch (const runtime::ProgramEnd& refused) {
    runtime::sayOnStandardError(refused.reason());
    return refused.exitStatus;
  }
  std::unique_ptr<runtime::StateFile>& file = loaded.file;
  SharedState& state = loaded.state;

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
                                       if (!file) file = std::make_unique<runtime::StateFile>(path, true);
                                       file->write(encodeState(state));
                                     }};
    try {
      const int status = tools::runLauncher(state, services);
      terminal.restore();
      return status;
    } catch (const runtime::TerminalStopped& e) {
      terminal.restore();
      return refuse(runtime::exitStatus::bySignal(e.signal), "ended by " + runtime::signalText(e.signal));
    }
  } catch (const std::exception& e) {
    return refuse(runtime::exitStatus::failed, e.what());
  }
}
