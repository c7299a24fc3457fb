// Any bytes: either refused with StateFormatError, or a state that encodes to
// exactly the same bytes and decodes again to the same state. The file goes
// back to the suite unchanged when nothing was edited.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "state/state_codec.h"

using namespace poolsheets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  SharedState state;
  try {
    state = decodeState(bytes);
  } catch (const StateFormatError&) {
    return 0;
  }
  const std::vector<std::uint8_t> encoded = encodeState(state);
  FUZZ_CHECK(encoded == bytes, "decode then encode changed the bytes");
  FUZZ_CHECK(decodeState(encoded) == state, "the encoded state decodes to another state");
  return 0;
}
