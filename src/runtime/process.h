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

}  // namespace poolsheets::runtime
