#pragma once
// "pdf:DIR": each report becomes a new PDF file in DIR. The file is built
// under a temporary name in DIR and takes its own name only when the report
// closes, complete and on disk; it never replaces another file.

#include <ctime>
#include <memory>
#include <string>

#include "runtime/errors.h"
#include "runtime/output_channel.h"
#include "runtime/print_job.h"

namespace poolsheets::runtime {

std::unique_ptr<OutputChannel> openPdfFile(ErrorTraps& traps, const PrintJob& job, const std::string& directory,
                                           const PdfRenderer& renderer);

// The name of a report's PDF: the title in lower case with dashes, the date
// and time, and a sequence number that keeps names apart within a second,
// e.g. "player-list-20261213-174501-1.pdf".
std::string pdfFileName(const std::string& title, const std::tm& when, int sequence);

}  // namespace poolsheets::runtime
