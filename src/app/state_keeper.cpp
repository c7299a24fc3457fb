#include "app/state_keeper.h"

#include <cerrno>
#include <utility>

#include "state/state_codec.h"

namespace poolsheets {

namespace {

// The state's bytes with the working space blanked: two states with the same
// data give the same bytes whatever the field editor and row 25 last did.
std::vector<std::uint8_t> dataBytes(const SharedState& state) {
  SharedState data = state;
  data.fieldRequest = {};
  data.keyFlags = {};
  data.errorStatusSave = {};
  data.promptStatusSave = {};
  return encodeState(data);
}

std::vector<std::uint8_t> encodeForFile(const runtime::StateStore& file, const SharedState& state) {
  try {
    return encodeState(state);
  } catch (const StateFormatError& e) {
    // A text longer than the file's count can hold.
    throw runtime::StateFileError(file.path() + ": " + e.what(), EOVERFLOW);
  }
}

}  // namespace

StateKeeper::StateKeeper(runtime::StateStore& file, std::vector<std::uint8_t> loadedBytes)
    : file_(file), onDisk_(std::move(loadedBytes)) {
  try {
    dataOnDisk_ = dataBytes(decodeState(onDisk_));
  } catch (const std::exception&) {
    // Not a state this program can read back: any data in memory differ from it.
    dataOnDisk_.clear();
  }
}

StateKeeper::StateKeeper(runtime::StateStore& file, std::vector<std::uint8_t> loadedBytes, const SharedState& loaded)
    : file_(file), onDisk_(std::move(loadedBytes)), dataOnDisk_(dataBytes(loaded)) {}

void StateKeeper::save(const SharedState& state) {
  std::vector<std::uint8_t> bytes = encodeForFile(file_, state);
  if (bytes == onDisk_) return;
  write(std::move(bytes), dataBytes(state));
}

StateKeeper::DataSave StateKeeper::saveDataChanges(const SharedState& state) noexcept {
  std::vector<std::uint8_t> data;
  try {
    data = dataBytes(state);
  } catch (...) {
    // A text too long for the file: told once, until the data can be encoded again.
    const bool again = unencodable_;
    unencodable_ = true;
    lastSystemError_ = EOVERFLOW;
    return again ? DataSave::StillFailing : DataSave::Failed;
  }
  unencodable_ = false;
  if (data == dataOnDisk_) {
    dataRefused_.clear();
    return DataSave::Unchanged;
  }
  try {
    write(encodeForFile(file_, state), data);
    return DataSave::Written;
  } catch (const runtime::StateFileError& e) {
    lastSystemError_ = e.systemError;
    const bool again = data == dataRefused_;
    dataRefused_ = std::move(data);
    return again ? DataSave::StillFailing : DataSave::Failed;
  } catch (...) {
    lastSystemError_ = 0;
    const bool again = data == dataRefused_;
    dataRefused_ = std::move(data);
    return again ? DataSave::StillFailing : DataSave::Failed;
  }
}

void StateKeeper::write(std::vector<std::uint8_t> bytes, std::vector<std::uint8_t> data) {
  file_.write(bytes);
  onDisk_ = std::move(bytes);
  dataOnDisk_ = std::move(data);
  dataRefused_.clear();
}

}  // namespace poolsheets
