#pragma once
// The program's context: the shared state, the run-time services and the
// program-wide values that are not part of the block. One of these is passed
// to every screen and report.

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/runtime.h"
#include "state/shared_state.h"

namespace poolsheets {

struct Program {
  Program(SharedState& sharedState, runtime::Runtime& runtime) : state(sharedState), rt(runtime) {}

  SharedState& state;
  runtime::Runtime& rt;

  // Program-wide values, 0 at start.
  std::int16_t pageLength = 0;
  std::int16_t currentPlayerNumber = 0;
  std::int16_t sheetLayout = 0;

  // "poolsheets" or "ZOV": the start of every line the program says.
  std::string programName = "poolsheets";
  // The state file, handed to the suite's main program at hand-back.
  std::string stateFilePath;
  // Writes the state file now; throws runtime::StateFileError on failure.
  std::function<void()> writeState;

  runtime::Screen& screen() { return rt.console.screen(); }
  runtime::Console& console() { return rt.console; }
};

}  // namespace poolsheets
