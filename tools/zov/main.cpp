// ZOV: the suite's main program. Choices 1 and 2 start poolsheets in its
// player or pick-sheet mode, which starts ZOV again when it hands back; the
// week's picks, results, close and reports run here, on the same parts.

#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/idle_save.h"
#include "app/state_keeper.h"
#include "app/zov_menu.h"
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
#include "state/state_codec.h"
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

// The state file as the keeper sees it: poolsheets, when started, takes the
// file's lock in this program's place; a start that failed leaves ZOV without
// it, and the next write takes it again.
class RelockingStore : public runtime::StateStore {
 public:
  RelockingStore(std::optional<runtime::StateFile>& file, std::string path) : file_(file), path_(std::move(path)) {}
  const std::string& path() const override { return path_; }
  void write(const std::vector<std::uint8_t>& bytes) override {
    if (!file_) file_.emplace(path_, true);
    file_->write(bytes);
  }

 private:
  std::optional<runtime::StateFile>& file_;
  std::string path_;
};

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

  // A printer spooler that goes away must be a write error, not the end.
  std::signal(SIGPIPE, SIG_IGN);
  runtime::CursesTerminal::installSignalHandlers();
  RelockingStore store(file, path);
  StateKeeper keeper(store, file->read(), state);
  std::unique_ptr<runtime::CursesTerminal> terminal;
  int status = 0;
  std::string reason;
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
    // poolsheets takes the lock and the terminal itself; if it cannot be
    // started, both are taken back (the lock at the next save, the terminal
    // when the screen is next shown).
    runtime::SystemProcess process([&] {
      term.restore();
      file.reset();
    });
    runtime::Runtime rt{console, traps, devices, clock, process};
    Program program{state, rt};
    program.stateFilePath = path;
    program.writeState = [&] { keeper.save(state); };
    IdleSave idleSave(program, keeper);
    console.setIdleHook([&idleSave] { idleSave(); });
    console.setKeyHook([&idleSave] { idleSave.keyArrived(); });
    status = runZovMenu(program);
  } catch (const runtime::TerminalStopped& e) {
    status = 128 + e.signal;
    reason = "ZOV: ended by " + runtime::signalText(e.signal);
  } catch (const runtime::ProgramEnd& end) {
    status = end.exitStatus;
    reason = end.reason();
  } catch (const std::exception& e) {
    status = 1;
    reason = std::string("ZOV: ") + e.what();
  }
  // Every ending writes the state as it stands; a state that cannot be
  // written goes to an emergency copy, so that no accepted change is lost.
  {
    try {
      keeper.save(state);
    } catch (const std::exception& e) {
      std::string failure = std::string("the state was not saved: ") + e.what();
      try {
        failure += "; it is kept in the emergency copy " + runtime::writeEmergencyCopy(path, encodeState(state));
      } catch (const std::exception& copyFailure) {
        failure += std::string("; ") + copyFailure.what();
      }
      if (status == 0) status = 1;
      reason = reason.empty() ? "ZOV: " + failure : reason + "; " + failure;
    }
  }
  if (terminal) terminal->restore();
  if (status != 0 && reason.empty()) reason = "ZOV: ended with exit status " + std::to_string(status);
  if (!reason.empty()) std::cerr << runtime::visibleText(reason) << "\n";
  return status;
}
