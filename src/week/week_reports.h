#pragma once
// The week's reports on paper: the week's results, the season standings and
// the master pick sheet. Each goes through ReportOutput like every report:
// the printer or its report file (WKRESULT.RPT, STANDING.RPT, MASTER.RPT),
// the heading of the print options, ESC between blocks, the traps.

#include <optional>

#include "reports/report_output.h"
#include "state/program.h"

namespace poolsheets {

// Each says where the report went; none when row 25 said why it could not
// begin (no picks held, a week that cannot be scored).

// The held week: games and winners, every sheet in ranking order with its
// money, the pots and the players with no sheet. "UNOFFICIAL" while open.
std::optional<ReportOutcome> printWeekResults(Program& program);

// Every active player as the standings rank them, from the year-to-date
// fields, after the last closed week.
std::optional<ReportOutcome> printSeasonStandings(Program& program);

// Every sheet of the held week on one grid, for the office wall, each team
// by an abbreviation of its own.
std::optional<ReportOutcome> printMasterPickSheet(Program& program);

}  // namespace poolsheets
