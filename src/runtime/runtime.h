#pragma once
// The run-time services, bundled: the only door from the program to the
// terminal, the printer, files, the clock and other programs.

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/output.h"
#include "runtime/process.h"

namespace poolsheets::runtime {

struct Runtime {
  Console& console;
  ErrorTraps& traps;
  OutputDevices& devices;
  Clock& clock;
  Process& process;
};

}  // namespace poolsheets::runtime
