#pragma once
// A new pool's state as the suite's set-up leaves it, and the sample pool that
// `poolstate new --sample` adds on top for demonstrations and trials.

#include <string>

#include "state/printer_setup.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

struct PoolSetup {
  PrinterType printerType = PrinterType::Other;
  std::string port = "LPT1:";
  // Directory of the suite's programs, with its trailing "/".
  std::string programPath;
};

// A set-up state: stateReady -1, runMode 1, white on blue, the control values
// a new pool starts with, every player number free, the printer strings of
// the chosen type, no schedule and no tail.
SharedState newPoolState(const PoolSetup& setup);

// Makes the state a pool in mid-season: the 2026 schedule of 32 teams, three
// dozen players with their statistics, and reports sent to files in
// reportDirectory (a prefix ending in "/").
void addSamplePool(SharedState& state, const std::string& reportDirectory);

// The sample's figures, for those who check it.
inline constexpr int kSampleTeams = 32;
inline constexpr int kSampleWeeks = 18;
inline constexpr int kSampleSlots = 16;
inline constexpr int kSamplePlayers = 36;
inline constexpr int kSamplePoolNumber = 7;
inline constexpr int kSampleCurrentWeek = 5;

}  // namespace poolsheets::tools
