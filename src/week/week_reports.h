#pragma once
// The week's reports on paper: the week's results, the season standings and
// the master pick sheet. Each goes through ReportOutput like every report:
// the printer or its report file (WKRESULT.RPT, STANDING.RPT, MASTER.RPT),
// the heading of the print options, ESC between blocks, the traps.

#include "state/program.h"

namespace poolsheets {

// The held week: games and winners, every sheet in ranking order with its
// money, the pots and the players with no sheet. "UNOFFICIAL" while open.
void printWeekResults(Program& program);

// Every active player as the standings rank them, from the year-to-date fields.
void printSeasonStandings(Program& program);

// Every sheet of the held week on one grid, for the office wall.
void printMasterPickSheet(Program& program);

}  // namespace poolsheets
