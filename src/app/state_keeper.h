#pragma once
// Keeps the state file in step with the shared state in memory. Before every
// wait for a key the data elements are compared with what is on disk, and the
// file is written only when one of them changed: the field editor's request
// and flags and the row-25 saves are working space that changes with every
// field move, and writing for them alone would wear the disk for nothing. They
// reach the file with the next data change, at hand-back and at every ending.

#include <cstdint>
#include <vector>

#include "runtime/state_file.h"
#include "state/shared_state.h"

namespace poolsheets {

class StateKeeper {
 public:
  // loadedBytes: the file's contents as read at start, the bytes now on disk.
  StateKeeper(runtime::StateStore& file, std::vector<std::uint8_t> loadedBytes);
  // The same for a caller that has decoded those bytes already (a state file
  // takes longer to decode than the rest of the start-up's own work).
  StateKeeper(runtime::StateStore& file, std::vector<std::uint8_t> loadedBytes, const SharedState& loaded);

  // Writes the whole state, working space included, when any of its bytes
  // differ from the file. Throws runtime::StateFileError when it cannot be
  // written (the file is then left as it was, and the next save tries again).
  void save(const SharedState& state);

  enum class DataSave {
    Unchanged,     // the data on disk are those in memory; nothing written
    Written,       // a data change is on disk now
    Failed,        // a data change could not be written
    StillFailing,  // could not be written, and neither could these very data last time
  };
  // Writes the state when a data element differs from the file; never throws.
  DataSave saveDataChanges(const SharedState& state) noexcept;

  // The error number of the last data save that failed (0 when unknown).
  int lastSystemError() const { return lastSystemError_; }

  // The bytes last written or loaded.
  const std::vector<std::uint8_t>& bytesOnDisk() const { return onDisk_; }

 private:
  void write(std::vector<std::uint8_t> bytes, std::vector<std::uint8_t> data);

  runtime::StateStore& file_;
  std::vector<std::uint8_t> onDisk_;
  // The data elements alone (working space blanked), as on disk and as last
  // refused by the file.
  std::vector<std::uint8_t> dataOnDisk_;
  std::vector<std::uint8_t> dataRefused_;
  bool unencodable_ = false;
  int lastSystemError_ = 0;
};

}  // namespace poolsheets
