// ZOV: the suite's main program. Choices 1 and 2 start poolsheets in its
// player or pick-sheet mode, which starts ZOV again when it hands back; the
// week's picks, results, close and reports run here, on the same parts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/state_keeper.h"
#include "app/state_loading.h"
#include "app/terminal_run.h"
#include "app/zov_menu.h"
#include "runtime/curses_terminal.h"
#include "runtime/errors.h"
#include "runtime/exit_status.h"
#include "runtime/print_module.h"
#include "runtime/standard_streams.h"
#include "runtime/state_file.h"
#include "state/shared_state.h"
#include "print_module_digest.h"

using namespace poolsheets;

namespace {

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
change is written to STATEFILE before the next key; ESC ends. The state file
is locked while ZOV runs.

Exit status: 0 after ESC, 2 when the command line or the file is refused,
3 when the state is not set up (stateReady not -1), 1 for other failures,
128 + the signal number after a signal.
)";

constexpr std::string_view kProgram = "ZOV";

// The state file as the keeper sees it: poolsheets, when started, takes the
// file's lock in this program's place; a start that failed leaves ZOV without
// it, and the next write takes it again.
class RelockingStore : public runtime::StateStore {
 public:
  RelockingStore(std::unique_ptr<runtime::StateFile>& file, std::string path) : file_(file), path_(std::move(path)) {}
  const std::string& path() const override { return path_; }
  void write(const std::vector<std::uint8_t>& bytes) override {
    if (!file_) file_ = std::make_unique<runtime::StateFile>(path_, true);
    file_->write(bytes);
  }

 private:
  std::unique_ptr<runtime::StateFile>& file_;
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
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
  if (argc != 2) {
    runtime::sayOnStandardError("ZOV: usage: ZOV STATEFILE (ZOV --help tells more)");
    return runtime::exitStatus::refused;
  }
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

  runtime::CursesTerminal::installSignalHandlers();
  RelockingStore store(file, path);
  StateKeeper keeper(store, loaded.bytes, state);
  std::unique_ptr<runtime::CursesTerminal> terminal;
  // poolsheets takes the lock and the terminal itself; if it cannot be
  // started, both are taken back (the lock at the next save, the terminal
  // when the screen is next shown).
  const TerminalRun terminalRun{
      kProgram, path, runtime::PrintModuleDigest{POOLSHEETS_PRINT_MODULE_SIZE, POOLSHEETS_PRINT_MODULE_SHA256},
      [&file] { file.reset(); }};
  const runtime::ProgramEnd ending = runOnTerminal(terminalRun, state, keeper, terminal, runZovMenu);
  // Every ending writes the state as it stands.
  const auto saveFailure = finalSave(keeper, path, state);
  if (terminal) terminal->restore();
  const Ending said = endingAfterSave(kProgram, ending, saveFailure);
  if (!said.reason.empty()) runtime::sayOnStandardError(said.reason);
  return said.status;
}
