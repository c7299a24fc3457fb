#pragma once
// A program's screens on the real terminal: the run-time services built on
// curses, the devices and the printing module, the idle save hooked into
// every key wait, and how the run ended, whatever ended it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/state_keeper.h"
#include "runtime/curses_terminal.h"
#include "runtime/errors.h"
#include "runtime/print_module.h"
#include "state/program.h"
#include "state/shared_state.h"

namespace poolsheets {

struct TerminalRun {
  std::string_view programName;  // "poolsheets", "ZOV": the start of every line said
  std::string statePath;
  runtime::PrintModuleDigest printModule;
  // Besides giving the terminal back: what to let go of before another
  // program of the suite takes over.
  std::function<void()> beforeHandOver;
};

// Runs `screens` (a menu loop; its result is the exit status when it returns)
// and gives the ending as a ProgramEnd. The terminal is left for the caller
// to restore once the state is saved.
runtime::ProgramEnd runOnTerminal(const TerminalRun& run, SharedState& state, StateKeeper& keeper,
                                  std::unique_ptr<runtime::CursesTerminal>& terminal,
                                  const std::function<int(Program&)>& screens);

}  // namespace poolsheets
