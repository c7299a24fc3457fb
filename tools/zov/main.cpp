// ZOV: the suite's main program. Choices 1 and 2 start poolsheets in its
// player or pick-sheet mode, which starts ZOV again when it hands back; the
// week's picks, results, close and reports run here, on the same parts.

#include <string>
#include <string_view>

#include "app/program_life.h"
#include "app/zov_menu.h"
#include "runtime/exit_status.h"
#include "runtime/print_module.h"
#include "runtime/standard_streams.h"
#include "print_module_digest.h"

using namespace poolsheets;

namespace {

// Written as it stands by --help or -h; its last line is followed by a newline, so the output ends
// in one.
constexpr const char* kHelp = R"(Usage: ZOV STATEFILE
       ZOV --help | --version

The office football pool's main menu, on the shared state in STATEFILE:
   1 - Maintain Player Records & Lists
   2 - Print Player Pick Sheets
   3 - Enter Player Picks
   4 - Enter Game Results
   5 - Print Week Results
   6 - Close Or Reopen A Week
   7 - Print Season Standings
   8 - Print Master Pick Sheet
Choices 1 and 2 set runMode in STATEFILE and start poolsheets (programPath
followed by "poolsheets") with it; the others run here. Every accepted
change is written to STATEFILE before the next key; ESC writes it and ends.
When it cannot be written, ESC says why and stays at the menu; a second ESC
in a row ends with an emergency copy. The state file is locked while ZOV
runs, and the lock goes along to poolsheets and back.

Exit status: 0 after ESC, 2 when the command line or the file is refused,
3 when the state is not set up (stateReady not -1), 1 for other failures,
128 + the signal number after a signal.
)";

// The name handed to runProgram; the usage message on standard error spells it out on its own.
constexpr std::string_view kProgram = "ZOV";

}  // namespace

int main(int argc, char** argv) {
  // Help and version are checked before the argument count, at any position, so "ZOV file --help"
  // still prints help and returns done rather than refused.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      runtime::writeStandardOutput(kHelp);
      return runtime::exitStatus::done;
    }
    if (a == "--version") {
      runtime::writeStandardOutput(std::string("ZOV ") + POOLSHEETS_VERSION + "\n");
      return runtime::exitStatus::done;
    }
  }
  // No argument, or more than one, is refused; a single argument is taken as the state file even
  // if it starts with a dash.
  if (argc != 2) {
    runtime::sayOnStandardError("ZOV: usage: ZOV STATEFILE (ZOV --help tells more)");
    return runtime::exitStatus::refused;
  }
  // runProgram gets the name, the expected print module size and SHA-256 digest, runZovMenu as the
  // work to run, and the state file path; its result becomes the exit status.
  return runProgram({kProgram, runtime::PrintModuleDigest{POOLSHEETS_PRINT_MODULE_SIZE, POOLSHEETS_PRINT_MODULE_SHA256},
                     runZovMenu},
                    argv[1]);
}
