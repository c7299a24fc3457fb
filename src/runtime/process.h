#pragma once
// Hand-over: this program ends and another program of the suite starts in its
// place with the state file as its argument.

#include <functional>
#include <string>
#include <vector>

namespace poolsheets::runtime {

class Process {
 public:
  virtual ~Process() = default;
  // Starts the program in place of this one (execv, no shell). Returns only
  // when it could not be started, with the system's error number.
  virtual int handOver(const std::string& programFile, const std::vector<std::string>& arguments) = 0;
};

class SystemProcess : public Process {
 public:
  // Runs just before execv (restore the terminal, release the state file lock).
  explicit SystemProcess(std::function<void()> beforeExec = {}) : beforeExec_(std::move(beforeExec)) {}
  int handOver(const std::string& programFile, const std::vector<std::string>& arguments) override;

 private:
  std::function<void()> beforeExec_;
};

// For tests: records the hand-over and throws HandedOver, or fails with an error number.
struct HandedOver {
  std::string programFile;
  std::vector<std::string> arguments;
};

class VirtualProcess : public Process {
 public:
  int handOver(const std::string& programFile, const std::vector<std::string>& arguments) override;
  int failWith = 0;  // non-zero: handOver returns this error number instead
  std::vector<HandedOver> attempts;
};

}  // namespace poolsheets::runtime
