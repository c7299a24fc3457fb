#pragma once
#include <cstdint>
#include <string>

#include "state/program.h"

namespace poolsheets {

// What one pick-sheet run prints; made with its defaults each time the options
// screen is entered from the menu, kept across runs until the screen is left.
struct PickSheetOptions {
  std::string generic = "N";  // "Y": sheets without names, once per week
  std::int32_t copiesPerWeek = 1;
  std::int32_t fromPlayer = 1;
  std::int32_t toPlayer = 99;
  std::int32_t fromWeek = 1;
  std::int32_t toWeek = 1;
  bool testLine = false;  // alignment test lines asked for in this run

  bool isGeneric() const { return generic == "Y"; }
};

// The defaults: per-player, one copy, players 1..99, the current week to the
// last week of the season.
PickSheetOptions defaultPickSheetOptions(const SharedState& state);

// The report file of a layout: "PKSHT" + the layout digit + ".RPT".
std::string pickSheetFileName(int layout);

// The pick-sheet menu's choices 1..5: the run options screen and the print run.
void printPickSheets(Program& program);

}  // namespace poolsheets
