// `poolstate import-schedule` on any CSV: either every problem is listed and
// the state is left exactly as it was, or the season is in, and its export
// brought into another new pool gives the same schedule and season figures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "poolstate/import_limits.h"
#include "poolstate/pool_setup.h"
#include "poolstate/schedule_csv.h"

using namespace poolsheets;

// Each input is either refused, with the state untouched, or exported and imported again into a
// second new pool, whose schedule, team names and season figures must match.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string csv(reinterpret_cast<const char*>(data), size);
  const SharedState fresh = tools::newPoolState({});
  SharedState state = fresh;
  tools::ImportProblems problems;
  // An empty result means refusal; every problem line must then begin with this CSV name.
  const auto imported = tools::importSchedule(state, {.csvName = "season.csv", .csv = csv}, problems);
  if (!imported) {
    FUZZ_CHECK(state == fresh, "a refused schedule changed the state");
    FUZZ_CHECK(!problems.empty(), "a refused schedule without a reason");
    FUZZ_CHECK(problems.lines.size() <= tools::kProblemsListed, "more problems listed than a screenful");
    for (const std::string& line : problems.lines)
      FUZZ_CHECK(std::string_view(line).starts_with("season.csv:"), "a problem that names no CSV line");
    return 0;
  }
  const std::string exported = tools::exportSchedule(state);
  // The export goes into a copy of the untouched new pool, so the second import starts from the
  // same base as the first.
  SharedState again = fresh;
  problems = {};
  FUZZ_CHECK(tools::importSchedule(again, {.csvName = "export.csv", .csv = exported}, problems).has_value(),
             "the export of an imported schedule is refused");
  FUZZ_CHECK(again.scheduleTable == state.scheduleTable, "the export does not give the same schedule");
  // Each step covers one record of kItems values, and items 1 and 2 are taken as team indexes; 0
  // and any index past teamNames are skipped, so only named teams are compared.
  for (std::size_t i = 0; i < state.scheduleTable.size(); i += kItems) {
    for (std::size_t item : {std::size_t{1}, std::size_t{2}}) {
      const auto team = static_cast<std::size_t>(state.scheduleTable[i + item]);
      if (team != 0 && team < state.teamNames.size())
        FUZZ_CHECK(again.teamNames[team] == state.teamNames[team], "the export does not give the same team names");
    }
  }
  // Both imports must derive the same weeks and slots from the same games.
  FUZZ_CHECK(again.control(cv::weeksInSeason) == state.control(cv::weeksInSeason) &&
                 again.control(cv::slotsPerWeek) == state.control(cv::slotsPerWeek),
             "the export does not give the same season figures");
  return 0;
}
