#pragma once
// Keeps the state file in step with the shared state in memory. The block is
// encoded before every wait for a key, but the file is written only when its
// bytes differ from what is on disk, so an idle program does not wear the disk
// and an accepted field is on disk before the next key.

#include <cstdint>
#include <vector>

#include "runtime/state_file.h"
#include "state/shared_state.h"

namespace poolsheets {

class StateKeeper {
 public:
  // loadedBytes: the file's contents as read at start, the bytes now on disk.
  StateKeeper(runtime::StateStore& file, std::vector<std::uint8_t> loadedBytes);

  // Writes the state when it differs from the file. Throws
  // runtime::StateFileError when it cannot be written (the file is then left
  // as it was, and the next save tries again).
  void save(const SharedState& state);
  // The same for the places that must not throw (the idle hook, ending after
  // a signal): false when the state could not be written, true when the file
  // now holds the state.
  bool saveIfChanged(const SharedState& state) noexcept;

  // The bytes last written or loaded.
  const std::vector<std::uint8_t>& bytesOnDisk() const { return onDisk_; }

 private:
  runtime::StateStore& file_;
  std::vector<std::uint8_t> onDisk_;
};

}  // namespace poolsheets
