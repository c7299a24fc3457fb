/*
 * Tests the console's screen helpers against a harness screen with 25 rows of 80 columns, where
 * rows and columns count from 1. The helpers covered are saving, restoring and clearing the status
 * line on row 25, drawing a double frame, switching colours, sounding the error tone and drawing
 * the pool header. Each test fills the screen with markers or colours and calls a helper through
 * `h.program`. It then reads back cells, colour bytes, the cursor and the current colours, and
 * checks that rows outside the helper's reach keep their contents.
 */
#include "console/screen_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/screen.h"
#include "runtime/text.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using runtime::Cell;
using runtime::colourByte;
using runtime::kColumns;
using runtime::kRows;
using testing::Harness;

using Row = std::array<Cell, kColumns + 1>;  // columns 1..80

Row readRow(const Harness& h, int r) {
  Row cells{};
  // Index 0 of the row is left unused, so each column number is its own index.
  for (int c = 1; c <= kColumns; ++c) cells[static_cast<std::size_t>(c)] = h.console.screen().cell(r, c);
  return cells;
}

// Fills every row with its own marker text so that a scroll or a wrap shows.
void markAllRows(Harness& h) {
  for (int r = 1; r <= kRows; ++r) {
    // Row r gets a capital letter in column 1 and a small one in column 80, so row 1 shows 'A' and
    // 'a' and row 25 shows 'Y' and 'y'. A scroll or a wrap would move these markers to other rows.
    h.screen().setCell(r, 1, Cell{static_cast<std::uint8_t>('A' + r - 1), 0x07});
    h.screen().setCell(r, kColumns, Cell{static_cast<std::uint8_t>('a' + r - 1), 0x07});
  }
}

void expectRowsUnchanged(const Harness& h, const runtime::Screen& before, int from, int to) {
  for (int r = from; r <= to; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      // This stops at the first differing cell, so a scroll reports one clear row and column
      // instead of hundreds of failures.
      ASSERT_EQ(h.console.screen().cell(r, c), before.cell(r, c)) << "row " << r << ", column " << c;
    }
  }
}

// A status line in several colours: yellow on blue hints, a blinking red on
// white cell, black on cyan, and light grey on black up to column 80.
void drawColouredStatusLine(Harness& h) {
  auto& screen = h.screen();
  screen.setColours(14, 1);
  screen.printAt(25, 1, " F1=Help  F9=Save ");
  // Adding 16 to the foreground sets the blink bit. The check on column 30 expects 0x80 | 0x70 | 4
  // from foreground 4 + 16 on background 7.
  screen.setColours(4 + 16, 7);
  screen.printAt(25, 30, "!");
  screen.setColours(0, 3);
  screen.printAt(25, 40, "MESSAGE");
  screen.setColours(7, 0);
  screen.printAt(25, 71, "ESC=EXIT ");
  // This cell is written directly, so column 80 is filled without printing there and the cursor
  // never moves past the last cell.
  screen.setCell(25, 80, Cell{'Z', colourByte(15 + 16, 5)});
}

TEST(StatusLine, SaveStoresCharactersAndColoursThenClears) {
  Harness h;
  drawColouredStatusLine(h);
  const Row shown = readRow(h, 25);
  // These colours are set after drawing and before the save. The blank row that saving leaves
  // behind must take them, not any colour from the status line.
  h.screen().setColours(2, 6);  // the colours the cleared row takes
  ScreenSnapshot snapshot;
  saveStatusLine(h.program, snapshot);
  for (int c = 1; c <= kColumns; ++c) {
    const auto i = static_cast<std::size_t>(c);
    // The snapshot keeps each column as a one-character string beside its colour byte. Both are
    // compared to what was on the screen before the save.
    EXPECT_EQ(snapshot.characters[i], std::string(1, static_cast<char>(shown[i].ch))) << "column " << c;
    EXPECT_EQ(snapshot.colours[i], shown[i].attr) << "column " << c;
  }
  EXPECT_EQ(snapshot.colours[30], 0x80 | 0x70 | 4) << "blink bit kept";
  EXPECT_EQ(snapshot.characters[80], "Z");
  EXPECT_EQ(h.row(25), std::string(kColumns, ' '));
  for (int c = 1; c <= kColumns; ++c) EXPECT_EQ(h.attrAt(25, c), colourByte(2, 6)) << "column " << c;
}

