#include "app/state_loading.h"

#include <exception>

#include "runtime/exit_status.h"
#include "state/state_codec.h"

namespace poolsheets {

namespace {

SharedState usableState(std::string_view programName, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  SharedState state;
  const std::string said = std::string(programName) + ": " + path;
  try {
    state = decodeState(bytes);
  } catch (const StateFormatError& e) {
    // The codec's message names the element and the byte offset already.
    throw runtime::ProgramEnd(runtime::exitStatus::refused, said + ": not a usable state file: " + e.what());
  }
  if (state.stateReady != kSet) {
    throw runtime::ProgramEnd(runtime::exitStatus::notSetUp, said + ": the shared state is not set up (stateReady is " +
                                                                 std::to_string(state.stateReady) + ", not -1)");
  }
  return state;
}

}  // namespace

LoadedState loadState(std::string_view programName, const std::string& path) {
  LoadedState loaded;
  try {
    std::vector<std::uint8_t> checked;
    // Checked before the lock is taken, so that a refused file gets no lock
    // file beside it.
    loaded.file = std::make_unique<runtime::StateFile>(path, true, [&](const std::vector<std::uint8_t>& bytes) {
      loaded.state = usableState(programName, path, bytes);
      checked = bytes;
    });
    // Read again under the lock: another program may have saved in between.
    // Decoding takes longer than the rest of the way to the first screen, so
    // it is done again only when the bytes did change.
    loaded.bytes = loaded.file->read();
    if (loaded.bytes != checked) loaded.state = usableState(programName, path, loaded.bytes);
  } catch (const runtime::StateFileError& e) {
    throw runtime::ProgramEnd(runtime::exitStatus::refused, std::string(programName) + ": " + e.what());
  }
  return loaded;
}

std::optional<std::string> finalSave(StateKeeper& keeper, const std::string& path, const SharedState& state) {
  try {
    keeper.save(state);
    return std::nullopt;
  } catch (const runtime::StateFileNotFlushed& e) {
    return std::string(e.what());
  } catch (const std::exception& e) {
    std::string failure = std::string("the state was not saved: ") + e.what();
    try {
      failure += "; it is kept in the emergency copy " + runtime::writeEmergencyCopy(path, encodeState(state));
    } catch (const std::exception& copyFailure) {
      failure += std::string("; ") + copyFailure.what();
    }
    return failure;
  }
}

Ending endingAfterSave(std::string_view programName, const runtime::ProgramEnd& end,
                       const std::optional<std::string>& saveFailure) {
  Ending ending{end.exitStatus, end.reason()};
  const std::string prefix = std::string(programName) + ": ";
  if (saveFailure) {
    // An ending that lost the user's changes is no success.
    if (ending.status == runtime::exitStatus::done) ending.status = runtime::exitStatus::failed;
    ending.reason = ending.reason.empty() ? prefix + *saveFailure : ending.reason + "; " + *saveFailure;
  }
  if (ending.status != runtime::exitStatus::done && ending.reason.empty())
    ending.reason = prefix + "ended with exit status " + std::to_string(ending.status);
  return ending;
}

}  // namespace poolsheets
