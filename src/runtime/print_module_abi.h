#pragma once
// What the printing module (poolsheets-print.so: the page renderer, its cairo
// back end and the "pdf:"/"cups:" channels) hands to the program that loads
// it. The two exchange C++ objects, so the module must come from the same
// build: the entry point refuses any other interface number, and the loader
// also compares the release.

#include <memory>
#include <string>

#include "runtime/errors.h"
#include "runtime/output_channel.h"
#include "runtime/print_job.h"

namespace poolsheets::runtime {

// Raised whenever what crosses between program and module changes.
inline constexpr int kPrintModuleInterface = 2;
inline constexpr const char* kPrintModuleEntry = "poolsheets_print_module";

struct PrintModule {
  int interface;
  const char* release;  // POOLSHEETS_VERSION of the module's build
  std::unique_ptr<OutputChannel> (*openDestination)(ErrorTraps& traps, const PrintJob& job,
                                                    const std::string& destination, const PdfRenderer& renderer,
                                                    int timeoutSeconds);
  std::unique_ptr<PdfRendering> (*makePdfRendering)(const PrintJob& job, ByteSink out);
};

// The entry point: the module's table, or nullptr when it was built for
// another interface.
using PrintModuleEntry = const PrintModule* (*)(int interface);

}  // namespace poolsheets::runtime
