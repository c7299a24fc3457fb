#pragma once
// Enter Player Picks: each sheet typed from the paper, game by game.

#include <string>
#include <vector>

#include "scoring/rules.h"
#include "state/program.h"

namespace poolsheets {

// The games of the week (1..games) the sheet picks.
int picksIn(const scoring::Sheet& sheet, int games);

// What is wrong with a sheet as it stands: picks missing ("5 OF 16 PICKS"),
// a points value written twice or out of range (with a points column), no
// tie-breaker. The screen shows it while the sheet is typed and stores the
// sheet all the same: it records what the paper says.
std::vector<std::string> sheetProblems(const scoring::Sheet& sheet, int games, bool pointsColumn);

// The line of a sheet left, finished or not: how much of it is in, named by
// its player, then the rest of what is wrong ("SHEET OF #19 HAS 5 OF 16
// PICKS; NO TIE-BREAKER").
std::string sheetLeftLine(const scoring::Sheet& sheet, int player, int games, bool pointsColumn);

void enterPlayerPicks(Program& program);

}  // namespace poolsheets
