/*
 * Builds the pool state that the scoring fuzz targets start from. It makes a new pool, brings in a
 * seven-game schedule and three players through the same CSV importers the tool uses, then writes
 * the control values directly. Any failed import aborts, so a target never starts from a partial
 * pool.
 */
#pragma once
// The small pool the scoring fuzz targets start from: two weeks of games
// (four, then three), three players, the money and both side options set.

#include <cstdlib>
#include <string>

#include "poolstate/player_csv.h"
#include "poolstate/pool_setup.h"
#include "poolstate/schedule_csv.h"

inline poolsheets::SharedState fuzzScoringPool() {
  using namespace poolsheets;
  SharedState s = tools::newPoolState({});
  const std::string schedule =
      "week,date,away,home\n"
      "1,2026-09-10,Chiefs,Ravens\n1,2026-09-13,Bills,Jets\n1,2026-09-13,Bears,Lions\n1,2026-09-14,Eagles,Cowboys\n"
      "2,2026-09-17,Ravens,Bills\n2,2026-09-20,Jets,Chiefs\n2,2026-09-21,Lions,Eagles\n";
  tools::ImportProblems problems;
  tools::ScheduleImport import;
  import.csvName = "schedule.csv";
  import.csv = schedule;
  if (!tools::importSchedule(s, import, problems)) std::abort();
  if (!tools::importPlayers(s, "players.csv", "number,firstName,lastName\n1,Ann,Lee\n2,Bob,Moss\n3,Cy,Ng\n", {},
                            problems))
    std::abort();
  // The control values are written only after both imports succeed, so whatever the imports set
  // for these controls is overwritten; the three prize percents add up to 90.
  s.control(cv::pointsColumn) = -1;
  s.control(cv::weeklyFee) = 10;
  s.control(cv::firstPrizePercent) = 50;
  s.control(cv::secondPrizePercent) = 30;
  s.control(cv::thirdPrizePercent) = 10;
  s.control(cv::gamesRightOption) = -1;
  s.control(cv::mondayTieOption) = -1;
  s.control(cv::gamesRightOptionFee) = 2;
  s.control(cv::mondayTieOptionFee) = 2;
  return s;
}
