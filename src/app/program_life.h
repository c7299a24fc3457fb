#pragma once
// The life of poolsheets and of ZOV, from the command line's state file to
// the exit status: the file is loaded and checked before the terminal is
// touched, the screens run on the terminal with the idle save hooked into
// every key wait, the state is written on the way out whatever the ending
// (an emergency copy when it cannot be), the terminal is given back, and only
// then is anything said on standard error.

#include <functional>
#include <string>
#include <string_view>

#include "runtime/print_module.h"
#include "state/program.h"

namespace poolsheets {

struct ProgramLife {
  std::string_view programName;  // "poolsheets", "ZOV": the start of every line said
  runtime::PrintModuleDigest printModule;
  // The program's screens (a menu loop); what it returns is the exit status.
  // It may also leave by handing over to another program of the suite, which
  // takes the state file's locks along.
  std::function<int(Program&)> screens;
};

// Runs the program on the state file; gives the exit status.
int runProgram(const ProgramLife& life, const std::string& statePath);

}  // namespace poolsheets
