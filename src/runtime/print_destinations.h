#pragma once
// The printer destinations that are not a device, a file or a spooler
// command: "pdf:DIR", "cups:QUEUE" and "cups-raw:QUEUE".

#include <memory>
#include <string>

#include "runtime/errors.h"
#include "runtime/output_channel.h"
#include "runtime/print_job.h"

namespace poolsheets::runtime {

// The channel for one of those destinations, or nullptr when `destination`
// is a path or a spooler command.
std::unique_ptr<OutputChannel> openPrinterDestination(ErrorTraps& traps, const PrintJob& job,
                                                      const std::string& destination, const PdfRenderer& renderer,
                                                      int timeoutSeconds);

}  // namespace poolsheets::runtime
