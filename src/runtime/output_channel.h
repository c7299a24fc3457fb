#pragma once
// Where a report's bytes go: a printer destination or a report file.

#include <string>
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
  // Where the bytes went, as the user set the port up: a device or a file, a
  // spooler command ("|lp -d office"), a queue ("cups:office"), and once the
  // channel is closed the PDF file a "pdf:" folder got. Empty when the name
  // the report was opened with says it all.
  virtual std::string whereTo() const { return {}; }
};

}  // namespace poolsheets::runtime
