#pragma once
// Memory sinks in place of the printer and report-file destinations.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/output.h"

namespace poolsheets::runtime {

// Memory sinks for tests: every destination's bytes are kept by name
// ("LPT1:" or the report file's path). Failures can be injected: the next
// write to a destination fails with the given error, then succeeds.
class MemoryOutputDevices : public OutputDevices {
 public:
  explicit MemoryOutputDevices(ErrorTraps& traps) : traps_(traps) {}
  using OutputDevices::openPrinter;
  std::unique_ptr<OutputChannel> openPrinter(const PrintJob& job) override;
  std::unique_ptr<OutputChannel> openReportFile(const std::string& path) override;

  // The bytes written to a destination ("" when none).
  std::string contents(const std::string& name) const;
  // Destinations opened so far, in order.
  std::vector<std::string> opened;
  // Printer jobs opened so far, in order.
  std::vector<PrintJob> printJobs;
  // What a destination's channel says it led to (whereTo), by name; none: "".
  std::map<std::string, std::string> leadsTo;
  // Queue a failure for a destination: the next write attempt to it takes
  // `taken` bytes, then fails with `errorNumber`. Queued failures are used one
  // per attempt, a retry included, so a fault can persist over retries.
  void failWrite(const std::string& name, int errorNumber, std::size_t taken = 0);

 private:
  friend class MemoryChannel;
  ErrorTraps& traps_;
  std::map<std::string, std::string> contents_;
  struct Failure {
    int errorNumber;
    std::size_t taken;
  };
  std::map<std::string, std::vector<Failure>> failures_;
};

}  // namespace poolsheets::runtime
