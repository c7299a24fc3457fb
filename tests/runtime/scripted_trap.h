#pragma once
// For the run-time service tests: a trap that follows a script, a scratch
// directory that is removed afterwards, and whole-file reads and writes.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/errors.h"

namespace poolsheets::testing {

// Records every error; asks for a retry `retries` times (running `beforeRetry`
// first, e.g. to switch the printer back on), then answers NotHandled.
class ScriptedTrap : public runtime::ErrorTrap {
 public:
  explicit ScriptedTrap(int retries = 0, std::function<void(const runtime::RuntimeError&)> beforeRetry = {})
      : retriesLeft(retries), action(std::move(beforeRetry)) {}

  runtime::TrapAction handle(const runtime::RuntimeError& error) override {
    seen.push_back(error);
    if (retriesLeft <= 0) return runtime::TrapAction::NotHandled;
    --retriesLeft;
    if (action) action(error);
    return runtime::TrapAction::Retry;
  }

  std::vector<int> numbers() const {
    std::vector<int> result;
    for (const auto& e : seen) result.push_back(e.number);
    return result;
  }

  int retriesLeft;
  std::function<void(const runtime::RuntimeError&)> action;
  std::vector<runtime::RuntimeError> seen;
};

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "poolsheets-rt-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

  // The names in the directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
  }

 private:
  std::filesystem::path path_;
};

inline std::string fileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace poolsheets::testing
