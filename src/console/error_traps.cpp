#include "console/error_traps.h"

#include <algorithm>
#include <string_view>

#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "runtime/screen.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

constexpr int kStatusRow = runtime::kRows;
constexpr std::size_t kArrowCount = 4;
constexpr char kRightArrow = static_cast<char>(16);  // ►
constexpr char kLeftArrow = static_cast<char>(17);   // ◄

// What the user is told, by error number: the words before and after the
// failing device's name, and whether the output is retried after the key.
struct TrapMessage {
  int errorNumber;
  std::string_view before;
  std::string_view after;
  bool retry;
};

constexpr TrapMessage kTrapMessages[] = {
    {runtime::error::DeviceTimeout, " PRINTER NEEDS ATTENTION ", " - PRESS ANY KEY TO CONTINUE ", true},
    {runtime::error::OutOfPaper, " PRINTER NEEDS ATTENTION ", " - PRESS ANY KEY TO CONTINUE ", true},
    {runtime::error::DeviceFault, " PRINTER IS NOT ON - ", " - PRESS ANY KEY TO CONTINUE ", true},
    {runtime::error::DeviceIoError, " DEVICE I/O ERROR ON ", "  - PRESS ANY KEY TO END ", false},
    {runtime::error::DiskMediaError, " DISK MEDIA ERROR ON DRIVE ", "  - PRESS ANY KEY TO END ", false},
};

// Not an error of the run-time services: the hand-back and the idle save tell
// it on the same bar.
constexpr std::string_view kNotSaved = " POOL DATA NOT SAVED - PRESS ANY KEY TO CONTINUE ";

// The missing-file screen: the database file's name stands between the two
// parts of row 9.
constexpr std::string_view kMissingFileBefore = "POOL DATA BASE FILE ";
constexpr std::string_view kMissingFileAfter = " IS NOT PRESENT ON DEFAULT DRIVE DIRECTORY ";
constexpr ScreenText kPressAnyKeyToEnd{11, 27, "PRESS ANY KEY TO END"};

const TrapMessage* findTrapMessage(int errorNumber) {
  for (const auto& m : kTrapMessages) {
    if (m.errorNumber == errorNumber) return &m;
  }
  return nullptr;
}

// The printing trap handles the printer's errors only; a disk-media error or
// a missing file during a pick-sheet run ends with the standard report.
bool printingTrapHandles(int errorNumber) {
  return errorNumber == runtime::error::DeviceTimeout || errorNumber == runtime::error::OutOfPaper ||
         errorNumber == runtime::error::DeviceFault || errorNumber == runtime::error::DeviceIoError;
}

// A report file's path can be longer than row 25 has room for. The message
// must stay on the one row (a wrap would scroll the screen), so the device is
// cut from the front: the end of a path names the file.
std::string fittedDevice(const TrapMessage& m, const std::string& device) {
  const std::size_t room = runtime::kColumns - 2 * kArrowCount - m.before.size() - m.after.size();
  if (device.size() <= room) return device;
  constexpr std::string_view ellipsis = "...";
  return std::string(ellipsis) + device.substr(device.size() - (room - ellipsis.size()));
}

// The user saw the message on the screen; standard error keeps it after the
// terminal is given back.
[[noreturn]] void endProgram(Program& program, const runtime::RuntimeError& error) {
  setNormalColours(program);
  program.screen().clearScreen();
  throw runtime::ProgramEnd(1, runtime::standardReport(error));
}

// The messages of both traps: shown, then retried or ended. ESC at a message
// that would retry gives up the report being printed instead, so that a
// printer that does not come back is not a dead end.
runtime::TrapAction showAndAct(Program& program, const runtime::RuntimeError& error) {
  const TrapMessage* m = findTrapMessage(error.number);
  const runtime::Key key = showTrapMessage(program, trapMessageText(error.number, error.device));
  if (!m->retry) endProgram(program, error);
  if (key == runtime::kEsc && program.rt.traps.cancelAllowed()) return runtime::TrapAction::CancelReport;
  return runtime::TrapAction::Retry;
}

}  // namespace

std::string trapMessageText(int errorNumber, const std::string& device) {
  const TrapMessage* m = findTrapMessage(errorNumber);
  if (m == nullptr) return "";
  return std::string(m->before) + fittedDevice(*m, device) + std::string(m->after);
}

std::string_view notSavedText() { return kNotSaved; }

void drawArrowBar(Program& program, std::string_view text) {
  std::string message =
      runtime::repeated(kRightArrow, kArrowCount) + std::string(text) + runtime::repeated(kLeftArrow, kArrowCount);
  message = runtime::left(message, runtime::kColumns);
  const int column = std::max(1, runtime::centreColumn(static_cast<int>(message.size())));
  // One reverse bar over the whole row, written as exactly 80 characters so
  // that the cursor waits behind column 80 instead of scrolling the screen.
  const std::string bar =
      runtime::fixedField(runtime::blanks(static_cast<std::size_t>(column - 1)) + message, runtime::kColumns);
  setReverseColours(program);
  program.screen().printAt(kStatusRow, 1, bar);
}

runtime::Key showTrapMessage(Program& program, const std::string& text) {
  saveStatusLine(program, program.state.errorStatusSave);
  drawArrowBar(program, text);
  const runtime::Key key = program.console().waitKey();
  restoreStatusLine(program, program.state.errorStatusSave);
  return key;
}

runtime::TrapAction MainErrorTrap::handle(const runtime::RuntimeError& error) {
  if (error.number == runtime::error::FileNotFound) {
    showMissingFileScreen(program_, error);
    return runtime::TrapAction::NotHandled;  // not reached: the screen ends the program
  }
  if (findTrapMessage(error.number) == nullptr) return runtime::TrapAction::NotHandled;
  return showAndAct(program_, error);
}

runtime::TrapAction PrintingErrorTrap::handle(const runtime::RuntimeError& error) {
  if (!printingTrapHandles(error.number)) return runtime::TrapAction::NotHandled;
  return showAndAct(program_, error);
}

// The screen says "PRESS ANY KEY TO END", and that is what happens whatever
// the database file is called; the state was written at hand-back already.
void showMissingFileScreen(Program& program, const runtime::RuntimeError& error) {
  auto& screen = program.screen();
  setNormalColours(program);
  screen.resetWindow();
  screen.clearScreen();
  screen.locate(9, 1);
  // Kept inside the frame: a long file name is cut at column 79 rather than
  // wrapping onto the next row.
  constexpr int kTextColumn = 4;
  const std::string line =
      std::string(kMissingFileBefore) + program.state.dataFileName + std::string(kMissingFileAfter);
  screen.printAt(9, kTextColumn, runtime::left(line, runtime::kColumns - kTextColumn));
  drawText(program, kPressAnyKeyToEnd);
  drawDoubleBox(program, 7, 1, 13, runtime::kColumns);
  program.console().waitKey();
  endProgram(program, error);
}

}  // namespace poolsheets
