#pragma once
// Output channels: the printer destinations "LPT1:"/"LPT2:" and report files.
// A write that fails goes to the error trap in force; when the trap asks for a
// retry the write resumes at the first byte that was not taken, so every byte
// reaches the destination exactly once.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/errors.h"

namespace poolsheets::runtime {

class OutputChannel {
 public:
  virtual ~OutputChannel() = default;
  // Returns when every byte was taken (after any retries the trap asked for).
  virtual void write(std::string_view bytes) = 0;
  // Flushes what is buffered and closes; failures go to the trap as for write.
  virtual void close() = 0;
};

class OutputDevices {
 public:
  virtual ~OutputDevices() = default;
  // "LPT1:" or "LPT2:"; failures to open go to the trap (and are retried).
  virtual std::unique_ptr<OutputChannel> openPrinter(const std::string& deviceName) = 0;
  // Creates or empties the file; failures go to the trap.
  virtual std::unique_ptr<OutputChannel> openReportFile(const std::string& path) = 0;
};

// The real destinations: POOL_LPT1 / POOL_LPT2 name a device path, a file
// (appended to) or "|command args" (a spooler, run without a shell); unset,
// LPT1: is /dev/lp0 and LPT2: /dev/lp1. Report files are written through a
// 5000-byte buffer.
class SystemOutputDevices : public OutputDevices {
 public:
  explicit SystemOutputDevices(ErrorTraps& traps);
  std::unique_ptr<OutputChannel> openPrinter(const std::string& deviceName) override;
  std::unique_ptr<OutputChannel> openReportFile(const std::string& path) override;

  // Seconds without progress before a printer write is a device timeout.
  void setPrinterTimeout(int seconds) { printerTimeout_ = seconds; }

 private:
  ErrorTraps& traps_;
  int printerTimeout_ = 30;
};

// Memory sinks for tests: every destination's bytes are kept by name
// ("LPT1:" or the report file's path). Failures can be injected: the next
// write to a destination fails with the given error, then succeeds.
class MemoryOutputDevices : public OutputDevices {
 public:
  explicit MemoryOutputDevices(ErrorTraps& traps) : traps_(traps) {}
  std::unique_ptr<OutputChannel> openPrinter(const std::string& deviceName) override;
  std::unique_ptr<OutputChannel> openReportFile(const std::string& path) override;

  // The bytes written to a destination ("" when none).
  std::string contents(const std::string& name) const;
  // Destinations opened so far, in order.
  std::vector<std::string> opened;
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
