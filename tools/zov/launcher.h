#pragma once
// The stand-in for the suite's main program: one screen that starts
// poolsheets in either mode with the state file, and takes it back again.

#include <functional>
#include <string>

#include "runtime/console.h"
#include "runtime/process.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

struct LauncherServices {
  runtime::Console& console;
  runtime::Process& process;
  // Handed to poolsheets as its argument.
  std::string stateFilePath;
  // Writes the state file now; throws runtime::StateFileError on failure.
  std::function<void()> writeState;
};

// Screen texts of the launcher, at their rows and columns.
namespace launcher {
inline constexpr const char* kTitle = "FOOTBALL POOL";  // centred on row 1
inline constexpr int kWeekColumn = 72;
inline constexpr int kChoiceColumn = 21;
inline constexpr int kMaintainRow = 4;
inline constexpr const char* kMaintain = " 1 - Maintain Player Records & Lists";
inline constexpr int kPickSheetsRow = 6;
inline constexpr const char* kPickSheets = " 2 - Print Player Pick Sheets";
inline constexpr int kOptionRow = 10;
inline constexpr int kOptionColumn = 14;
inline constexpr int kOptionFieldColumn = 22;
inline constexpr int kStatusRow = 25;
inline constexpr int kExitColumn = 71;
inline constexpr const char* kExit = "ESC=EXIT";
// The program that both choices start, after programPath.
inline constexpr const char* kProgram = "poolsheets";
}  // namespace launcher

void drawLauncher(runtime::Screen& screen, const SharedState& state);

// Runs the launcher. '1' or '2' sets runMode, writes the state and hands over
// to programPath + "poolsheets"; when either step fails, row 25 says why and
// a key brings the launcher back. ESC returns 0.
int runLauncher(SharedState& state, LauncherServices& services);

}  // namespace poolsheets::tools
