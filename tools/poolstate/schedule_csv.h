#pragma once
// The season's schedule in and out as CSV: `poolstate import-schedule` and
// `export-schedule`. The import fills the ScheduleTable and the TeamNames the
// way the sheets read them (date codes of a day digit, Monday 1 to Sunday 7,
// then MMDDYY), or changes nothing and lists every bad row.

#include <optional>
#include <string>
#include <string_view>

#include "poolstate/csv_table.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

struct ScheduleImport {
  std::string csvName;            // for the messages
  std::string_view csv;
  std::optional<int> season;      // --season
  std::string teamsName;          // --teams, when given
  std::optional<std::string_view> teams;
};

struct ScheduleImported {
  int games = 0;
  int weeks = 0;
  int teams = 0;
};

// Imports into the state, or leaves it untouched and lists the problems.
std::optional<ScheduleImported> importSchedule(SharedState& state, const ScheduleImport& import,
                                               std::vector<std::string>& problems);

// week,date,day,time,away,home for every game of weeks 1..control value 4, in
// slot order.
std::string exportSchedule(const SharedState& state);

// The date code of a game on that day: 4091026 for Thursday 2026-09-10.
std::int32_t gameDateCode(int year, int month, int day);

}  // namespace poolsheets::tools
