#pragma once
// Small helpers of the player tests: players put straight into the table,
// screens run until the typed keys are used up.

#include <functional>
#include <string>

#include "state/player_table.h"
#include "support/virtual_terminal.h"
#include "support/harness.h"

namespace poolsheets::testing {

// An active player with the given names; every other field as a freed record.
inline void addPlayer(SharedState& state, int number, const std::string& lastName, const std::string& firstName,
                      const std::string& middleInitial = " ") {
  PlayerRecord record(state, number);
  record.setText(field::status, "A");
  record.setText(field::lastName, lastName);
  record.setText(field::firstName, firstName);
  record.setText(field::middleInitial, middleInitial);
}

// Runs a screen; true when it was still waiting for a key when the typed keys
// ran out, false when it returned by itself.
inline bool runUntilKeysEnd(const std::function<void()>& screen) {
  try {
    screen();
  } catch (const runtime::KeyScriptEnded&) {
    return true;
  }
  return false;
}

// The bytes of one player record.
inline std::string recordBytes(const SharedState& state, int number) {
  const auto* first = state.playerTable.data() + static_cast<std::size_t>(number) * kRecordSize;
  return std::string(reinterpret_cast<const char*>(first), kRecordSize);
}

}  // namespace poolsheets::testing
