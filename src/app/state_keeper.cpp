#include "app/state_keeper.h"

#include <utility>

#include "state/state_codec.h"

namespace poolsheets {

StateKeeper::StateKeeper(runtime::StateStore& file, std::vector<std::uint8_t> loadedBytes)
    : file_(file), onDisk_(std::move(loadedBytes)) {}

void StateKeeper::save(const SharedState& state) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encodeState(state);
  } catch (const StateFormatError& e) {
    throw runtime::StateFileError(file_.path() + ": " + e.what());
  }
  if (bytes == onDisk_) return;
  file_.write(bytes);
  onDisk_ = std::move(bytes);
}

bool StateKeeper::saveIfChanged(const SharedState& state) noexcept {
  try {
    save(state);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace poolsheets
