#pragma once
// "cups:QUEUE" and "cups-raw:QUEUE": each report goes to a CUPS queue as one
// job, rendered as PDF or as the bytes the report sent. The report is kept in
// an unnamed temporary file until it closes, so memory stays flat however
// long it is, and a job the server did not take can be submitted again whole.

#include <memory>
#include <string>

#include "runtime/errors.h"
#include "runtime/output_channel.h"
#include "runtime/print_job.h"

namespace poolsheets::runtime {

// An empty queue is the default destination. With `raw`, `renderer` is not used.
std::unique_ptr<OutputChannel> openCupsQueue(ErrorTraps& traps, const PrintJob& job, const std::string& queue,
                                             bool raw, const PdfRenderer& renderer, int timeoutSeconds);

}  // namespace poolsheets::runtime
