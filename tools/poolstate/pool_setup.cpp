#include "poolstate/pool_setup.h"

#include "state/player_table.h"

namespace poolsheets::tools {

namespace {

// Colours of a new pool: bright white on blue, as the suite's screens show.
constexpr std::int16_t kWhite = 15;
constexpr std::int16_t kBlue = 1;

struct ControlDefault {
  int index;
  std::int32_t value;
};

// The numbered settings a new pool starts with; every other value is 0.
constexpr ControlDefault kControlDefaults[] = {
    {cv::currentWeek, 1},
    {cv::highestPlayerNumber, 1},   // 1 when no player is active
    {cv::weeksInSeason, 17},
    {cv::slotsPerWeek, 16},
    {cv::toneFrequency, 800},       // error tone: 800 Hz ...
    {cv::toneDuration, 4},          // ... for 4 clock ticks, about a fifth of a second
    {cv::listSequence, 1},          // player list by name
    {cv::poolNumber, 1},
    {cv::mondayNightTieBreaker, -1},
    {cv::firstGameNotice, -1},
    {cv::labelSequence, 1},         // labels by name
    {cv::labelLines, 6},
    {cv::reportToFile, 0},          // reports go to the printer
    {cv::paperSize, 1},             // letter
    {cv::headingMethod, 1},         // headings on every page
};

void blankSnapshot(ScreenSnapshot& snapshot) {
  for (auto& c : snapshot.characters) c = " ";
  for (auto& c : snapshot.colours) c = 7;
}

}  // namespace

SharedState newPoolState(const PoolSetup& setup) {
  SharedState state;
  state.runMode = 1;
  state.programPath = setup.programPath;
  state.dataFileNames = {"WKCU01.DAT", "WKPR01.DAT", "WKRS01.DAT"};
  state.stateReady = kSet;
  for (const auto& d : kControlDefaults) state.control(d.index) = d.value;
  state.sharedTexts[text::printerPort] = setup.port;
  for (int n = 0; n < kPlayers; ++n) freePlayerRecord(state, n);
  state.normalForeground = kWhite;
  state.normalBackground = kBlue;
  blankSnapshot(state.errorStatusSave);
  blankSnapshot(state.promptStatusSave);
  state.dataFileName = "WKCU01.DAT";
  state.printerType = static_cast<std::int16_t>(setup.printerType);
  state.printerStrings = printerStringsFor(setup.printerType, setup.port);
  return state;
}

}  // namespace poolsheets::tools
