/*
 * Keeps the 80x25 cell grid, the current colours, the text window and the cursor. print goes byte
 * by byte through putChar, which wraps through newLine, which scrolls when the cursor sits on the
 * window's bottom row. Cell (r, c) lives at index (r-1)*80 + c-1. Each method that changes cells
 * bumps revision_; cursor, colour and window changes do not.
 */
#include "runtime/screen.h"

#include <algorithm>

namespace poolsheets::runtime {

std::uint8_t colourByte(int foreground, int background) {
  // For example, foreground 20 and background 3 give 4 | 0x30 | 0x80 = 0xB4.
  const int fg = foreground & 15;
  const int blink = (foreground & 16) ? 0x80 : 0;
  const int bg = (background & 7) << 4;
  return static_cast<std::uint8_t>(fg | bg | blink);
}

Screen::Screen() {
  cells_.fill(Cell{' ', colourByte(foreground_, background_)});
}

void Screen::setColours(int foreground, int background) {
  // The wider ranges are kept here; colourByte folds them when a cell is written.
  foreground_ = foreground & 31;
  background_ = background & 15;
}

std::uint8_t Screen::currentAttr() const { return colourByte(foreground_, background_); }

void Screen::clearScreen() {
  cells_.fill(Cell{' ', currentAttr()});
  row_ = 1;
  column_ = 1;
  ++revision_;
}

void Screen::clearWindow() {
  const Cell blank{' ', currentAttr()};
  for (int r = windowTop_; r <= windowBottom_; ++r) {
    for (int c = 1; c <= kColumns; ++c) cells_[static_cast<std::size_t>((r - 1) * kColumns + c - 1)] = blank;
  }
  row_ = windowTop_;
  column_ = 1;
  ++revision_;
}

void Screen::setWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  // bottom is raised to at least top, so setWindow(10, 5) gives a one-row window on row 10.
  bottom = std::clamp(bottom, top, kRows);
  windowTop_ = top;
  windowBottom_ = bottom;
  row_ = top;
  column_ = 1;
}

void Screen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void Screen::scrollWindow() {
  for (int r = windowTop_; r < windowBottom_; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      cells_[static_cast<std::size_t>((r - 1) * kColumns + c)] = cells_[static_cast<std::size_t>(r * kColumns + c)];
    }
  }
  const Cell blank{' ', currentAttr()};
  for (int c = 0; c < kColumns; ++c) cells_[static_cast<std::size_t>((windowBottom_ - 1) * kColumns + c)] = blank;
  ++revision_;
}

void Screen::newLine() {
  column_ = 1;
  // A cursor outside the window moves down freely; only leaving the window's bottom row scrolls.
  if (row_ == windowBottom_) {
    scrollWindow();
  } else if (row_ < kRows) {
    ++row_;
  }
  // Below the last row outside the window the cursor stays on row 25.
}

void Screen::putChar(std::uint8_t ch) {
  // Delaying the wrap lets a full 80-column line sit on the window's bottom row without scrolling
  // until more is written.
  if (column_ > kColumns) newLine();
  cells_[static_cast<std::size_t>((row_ - 1) * kColumns + column_ - 1)] = Cell{ch, currentAttr()};
  ++column_;
  ++revision_;
}

void Screen::print(std::string_view bytes) {
  for (char c : bytes) putChar(static_cast<std::uint8_t>(c));
}

void Screen::tabTo(int column) {
  column = std::clamp(column, 1, kColumns);
  // For example, with the cursor at column 30, tabTo(20) ends the line and pads columns 1..19.
  if (column_ > column) newLine();
  while (column_ < column) putChar(' ');
}

void Screen::printAt(int row, int column, std::string_view bytes) {
  locate(row, column);
  print(bytes);
}

Cell Screen::cell(int row, int column) const {
  // Outside the grid this returns a default Cell, a blank in 0x07, instead of reading past the
  // array.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return Cell{};
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
}

std::string Screen::rowText(int row) const {
  std::string text;
  text.reserve(kColumns);
  for (int c = 1; c <= kColumns; ++c) text.push_back(static_cast<char>(cell(row, c).ch));
  return text;
}

void Screen::setCell(int row, int column, Cell c) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  cells_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)] = c;
  ++revision_;
}

}  // namespace poolsheets::runtime
