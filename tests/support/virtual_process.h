#pragma once
// A hand-over that is recorded instead of done.

#include <string>
#include <vector>

#include "runtime/process.h"

namespace poolsheets::runtime {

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
