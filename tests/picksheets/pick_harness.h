#pragma once
// A program on the virtual console for the pick-sheet tests. Keys for the
// field editor and keys that the ESC check between sheets finds are typed
// separately, so a script can go on after a print run without the run
// swallowing its keys. The pool: an 18-slot season whose weeks hold 18, 0, 1,
// 9, 15, 16 and 18 games, teams with short, 12-character and longer names,
// and three active players (3, 7, 12) around two free numbers.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/output.h"
#include "runtime/process.h"
#include "runtime/runtime.h"
#include "support/virtual_terminal.h"
#include "state/program.h"
#include "state/shared_state.h"
#include "support/harness.h"

namespace poolsheets::testing {

class GatedTerminal : public runtime::VirtualTerminal {
 public:
  // Keys that only the between-sheets check sees, one per check call at most
  // when separated by nullopt gaps (see pollGap).
  std::deque<std::optional<runtime::Key>> polled;
  // Row 25 each time the screen was shown, to see the messages of a run.
  std::vector<std::string> shownStatusLines;
  void present(const runtime::Screen& screen) override {
    VirtualTerminal::present(screen);
    shownStatusLines.push_back(screen.rowText(25));
  }
  std::optional<runtime::Key> pollKey() override {
    if (polled.empty()) return std::nullopt;
    auto key = polled.front();
    polled.pop_front();
    return key;
  }
};

struct PickHarness : BasicHarness<GatedTerminal> {
  explicit PickHarness(SharedState initial) : BasicHarness<GatedTerminal>(std::move(initial)) {}
  PickHarness();

  // ESC found by the n-th check between sheets (1 = after the first sheet).
  void escAfterSheet(int n);
};

// The weeks of the sample season and their game counts.
inline constexpr int kWeekOf18 = 1, kWeekOf0 = 2, kWeekOf1 = 3, kWeekOf9 = 4, kWeekOf15 = 5, kWeekOf16 = 6,
                     kWeekOf18b = 7;

SharedState pickSheetState();
void addPlayer(SharedState& state, int number, const std::string& first, const std::string& initial,
               const std::string& last);
// A week with the given number of games: teams 2g-1 at 2g, Sunday codes, with
// the week's date in slot 1 (also when there is no game).
void setWeek(SharedState& state, int week, int games, std::int32_t firstDateCode);

}  // namespace poolsheets::testing
