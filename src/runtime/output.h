#pragma once
// Output channels: the printer destinations "LPT1:"/"LPT2:" and report files.
// A write that fails goes to the error trap in force; when the trap asks for a
// retry the write resumes at the first byte that was not taken, so every byte
// reaches the destination exactly once.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/errors.h"
#include "runtime/output_channel.h"
#include "runtime/print_job.h"

namespace poolsheets::runtime {

// Opens a "pdf:", "cups:" or "cups-raw:" destination (the text after the
// port's variable); failures go to the trap.
using PrinterDestinationOpener =
    std::function<std::unique_ptr<OutputChannel>(ErrorTraps& traps, const PrintJob& job, const std::string& destination,
                                                 const PdfRenderer& renderer, int timeoutSeconds)>;

class OutputDevices {
 public:
  virtual ~OutputDevices() = default;
  // The job's port, "LPT1:" or "LPT2:"; failures to open go to the trap (and are retried).
  virtual std::unique_ptr<OutputChannel> openPrinter(const PrintJob& job) = 0;
  // A job known only by its port.
  std::unique_ptr<OutputChannel> openPrinter(const std::string& deviceName) {
    return openPrinter(PrintJob{deviceName, {}, 0});
  }
  // Creates or empties the file; failures go to the trap.
  virtual std::unique_ptr<OutputChannel> openReportFile(const std::string& path) = 0;
};

// The real destinations: POOL_LPT1 / POOL_LPT2 name a device path, a file
// (appended to), "|command args" (a spooler, run without a shell), "pdf:DIR"
// (a new PDF file per report), "cups:QUEUE" or "cups-raw:QUEUE" (a CUPS job
// per report); unset, LPT1: is /dev/lp0 and LPT2: /dev/lp1. Report files are
// written through a 64 KiB buffer.
class SystemOutputDevices : public OutputDevices {
 public:
  explicit SystemOutputDevices(ErrorTraps& traps);
  using OutputDevices::openPrinter;
  std::unique_ptr<OutputChannel> openPrinter(const PrintJob& job) override;
  std::unique_ptr<OutputChannel> openReportFile(const std::string& path) override;

  // Seconds without progress before a printer write is a device timeout.
  void setPrinterTimeout(int seconds) { printerTimeout_ = seconds; }
  // How "pdf:" and "cups:" destinations make PDF; without one they refuse.
  void setPdfRenderer(PdfRenderer renderer) { pdfRenderer_ = std::move(renderer); }
  // Who opens "pdf:", "cups:" and "cups-raw:" destinations. The program hands
  // in the loader of its printing module, so that the page renderer and the
  // CUPS client are read in only by a run that prints to one of them.
  void setPrinterDestinations(PrinterDestinationOpener open) { printerDestinations_ = std::move(open); }

 private:
  ErrorTraps& traps_;
  int printerTimeout_ = 30;
  PdfRenderer pdfRenderer_;
  PrinterDestinationOpener printerDestinations_;
};

// Whether the destination is one that setPrinterDestinations' opener handles.
bool isPrinterDestination(std::string_view destination);

}  // namespace poolsheets::runtime
