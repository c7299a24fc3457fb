#include "zov/launcher.h"

#include <cstring>
#include <string_view>

#include "runtime/state_file.h"
#include "runtime/text.h"

namespace poolsheets::tools {

namespace {

void setNormal(runtime::Screen& screen, const SharedState& s) {
  screen.setColours(s.normalForeground, s.normalBackground);
}

void setReverse(runtime::Screen& screen, const SharedState& s) {
  screen.setColours(s.normalBackground, s.normalForeground);
}

// Row 25 is one bar in reverse colours with the message in its middle, as
// the program shows its own failures, until a key is pressed.
constexpr std::size_t kLongestMessage = runtime::kColumns - 2;
constexpr std::string_view kPressAnyKey = " - PRESS ANY KEY";

void showMessage(runtime::Console& console, const SharedState& s, std::string what) {
  // A long message is cut so that the request for a key always shows.
  const std::size_t room = kLongestMessage - kPressAnyKey.size() - 2;
  if (what.size() > room) what.resize(room);
  const std::string message = " " + what + std::string(kPressAnyKey) + " ";
  auto& screen = console.screen();
  setReverse(screen, s);
  const int column = runtime::centreColumn(static_cast<int>(message.size()));
  std::string bar = runtime::blanks(runtime::kColumns);
  bar.replace(static_cast<std::size_t>(column - 1), message.size(), message);
  // Writing the 80th column leaves the cursor waiting there; nothing scrolls.
  screen.printAt(launcher::kStatusRow, 1, bar);
  console.waitKey();
  setNormal(screen, s);
}

// "CANNOT START path: REASON", the path cut from the left when the row is
// too short for all of it: its end names the program.
std::string cannotStart(const std::string& program, const std::string& reason) {
  const std::string head = "CANNOT START ";
  const std::string tail = ": " + reason;
  const std::size_t room = kLongestMessage - kPressAnyKey.size() - 2 - head.size() - tail.size();
  std::string shown = program;
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  return head + shown + tail;
}

// Row 25 speaks in capitals, as the program's own messages do.
std::string systemWords(int errorNumber) { return runtime::upperCase(std::strerror(errorNumber)); }

}  // namespace

void drawLauncher(runtime::Screen& screen, const SharedState& s) {
  using namespace launcher;
  screen.resetWindow();
  setNormal(screen, s);
  screen.clearScreen();
  screen.showCursor(false);
  screen.printAt(1, 1, " POOL" + runtime::printNumber(s.control(cv::poolNumber)));
  const std::string title = kTitle;
  screen.printAt(1, runtime::centreColumn(static_cast<int>(title.size())), title);
  screen.printAt(1, kWeekColumn, "WEEK" + runtime::printNumber(s.control(cv::currentWeek)));
  screen.printAt(kMaintainRow, kChoiceColumn, kMaintain);
  screen.printAt(kPickSheetsRow, kChoiceColumn, kPickSheets);
  screen.printAt(kOptionRow, kOptionColumn, "Option");
  setReverse(screen, s);
  screen.printAt(kOptionRow, kOptionFieldColumn, " ");
  setNormal(screen, s);
  screen.printAt(kStatusRow, kExitColumn, kExit);
}

int runLauncher(SharedState& state, LauncherServices& services) {
  auto& console = services.console;
  auto& screen = console.screen();
  for (;;) {
    drawLauncher(screen, state);
    std::int16_t mode = 0;
    while (mode == 0) {
      const runtime::Key key = console.waitKey();
      if (key == runtime::kEsc) return 0;
      if (!key.extended && (key.code == '1' || key.code == '2')) {
        mode = static_cast<std::int16_t>(key.code - '0');
      } else {
        console.tone(state.control(cv::toneFrequency), state.control(cv::toneDuration));
      }
    }
    setReverse(screen, state);
    screen.printAt(launcher::kOptionRow, launcher::kOptionFieldColumn, std::string(1, static_cast<char>('0' + mode)));
    setNormal(screen, state);

    state.runMode = mode;
    try {
      services.writeState();
    } catch (const runtime::StateFileError& e) {
      showMessage(console, state, std::string("STATE FILE NOT WRITTEN: ") + e.what());
      continue;
    }
    const std::string program = state.programPath + launcher::kProgram;
    const int error = services.process.handOver(program, {services.stateFilePath});
    showMessage(console, state, cannotStart(program, systemWords(error)));
  }
}

}  // namespace poolsheets::tools
