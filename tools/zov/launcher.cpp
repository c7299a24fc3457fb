#include "zov/launcher.h"

#include <cstring>

#include "runtime/state_file.h"
#include "runtime/text.h"

namespace poolsheets::tools {

namespace {

constexpr char kArrowRight = 16;  // ► in code page 437
constexpr char kArrowLeft = 17;   // ◄

void setNormal(runtime::Screen& screen, const SharedState& s) {
  screen.setColours(s.normalForeground, s.normalBackground);
}

void setReverse(runtime::Screen& screen, const SharedState& s) {
  screen.setColours(s.normalBackground, s.normalForeground);
}

// A row-25 bar in reverse colours with the message between arrows, in the
// style of the program's own error messages, until a key is pressed. A long
// message is cut so that the request for a key always shows.
void showMessage(runtime::Console& console, const SharedState& s, std::string what) {
  constexpr std::size_t arrows = 4;
  const std::string suffix = " - PRESS ANY KEY ";
  // At most 78 characters, so that the bar starts in column 1 or later.
  const std::size_t room = runtime::kColumns - 2 - 2 * arrows - suffix.size() - 1;
  if (what.size() > room) what.resize(room);
  const std::string message =
      std::string(arrows, kArrowRight) + " " + what + suffix + std::string(arrows, kArrowLeft);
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

// The program's own system message words are shown in capitals on row 25.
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
  screen.printAt(1, 72, "WEEK" + runtime::printNumber(s.control(cv::currentWeek)));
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
    showMessage(console, state, "CANNOT START " + program + ": " + systemWords(error));
  }
}

}  // namespace poolsheets::tools
