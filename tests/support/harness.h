#pragma once
// A program on the virtual console: a small shared state, typed keys, the
// screen read back cell by cell, printer and report output kept in memory.

#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/output.h"
#include "support/memory_output.h"
#include "runtime/process.h"
#include "support/virtual_process.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "support/virtual_terminal.h"
#include "state/program.h"
#include "state/shared_state.h"

namespace poolsheets::testing {

// A set-up state: stateReady -1, white on blue, tone 800 Hz for 4 ticks,
// pool 12, week 5 of 17, printer type 1 strings, reports to the printer.
SharedState sampleState();

// The terminal can be any VirtualTerminal, for tests that need to watch or
// gate what it delivers.
template <class TerminalType = runtime::VirtualTerminal>
struct BasicHarness {
  explicit BasicHarness(SharedState initial = sampleState()) : state(std::move(initial)) {
    program.stateFilePath = "/tmp/pool.state";
    program.writeState = [this] { ++statesWritten; };
    screen().setColours(state.normalForeground, state.normalBackground);
  }

  SharedState state;
  TerminalType terminal;
  runtime::Console console{terminal};
  runtime::ErrorTraps traps;
  runtime::MemoryOutputDevices devices{traps};
  runtime::FixedClock clock{runtime::Date{2026, 12, 13}};
  runtime::VirtualProcess process;
  runtime::Runtime rt{console, traps, devices, clock, process};
  Program program{state, rt};
  int statesWritten = 0;

  runtime::Screen& screen() { return console.screen(); }
  // Row text, 80 characters, 1-based.
  std::string row(int r) const { return console.screen().rowText(r); }
  // The row's text without trailing blanks.
  std::string rowTrimmed(int r) const { return runtime::trimRight(row(r)); }
  // Text starting at (row, column) of the given length.
  std::string textAt(int r, int column, int length) const {
    return row(r).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
  }
  std::uint8_t attrAt(int r, int column) const { return console.screen().attrAt(r, column); }
  std::uint8_t normalAttr() const { return runtime::colourByte(state.normalForeground, state.normalBackground); }
  std::uint8_t reverseAttr() const { return runtime::colourByte(state.normalBackground, state.normalForeground); }

  void type(const std::string& text) { terminal.type(text); }
  void press(runtime::Key key) { terminal.press(key); }
  void pressScan(std::uint8_t scanCode) { terminal.pressScan(scanCode); }
};

using Harness = BasicHarness<>;

// Makes control bytes visible for failure messages: "\x1b" -> "<ESC>", CR -> "<CR>", ...
std::string visible(const std::string& bytes);

}  // namespace poolsheets::testing
