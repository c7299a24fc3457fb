#pragma once
// Where a report's bytes go: a printer destination or a report file.

#include <string_view>

namespace poolsheets::runtime {

class OutputChannel {
 public:
  virtual ~OutputChannel() = default;
  // Returns when every byte was taken (after any retries the trap asked for).
  virtual void write(std::string_view bytes) = 0;
  // Flushes what is buffered and closes; failures go to the trap as for write.
  virtual void close() = 0;
};

}  // namespace poolsheets::runtime
