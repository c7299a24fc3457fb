#include "app/program_life.h"

#include <exception>
#include <memory>

#include "app/idle_save.h"
#include "app/printer_wait.h"
#include "app/state_keeper.h"
#include "app/state_loading.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/curses_terminal.h"
#include "runtime/errors.h"
#include "runtime/exit_status.h"
#include "runtime/output.h"
#include "runtime/process.h"
#include "runtime/runtime.h"
#include "runtime/standard_streams.h"
#include "runtime/stop_signal.h"

namespace poolsheets {

namespace {

// The screens on the real terminal, and how they ended, whatever ended them.
// The terminal is left for the caller to give back once the state is saved.
runtime::ProgramEnd runOnTerminal(const ProgramLife& life, const std::string& statePath, LoadedState& loaded,
                                  StateKeeper& keeper, std::unique_ptr<runtime::CursesTerminal>& terminal) {
  const std::string said = std::string(life.programName) + ": ";
  try {
    terminal = std::make_unique<runtime::CursesTerminal>();
    runtime::Console console(*terminal);
    runtime::ErrorTraps traps;
    runtime::SystemOutputDevices devices(traps);
    devices.setPrinterDestinations(runtime::printModuleDestinations(runtime::printModulePaths(), life.printModule));
    runtime::SystemClock clock;
    runtime::CursesTerminal& term = *terminal;
    runtime::StateFile& file = *loaded.file;
    // The program started in this one's place takes the terminal over itself,
    // and the state file's locks go along, so that no other program can take
    // the file in between. When it cannot be started, both come back.
    runtime::SystemProcess process(
        [&term, &file] {
          term.restore();
          file.handLocksOnAtExec(true);
        },
        [&file] { file.handLocksOnAtExec(false); });
    runtime::Runtime rt{console, traps, devices, clock, process};
    Program program{loaded.state, rt};
    program.programName = std::string(life.programName);
    program.stateFilePath = statePath;
    program.writeState = [&keeper, &loaded] { keeper.save(loaded.state); };
    PrinterWaitNotice waitNotice(program);
    traps.setPrinterWait(&waitNotice);
    IdleSave idleSave(program, keeper);
    console.setIdleHook([&idleSave] { idleSave(); });
    console.setKeyHook([&idleSave] { idleSave.keyArrived(); });
    return runtime::ProgramEnd(life.screens(program));
  } catch (const runtime::TerminalStopped& stopped) {
    runtime::ProgramEnd end(stopped.exitStatus, said + "ended by " + runtime::signalText(stopped.signal));
    end.addCause(stopped.cause);
    return end;
  } catch (const runtime::ProgramEnd& end) {
    return end;
  } catch (const std::exception& e) {
    return runtime::ProgramEnd(runtime::exitStatus::failed, said + e.what());
  } catch (...) {
    return runtime::ProgramEnd(runtime::exitStatus::failed, said + "ended by an unexpected failure");
  }
}

}  // namespace

int runProgram(const ProgramLife& life, const std::string& statePath) {
  // Nothing here touches the terminal: a file that cannot be used is refused
  // on standard error with the screen as it was, and with nothing created
  // beside it.
  LoadedState loaded;
  try {
    loaded = loadState(life.programName, statePath);
  } catch (const runtime::ProgramEnd& refused) {
    runtime::sayOnStandardError(refused.reason());
    return refused.exitStatus;
  }
  runtime::CursesTerminal::installSignalHandlers();

  StateKeeper keeper(*loaded.file, loaded.bytes, loaded.state);
  std::unique_ptr<runtime::CursesTerminal> terminal;
  const runtime::ProgramEnd ending = runOnTerminal(life, statePath, loaded, keeper, terminal);
  const auto saveFailure = finalSave(keeper, statePath, loaded.state);
  if (terminal) terminal->restore();
  const Ending said = endingAfterSave(life.programName, ending, saveFailure);
  if (!said.reason.empty()) runtime::sayOnStandardError(said.reason);
  return said.status;
}

}  // namespace poolsheets
