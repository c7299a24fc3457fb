/*
 * Checks Screen's text grid: colours packed into attribute bytes, where the cursor ends up,
 * wrapping after column 80, scrolling limited to the window, and tab stops.
 */
#include <gtest/gtest.h>

#include "runtime/screen.h"

namespace poolsheets::runtime {
namespace {

TEST(Screen, PrintsInCurrentColoursAndReadsBack) {
  Screen s;
  s.setColours(15, 1);
  s.printAt(3, 10, "ABC");
  EXPECT_EQ(s.charAt(3, 10), 'A');
  EXPECT_EQ(s.charAt(3, 12), 'C');
  // Foreground 15 on background 1 packs to 0x1F, with the background in the high nibble.
  EXPECT_EQ(s.attrAt(3, 11), 0x1F);
  EXPECT_EQ(s.cursorRow(), 3);
  EXPECT_EQ(s.cursorColumn(), 13);
  s.setColours(16 + 4, 7);  // blinking red on white
  s.print("x");
  // Foreground 20 is 16 + 4, so the blink bit 0x80 joins background 7 (0x70) and red 4.
  EXPECT_EQ(s.attrAt(3, 13), 0x80 | 0x70 | 4);
}

TEST(Screen, EightiethColumnDoesNotScrollUntilTheNextCharacter) {
  Screen s;
  s.printAt(25, 1, std::string(80, '-'));
  EXPECT_EQ(s.charAt(25, 80), '-');
  EXPECT_EQ(s.charAt(1, 1), ' ');  // nothing scrolled
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_EQ(s.cursorColumn(), 81);
  s.printAt(24, 80, "ab");
  EXPECT_EQ(s.charAt(24, 80), 'a');
  EXPECT_EQ(s.charAt(25, 1), 'b');
}

TEST(Screen, NewLineScrollsOnlyTheTextWindow) {
  Screen s;
  s.printAt(1, 1, "title");
  s.printAt(25, 1, "status");
  s.setWindow(4, 6);
  s.printAt(4, 1, "four");
  s.printAt(6, 1, "six");
  s.newLine();
  EXPECT_EQ(s.rowText(5).substr(0, 3), "six");
  // Row 6 was the bottom of the window, so the new line moved "six" up one row and left row 6
  // blank.
  EXPECT_EQ(s.rowText(6).substr(0, 3), "   ");
  EXPECT_EQ(s.rowText(4).substr(0, 4), "    ");
  EXPECT_EQ(s.rowText(1).substr(0, 5), "title");
  EXPECT_EQ(s.rowText(25).substr(0, 6), "status");
  s.clearWindow();
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.rowText(1).substr(0, 5), "title");
}

TEST(Screen, TabPadsOrEndsTheLineFirst) {
  Screen s;
  s.locate(2, 1);
  s.print("abc");
  s.tabTo(10);
  EXPECT_EQ(s.cursorColumn(), 10);
  s.print("12345");
  // Column 5 is behind the cursor at 15, so the tab goes to column 5 of the next row.
  s.tabTo(5);
  EXPECT_EQ(s.cursorRow(), 3);
  EXPECT_EQ(s.cursorColumn(), 5);
}

}  // namespace
}  // namespace poolsheets::runtime
