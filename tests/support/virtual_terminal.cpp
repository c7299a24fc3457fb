/*
 * Serves pre-typed keys in order. pollKey gives none when the queue is empty, while waitKey counts
 * the wait and throws. type queues each byte as a character key.
 */
#include "support/virtual_terminal.h"

namespace poolsheets::runtime {

void VirtualTerminal::present(const Screen&) { ++presentCount; }

std::optional<Key> VirtualTerminal::pollKey() {
  if (keys_.empty()) return std::nullopt;
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

Key VirtualTerminal::waitKey() {
  ++waitCount;
  if (keys_.empty()) throw KeyScriptEnded();
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void VirtualTerminal::type(std::string_view text) {
  for (char c : text) keys_.push_back(Key::character(static_cast<std::uint8_t>(c)));
}

}  // namespace poolsheets::runtime
