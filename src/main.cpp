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
#include "runtime/print_module.h"
#include "runtime/process.h"
#include "runtime/runtime.h"
#include "runtime/state_file.h"
#include "state/program.h"
#include "state/shared_state.h"
#include "app/idle_save.h"
#include "app/start_up.h"
#include "state/state_codec.h"
#include "app/state_keeper.h"
#include "print_module_digest.h"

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

// Control bytes of a path typed on the command line would reach the user's
// terminal as commands; shown escaped instead.
void sayError(const std::string& line) { std::cerr << runtime::visibleText(line) << '\n'; }

// The state, refused with the reason and the exit status when it cannot be used.
SharedState usableState(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  SharedState state;
  try {
    state = decodeState(bytes);
  } catch (const StateFormatError& e) {
    throw runtime::ProgramEnd(kExitUsageOrFile, "poolsheets: " + path + ": not a usable state file: " + e.what());
  }
  if (state.stateReady != kSet) {
    throw runtime::ProgramEnd(kExitNotSetUp, "poolsheets: " + path + ": the shared state is not set up (stateReady is " +
                                                 std::to_string(state.stateReady) + ", not -1)");
  }
  return state;
}

// Writes the state on the way out; what went wrong when it did not fully work.
// A state that could not be written at all goes to an emergency copy, so that
// no accepted change is lost however the program ends.
std::optional<std::string> finalSave(StateKeeper& keeper, const std::string& path, const SharedState& state) {
  try {
    keeper.save(state);
    return std::nullopt;
  } catch (const runtime::StateFileNotFlushed& e) {
    return std::string(e.what());
  } catch (const std::exception& e) {
    std::string failure = std::string("the state was not saved: ") + e.what();
    try {
      failure += "; it is kept in the emergency copy " + runtime::writeEmergencyCopy(path, encodeState(state));
    } catch (const std::exception& copyFailure) {
      failure += std::string("; ") + copyFailure.what();
    }
    return failure;
  }
}

// Runs the menus until the program ends, however it ends.
runtime::ProgramEnd runMenus(const std::string& path, SharedState& state, StateKeeper& keeper,
                             std::unique_ptr<runtime::CursesTerminal>& terminal) {
  try {
    terminal = std::make_unique<runtime::CursesTerminal>();
    runtime::Console console(*terminal);
    runtime::ErrorTraps traps;
    runtime::SystemOutputDevices devices(traps);
    devices.setPrinterDestinations(runtime::printModuleDestinations(
        runtime::printModulePaths(),
        runtime::PrintModuleDigest{POOLSHEETS_PRINT_MODULE_SIZE, POOLSHEETS_PRINT_MODULE_SHA256}));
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
    return runtime::ProgramEnd(0);
  } catch (const runtime::ProgramEnd& end) {
    return end;
  } catch (const std::exception& e) {
    return runtime::ProgramEnd(1, std::string("poolsheets: ") + e.what());
  } catch (...) {
    return runtime::ProgramEnd(1, "poolsheets: ended by an unexpected failure");
  }
}

int run(const std::string& path) {
  // Nothing here touches the terminal: a file that cannot be used is refused
  // on standard error with the screen as it was, and with nothing created
  // beside it.
  std::unique_ptr<runtime::StateFile> file;
  std::vector<std::uint8_t> loaded;
  SharedState state;
  try {
    std::vector<std::uint8_t> checked;
    file = std::make_unique<runtime::StateFile>(path, true, [&](const std::vector<std::uint8_t>& bytes) {
      state = usableState(path, bytes);
      checked = bytes;
    });
    // Read again under the lock: another program may have saved in between.
    // Decoding takes longer than the rest of the way to the first screen, so
    // it is done again only when the bytes did change.
    loaded = file->read();
    if (loaded != checked) state = usableState(path, loaded);
  } catch (const runtime::StateFileError& e) {
    sayError(std::string("poolsheets: ") + e.what());
    return kExitUsageOrFile;
  } catch (const runtime::ProgramEnd& refused) {
    sayError(refused.reason());
    return refused.exitStatus;
  }

  // A printer spooler that goes away must be a write error, not the end.
  std::signal(SIGPIPE, SIG_IGN);
  runtime::CursesTerminal::installSignalHandlers();

  StateKeeper keeper(*file, loaded, state);
  std::unique_ptr<runtime::CursesTerminal> terminal;
  const runtime::ProgramEnd ending = runMenus(path, state, keeper, terminal);
  const std::optional<std::string> saveFailure = finalSave(keeper, path, state);
  if (terminal) terminal->restore();

  int status = ending.exitStatus;
  std::string reason = ending.reason();
  if (saveFailure) {
    // An ending that lost the user's changes is no success.
    if (status == 0) status = 1;
    reason = reason.empty() ? "poolsheets: " + *saveFailure : reason + "; " + *saveFailure;
  }
  if (status != 0 && reason.empty()) reason = "poolsheets: ended with exit status " + std::to_string(status);
  if (!reason.empty()) sayError(reason);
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
