#include "runtime/print_destinations.h"

#include "runtime/cups_destination.h"
#include "runtime/pdf_destination.h"

namespace poolsheets::runtime {

namespace {

bool startsWith(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

std::unique_ptr<OutputChannel> openPrinterDestination(ErrorTraps& traps, const PrintJob& job,
                                                      const std::string& destination, const PdfRenderer& renderer,
                                                      int timeoutSeconds) {
  constexpr std::string_view pdf = "pdf:";
  constexpr std::string_view cups = "cups:";
  constexpr std::string_view cupsRaw = "cups-raw:";
  if (startsWith(destination, pdf)) return openPdfFile(traps, job, destination.substr(pdf.size()), renderer);
  if (startsWith(destination, cups)) {
    return openCupsQueue(traps, job, destination.substr(cups.size()), false, renderer, timeoutSeconds);
  }
  if (startsWith(destination, cupsRaw)) {
    return openCupsQueue(traps, job, destination.substr(cupsRaw.size()), true, renderer, timeoutSeconds);
  }
  return nullptr;
}

}  // namespace poolsheets::runtime
