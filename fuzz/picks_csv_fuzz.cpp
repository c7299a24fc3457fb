// `poolstate import-picks` on any CSV: either it is refused, with every
// problem named by its line or the week's reason, and the state is exactly
// as it was; or the sheets are in, and their export brought into the same
// week emptied gives the same state again (a week left without sheets
// exports a header alone).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_pool.h"
#include "poolstate/import_limits.h"
#include "poolstate/picks_csv.h"
#include "scoring/closing.h"

using namespace poolsheets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SharedState fresh = fuzzScoringPool();
  const std::string csv(reinterpret_cast<const char*>(data), size);
  SharedState state = fresh;
  tools::ImportProblems problems;
  std::string refusal;
  const auto imported = tools::importPicks(state, {"picks.csv", csv, std::nullopt}, problems, refusal);
  if (!imported) {
    FUZZ_CHECK(state == fresh, "refused picks changed the state");
    FUZZ_CHECK(!problems.empty() || !refusal.empty(), "picks refused without a reason");
    FUZZ_CHECK(problems.lines.size() <= tools::kProblemsListed, "more problems listed than a screenful");
    for (const std::string& line : problems.lines)
      FUZZ_CHECK(std::string_view(line).starts_with("picks.csv:"), "a problem that names no CSV line");
    return 0;
  }
  const std::string exported = tools::exportPicks(state);
  SharedState again = scoring::clearHeldPicks(state).value();
  // Rows that put nothing on a sheet export as a header alone, which an
  // import refuses: there is no sheet to bring back.
  if (exported.find('\n') + 1 == exported.size()) {
    FUZZ_CHECK(again == state, "an export without rows of a week that holds sheets");
    return 0;
  }
  problems = {};
  refusal.clear();
  FUZZ_CHECK(tools::importPicks(again, {"export.csv", exported, std::nullopt}, problems, refusal).has_value(),
             "the export of imported picks is refused");
  FUZZ_CHECK(again == state, "the export does not give the same sheets");
  return 0;
}
