/*
 * Picks a printer channel by the destination's prefix. The text after the prefix goes to the PDF
 * opener as a directory, or to the CUPS opener as a queue name. Which of the two CUPS prefixes
 * matched decides the raw flag.
 */
#include "runtime/print_destinations.h"

#include "runtime/destination_prefixes.h"

#include "runtime/cups_destination.h"
#include "runtime/pdf_destination.h"

namespace poolsheets::runtime {

std::unique_ptr<OutputChannel> openPrinterDestination(ErrorTraps& traps, const PrintJob& job,
                                                      const std::string& destination, const PdfRenderer& renderer,
                                                      int timeoutSeconds) {
  const std::string_view prefix = destination::prefixOf(destination);
  // This is what follows the prefix, such as the DIR of "pdf:DIR".
  const std::string rest = destination.substr(prefix.size());
  if (prefix == destination::pdf) return openPdfFile(traps, job, rest, renderer);
  if (prefix == destination::cups) return openCupsQueue(traps, job, rest, false, renderer, timeoutSeconds);
  if (prefix == destination::cupsRaw) return openCupsQueue(traps, job, rest, true, renderer, timeoutSeconds);
  // Any other destination falls through untouched for the caller to handle.
  return nullptr;
}

}  // namespace poolsheets::runtime
