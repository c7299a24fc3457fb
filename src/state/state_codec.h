#pragma once
// The state file's byte layout: header "POOLSTAT", version 1, then every
// element in block order (integers little-endian, texts as a 16-bit count and
// their bytes, PlayerTable as raw records), then the unknown tail.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "state/shared_state.h"

namespace poolsheets {

// A file that is not a state file, cut short, or with a text past its end.
struct StateFormatError : std::runtime_error {
  StateFormatError(std::string elementName, std::size_t byteOffset, const std::string& what)
      : std::runtime_error(what), element(std::move(elementName)), offset(byteOffset) {}
  std::string element;  // the element being read ("header", "sharedTexts[15]", ...)
  std::size_t offset;   // byte offset in the file
};

SharedState decodeState(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> encodeState(const SharedState& state);

}  // namespace poolsheets