TEST(StatusLine, RestoreGivesBackTheSameCellsAndNormalColours) {
  Harness h;
  markAllRows(h);
  drawColouredStatusLine(h);
  const Row shown = readRow(h, 25);
  ScreenSnapshot snapshot;
  saveStatusLine(h.program, snapshot);
  h.screen().setColours(3, 4);
  h.screen().printAt(25, 2, "DELETE PLAYER 12 (Y/N)?");
  // This copy holds rows 1 to 24 as they were before the restore, so the test can show the restore
  // writes only row 25.
  const runtime::Screen before = h.screen();
  restoreStatusLine(h.program, snapshot);
  EXPECT_EQ(readRow(h, 25), shown);
  expectRowsUnchanged(h, before, 1, 24);
  // After a restore the current colours are the normal ones and the cursor is hidden, whatever
  // colours the overwriting question used.
  EXPECT_EQ(h.screen().currentAttr(), h.normalAttr());
  EXPECT_EQ(h.screen().foreground(), h.state.normalForeground);
  EXPECT_EQ(h.screen().background(), h.state.normalBackground);
  EXPECT_FALSE(h.screen().cursorVisible());
}

TEST(StatusLine, EveryColourByteSurvivesTheRoundTrip) {
  // 256 colour bytes are more than one row holds: go through them in four rows' worth.
  for (int first = 0; first < 256; first += kColumns) {
    Harness h;
    for (int c = 1; c <= kColumns; ++c) {
      const int byte = (first + c - 1) & 255;
      // Digits cycle through the row so that each column holds a different character as well as a
      // different colour byte.
      h.screen().setCell(25, c, Cell{static_cast<std::uint8_t>('0' + c % 10), static_cast<std::uint8_t>(byte)});
    }
    const Row shown = readRow(h, 25);
    ScreenSnapshot snapshot;
    saveStatusLine(h.program, snapshot);
    restoreStatusLine(h.program, snapshot);
    EXPECT_EQ(readRow(h, 25), shown) << "bytes from " << first;
  }
}

TEST(StatusLine, SnapshotsAreIndependentAndASecondSaveReplacesTheFirst) {
  Harness h;
  h.screen().printAt(25, 2, "SCREEN HINTS");
  const Row screenLine = readRow(h, 25);
  // Two snapshots live in the shared state. This checks that saving into one leaves the other
  // untouched.
  saveStatusLine(h.program, h.state.promptStatusSave);

  h.screen().setColours(15 + 16, 4);
  h.screen().printAt(25, 2, "DELETE THIS PLAYER?");
  const Row question = readRow(h, 25);
  saveStatusLine(h.program, h.state.errorStatusSave);

  // An error message over the question, then both put back in turn.
  h.screen().printAt(25, 2, "PRINTER OUT OF PAPER");
  // The restores run in reverse order of the saves: the error snapshot brings back the question,
  // then the prompt snapshot brings back the first hints.
  restoreStatusLine(h.program, h.state.errorStatusSave);
  EXPECT_EQ(readRow(h, 25), question);
  restoreStatusLine(h.program, h.state.promptStatusSave);
  EXPECT_EQ(readRow(h, 25), screenLine);

  h.screen().printAt(25, 2, "SECOND CONTENT");
  const Row second = readRow(h, 25);
  // Saving into a snapshot that was already filled replaces its contents. Restoring it then gives
  // the newer row, while the other snapshot still holds the question.
  saveStatusLine(h.program, h.state.promptStatusSave);
  restoreStatusLine(h.program, h.state.promptStatusSave);
  EXPECT_EQ(readRow(h, 25), second);
  restoreStatusLine(h.program, h.state.errorStatusSave);
  EXPECT_EQ(readRow(h, 25), question);
}

