#pragma once
// The page renderer and the PDF pages behind runtime's PdfRendering, for the
// "pdf:" and "cups:" printer destinations.

#include <memory>

#include "runtime/print_job.h"

namespace poolsheets::paper {

// A job of an unknown printer type is read as plain text with form feeds.
std::unique_ptr<runtime::PdfRendering> makePdfRendering(const runtime::PrintJob& job, runtime::ByteSink out);

}  // namespace poolsheets::paper
