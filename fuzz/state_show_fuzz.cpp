// `poolstate show` on any state file: no control byte of the file reaches the
// terminal, and the --json form is JSON that parses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz_check.h"
#include "poolstate/state_report.h"
#include "state/state_codec.h"

using namespace poolsheets;

namespace {

// Line ends are the report's own; every other control byte came from the file.
bool holdsRawControlByte(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SharedState state;
  try {
    state = decodeState(std::vector<std::uint8_t>(data, data + size));
  } catch (const StateFormatError&) {
    return 0;
  }
  const std::string path = "pool.state";
  const std::string report = tools::stateReport(state, path);
  FUZZ_CHECK(!holdsRawControlByte(report), "a raw control byte in poolstate show");
  const std::string json = tools::stateJson(state, path);
  FUZZ_CHECK(!holdsRawControlByte(json), "a raw control byte in poolstate show --json");
  FUZZ_CHECK(nlohmann::json::accept(json), "poolstate show --json is not JSON");
  return 0;
}
