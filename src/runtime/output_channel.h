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
  // Whether the destination can stall (a printer device, a FIFO, a spooler,
  // a raw queue): a report then hands it one block at a time and looks at the
  // keyboard in between, so that ESC typed while the printer is busy still
  // cancels. Report files and the destinations drawn in the process take
  // large blocks.
  virtual bool mayStall() const { return false; }
};

}  // namespace poolsheets::runtime
