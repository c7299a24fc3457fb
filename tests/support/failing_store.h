#pragma once
// A state store that refuses the saves it is told to refuse, as a full disk or
// a read-only folder would, and passes every other save to the real file.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/state_file.h"

namespace poolsheets::testing {

class FailingStateStore : public runtime::StateStore {
 public:
  explicit FailingStateStore(runtime::StateStore& file) : file_(file) {}

  // The next `count` saves fail without touching the file, with the error number given.
  void failNextSaves(int count = 1, int systemError = ENOSPC) {
    failuresLeft_ = count;
    systemError_ = systemError;
  }
  // Saves the store was asked for, failed or not.
  int savesTried() const { return savesTried_; }

  const std::string& path() const override { return file_.path(); }
  void write(const std::vector<std::uint8_t>& bytes) override {
    ++savesTried_;
    if (failuresLeft_ > 0) {
      --failuresLeft_;
      throw runtime::StateFileError(
          path() + ": cannot save (writing the temporary file): " + std::strerror(systemError_), systemError_);
    }
    file_.write(bytes);
  }

 private:
  runtime::StateStore& file_;
  int failuresLeft_ = 0;
  int systemError_ = ENOSPC;
  int savesTried_ = 0;
};

}  // namespace poolsheets::testing
