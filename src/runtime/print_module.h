#pragma once
// The loader of the printing module, poolsheets-print.so. Most runs never
// print to "pdf:" or "cups:", so the page renderer, cairo, fontconfig and the
// CUPS client stay out of the program until the first report that does.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/output.h"

namespace poolsheets::runtime {

// Where the module is looked for, in order: beside the running program (the
// build tree), then in ../lib/poolsheets/ from it (the install tree). Found
// through /proc/self/exe, never through the working directory or the
// environment.
std::vector<std::string> printModulePaths();

// The module the program was built with: its size and SHA-256, written at
// build time. Every build of a release shares the release string; only the
// bytes tell a damaged, partial or foreign copy from the right one.
struct PrintModuleDigest {
  std::uint64_t size = 0;
  std::string sha256;  // lower-case hexadecimal; empty: not checked
};

// An opener that loads the first module of `paths` that exists at its first
// call and hands every destination to it. The module is checked against the
// digest before it is mapped: a truncated file would otherwise crash the
// program as soon as its missing pages were touched. A module that cannot be
// loaded, or is not the build's own, is error 57 at the trap; a retry tries
// again.
PrinterDestinationOpener printModuleDestinations(std::vector<std::string> paths, PrintModuleDigest digest = {});

}  // namespace poolsheets::runtime