TEST(StatusLine, ClearWritesBlanksInCurrentColoursWithoutScrolling) {
  Harness h;
  markAllRows(h);
  h.screen().showCursor(true);
  h.screen().locate(3, 40);
  h.screen().setColours(0, 7);
  // This is taken after setting the cursor and colours, so only row 25 and the cursor may differ
  // after the clear.
  const runtime::Screen before = h.screen();
  clearStatusLine(h.program);
  expectRowsUnchanged(h, before, 1, 24);
  EXPECT_EQ(h.row(25), std::string(kColumns, ' '));
  for (int c = 1; c <= kColumns; ++c) EXPECT_EQ(h.attrAt(25, c), colourByte(0, 7)) << "column " << c;
  // Clearing leaves the cursor hidden at row 25, column 1, and keeps the current colours it used
  // for the blanks.
  EXPECT_EQ(h.screen().cursorRow(), 25);
  EXPECT_EQ(h.screen().cursorColumn(), 1);
  EXPECT_FALSE(h.screen().cursorVisible());
  EXPECT_EQ(h.screen().currentAttr(), colourByte(0, 7));
}

TEST(StatusLine, RestoreOfAnUnfilledSnapshotKeepsColumns) {
  Harness h;
  // A default snapshot has empty texts and zero colour bytes. Restoring it must still write each
  // column in its own place, with empty texts shown as blanks.
  ScreenSnapshot empty;  // empty texts, colour bytes 0
  empty.characters[80] = "X";
  empty.colours[80] = 0x1e;
  restoreStatusLine(h.program, empty);
  // Only column 80 was filled, so 79 blanks come before the 'X'. This shows the filled column
  // lands in column 80, not right after the empty ones.
  EXPECT_EQ(h.row(25), std::string(kColumns - 1, ' ') + "X");
  EXPECT_EQ(h.attrAt(25, 80), 0x1e);
  EXPECT_EQ(h.attrAt(25, 1), 0x00);
}

// ---------------------------------------------------------------------------
// Frames.

struct BoxCase {
  const char* name;
  int top, left, bottom, right;
};

// GoogleTest calls this to print a parameter, so a failure names the box case instead of dumping
// its bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class DoubleBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DoubleBox, DrawsFrameOnlyWithoutScrollingOrWrapping) {
  const BoxCase& b = GetParam();
  Harness h;
  // Fill the screen with dots in normal colours, then draw the frame in others.
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) h.screen().setCell(r, c, Cell{'.', h.normalAttr()});
  }
  h.screen().setColours(14, 4);
  drawDoubleBox(h.program, b.top, b.left, b.bottom, b.right);
  const auto frameAttr = colourByte(14, 4);
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const bool topOrBottom = r == b.top || r == b.bottom;
      const bool side = c == b.left || c == b.right;
      // A cell is on the frame only if it lies inside the box and on its top or bottom row or its
      // left or right column. Cells inside the box keep their dots.
      const bool onFrame = r >= b.top && r <= b.bottom && c >= b.left && c <= b.right && (topOrBottom || side);
      std::uint8_t expected = '.';
      if (onFrame) {
        if (r == b.top && c == b.left) expected = 201;
        else if (r == b.top && c == b.right) expected = 187;
        else if (r == b.bottom && c == b.left) expected = 200;
        else if (r == b.bottom && c == b.right) expected = 188;
        else if (topOrBottom) expected = 205;
        else expected = 186;
      }
      ASSERT_EQ(h.screen().charAt(r, c), expected) << "row " << r << ", column " << c;
      // Frame cells must carry the colours set before drawing, and every other cell keeps the
      // normal colours of the dots.
      ASSERT_EQ(h.attrAt(r, c), onFrame ? frameAttr : h.normalAttr()) << "row " << r << ", column " << c;
    }
  }
}

