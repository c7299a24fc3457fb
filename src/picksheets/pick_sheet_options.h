#pragma once
// The choices of one pick-sheet run, shared by the run options screen that
// asks for them and the sheet layouts that print them.

#include <cstdint>
#include <string>

#include "state/shared_state.h"

namespace poolsheets {

// What one pick-sheet run prints; made with its defaults each time the options
// screen is entered from the menu, kept across runs until the screen is left.
struct PickSheetOptions {
  std::string generic = "N";  // "Y": sheets without names, once per week
  std::int32_t copiesPerWeek = 1;
  std::int32_t fromPlayer = 1;
  std::int32_t toPlayer = kMaxPlayers;
  std::int32_t fromWeek = 1;
  std::int32_t toWeek = 1;
  bool testLine = false;  // alignment test lines asked for in this run

  bool isGeneric() const { return generic == "Y"; }
};

// The defaults: per-player, one copy, players 1..99, the current week to the
// last week of the season.
PickSheetOptions defaultPickSheetOptions(const SharedState& state);

}  // namespace poolsheets
