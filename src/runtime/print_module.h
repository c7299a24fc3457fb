#pragma once
// The loader of the printing module, poolsheets-print.so. Most runs never
// print to "pdf:" or "cups:", so the page renderer, cairo, fontconfig and the
// CUPS client stay out of the program until the first report that does.

#include <string>
#include <vector>

#include "runtime/output.h"

namespace poolsheets::runtime {

// Where the module is looked for, in order: beside the running program (the
// build tree), then in ../lib/poolsheets/ from it (the install tree). Found
// through /proc/self/exe, never through the working directory or the
// environment.
std::vector<std::string> printModulePaths();

// An opener that loads the first module of `paths` that exists at its first
// call and hands every destination to it. A module that cannot be loaded is
// error 57 at the trap; a retry tries again.
PrinterDestinationOpener printModuleDestinations(std::vector<std::string> paths);

}  // namespace poolsheets::runtime
