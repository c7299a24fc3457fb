#pragma once
// The season's schedule in and out as CSV: `poolstate import-schedule` and
// `export-schedule`. The import fills the ScheduleTable and the TeamNames the
// way the sheets read them (date codes of a day digit, Monday 1 to Sunday 7,
// then MMDDYY), or changes nothing and lists the bad rows.
//
// An import runs in three stages: parse (the CSV and the teams file: rows,
// weeks, dates and times, nothing known of the pool), check (team names as
// the sheets print them, slots, team numbers against the pool, every problem
// listed) and apply (the plan into the state, which cannot fail).

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "poolstate/csv_table.h"
#include "state/shared_state.h"

namespace poolsheets::tools {

struct ScheduleImport {
  std::string csvName;            // for the messages
  std::string_view csv;
  std::optional<int> season;      // --season
  std::string teamsName;          // --teams, when given
  std::optional<std::string_view> teams;
  bool transliterate = false;     // letters code page 437 lacks lose their accent
  bool truncate = false;          // names longer than a sheet prints are cut
};

struct ParsedGame {
  int line = 0;
  int week = 0;
  std::chrono::sys_days date;
  int time = -1;                  // minutes after midnight, -1 for none
  std::string away, home;         // as the schedule writes them
};

// A name of the teams file and the line it is on.
struct MappedName {
  std::string name;
  int line = 0;
};

struct ParsedSchedule {
  int headerLine = 1;
  std::vector<ParsedGame> games;
  std::map<std::string, MappedName> teamMap;  // the schedule's text -> the name to print
};

struct ScheduleImported {
  int games = 0;
  int weeks = 0;
  int teams = 0;
  // "FILE:LINE: ..." for each name transliterated or cut.
  std::vector<std::string> notes;
};

struct SchedulePlan {
  ScheduleTable table{};
  TeamNames teamNames{};
  int lastWeek = 0;
  int mostGames = 0;
  ScheduleImported summary;
};

// --teams: the texts of a games file (codes) to the names to print, from a
// CSV of the columns team and name.
void readTeamMap(std::string_view teams, std::map<std::string, MappedName>& teamMap, CsvProblems& problems);

std::optional<ParsedSchedule> parseSchedule(const ScheduleImport& import, ImportProblems& problems);

// Names the pool knows and the new schedule still holds keep their numbers;
// the others are let go, and new names take the free numbers from 1 up in
// alphabetical order, so that season after season of renamed teams never
// runs out of the 400 numbers.
std::optional<SchedulePlan> checkSchedule(const SharedState& state, const ParsedSchedule& parsed,
                                          const ScheduleImport& import, ImportProblems& problems);

void applySchedule(SharedState& state, const SchedulePlan& plan);

// The three stages: the state changes only when every row is good.
std::optional<ScheduleImported> importSchedule(SharedState& state, const ScheduleImport& import,
                                               ImportProblems& problems);

// week,date,day,time,away,home for every game of weeks 1..control value 4, in
// slot order; names as UTF-8, guarded against spreadsheet formulas.
std::string exportSchedule(const SharedState& state);

// The date code of a game on that day: 4091026 for Thursday 2026-09-10.
std::int32_t gameDateCode(int year, int month, int day);

}  // namespace poolsheets::tools
