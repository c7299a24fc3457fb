/*
 * Screen-drawing helpers shared by the menus: colour pairs taken from the shared state, the error
 * tone, the row-25 status line, double-line frames and the row-1 pool header. Saving the status
 * line keeps each cell as a one-character text and a colour byte in a ScreenSnapshot. Restoring
 * turns each byte back into a foreground and background pair before printing the cell. startScreen
 * begins a new screen: it resets the window, clears it and draws the header through
 * drawPoolHeader.
 */
#include "console/screen_helpers.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/screen.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

constexpr int kStatusRow = runtime::kRows;

// Code page 437 double-line frame pieces.
namespace frame {
constexpr char topLeft = static_cast<char>(201);
constexpr char horizontal = static_cast<char>(205);
constexpr char topRight = static_cast<char>(187);
constexpr char vertical = static_cast<char>(186);
constexpr char bottomLeft = static_cast<char>(200);
constexpr char bottomRight = static_cast<char>(188);
}  // namespace frame

constexpr int kWeekColumn = 72;

// Builds one edge of a frame from column left to column right: both ends plus right - left - 1
// horizontal pieces, so left 10 and right 20 give 11 characters; when right is at most left + 1,
// only the two ends are written.
std::string frameLine(char leftEnd, int left, int right, char rightEnd) {
  std::string line(1, leftEnd);
  line += runtime::repeated(frame::horizontal, static_cast<std::size_t>(std::max(0, right - left - 1)));
  line += rightEnd;
  return line;
}

}  // namespace

void setNormalColours(runtime::Screen& screen, const SharedState& state) {
  screen.setColours(state.normalForeground, state.normalBackground);
}

void setReverseColours(runtime::Screen& screen, const SharedState& state) {
  // The normal pair swapped, with the normal background as foreground.
  screen.setColours(state.normalBackground, state.normalForeground);
}

void setNormalColours(Program& program) { setNormalColours(program.screen(), program.state); }

void setReverseColours(Program& program) { setReverseColours(program.screen(), program.state); }

void errorTone(Program& program) {
  program.console().tone(static_cast<int>(program.state.control(cv::toneFrequency)),
                         static_cast<int>(program.state.control(cv::toneDuration)));
}

// Printing exactly up to column 80 leaves the cursor waiting behind the last
// cell, so a full row 25 is written without scrolling the screen.
void clearStatusLine(Program& program) {
  auto& screen = program.screen();
  screen.showCursor(false);
  screen.printAt(kStatusRow, 1, runtime::blanks(runtime::kColumns));
  screen.locate(kStatusRow, 1);
}

void saveStatusLine(Program& program, ScreenSnapshot& snapshot) {
  const auto& screen = program.screen();
  for (int c = 1; c <= runtime::kColumns; ++c) {
    const auto cell = screen.cell(kStatusRow, c);
    // Snapshot slots are indexed by the column number itself, 1 to 80, as restoreStatusLine reads
    // them; slot 0 is never written.
    const auto index = static_cast<std::size_t>(c);
    snapshot.characters[index] = std::string(1, static_cast<char>(cell.ch));
    snapshot.colours[index] = static_cast<std::int16_t>(cell.attr);
  }
  clearStatusLine(program);
}

void restoreStatusLine(Program& program, const ScreenSnapshot& snapshot) {
  auto& screen = program.screen();
  screen.showCursor(false);
  screen.locate(kStatusRow, 1);
  for (int c = 1; c <= runtime::kColumns; ++c) {
    const auto index = static_cast<std::size_t>(c);
    const int byte = snapshot.colours[index];
    // Turns the colour byte back into a pair: the low four bits are the foreground, the top bit
    // adds 16 to it, and bits 4 to 6 are the background; 158 gives foreground 14 + 16 = 30 and
    // background 16 / 16 = 1.
    const int foreground = (byte & 15) + ((byte & 128) != 0 ? 16 : 0);
    const int background = (byte & 112) / 16;
    screen.setColours(foreground, background);
    // A snapshot that was never filled holds empty texts; a blank keeps the
    // following cells in their columns.
    const std::string& saved = snapshot.characters[index];
    screen.print(saved.empty() ? std::string(" ") : saved.substr(0, 1));
  }
  screen.locate(kStatusRow, 1);
  setNormalColours(program);
}

void drawDoubleBox(Program& program, int top, int left, int bottom, int right) {
  auto& screen = program.screen();
  screen.printAt(top, left, frameLine(frame::topLeft, left, right, frame::topRight));
  // Side pieces go only on the rows strictly between top and bottom, so a box two rows high or
  // less has none.
  for (int r = top + 1; r <= bottom - 1; ++r) {
    screen.printAt(r, left, std::string(1, frame::vertical));
    screen.printAt(r, right, std::string(1, frame::vertical));
  }
  screen.printAt(bottom, left, frameLine(frame::bottomLeft, left, right, frame::bottomRight));
}

void drawPoolHeader(Program& program, std::string_view title, int titleColumn, bool reverseTitle) {
  drawPoolHeader(program.screen(), program.state, title, titleColumn, reverseTitle);
}

void drawPoolHeader(runtime::Screen& screen, const SharedState& state, std::string_view title, int titleColumn,
                    bool reverseTitle) {
  screen.printAt(1, 1, " POOL" + runtime::printNumber(state.control(cv::poolNumber)));
  screen.locate(1, titleColumn);
  if (reverseTitle) setReverseColours(screen, state);
  screen.print(title);
  if (reverseTitle) setNormalColours(screen, state);
  // Written after the title, so a title long enough to reach column 72 is overwritten from there.
  screen.printAt(1, kWeekColumn, "WEEK" + runtime::printNumber(state.control(cv::currentWeek)));
  screen.newLine();
}

void startScreen(Program& program, std::string_view title, int titleColumn, bool reverseTitle) {
  auto& screen = program.screen();
  // Normal colours go in first so the clear and the header start from them; drawPoolHeader itself
  // puts the normal pair back after a reversed title.
  setNormalColours(program);
  screen.resetWindow();
  screen.clearScreen();
  drawPoolHeader(program, title, titleColumn, reverseTitle);
  setNormalColours(program);
}

}  // namespace poolsheets
