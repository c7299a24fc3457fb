// poolsheets STATEFILE: loads the shared state, builds the run-time services
// and runs the menu of the state's mode. Every way out writes the state first
// and gives the terminal back before anything is said on standard error.

#include <csignal>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/curses_terminal.h"
#include "runtime/errors.h"
#include "runtime/output.h"
#include "runtime/process.h"
#include "runtime/runtime.h"
#include "runtime/state_file.h"
#include "state/program.h"
#include "state/shared_state.h"
#include "app/idle_save.h"
#include "app/start_up.h"
#include "state/state_codec.h"
#include "app/state_keeper.h"

namespace {

using namespace poolsheets;

// Exit statuses besides 0, 1 (an error while running) and 128 + a signal.
constexpr int kExitUsageOrFile = 2;
constexpr int kExitNotSetUp = 3;

constexpr std::string_view kUsage =
    "usage: poolsheets STATEFILE\n"
    "\n"
    "Maintains the pool's players and prints pick sheets, working on the shared\n"
    "state in STATEFILE (its runMode chooses the menu: 2 the pick-sheet menu,\n"
    "anything else the player menu). ESC at the menu hands the state back to the\n"
    "suite's main program, the ZOV beside this one.\n"
    "\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 handed back or ended normally, 1 an error, 2 a bad command line\n"
    "or a state file that cannot be read, 3 a state that is not set up, 128 + N\n"
    "ended by signal N.\n";

void sayError(const std::string& line) { std::cerr << line << '\n'; }

// Writes the state on the way out; the reason when it could not be written.
std::optional<std::string> finalSave(StateKeeper& keeper, const SharedState& state) {
  try {
    keeper.save(state);
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string("poolsheets: the state was not saved: ") + e.what();
  }
}

int run(const std::string& path) {
  // Nothing here touches the terminal: a file that cannot be used is refused
  // on standard error with the screen as it was.
  std::unique_ptr<runtime::StateFile> file;
  std::vector<std::uint8_t> loaded;
  SharedState state;
  try {
    file = std::make_unique<runtime::StateFile>(path);
    loaded = file->read();
    state = decodeState(loaded);
  } catch (const runtime::StateFileError& e) {
    sayError(std::string("poolsheets: ") + e.what());
    return kExitUsageOrFile;
  } catch (const StateFormatError& e) {
    sayError("poolsheets: " + path + ": not a usable state file: " + e.what());
    return kExitUsageOrFile;
  }
  if (state.stateReady != kSet) {
    sayError("poolsheets: " + path + ": the shared state is not set up (stateReady is " +
             std::to_string(state.stateReady) + ", not -1)");
    return kExitNotSetUp;
  }

  // A printer spooler that goes away must be a write error, not the end.
  std::signal(SIGPIPE, SIG_IGN);
  runtime::CursesTerminal::installSignalHandlers();

  StateKeeper keeper(*file, loaded, state);
  std::unique_ptr<runtime::CursesTerminal> terminal;
  std::optional<std::string> saveFailure;
  int status = 1;
  std::string message;
  try {
    terminal = std::make_unique<runtime::CursesTerminal>();
    runtime::Console console(*terminal);
    runtime::ErrorTraps traps;
    runtime::SystemOutputDevices devices(traps);
    runtime::SystemClock clock;
    runtime::CursesTerminal& term = *terminal;
    runtime::SystemProcess process([&term] { term.restore(); });
    runtime::Runtime rt{console, traps, devices, clock, process};
    Program program{state, rt};
    program.stateFilePath = path;
    program.writeState = [&keeper, &state] { keeper.save(state); };
    IdleSave idleSave(program, keeper);
    console.setIdleHook([&idleSave] { idleSave(); });
    console.setKeyHook([&idleSave] { idleSave.keyArrived(); });
    startUp(program);
    // startUp leaves only through hand-back or an exception.
    saveFailure = finalSave(keeper, state);
    status = 0;
  } catch (const runtime::ProgramEnd& end) {
    saveFailure = finalSave(keeper, state);
    status = end.exitStatus;
  } catch (const runtime::UnhandledError& e) {
    saveFailure = finalSave(keeper, state);
    message = e.what();
  } catch (const runtime::TerminalStopped& e) {
    saveFailure = finalSave(keeper, state);
    status = 128 + e.signal;
  } catch (const std::exception& e) {
    saveFailure = finalSave(keeper, state);
    message = std::string("poolsheets: ") + e.what();
  } catch (...) {
    saveFailure = finalSave(keeper, state);
    message = "poolsheets: ended by an unexpected failure";
  }
  if (terminal) terminal->restore();
  if (saveFailure) {
    sayError(*saveFailure);
    // An ending that lost the user's changes is no success.
    if (status == 0) status = 1;
  }
  if (!message.empty()) sayError(message);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "poolsheets " << POOLSHEETS_VERSION << '\n';
    return 0;
  }
  if (argc != 2 || std::string_view(argv[1]).empty() || argv[1][0] == '-') {
    std::cerr << kUsage;
    return kExitUsageOrFile;
  }
  return run(argv[1]);
}
