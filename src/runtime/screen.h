#pragma once
// The 80x25 text screen of the PC, as a grid of cells in memory. Every screen
// of the program draws into this model and reads it back; the terminal back
// end only copies it to the real terminal, the virtual one lets tests read it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace poolsheets::runtime {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// One screen cell: a code page 437 character and a colour byte
// (bits 0..3 foreground, 4..6 background, 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Block };

// Colour byte of a foreground number 0..31 (16..31 blink) and a background 0..7.
std::uint8_t colourByte(int foreground, int background);

class Screen {
 public:
  Screen();

  // Colours for later output: foreground 0..31 (16..31 blinking), background 0..15
  // (only 0..7 show; the PC folds 8..15 onto them).
  void setColours(int foreground, int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  std::uint8_t currentAttr() const;

  // Clear all 25 rows in the current colours; cursor to row 1, column 1.
  void clearScreen();
  // Clear the rows of the text window; cursor to its top left.
  void clearWindow();

  // The text window limits scrolling to rows top..bottom.
  void setWindow(int top, int bottom);
  void resetWindow() { setWindow(1, kRows); }
  int windowTop() const { return windowTop_; }
  int windowBottom() const { return windowBottom_; }

  // Cursor position, 1-based. Values outside the screen are clamped.
  void locate(int row, int column);
  int cursorRow() const { return row_; }
  // The column of the next character (81 right after the 80th column was written).
  int cursorColumn() const { return column_; }
  void showCursor(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
  CursorShape cursorShape() const { return cursorShape_; }

  // Writes code page 437 bytes at the cursor in the current colours. After the
  // 80th column the cursor waits there; the next character starts a new line.
  // A new line below the bottom of the text window scrolls the window.
  void print(std::string_view bytes);
  // Ends the line: cursor to column 1 of the next row (scrolling as above).
  void newLine();
  // Pads with blanks up to the column; a cursor already past it ends the line first.
  void tabTo(int column);
  // locate + print.
  void printAt(int row, int column, std::string_view bytes);

  Cell cell(int row, int column) const;
  std::uint8_t charAt(int row, int column) const { return cell(row, column).ch; }
  std::uint8_t attrAt(int row, int column) const { return cell(row, column).attr; }
  // The 80 characters of a row as bytes (for tests and diagnostics).
  std::string rowText(int row) const;
  void setCell(int row, int column, Cell c);

  // Bumped on every change; back ends use it to skip idle redraws.
  std::uint64_t revision() const { return revision_; }

 private:
  void putChar(std::uint8_t ch);
  void scrollWindow();

  std::array<Cell, kRows * kColumns> cells_{};
  int foreground_ = 7;
  int background_ = 0;
  int windowTop_ = 1;
  int windowBottom_ = kRows;
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::Underline;
  std::uint64_t revision_ = 0;
};

}  // namespace poolsheets::runtime
