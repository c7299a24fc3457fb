// poolsheets STATEFILE: loads the shared state, builds the run-time services
// and runs the menu of the state's mode. Every way out writes the state first
// and gives the terminal back before anything is said on standard error.

#include <string>
#include <string_view>

#include "app/program_life.h"
#include "app/start_up.h"
#include "runtime/exit_status.h"
#include "runtime/print_module.h"
#include "runtime/standard_streams.h"
#include "state/program.h"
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

// startUp leaves only through hand-back or an exception.
int screens(Program& program) {
  startUp(program);
  return runtime::exitStatus::done;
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
  return runProgram({kProgram, runtime::PrintModuleDigest{POOLSHEETS_PRINT_MODULE_SIZE, POOLSHEETS_PRINT_MODULE_SHA256},
                     screens},
                    argv[1]);
}
