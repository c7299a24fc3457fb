/*
 * Keeps each printer or report destination's bytes in memory, keyed by name, and hands out
 * MemoryChannel objects that write into that map. On each pass a channel checks the destination's
 * queue of injected failures. With the queue empty it appends everything. Otherwise it appends the
 * first `taken` bytes, drops them from the input and raises the queued error through the shared
 * ErrorTraps. Opening a printer keeps its earlier bytes, while opening a report file empties them.
 */
#include "support/memory_output.h"

#include <algorithm>

namespace poolsheets::runtime {

// The memory sink of one destination; injected failures are taken in turn by
// each write attempt, a retry included, so a fault can persist.
class MemoryChannel : public OutputChannel {
 public:
  MemoryChannel(MemoryOutputDevices& devices, std::string name) : devices_(devices), name_(std::move(name)) {}

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      // The queue is looked up again on every pass, and operator[] creates an empty queue for a
      // name that was never failed.
      auto& queue = devices_.failures_[name_];
      if (queue.empty()) {
        devices_.contents_[name_].append(bytes);
        return;
      }
      const auto failure = queue.front();
      queue.erase(queue.begin());
      // Example: a failure with taken 3 on a 10-byte write appends 3 bytes and leaves 7 for the
      // next pass. A taken larger than the write is cut down to the write's size.
      const std::size_t taken = std::min(failure.taken, bytes.size());
      devices_.contents_[name_].append(bytes.substr(0, taken));
      bytes.remove_prefix(taken);
      // The loop only goes on if raise returns; the rest of the bytes then meet the next queued
      // failure or are appended whole.
      devices_.traps_.raise(RuntimeError{failure.errorNumber, name_, "injected failure"});
    }
  }

  void close() override {}

  std::string whereTo() const override {
    const auto it = devices_.leadsTo.find(name_);
    // A name with no leadsTo entry gives "".
    return it == devices_.leadsTo.end() ? std::string() : it->second;
  }

 private:
  MemoryOutputDevices& devices_;
  std::string name_;
};

std::unique_ptr<OutputChannel> MemoryOutputDevices::openPrinter(const PrintJob& job) {
  const std::string& deviceName = job.deviceName;
  opened.push_back(deviceName);
  printJobs.push_back(job);
  contents_[deviceName];  // a printer keeps what it printed before
  return std::make_unique<MemoryChannel>(*this, deviceName);
}

std::unique_ptr<OutputChannel> MemoryOutputDevices::openReportFile(const std::string& path) {
  opened.push_back(path);
  // Each opening of a report file starts it empty, unlike a printer, which keeps appending.
  contents_[path].clear();
  return std::make_unique<MemoryChannel>(*this, path);
}

std::string MemoryOutputDevices::contents(const std::string& name) const {
  const auto it = contents_.find(name);
  return it == contents_.end() ? std::string() : it->second;
}

void MemoryOutputDevices::failWrite(const std::string& name, int errorNumber, std::size_t taken) {
  failures_[name].push_back(Failure{errorNumber, taken});
}

}  // namespace poolsheets::runtime
