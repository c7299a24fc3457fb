/*
 * Records every hand-over attempt, then returns failWith when it is non-zero or else throws the
 * record.
 */
#include "support/virtual_process.h"

namespace poolsheets::runtime {

int VirtualProcess::handOver(const std::string& programFile, const std::vector<std::string>& arguments) {
  attempts.push_back(HandedOver{programFile, arguments});
  if (failWith != 0) return failWith;
  throw attempts.back();
}

}  // namespace poolsheets::runtime