// The cases include the smallest box, which has only its four corners, and boxes that reach row
// 25, column 80. Writing there must not scroll the screen.
INSTANTIATE_TEST_SUITE_P(Frames, DoubleBox,
                         ::testing::Values(BoxCase{"missing_file_full_width", 7, 1, 13, 80},
                                           BoxCase{"name_lookup", 9, 24, 13, 54},
                                           BoxCase{"player_maintenance", 5, 3, 18, 78},
                                           BoxCase{"bottom_right_corner_of_screen", 20, 1, 25, 80},
                                           BoxCase{"smallest", 1, 1, 2, 2},
                                           BoxCase{"whole_screen", 1, 1, 25, 80}));

// ---------------------------------------------------------------------------
// Colours, tone and the screen header.

TEST(ScreenHelpers, ColourSettings) {
  Harness h;
  setReverseColours(h.program);
  // Reverse colours swap the normal pair: the normal background becomes the foreground, and the
  // normal foreground becomes the background.
  EXPECT_EQ(h.screen().foreground(), h.state.normalBackground);
  EXPECT_EQ(h.screen().background(), h.state.normalForeground);
  setNormalColours(h.program);
  EXPECT_EQ(h.screen().foreground(), h.state.normalForeground);
  EXPECT_EQ(h.screen().background(), h.state.normalBackground);
}

TEST(ScreenHelpers, ErrorToneUsesControlValues) {
  Harness h;
  h.state.control(cv::toneFrequency) = 1000;
  h.state.control(cv::toneDuration) = 2;
  errorTone(h.program);
  // The terminal records each tone, so exactly one entry shows the helper sounded once with the
  // frequency and duration from the control values.
  ASSERT_EQ(h.terminal.tones.size(), 1u);
  EXPECT_EQ(h.terminal.tones[0], (runtime::Tone{1000, 2}));
}

TEST(PoolHeader, ReverseTitleBetweenPoolAndWeek) {
  Harness h;
  h.screen().clearScreen();
  const std::string title = " MAINTAIN PLAYER RECORD ";
  drawPoolHeader(h.program, title, 28, true);
  // The harness state gives pool 12 and week 5. The header is 9 characters of pool, 18 blanks, the
  // 24-character title from column 28 to 51, 20 blanks, and "WEEK 5   " in columns 72 to 80, for
  // 80 in all.
  const std::string expected = " POOL 12 " + std::string(18, ' ') + title + std::string(20, ' ') + "WEEK 5   ";
  EXPECT_EQ(h.row(1), expected);
  for (int c = 1; c <= kColumns; ++c) {
    const bool inTitle = c >= 28 && c < 28 + static_cast<int>(title.size());
    // With reverse set to true, only the title's columns take the reverse colours. Afterwards the
    // current colours are back to normal.
    EXPECT_EQ(h.attrAt(1, c), inTitle ? h.reverseAttr() : h.normalAttr()) << "column " << c;
  }
  EXPECT_EQ(h.screen().currentAttr(), h.normalAttr());
}

TEST(PoolHeader, PlainTitleInCurrentColoursAndLargeNumbers) {
  SharedState state = testing::sampleState();
  state.control(cv::poolNumber) = -3;
  state.control(cv::currentWeek) = 17;
  Harness h(state);
  h.screen().setColours(7, 0);
  h.screen().clearScreen();
  drawPoolHeader(h.program, "MAINTAIN PLAYER RECORDS & LISTS", 24, false);
  // A negative pool number takes the place of the blank after "POOL", giving " POOL-3 ".
  EXPECT_EQ(h.textAt(1, 1, 8), " POOL-3 ");
  EXPECT_EQ(h.textAt(1, 24, 31), "MAINTAIN PLAYER RECORDS & LISTS");
  EXPECT_EQ(h.textAt(1, 72, 8), "WEEK 17 ");
  for (int c = 1; c <= kColumns; ++c) EXPECT_EQ(h.attrAt(1, c), colourByte(7, 0)) << "column " << c;
  // The header writes row 1 only; the row below stays blank.
  EXPECT_EQ(h.row(2), std::string(kColumns, ' '));
}

}  // namespace
}  // namespace poolsheets
