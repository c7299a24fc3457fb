/*
 * Builds the sample pool for the pick-sheet tests. pickSheetState starts from sampleState, sets
 * the season controls and team names, fills weeks with setWeek and then overrides single schedule
 * cells, and adds players with addPlayer. escAfterSheet queues keys that only the terminal's
 * between-sheets check reads.
 */
#include "picksheets/pick_harness.h"

#include "runtime/text.h"
#include "state/player_table.h"
#include "support/harness.h"

namespace poolsheets::testing {

PickHarness::PickHarness() : PickHarness(pickSheetState()) {}

void PickHarness::escAfterSheet(int n) {
  // Pushes n-1 empty polls before the ESC; for example, n=3 gives two nullopt entries and then
  // ESC, while n of 1 or less queues ESC alone.
  for (int i = 1; i < n; ++i) terminal.polled.push_back(std::nullopt);
  terminal.polled.push_back(runtime::kEsc);
}

void addPlayer(SharedState& state, int number, const std::string& first, const std::string& initial,
               const std::string& last) {
  startNewPlayerRecord(state, number);
  PlayerRecord record(state, number);
  // The status "A" is what makes a record active; number 5 below is started without it.
  record.setText(field::status, "A");
  record.setText(field::firstName, first);
  record.setText(field::middleInitial, initial);
  record.setText(field::lastName, last);
}

void setWeek(SharedState& state, int week, int games, std::int32_t firstDateCode) {
  // All 18 games are written, so any games beyond the count are zeroed. The third cell gets
  // 7000000 plus the code's low six digits, so 4091126 gives 7091126.
  for (int g = 1; g <= 18; ++g) {
    const bool played = g <= games;
    state.schedule(week, g, 1) = played ? 2 * g - 1 : 0;
    state.schedule(week, g, 2) = played ? 2 * g : 0;
    state.schedule(week, g, 3) = played ? 7000000 + (firstDateCode % 1000000) : 0;
  }
  // Game 1's third cell always holds the code itself, even when games is 0.
  state.schedule(week, 1, 3) = firstDateCode;
}

SharedState pickSheetState() {
  SharedState s = sampleState();
  s.control(cv::weeksInSeason) = 17;
  s.control(cv::slotsPerWeek) = 18;
  s.control(cv::currentWeek) = 4;
  s.control(cv::reportToFile) = 1;
  s.sharedTexts[text::reportDirectory] = "reports/";
  static const char* const kTeams[] = {
      "",           "BUFFALO",      "MIAMI",       "NEW ENGLAND", "NY JETS",      "BALTIMORE",
      "CINCINNATI", "CLEVELAND",    "PITTSBURGH",  "HOUSTON",     "INDIANAPOLIS", "JACKSONVILLE",
      "TENNESSEE",  "DENVER",       "KANSAS CITY", "LAS VEGAS",   "LA CHARGERS",  "DALLAS",
      "NY GIANTS",  "PHILADELPHIA EAGLES", "WASHINGTON", "CHICAGO", "DETROIT",  "GREEN BAY",
      "MINNESOTA",  "ATLANTA",      "CAROLINA",    "NEW ORLEANS", "TAMPA BAY",    "ARIZONA",
      "LA RAMS",    "SAN FRANCISCO", "SEATTLE", "OAKLAND",     "ST LOUIS",     "SAN DIEGO",
      "LA RAIDERS"};
  // Index 0 stays unused, so team numbers 1 to 36 map straight to names.
  for (int t = 1; t <= 36; ++t) s.teamNames[static_cast<std::size_t>(t)] = kTeams[t];
  s.teamNames[400] = "LAST TEAM";

  // Single-cell overrides must follow their setWeek call, because setWeek rewrites every game of
  // the week.
  setWeek(s, kWeekOf18, 18, 4091126);  // Thursday 09-11-26
  s.schedule(kWeekOf18, 2, 3) = 6091326;   // Saturday
  s.schedule(kWeekOf18, 18, 3) = 1091526;  // Monday night
  setWeek(s, kWeekOf0, 0, 0);
  setWeek(s, kWeekOf1, 1, 1092826);   // a lone Monday game
  setWeek(s, kWeekOf9, 9, 7100426);   // all on Sunday
  s.schedule(kWeekOf9, 9, 3) = 1100526;
  setWeek(s, kWeekOf15, 15, 4101526);
  s.schedule(kWeekOf15, 4, 3) = 2101326;  // Tuesday
  setWeek(s, kWeekOf16, 16, 6102426);
  s.schedule(kWeekOf16, 3, 3) = 3102226;  // Wednesday
  setWeek(s, kWeekOf18b, 18, 5103026);
  s.schedule(kWeekOf18b, 1, 1) = 400;     // team 400 plays away in game 1
  // Weeks 8 to 17 get 16 games each; for w=8 every date cell becomes 7000008, because 7000008 %
  // 1000000 is 8.
  for (int w = 8; w <= 17; ++w) setWeek(s, w, 16, 7000000 + w);

  addPlayer(s, 3, "Mary", "K", "Jones");
  addPlayer(s, 7, "Bob", " ", "Smith");
  addPlayer(s, 12, "Christopher", "Q", "Vanderbilt-Smythe");
  startNewPlayerRecord(s, 5);  // started but never made active
  s.control(cv::highestPlayerNumber) = 12;
  return s;
}

}  // namespace poolsheets::testing
