// What the ncurses back end costs when the user types: the bytes sent to the
// terminal for one character typed into a field, and the time of the present()
// that sends them. The terminal writes into a temporary file as an xterm of
// 80x25, so the bytes can be counted.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "runtime/curses_terminal.h"
#include "runtime/screen.h"

namespace {

using poolsheets::runtime::Cell;
using poolsheets::runtime::CursesTerminal;
using poolsheets::runtime::CursorShape;
using poolsheets::runtime::Screen;

constexpr int kFieldRow = 10;
constexpr int kFieldColumn = 22;
constexpr int kFieldLength = 20;

// The player menu in white on blue, with a reverse input field on row 10.
Screen menuScreen() {
  Screen screen;
  screen.setColours(15, 1);
  screen.clearScreen();
  screen.printAt(1, 1, " POOL 12 ");
  screen.printAt(1, 24, "MAINTAIN PLAYER RECORDS & LISTS");
  screen.printAt(1, 72, "WEEK 5 ");
  screen.printAt(4, 21, " 1 - Maintain Player Records");
  screen.printAt(6, 21, " 2 - Print Player List");
  screen.printAt(8, 21, " 3 - Print Player Labels");
  screen.printAt(10, 14, "Option");
  screen.printAt(25, 2, "F7=Set Print Options");
  screen.printAt(25, 71, "ESC=EXIT");
  screen.setColours(1, 15);
  screen.printAt(kFieldRow, kFieldColumn, std::string(kFieldLength, ' '));
  screen.showCursor(true);
  screen.setCursorShape(CursorShape::Underline);
  screen.locate(kFieldRow, kFieldColumn);
  return screen;
}

// A terminal on a temporary file, the menu already drawn.
struct TerminalOnFile {
  TerminalOnFile() {
    setenv("TERM", "xterm-256color", 1);
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    out = std::tmpfile();
    in = std::fopen("/dev/null", "r");
    terminal = std::make_unique<CursesTerminal>(out, in);
    terminal->present(screen);
  }
  ~TerminalOnFile() {
    terminal.reset();
    std::fclose(out);
    std::fclose(in);
  }
  long written() {
    std::fflush(out);
    return std::ftell(out);
  }

  Screen screen = menuScreen();
  std::FILE* out = nullptr;
  std::FILE* in = nullptr;
  std::unique_ptr<CursesTerminal> terminal;
};

// One character typed into the field: one cell changes, the cursor moves on.
void BM_TypeOneCharacter(benchmark::State& state) {
  TerminalOnFile t;
  const long before = t.written();
  int position = 0;
  int typed = 0;
  for (auto _ : state) {
    // 26 letters over 20 places: every key changes its cell.
    const auto ch = static_cast<std::uint8_t>('A' + typed++ % 26);
    t.screen.setCell(kFieldRow, kFieldColumn + position, Cell{ch, t.screen.currentAttr()});
    position = (position + 1) % kFieldLength;
    t.screen.locate(kFieldRow, kFieldColumn + position);
    t.terminal->present(t.screen);
  }
  state.counters["bytes_per_key"] =
      benchmark::Counter(static_cast<double>(t.written() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TypeOneCharacter);

// Nothing changed since the last present (the console presents before every key wait).
void BM_PresentUnchanged(benchmark::State& state) {
  TerminalOnFile t;
  const long before = t.written();
  for (auto _ : state) t.terminal->present(t.screen);
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(t.written() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresentUnchanged);

// Every cell changed: a new screen, for comparison.
void BM_PresentWholeScreen(benchmark::State& state) {
  TerminalOnFile t;
  Screen other = menuScreen();
  other.setColours(14, 4);
  for (int row = 2; row <= 24; ++row) other.printAt(row, 1, std::string(80, static_cast<char>('0' + row % 10)));
  const long before = t.written();
  bool flip = false;
  for (auto _ : state) {
    t.terminal->present(flip ? t.screen : other);
    flip = !flip;
  }
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(t.written() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresentWholeScreen);

}  // namespace

BENCHMARK_MAIN();
