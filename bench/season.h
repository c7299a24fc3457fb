/*
 * Builds the in-memory season that the pick-sheet benchmarks print, and a fixture that runs the
 * print. season() fills the controls, printer strings, 36 team names, a schedule for every week
 * and 99 active players, pointing reports at a scratch folder. SeasonBench puts that state into
 * the fixture's program in its constructor. printSeason then queues keys on the virtual terminal
 * and runs printPickSheets, and contents reads the report file the run left.
 */
#pragma once
// The season that the pick-sheet benchmarks print: 21 weeks of 18 games and 99
// active players, reports to files in reportDirectory.

#include <string>

#include "state/player_table.h"
#include "state/printer_setup.h"
#include "state/shared_state.h"
#include "picksheets/pick_sheet_run.h"
#include "runtime/keys.h"
#include "bench_support.h"

namespace poolsheets::bench {

inline constexpr int kSeasonWeeks = 21;
inline constexpr int kGames = 18;

// The 36 names fill teamNames from index 1 upward, at t + 1.
inline const char* const kTeams[] = {"BUFFALO",   "MIAMI",       "NEW ENGLAND", "NY JETS",      "BALTIMORE",
                              "CINCINNATI", "CLEVELAND",  "PITTSBURGH",  "HOUSTON",      "INDIANAPOLIS",
                              "JACKSONVILLE", "TENNESSEE", "DENVER",     "KANSAS CITY",  "LAS VEGAS",
                              "LA CHARGERS", "DALLAS",     "NY GIANTS",  "PHILADELPHIA", "WASHINGTON",
                              "CHICAGO",    "DETROIT",     "GREEN BAY",  "MINNESOTA",    "ATLANTA",
                              "CAROLINA",   "NEW ORLEANS", "TAMPA BAY",  "ARIZONA",      "LA RAMS",
                              "SAN FRANCISCO", "SEATTLE",  "OAKLAND",    "ST LOUIS",     "SAN DIEGO",
                              "LA RAIDERS"};

inline SharedState season(const std::string& reportDirectory, int weeks) {
  SharedState s;
  s.stateReady = -1;
  s.runMode = 2;
  s.normalForeground = 15;
  s.normalBackground = 1;
  s.control(cv::currentWeek) = 1;
  s.control(cv::weeksInSeason) = weeks;
  s.control(cv::slotsPerWeek) = kGames;
  s.control(cv::poolNumber) = 7;
  s.control(cv::pointsColumn) = -1;
  s.control(cv::gamesRightOption) = -1;
  s.control(cv::mondayTieOption) = -1;
  s.control(cv::mondayNightTieBreaker) = -1;
  s.control(cv::firstGameNotice) = -1;
  s.control(cv::reportToFile) = 1;
  s.sharedTexts[text::reportDirectory] = reportDirectory;
  s.printerType = 1;
  s.printerStrings = printerStringsFor(PrinterType::Epson, "LPT1:");
  for (auto* snap : {&s.errorStatusSave, &s.promptStatusSave}) {
    for (auto& c : snap->characters) c = " ";
    for (auto& c : snap->colours) c = 0x1f;
  }
  for (int t = 0; t < 36; ++t) s.teamNames[static_cast<std::size_t>(t + 1)] = kTeams[t];
  // All kSeasonWeeks weeks are scheduled whatever weeks is, while weeksInSeason takes weeks.
  for (int w = 1; w <= kSeasonWeeks; ++w) {
    for (int g = 1; g <= kGames; ++g) {
      // For week w the values 2g + w over 18 games cover 18 distinct remainders mod 36 of one
      // parity, and the +1 column covers the other, so each of the 36 teams plays once a week.
      // Week 1, game 1 pairs teams 4 and 5.
      s.schedule(w, g, 1) = 1 + (2 * g + w) % 36;
      s.schedule(w, g, 2) = 1 + (2 * g + w + 1) % 36;
      // The code packs four decimal fields: 4 for game 1, 1 for the last game and 7 otherwise,
      // then 9, the week and 26. Week 3, game 2 gives 7090326.
      s.schedule(w, g, 3) = (g == 1 ? 4 : g == kGames ? 1 : 7) * 1000000 + 9 * 10000 + w * 100 + 26;
    }
  }
  for (int n = 1; n <= 99; ++n) {
    // The record is started before PlayerRecord writes its texts into it.
    startNewPlayerRecord(s, n);
    PlayerRecord r(s, n);
    r.setText(field::status, "A");
    r.setText(field::firstName, "First" + std::to_string(n));
    r.setText(field::middleInitial, "M");
    r.setText(field::lastName, "Player" + std::to_string(n * 37 % 100));
  }
  return s;
}

struct SeasonBench : FileReportBench {
  explicit SeasonBench(int weeks) : FileReportBench("picksheets") {
    state = season(reportDirectory(), weeks);
    program.sheetLayout = 3;
  }

  // F10 starts the run with the defaults (players 1..99, weeks 1..last), N
  // declines the test line; the screen then waits at its first field.
  void printSeason() {
    // The keys must be queued before printPickSheets runs, since it reads them from the terminal.
    terminal.press(runtime::functionKey(10));
    terminal.type("N");
    // Running out of queued keys throws KeyScriptEnded, which ends the run here.
    try {
      printPickSheets(program);
    } catch (const runtime::KeyScriptEnded&) {
    }
  }

  std::string contents() const { return FileReportBench::contents("PKSHT3.RPT"); }
};

}  // namespace poolsheets::bench
