/*
 * Builds the run-time services on a curses terminal, runs the given screens with them and turns
 * whatever ends the run into a ProgramEnd. The terminal is created into the caller's pointer, so
 * the caller can restore it after the state is saved. The explicit writeState goes through the
 * keeper's save, and the idle save is hooked into the console's idle and key waits.
 */
#include "app/terminal_run.h"

#include <exception>

#include "app/idle_save.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/exit_status.h"
#include "runtime/output.h"
#include "runtime/process.h"
#include "runtime/runtime.h"
#include "runtime/stop_signal.h"

namespace poolsheets {

runtime::ProgramEnd runOnTerminal(const TerminalRun& run, SharedState& state, StateKeeper& keeper,
                                  std::unique_ptr<runtime::CursesTerminal>& terminal,
                                  const std::function<int(Program&)>& screens) {
  const std::string said = std::string(run.programName) + ": ";
  try {
    // Set into the caller's pointer first, so a failure in any later step still leaves the
    // terminal there for the caller to restore.
    terminal = std::make_unique<runtime::CursesTerminal>();
    runtime::Console console(*terminal);
    runtime::ErrorTraps traps;
    runtime::SystemOutputDevices devices(traps);
    devices.setPrinterDestinations(runtime::printModuleDestinations(runtime::printModulePaths(), run.printModule));
    runtime::SystemClock clock;
    runtime::CursesTerminal& term = *terminal;
    // Before another program takes over, the terminal is given back first; beforeHandOver runs
    // only when one was given.
    runtime::SystemProcess process([&term, &run] {
      term.restore();
      if (run.beforeHandOver) run.beforeHandOver();
    });
    runtime::Runtime rt{console, traps, devices, clock, process};
    Program program{state, rt};
    program.stateFilePath = run.statePath;
    program.writeState = [&keeper, &state] { keeper.save(state); };
    IdleSave idleSave(program, keeper);
    console.setIdleHook([&idleSave] { idleSave(); });
    console.setKeyHook([&idleSave] { idleSave.keyArrived(); });
    return runtime::ProgramEnd(screens(program));
  } catch (const runtime::TerminalStopped& stopped) {
    // A stop by signal keeps the exit status it carries and adds its cause to the ending.
    runtime::ProgramEnd end(stopped.exitStatus, said + "ended by " + runtime::signalText(stopped.signal));
    end.addCause(stopped.cause);
    return end;
  } catch (const runtime::ProgramEnd& end) {
    return end;
  } catch (const std::exception& e) {
    // Any other failure ends with the failed status and its message after the program's name.
    return runtime::ProgramEnd(runtime::exitStatus::failed, said + e.what());
  } catch (...) {
    return runtime::ProgramEnd(runtime::exitStatus::failed, said + "ended by an unexpected failure");
  }
}

}  // namespace poolsheets
