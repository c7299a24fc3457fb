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
  // beforeExec runs just before execv (give the terminal back, hand the state
  // file's locks on); afterFailedExec when execv failed after all, to undo it.
  explicit SystemProcess(std::function<void()> beforeExec = {}, std::function<void()> afterFailedExec = {})
      : beforeExec_(std::move(beforeExec)), afterFailedExec_(std::move(afterFailedExec)) {}
  int handOver(const std::string& programFile, const std::vector<std::string>& arguments) override;

 private:
  std::function<void()> beforeExec_;
  std::function<void()> afterFailedExec_;
};

}  // namespace poolsheets::runtime
