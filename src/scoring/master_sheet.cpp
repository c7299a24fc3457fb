/*
 * Builds the master pick sheet on top of scoreWeek: a refusal passes through unchanged, and each
 * player the scoring returns gets a line with their stored picks and verified mark, while the
 * per-game side counts are summed across those lines.
 */
#include "scoring/master_sheet.h"

#include <algorithm>

#include "scoring/held_week.h"

namespace poolsheets::scoring {

Refusable<MasterSheet> masterSheet(const SharedState& state, int week) {
  Refusable<WeekScore> scored = scoreWeek(state, week);
  if (!scored) return Refusal{scored.reason()};
  MasterSheet out;
  out.score = std::move(scored).value();
  out.resultsIn = std::any_of(out.score.games.begin(), out.score.games.end(),
                              [](const GameLine& g) { return g.result != GameResult::NotIn; });
  for (const PlayerWeek& p : out.score.players) {
    MasterLine line{p, readSheet(state, p.number).picks, sheetVerified(state, p.number)};
    for (const GameLine& g : out.score.games) {
      const auto i = static_cast<std::size_t>(g.game);
      // Only the week's games are counted; any other pick value adds to neither side.
      if (line.picks[i] == kPickAway) ++out.pickedAway[i];
      if (line.picks[i] == kPickHome) ++out.pickedHome[i];
    }
    out.sheets.push_back(std::move(line));
  }
  std::sort(out.sheets.begin(), out.sheets.end(),
            [](const MasterLine& a, const MasterLine& b) { return a.week.number < b.week.number; });
  return out;
}

}  // namespace poolsheets::scoring
