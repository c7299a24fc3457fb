// `poolstate import-results` on any games file, over a pool whose week 1 is
// closed: either it is refused, every problem named by its line, and the
// state is exactly as it was; or the results are in, the closed week is as it
// was, nothing but results and totals changed, and the same file again
// changes nothing more.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_pool.h"
#include "poolstate/import_limits.h"
#include "poolstate/picks_csv.h"
#include "poolstate/results_csv.h"
#include "scoring/closing.h"
#include "state/schedule.h"

using namespace poolsheets;

namespace {

SharedState weekOneClosed() {
  SharedState s = fuzzScoringPool();
  tools::ImportProblems problems;
  std::string refusal;
  if (!tools::importPicks(s, {"picks.csv", "number,g1,g2,g3,g4,tieBreaker\n1,A,H,A,H,40\n2,H,H,H,A,\n", 1}, problems,
                          refusal))
    std::abort();
  for (int g = 1; g <= 4; ++g) setGameResult(s, 1, g, g == 2 ? GameResult::Tie : GameResult::HomeWon);
  setTieBreakerTotal(s, 1, 41);
  return scoring::closeWeek(s, 1).value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SharedState closed = weekOneClosed();
  const std::string csv(reinterpret_cast<const char*>(data), size);
  SharedState state = closed;
  tools::ImportProblems problems;
  tools::ResultsImport import{"games.csv", csv, std::nullopt, std::nullopt, "", std::nullopt};
  const auto imported = tools::importResults(state, import, problems);
  if (!imported) {
    FUZZ_CHECK(state == closed, "refused results changed the state");
    FUZZ_CHECK(!problems.empty(), "results refused without a reason");
    FUZZ_CHECK(problems.lines.size() <= tools::kProblemsListed, "more problems listed than a screenful");
    for (const std::string& line : problems.lines)
      FUZZ_CHECK(std::string_view(line).starts_with("games.csv:"), "a problem that names no CSV line");
    return 0;
  }
  SharedState only = state;
  only.scheduleTable = closed.scheduleTable;
  FUZZ_CHECK(only == closed, "a results import changed more than the schedule");
  for (int w = 0; w < kWeeks; ++w)
    for (int slot = 0; slot < kSlots; ++slot)
      for (int item = 0; item < kItems; ++item) {
        const bool same = scheduleItem(state, w, slot, item) == scheduleItem(closed, w, slot, item);
        if (w == 1) FUZZ_CHECK(same, "a closed week changed");
        const bool resultOrTotal =
            (slot >= 1 && item == sched::result) ||
            (slot == sched::weekSlot && (item == sched::tieBreakerTotal || item == sched::weekFlags));
        if (!resultOrTotal) FUZZ_CHECK(same, "a results import changed a game or a close");
      }
  SharedState again = state;
  problems = {};
  FUZZ_CHECK(tools::importResults(again, import, problems).has_value(), "the same results refused the second time");
  FUZZ_CHECK(again == state, "the same results changed the state the second time");
  return 0;
}
