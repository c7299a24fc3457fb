#pragma once
// Enter Player Picks: each sheet typed from the paper, game by game.

#include <string>
#include <vector>

#include "scoring/rules.h"
#include "state/program.h"

namespace poolsheets {

// What is wrong with a sheet as it stands: a points value written twice or
// out of range (with a points column), no tie-breaker. The screen shows it
// and stores the sheet all the same: it records what the paper says.
std::vector<std::string> sheetProblems(const scoring::Sheet& sheet, int games, bool pointsColumn);

void enterPlayerPicks(Program& program);

}  // namespace poolsheets
