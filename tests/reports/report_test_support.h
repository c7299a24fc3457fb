#pragma once
// Players and printer strings for the report tests, and the comparison of
// printed output with the fixture files.

#include <cstdint>
#include <string>

#include "state/shared_state.h"

namespace poolsheets::testing {

struct TestPlayer {
  int number = 0;
  std::string lastName{};
  std::string firstName{};
  std::string middleInitial{};
  std::string deptCode{};
  std::int16_t weekPrepaidThrough = 0;
  std::int16_t printIndividually = -1;
  std::string notes{};
  std::string addressLine1{};
  std::string addressLine2{};
  std::string addressLine3{};
  std::string homePhone{};
  std::string workPhone{};
};

// Makes the player active with these fields.
void addPlayer(SharedState& state, const TestPlayer& player);

// A small pool covering the list's cases: equal names, lower-case names, a
// blank department, blocks of two to five lines, an inactive record with data
// and an active one above highestPlayerNumber (which is set to 25).
void addSamplePlayers(SharedState& state);

// `count` players numbered 1.. with every address line and phone set, so each
// takes a block of five lines; highestPlayerNumber is set to count.
void addFullBlockPlayers(SharedState& state, int count);

// The printer strings of printer types 1, 2 and 3, device "LPT1:".
PrinterStrings printerStringsOfType(int printerType);

// The whole fixture file ("" when missing).
std::string readFixture(const std::string& name);
// Compares the bytes with the fixture; on a mismatch both are printed with
// their control bytes made visible. POOLSHEETS_UPDATE_FIXTURES rewrites the
// fixture instead (for a change of layout to be checked by eye) and fails.
void expectMatchesFixture(const std::string& actual, const std::string& name);

}  // namespace poolsheets::testing
