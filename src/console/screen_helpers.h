#pragma once
// Status line (row 25) save/clear/restore, frames, colours and the error tone.

#include <array>
#include <string_view>

#include "runtime/screen.h"
#include "state/program.h"

namespace poolsheets {

// Cursor to row 25, column 1, hidden; 80 blanks in the current colours; no scrolling.
void clearStatusLine(Program& program);
// Stores row 25's characters and colour bytes into the snapshot, then clears the row.
void saveStatusLine(Program& program, ScreenSnapshot& snapshot);
// Writes the saved row back in its own colours, then sets the normal colours.
void restoreStatusLine(Program& program, const ScreenSnapshot& snapshot);
// A frame of double lines in the current colours; the inside is left alone.
void drawDoubleBox(Program& program, int top, int left, int bottom, int right);

void setNormalColours(Program& program);
// Foreground normalBackground on background normalForeground.
void setReverseColours(Program& program);
// The same on any screen, for the parts that are drawn before a Program exists.
void setNormalColours(runtime::Screen& screen, const SharedState& state);
void setReverseColours(runtime::Screen& screen, const SharedState& state);
// The tone of rejected input: frequency control value 25, duration control value 26.
void errorTone(Program& program);

// Row 1 of the menus and screens: " POOL" and the pool number from column 1,
// the title at the given column (in reverse colours when asked), "WEEK" and
// the current week from column 72.
void drawPoolHeader(Program& program, std::string_view title, int titleColumn, bool reverseTitle);
void drawPoolHeader(runtime::Screen& screen, const SharedState& state, std::string_view title, int titleColumn,
                    bool reverseTitle);
// A screen's fresh start: normal colours, the whole screen as the text window,
// cleared, with the row-1 header drawn; normal colours in force afterwards.
void startScreen(Program& program, std::string_view title, int titleColumn, bool reverseTitle);

// What a notice laid over row 25 covers: the row, the cursor and the
// colours, kept by the notice itself because the shared state's row saves may
// be in use by the screen underneath.
class CoveredBottomRow {
 public:
  void keep(const runtime::Screen& screen) {
    for (int c = 1; c <= runtime::kColumns; ++c) row_[static_cast<std::size_t>(c - 1)] = screen.cell(runtime::kRows, c);
    cursorRow_ = screen.cursorRow();
    cursorColumn_ = screen.cursorColumn();
    cursorVisible_ = screen.cursorVisible();
    foreground_ = screen.foreground();
    background_ = screen.background();
  }
  // The colours as they were, for the notice to draw in and leave behind.
  void restoreColours(runtime::Screen& screen) const { screen.setColours(foreground_, background_); }
  void putBack(runtime::Screen& screen) const {
    for (int c = 1; c <= runtime::kColumns; ++c) screen.setCell(runtime::kRows, c, row_[static_cast<std::size_t>(c - 1)]);
    restoreColours(screen);
    screen.locate(cursorRow_, cursorColumn_);
    screen.showCursor(cursorVisible_);
  }

 private:
  std::array<runtime::Cell, runtime::kColumns> row_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  int foreground_ = 0;
  int background_ = 0;
};

}  // namespace poolsheets
