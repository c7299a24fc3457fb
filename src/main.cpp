// poolsheets STATEFILE: loads the shared state, builds the run-time services
// and runs the menu of the state's mode. Every way out writes the state first
// and gives the terminal back before anything is said on standard error.

#include <memory>
#include <string>
#include <string_view>

#include "app/start_up.h"
#include "app/state_keeper.h"
#include "app/state_loading.h"
#include "app/terminal_run.h"
#include "runtime/curses_terminal.h"
#include "runtime/errors.h"
#include "runtime/exit_status.h"
#include "runtime/print_module.h"
#include "runtime/standard_streams.h"
#include "state/program.h"
#include "state/shared_state.h"
#include "print_module_digest.h"

namespace {

using namespace poolsheets;

constexpr std::string_view kProgram = "poolsheets";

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

int run(const std::string& path) {
  // Nothing here touches the terminal: a file that cannot be used is refused
  // on standard error with the screen as it was, and with nothing created
  // beside it.
  LoadedState loaded;
  try {
    loaded = loadState(kProgram, path);
  } catch (const runtime::ProgramEnd& refused) {
    runtime::sayOnStandardError(refused.reason());
    return refused.exitStatus;
  }
  runtime::CursesTerminal::installSignalHandlers();

  StateKeeper keeper(*loaded.file, loaded.bytes, loaded.state);
  std::unique_ptr<runtime::CursesTerminal> terminal;
  const TerminalRun terminalRun{
      kProgram, path, runtime::PrintModuleDigest{POOLSHEETS_PRINT_MODULE_SIZE, POOLSHEETS_PRINT_MODULE_SHA256}, {}};
  const runtime::ProgramEnd ending = runOnTerminal(terminalRun, loaded.state, keeper, terminal, [](Program& program) {
    startUp(program);
    // startUp leaves only through hand-back or an exception.
    return runtime::exitStatus::done;
  });
  const auto saveFailure = finalSave(keeper, path, loaded.state);
  if (terminal) terminal->restore();
  const Ending said = endingAfterSave(kProgram, ending, saveFailure);
  if (!said.reason.empty()) runtime::sayOnStandardError(said.reason);
  return said.status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    runtime::writeStandardOutput(kUsage);
    return runtime::exitStatus::done;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    runtime::writeStandardOutput(std::string("poolsheets ") + POOLSHEETS_VERSION + "\n");
    return runtime::exitStatus::done;
  }
  if (argc != 2 || std::string_view(argv[1]).empty() || argv[1][0] == '-') {
    runtime::writeStandardError(kUsage);
    return runtime::exitStatus::refused;
  }
  return run(argv[1]);
}
