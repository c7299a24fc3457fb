// A season through poolstate's CSV: the schedule and the players in and out,
// every refusal named by its line, and an imported week on the pick sheets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picksheets/pick_sheet_run.h"
#include "picksheets/schedule.h"
#include "picksheets/sheet_layout.h"
#include "state/player_table.h"
#include "poolstate/player_csv.h"
#include "poolstate/pool_setup.h"
#include "poolstate/schedule_csv.h"
#include "reports/report_output.h"
#include "scoring/closing.h"
#include "runtime/text.h"
#include "state/state_codec.h"
#include "support/harness.h"

namespace poolsheets::testing {
namespace {

using tools::exportPlayers;
using tools::exportSchedule;
using tools::importPlayers;
using tools::importSchedule;

// Each test builds its own pool from `tools::newPoolState` with an empty argument, so what one
// test imports never reaches another.
SharedState freshPool() { return tools::newPoolState({}); }

using Problems = tools::ImportProblems;

// Wraps `importSchedule` under the fixed names "games.csv" and "teams.csv" that every expected
// message starts with. The single `fold` flag fills both flag positions of `ScheduleImport`, so
// one bool turns both on or off together. `season` and `teams` default to reading every row with
// no teams file.
std::optional<tools::ScheduleImported> scheduleFrom(SharedState& s, const std::string& csv, Problems& problems,
                                                    std::optional<int> season = std::nullopt,
                                                    const std::string* teams = nullptr, bool fold = false) {
  // Cleared first because tests compare `joined(problems)` exactly, and a list left over from an
  // earlier call in the same test would be added to.
  problems = {};
  tools::ScheduleImport import{"games.csv", csv, season, "teams.csv", std::nullopt, fold, fold};
  // A null pointer leaves `import.teams` as the initializer set it, so the schedule is read with
  // no teams file at all.
  if (teams) import.teams = *teams;
  return importSchedule(s, import, problems);
}

// Same reset as `scheduleFrom`, under the name "players.csv". The notes the import returns carry
// that prefix, as the transliteration test expects.
std::optional<tools::PlayersImported> playersFrom(SharedState& s, const std::string& csv, Problems& problems,
                                                  tools::PlayerImportOptions options = {}) {
  problems = {};
  return importPlayers(s, "players.csv", csv, options, problems);
}

// Every line gets a trailing newline, the last one too, so an exact comparison against a single
// problem needs its "\n". An empty list joins to "".
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}
// Joins only the listed lines. Problems counted in `unlisted` add nothing to this text.
std::string joined(const Problems& problems) { return joined(problems.lines); }

// --- refusals ----------------------------------------------------------------

struct Refusal {
  // The case's name. The name generator below turns each character that is not a letter or digit
  // into '_'.
  const char* what;
  bool players;      // import-players, else import-schedule
  std::string csv;
  // Matched as a substring, so it may be just the start of a longer message, as in the case that
  // ends mid-parenthesis at "(--teams maps it".
  const char* expected;  // one of the lines listed
  // Passed only on the players path. The schedule path ignores it.
  bool replace = false;
};

std::string gamesOfWeek(int week, int games, int firstTeam = 1) {
  std::string rows;
  for (int g = 0; g < games; ++g)
    rows += std::to_string(week) + ",2026-09-13,T" + std::to_string(firstTeam + 2 * g) + ",T" +
            std::to_string(firstTeam + 2 * g + 1) + "\n";
  return rows;
}

std::string manyTeams() {
  // 21 weeks of 18 games of new pairs: 756 teams.
  std::string csv = "week,date,away,home\n";
  for (int w = 1; w <= 21; ++w) csv += gamesOfWeek(w, 18, (w - 1) * 36 + 1);
  return csv;
}

std::string hundredPlayers() {
  std::string csv = "firstName,lastName\n";
  for (int i = 0; i < 100; ++i) csv += "P,Player" + std::to_string(i) + "\n";
  return csv;
}

// gtest prints a parameter through this overload. Printing only `what` keeps failure output short
// instead of dumping CSVs as large as `manyTeams()`.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

// The four columns a schedule needs. Most schedule cases append their rows to it.
const std::string kGoodHeader = "week,date,away,home\n";

class Refusals : public ::testing::TestWithParam<Refusal> {};

// Every case runs against the same one-player pool, must be refused, must list its expected text,
// and must leave the pool exactly as it was.
TEST_P(Refusals, NameTheLineAndChangeNothing) {
  const Refusal& c = GetParam();
  SharedState s = freshPool();
  Problems problems;
  // Ann Lee as player 4 is needed by the cases that name number 4 with another name, and by the
  // one that matches her by name in a different case.
  ASSERT_TRUE(playersFrom(s, "number,firstName,lastName\n4,Ann,Lee\n", problems));
  // The state's encoding before the import. Requiring it unchanged afterwards means a refused file
  // must not apply even its good rows.
  const auto before = encodeState(s);
  // Clears what the setup import listed, so only the case's own problems are searched.
  problems = {};
  // The players path calls `importPlayers` directly under the name "games.csv", so player refusals
  // carry the same prefix as schedule ones. Only this path uses `replace`.
  const bool imported = c.players ? importPlayers(s, "games.csv", c.csv, {.replace = c.replace}, problems).has_value()
                                  : scheduleFrom(s, c.csv, problems).has_value();
  EXPECT_FALSE(imported);
  // On failure the whole list is printed, so a wording change shows up next to the expected text.
  EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << "listed:\n" << joined(problems);
  EXPECT_TRUE(encodeState(s) == before);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, Refusals,
    ::testing::Values(
        Refusal{"empty", false, "", "games.csv:1: empty file"},
        Refusal{"blank lines only", false, "\r\n\r\n", "games.csv:1: empty file"},
        Refusal{"no home column", false, "week,date,away,hometeam\n1,2026-09-13,A,B\n", "games.csv:1: no \"home\" column"},
        Refusal{"header only", false, kGoodHeader, "games.csv:1: no games"},
        Refusal{"stray quote", false, kGoodHeader + "1,2026-09-13,A,B\n1,2026-09-13,\"C\"x,D\n", "games.csv:3: not valid CSV"},
        Refusal{"week 0", false, kGoodHeader + "1,2026-09-13,A,B\n0,2026-09-13,C,D\n", "games.csv:3: week \"0\""},
        Refusal{"week 22", false, kGoodHeader + "22,2026-09-13,A,B\n", "games.csv:2: week 22: a season has at most 21 weeks"},
        Refusal{"bad date", false, kGoodHeader + "1,2026-02-29,A,B\n", "games.csv:2: date \"2026-02-29\""},
        Refusal{"bad US date", false, kGoodHeader + "1,9/31/2026,A,B\n", "games.csv:2: date \"9/31/2026\""},
        Refusal{"bad time", false, "week,date,time,away,home\n1,2026-09-13,25:00,A,B\n", "games.csv:2: time \"25:00\""},
        Refusal{"19 games", false, kGoodHeader + gamesOfWeek(3, 19), "games.csv:20: week 3 has more than 18 games"},
        Refusal{"twice a week", false, kGoodHeader + "1,2026-09-13,A,B\n1,2026-09-14,C,A\n", "games.csv:3: team \"A\" plays twice in week 1 (also on line 2)"},
        Refusal{"plays itself", false, kGoodHeader + "1,2026-09-13,A,A\n", "games.csv:2: team \"A\" plays itself"},
        Refusal{"long name", false, kGoodHeader + "1,2026-09-13,Philadelphia Eagles,B\n", "games.csv:2: team \"Philadelphia Eagles\": 19 characters, a pick sheet prints 12 (--teams maps it"},
        Refusal{"no code page 437", false, kGoodHeader + "1,2026-09-13,\xC5\x81\xC3\xB3\x64\xC5\xBA,B\n", "games.csv:2: team \"\xC5\x81\xC3\xB3\x64\xC5\xBA\" holds \"\xC5\x81\" (U+0141), which code page 437 has not (--transliterate writes \"L\")"},
        Refusal{"short game row", false, kGoodHeader + "1,2026-09-13,A,B\n2,2026-09-20,C\n", "games.csv:3: 3 fields where the header has 4 (a row cut short?)"},
        Refusal{"a column twice", false, "week,date,away,home,Home\n1,2026-09-13,A,B,C\n", "games.csv:1: column \"Home\" appears twice"},
        Refusal{"two seasons", false, "season,week,date,away,home\n2025,1,2025-09-07,A,B\n2026,1,2026-09-13,A,B\n", "games.csv:3: season \"2026\" after season \"2025\" (--season picks one)"},
        Refusal{"401 teams", false, manyTeams(), "games.csv:1: 756 teams: more than the 400 team numbers hold"},
        Refusal{"a player's column twice", true, "firstName,lastName,notes,notes\nAnn,Lee,a,b\n", "games.csv:1: column \"notes\" appears twice"},
        Refusal{"unknown column", true, "firstName,lastName,ytdRite\nA,B,1\n", "games.csv:1: unknown column \"ytdRite\""},
        Refusal{"no lastName", true, "firstName\nA\n", "games.csv:1: no \"lastName\" column"},
        Refusal{"no names without replace", true, "number,notes\n4,x\n", "games.csv:1: no \"firstName\" column"},
        Refusal{"blank first name", true, "firstName,lastName\nAnn,Lee\n,Lee\n", "games.csv:3: firstName is blank"},
        Refusal{"name too long", true, "firstName,lastName\nBartholomew,Lee\n", "games.csv:2: firstName \"Bartholomew\": 11 characters, the field holds 10 (--truncate cuts it)"},
        Refusal{"control byte", true, "firstName,lastName,notes\nAnn,Lee,\"a\x1b[2J\"\n", "games.csv:2: notes \"a\\x1b[2J\" holds U+001B, which code page 437 has not"},
        Refusal{"no fold", true, "firstName,lastName\nAnn,\xE2\x9A\xBD\n", "games.csv:2: lastName \"\xE2\x9A\xBD\" holds \"\xE2\x9A\xBD\" (U+26BD), which code page 437 has not"},
        Refusal{"Latin-1 bytes", true, "firstName,lastName\nJos\xE9,Lee\n", "games.csv:2: firstName \"Jos\\xe9\" is not UTF-8 text (byte 0xE9 at byte 4"},
        Refusal{"16-bit field", true, "firstName,lastName,ytdRight\nAnn,Lee,32768\n", "games.csv:2: ytdRight \"32768\" is outside -32768..32767"},
        Refusal{"32-bit field", true, "firstName,lastName,ytdRegular1stAmount\nAnn,Lee,-2147483649\n", "is outside -2147483648..2147483647"},
        Refusal{"past 64 bits", true, "firstName,lastName,yearsPlayed\nAnn,Lee,99999999999999999999\n", "yearsPlayed \"99999999999999999999\" is outside -32768..32767"},
        Refusal{"not a number", true, "firstName,lastName,yearsPlayed\nAnn,Lee,two\n", "games.csv:2: yearsPlayed \"two\" is not a whole number"},
        Refusal{"yes or no", true, "firstName,lastName,printIndividually\nAnn,Lee,maybe\n", "printIndividually \"maybe\" is not Y or N"},
        Refusal{"short row", true, "firstName,lastName,notes,deptCode\nBob,Ray,x,ENG\nCy,Ray,y\n", "games.csv:3: 3 fields where the header has 4 (a row cut short?)"},
        Refusal{"long row", true, "firstName,lastName\nBob,Ray,x\n", "games.csv:2: 3 fields where the header has 2"},
        Refusal{"short row, CR line ends", true, "firstName,lastName,notes\rBob,Ray,x\rCy,Ray\r", "games.csv:3: 2 fields where the header has 3"},
        Refusal{"number of another name", true, "number,firstName,lastName\n4,Bob,Ray\n", "games.csv:2: player 4 is Ann Lee, not this row's name (--replace overwrites it)"},
        Refusal{"number without names", true, "number,notes\n5,x\n", "games.csv:2: player 5 is not in the pool: a new player needs the columns firstName and lastName", true},
        Refusal{"number twice", true, "number,firstName,lastName\n7,Bob,Ray\n7,Cy,Ray\n", "games.csv:3: player 7 is on line 2 already"},
        Refusal{"name and number twice", true, "number,firstName,lastName\n4,Ann,Lee\n,ann,LEE\n", "games.csv:3: player 4 is on line 2 already"},
        Refusal{"number 100", true, "number,firstName,lastName\n100,Bob,Ray\n", "games.csv:2: number \"100\" is not a player number 1 to 99"},
        Refusal{"hundredth player", true, hundredPlayers(), "games.csv:100: no free player number"}),
    [](const auto& testInfo) {
      // gtest parameter names may hold only letters, digits and '_'. Example: "a player's column
      // twice" becomes "a_player_s_column_twice".
      std::string name;
      // The cast to unsigned char keeps `std::isalnum` defined for bytes above 127.
      for (char c : std::string(testInfo.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(ScheduleImport, ATeamsFileNamesEachColumnOnce) {
  SharedState s = freshPool();
  const auto before = encodeState(s);
  Problems problems;
  // "name" appears twice. The import cannot tell which of "Alphas" and "Aces" to use.
  const std::string teams = "team,name,name\nA,Alphas,Aces\n";
  EXPECT_FALSE(scheduleFrom(s, kGoodHeader + "1,2026-09-13,A,B\n", problems, std::nullopt, &teams));
  EXPECT_EQ(joined(problems), "teams.csv:1: column \"name\" appears twice\n");
  EXPECT_TRUE(encodeState(s) == before);
  // Columns the schedule import does not read may repeat.
  EXPECT_TRUE(scheduleFrom(s, "week,date,away,home,tv,tv\n1,2026-09-13,A,B,,\n", problems)) << joined(problems);
}

TEST(ScheduleImport, ListsEveryBadRowNotJustTheFirst) {
  SharedState s = freshPool();
  Problems problems;
  // "x" is not a number. "13/1/2026" has month 13 in the M/D/YYYY form.
  ASSERT_FALSE(scheduleFrom(s, kGoodHeader + "x,2026-09-13,A,B\n1,2026-09-13,C,D\n1,13/1/2026,E,F\n", problems));
  EXPECT_EQ(joined(problems),
            "games.csv:2: week \"x\" is not a week number 1 to 21\n"
            "games.csv:4: date \"13/1/2026\" is not a date (YYYY-MM-DD or M/D/YYYY)\n");
}

TEST(ScheduleImport, ListsAScreenfulOfProblemsAndCountsTheRest) {
  // 30 bad rows whose weeks are long runs of text: 20 are listed, each value cut.
  std::string csv = kGoodHeader;
  // Each row's week is 5000 'w' characters, so every one of the 30 rows is a problem.
  for (int i = 0; i < 30; ++i) csv += std::string(5000, 'w') + ",2026-09-13,A,B\n";
  SharedState s = freshPool();
  Problems problems;
  ASSERT_FALSE(scheduleFrom(s, csv, problems));
  // Only 20 are listed. The other 10 are counted in `unlisted`, and `count()` gives both together:
  // 30.
  ASSERT_EQ(problems.lines.size(), 20u);
  EXPECT_EQ(problems.unlisted, 10u);
  EXPECT_EQ(problems.count(), 30u);
  EXPECT_EQ(problems.lines[19], "games.csv:21: week \"" + std::string(40, 'w') + "...\" is not a week number 1 to 21");
}

// --- the schedule, element by element ---------------------------------------

// Two weeks as a published data set writes them: a byte-order mark, CRLF, a
// season and a game type column, quoted fields, both date forms, the file
// not in date order. The Thursday game leads each week, Sunday follows by
// kick-off time, the Monday night game comes last.
const std::string kTwoWeeks =
    "\xEF\xBB\xBF" "Season,GAME_TYPE,week,gameday,gametime,away_team,home_team,stadium\r\n"
    "2026,REG,1,2026-09-13,16:25,Rams,Cowboys,\"Arlington, TX\"\r\n"
    "2026,REG,1,2026-09-14,20:15,Jets,Bills,Orchard Park\r\n"
    "2026,REG,1,2026-09-13,13:00,\"Bears\",Lions,Detroit\r\n"
    "2026,PRE,1,2026-08-20,19:00,Rams,Lions,\r\n"
    "2026,REG,1,2026-09-10,20:20,Chiefs,Ravens,Baltimore\r\n"
    "2026,REG,2,9/21/2026,8:15 PM,Lions,Rams,\r\n"
    "2026,REG,2,9/20/2026,1:00 PM,Ravens,Bears,\r\n"
    "2026,REG,2,9/17/2026,8:15 PM,Bills,Chiefs,\r\n"
    "2026,REG,2,9/20/2026,1:00 PM,Cowboys,Jets,\r\n";

// The pool is set up before the import so that replacing the old schedule can be seen. The test
// then checks the resulting numbers, slots, date codes, and what the sheets read back.
TEST(ScheduleImport, TwoWeeksBecomeDateCodesSlotsAndTeamNumbers) {
  SharedState s = freshPool();
  s.teamNames[1] = "Zebras";   // a name the schedule no longer holds is let go
  s.teamNames[3] = "Lions";    // a name the pool knows keeps its number
  s.schedule(5, 1, 1) = 9;     // an old season's game is gone afterwards
  Problems problems;
  // The import reads `kTwoWeeks`, whose rows are out of date order and mix the two date forms.
  auto imported = scheduleFrom(s, kTwoWeeks, problems);
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(imported->games, 8);  // the preseason game is not taken
  EXPECT_EQ(imported->weeks, 2);
  // Eight distinct teams are counted over the eight regular-season games.
  EXPECT_EQ(imported->teams, 8);

  // New names take the free numbers from 1 up in alphabetical order: 1, 2, 4, ...
  const std::vector<std::pair<int, std::string>> numbers{{1, "Bears"}, {2, "Bills"}, {3, "Lions"}, {4, "Chiefs"},
                                                         {5, "Cowboys"}, {6, "Jets"}, {7, "Rams"}, {8, "Ravens"}};
  // "Lions" keeps 3. The other seven names, in alphabetical order, fill 1, 2, then 4 to 8, so
  // "Zebras" loses number 1 to "Bears".
  for (const auto& [n, name] : numbers) EXPECT_EQ(s.teamNames[static_cast<std::size_t>(n)], name) << n;
  // Number 9 stays empty: only as many numbers are used as the schedule has teams.
  EXPECT_EQ(s.teamNames[9], "");

  // One expected game: its week, slot, team numbers and stored date code.
  struct Slot {
    int week, slot, away, home;
    std::int32_t dateCode;  // day digit (Monday 1 .. Sunday 7), then MMDDYY
  };
  // Slots follow kick-off order: Thursday first, Sunday by time, Monday last. Games at the same
  // time keep file order. Example: 4091026 is day 4 (Thursday), then 09, 10, 26.
  const Slot expected[] = {
      {1, 1, 4, 8, 4091026},  // Thursday Chiefs at Ravens
      {1, 2, 1, 3, 7091326},  // Sunday 13:00 Bears at Lions
      {1, 3, 7, 5, 7091326},  // Sunday 16:25 Rams at Cowboys
      {1, 4, 6, 2, 1091426},  // Monday night Jets at Bills
      {2, 1, 2, 4, 4091726},  // Thursday Bills at Chiefs
      {2, 2, 8, 1, 7092026},  // Sunday 1:00 PM, file order: Ravens at Bears ...
      {2, 3, 5, 6, 7092026},  // ... then Cowboys at Jets
      {2, 4, 3, 7, 1092126},  // Monday Lions at Rams
  };
  // Every other cell stays zero. Comparing the whole table therefore also proves the old game put
  // at week 5, slot 1, item 1 is cleared.
  ScheduleTable table{};
  for (const auto& e : expected) {
    // Cells sit at ((week*kSlots + slot)*kItems + item). Items 1, 2 and 3 hold away, home and date
    // code, and item 0 stays zero here. Example: week 1, slot 2, item 3 sits at
    // (kSlots+2)*kItems+3.
    table[static_cast<std::size_t>((e.week * kSlots + e.slot) * kItems + 1)] = e.away;
    table[static_cast<std::size_t>((e.week * kSlots + e.slot) * kItems + 2)] = e.home;
    table[static_cast<std::size_t>((e.week * kSlots + e.slot) * kItems + 3)] = e.dateCode;
  }
  // Includes week 0 and slot 0, so no stray value anywhere in the table goes unnoticed.
  for (int w = 0; w < kWeeks; ++w)
    for (int g = 0; g < kSlots; ++g)
      for (int i = 0; i < kItems; ++i)
        EXPECT_EQ(s.schedule(w, g, i), table[static_cast<std::size_t>((w * kSlots + g) * kItems + i)])
            << "week " << w << " slot " << g << " item " << i;
  // Both weeks hold four games, and the controls record that alongside the table.
  EXPECT_EQ(s.control(cv::weeksInSeason), 2);
  EXPECT_EQ(s.control(cv::slotsPerWeek), 4);

  // What the sheets read of it.
  EXPECT_EQ(gamesInWeek(s, 1), 4);
  // The day letters come from the date code's leading digit.
  EXPECT_EQ(dayLetter(dayCode(s, 1, 1)), 'T');
  EXPECT_EQ(dayLetter(dayCode(s, 1, 2)), ' ');  // Sunday has no mark
  EXPECT_EQ(dayLetter(dayCode(s, 1, 4)), 'M');
  // Week 2's first game was written as 9/17/2026 and is read back as MM-DD-YY.
  EXPECT_EQ(dateText(s, 2), "09-17-26");
  EXPECT_EQ(earliestEarlyDay(s, 1, 4), 4);  // the Thursday game: "send early"
}

// With season 2026 the 2025 row is dropped before the two-seasons check, and the teams file
// shortens the long names.
TEST(ScheduleImport, SeasonPicksTheRowsAndTeamsMapsLongNames) {
  const std::string csv =
      "season,week,date,away,home\n"
      "2025,1,2025-09-07,Kansas City Chiefs,Baltimore Ravens\n"
      "2026,1,2026-09-13,Kansas City Chiefs,Baltimore Ravens\n"
      "2026,2,2026-09-20,Baltimore Ravens,Buffalo\n";
  const std::string teams = "team,name\nKansas City Chiefs,Kansas City\nBaltimore Ravens,Baltimore\n";
  SharedState s = freshPool();
  Problems problems;
  // Two team names over the 12 a sheet prints are accepted, because the teams file maps each to a
  // shorter name.
  ASSERT_TRUE(scheduleFrom(s, csv, problems, 2026, &teams)) << joined(problems);
  EXPECT_EQ(awayTeamName(s, 1, 1), "Kansas City");
  EXPECT_EQ(homeTeamName(s, 1, 1), "Baltimore");
  // "Buffalo" fits in 12 characters, so it needs no mapping.
  EXPECT_EQ(homeTeamName(s, 2, 1), "Buffalo");  // not in the map: its own text
  // Sunday, 09/13/26.
  EXPECT_EQ(s.schedule(1, 1, 3), 7091326);
  EXPECT_EQ(s.control(cv::weeksInSeason), 2);

  // A long name of the teams file is told once, on its own line there, not
  // once per game of the schedule.
  SharedState untouched = freshPool();
  const std::string longName = "team,name\nKansas City Chiefs,Kansas City Chiefs\nBaltimore Ravens,Baltimore\n";
  ASSERT_FALSE(scheduleFrom(untouched, csv, problems, 2026, &longName));
  EXPECT_EQ(joined(problems),
            "teams.csv:2: team \"Kansas City Chiefs\": 18 characters, a pick sheet prints 12 (--teams maps it to a "
            "shorter name, --truncate cuts it)\n");
  const std::string twice = "team,name\nKansas City Chiefs,KC\nBaltimore Ravens,Baltimore\nKansas City Chiefs,K.C.\n";
  ASSERT_FALSE(scheduleFrom(untouched, csv, problems, 2026, &twice));
  EXPECT_EQ(joined(problems), "teams.csv:4: team \"Kansas City Chiefs\" is mapped already on line 2\n");
  // After both refusals the schedule table is still all zero.
  EXPECT_TRUE(untouched.scheduleTable == ScheduleTable{});
}

// --- round trips ---------------------------------------------------------------

void expectSameSeason(const SharedState& a, const SharedState& b) {
  // The tables hold team numbers. Also comparing the names checks that each number maps to the
  // same name in both pools.
  EXPECT_TRUE(a.scheduleTable == b.scheduleTable);
  // Weeks and games are counted from `a`. The table comparison already ties `b` to the same shape.
  for (int w = 1; w <= weeksInSeason(a); ++w)
    for (int g = 1; g <= gamesInWeek(a, w); ++g) {
      EXPECT_EQ(awayTeamName(a, w, g), awayTeamName(b, w, g));
      EXPECT_EQ(homeTeamName(a, w, g), homeTeamName(b, w, g));
    }
  EXPECT_EQ(a.control(cv::weeksInSeason), b.control(cv::weeksInSeason));
  EXPECT_EQ(a.control(cv::slotsPerWeek), b.control(cv::slotsPerWeek));
}

TEST(ScheduleExport, ImportsBackToTheSameSeason) {
  Problems problems;
  SharedState first = freshPool();
  ASSERT_TRUE(scheduleFrom(first, kTwoWeeks, problems));
  const std::string csv = exportSchedule(first);
  // The export writes its own header. Each row carries the ISO date and the day digit, and the
  // time is blank on this first row. Rows come in slot order, so the Thursday game comes first.
  EXPECT_TRUE(csv.starts_with("week,date,day,time,away,home\n1,2026-09-10,4,,Chiefs,Ravens\n")) << csv;
  SharedState second = freshPool();
  // The exported text must import without problems and rebuild the same season in an empty pool.
  ASSERT_TRUE(scheduleFrom(second, csv, problems)) << joined(problems);
  expectSameSeason(first, second);

  // The sample season into a copy of its pool whose schedule was cleared
  // (a new season first: the sample holds week 5's picks, whose games stay).
  SharedState sample = freshPool();
  // Loads the sample pool, with "reports/" as the argument the call takes.
  tools::addSamplePool(sample, "reports/");
  sample = scoring::newSeason(sample).state;
  // The copy keeps the team names and clears only the schedule. Importing must therefore reproduce
  // the same team numbers, not just the same names.
  SharedState copy = sample;
  copy.scheduleTable = ScheduleTable{};
  ASSERT_TRUE(scheduleFrom(copy, exportSchedule(sample), problems)) << joined(problems);
  expectSameSeason(sample, copy);
}

TEST(PlayerExport, ImportsBackByteForByte) {
  SharedState sample = freshPool();
  tools::addSamplePool(sample, "reports/");
  // A field no screen shows keeps its content through the round trip.
  PlayerRecord(sample, 3).setNumber(field::extraLong2, 123456);
  const std::string csv = exportPlayers(sample);
  // The header starts with the number and the name fields in this order, which the later row
  // searches rely on.
  EXPECT_TRUE(csv.starts_with("number,firstName,middleInitial,lastName,addressLine1,")) << csv.substr(0, 200);

  SharedState copy = sample;
  Problems problems;
  // With replace, every row matches a player it equals. All of them count as unchanged, and the
  // tables stay identical, `extraLong2` included.
  auto imported = playersFrom(copy, csv, problems, {.replace = true});
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(imported->unchanged, tools::kSamplePlayers);
  EXPECT_TRUE(copy.playerTable == sample.playerTable);

  // Into an empty pool: the same players at the same numbers.
  SharedState fresh = freshPool();
  // Into an empty pool, each row's number puts the player back where it was. Exporting again gives
  // the same text byte for byte.
  ASSERT_TRUE(playersFrom(fresh, csv, problems)) << joined(problems);
  EXPECT_EQ(exportPlayers(fresh), csv);
  // The highest number in use follows from the imported players.
  EXPECT_EQ(fresh.control(cv::highestPlayerNumber), highestActivePlayerNumber(sample));
}

TEST(PlayerExport, EveryValueARecordHoldsComesBack) {
  // A long season at high fees takes the year-to-date figures past what
  // their screen fields show; the bulk edit through the CSV must still
  // bring them back. Player 3 holds every number field's top, 4 its bottom.
  SharedState s = freshPool();
  Problems problems;
  ASSERT_TRUE(playersFrom(s, "number,firstName,lastName\n3,Ann,Lee\n4,Bob,Ray\n", problems)) << joined(problems);
  // Only fields the screens show and that hold numbers are set. Each gets its type's largest value
  // on player 3 and its smallest on player 4.
  for (const auto& f : playerFields()) {
    if (!f.shown() || !f.isNumber()) continue;
    PlayerRecord(s, 3).setNumber(f.member, static_cast<std::int32_t>(f.member.highest()));
    PlayerRecord(s, 4).setNumber(f.member, static_cast<std::int32_t>(f.member.lowest()));
  }
  // A value above what a 16-bit field holds, placed in a field whose export must carry all its
  // digits.
  PlayerRecord(s, 3).setNumber(field::ytdRightOptionWinnings, 13858614);
  const std::string csv = exportPlayers(s);
  // These three searches confirm that large positive and large negative values each reach the text
  // in full.
  EXPECT_NE(csv.find(",13858614,"), std::string::npos);
  EXPECT_NE(csv.find(",32767,"), std::string::npos);
  EXPECT_NE(csv.find(",-2147483648,"), std::string::npos);

  SharedState copy = s;
  // One changed field in the copy. With replace only player 3 differs from the file, so `updated`
  // is 1 and player 4 is unchanged.
  PlayerRecord(copy, 3).setNumber(field::ytdRight, 0);
  auto imported = playersFrom(copy, csv, problems, {.replace = true});
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(imported->updated, 1);
  EXPECT_TRUE(copy.playerTable == s.playerTable);
}

TEST(PlayerImport, NewRowsStartAsANewRecordAndTakeTheFirstFreeNumbers) {
  SharedState s = freshPool();
  // Number 2 is free but holds statistics another program left; 3 is named by a row.
  PlayerRecord(s, 2).setNumber(field::ytdWrong, 17);
  PlayerRecord(s, 2).setText(field::extraText, "left over");
  Problems problems;
  // Header names match in any case and in any order. Ann and Cy have no number, Bob asks for 3.
  // Cy's last name is quoted because it holds a comma.
  auto imported = playersFrom(s,
                              "FIRSTNAME,lastName,number,middleInitial,deptCode,printIndividually,ytdRight\n"
                              "Ann,Lee,,q,acct,no,5\n"
                              "Bob,Ray,3,,,,\n"
                              "\"Cy\",\"O'Neil, Jr\",,,,true,\n",
                              problems);
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(imported->added, 3);
  // Texts are stored padded with blanks to the field's width: 15 for the last name, 10 for the
  // first name, 5 for the department code.
  EXPECT_EQ(playerText(s, 1, field::lastName), "Lee            ");
  EXPECT_EQ(playerText(s, 1, field::middleInitial), "Q");  // upper case, as the screen types it
  EXPECT_EQ(playerText(s, 1, field::deptCode), "ACCT ");
  // "no" is stored as 0. Bob's blank cell gives -1, so a blank cell is not stored as 0.
  EXPECT_EQ(playerNumberField(s, 1, field::printIndividually), 0);
  EXPECT_EQ(playerNumberField(s, 1, field::ytdRight), 5);
  EXPECT_EQ(playerText(s, 3, field::firstName), "Bob       ");
  EXPECT_EQ(playerNumberField(s, 3, field::printIndividually), -1);
  // The third row skips 3, which a row names, and takes 2: the statistic
  // stays, the hidden text is blanked as a new record's is.
  EXPECT_EQ(playerText(s, 2, field::lastName), "O'Neil, Jr     ");
  EXPECT_EQ(playerNumberField(s, 2, field::ytdWrong), 17);
  EXPECT_EQ(playerText(s, 2, field::extraText), std::string(10, ' '));
  for (int n : {1, 2, 3}) EXPECT_TRUE(isActivePlayer(s, n)) << n;
  // Three players now, the highest of them number 3.
  EXPECT_EQ(s.control(cv::highestPlayerNumber), 3);
}

// --- players already in the pool ------------------------------------------

int activeCount(const SharedState& s) {
  // Counts active numbers from 1 up to `kPlayers - 1`. Number 0 is never counted.
  int count = 0;
  for (int n = 1; n < kPlayers; ++n) count += isActivePlayer(s, n) ? 1 : 0;
  return count;
}

TEST(PlayerImport, RowsOfPlayersInThePoolAreLeftAloneOrUpdated) {
  SharedState sample = freshPool();
  tools::addSamplePool(sample, "reports/");
  const std::string csv = exportPlayers(sample);
  SharedState s = freshPool();
  Problems problems;
  // The export of the sample fills an empty pool.
  ASSERT_TRUE(playersFrom(s, csv, problems));

  // The same file again: nobody new, nobody changed.
  const SharedState once = s;
  // Importing the same file again finds every player already there, and the pool stays equal to
  // its copy down to the last byte.
  auto again = playersFrom(s, csv, problems);
  ASSERT_TRUE(again) << joined(problems);
  EXPECT_EQ(again->added, 0);
  EXPECT_EQ(again->updated, 0);
  EXPECT_EQ(again->unchanged, tools::kSamplePlayers);
  EXPECT_EQ(again->differing, 0);
  EXPECT_TRUE(s == once);

  // Without a number a row is matched by name, any case, blanks trimmed.
  // Player 1 is Robert Anderson, player 2 Linda Baker.
  const std::string byName = "firstName,lastName,notes\n\" robert \",ANDERSON,NEW NOTE\nlinda,baker,\nNew,Person,\n";
  auto alone = playersFrom(s, byName, problems);
  ASSERT_TRUE(alone) << joined(problems);
  EXPECT_EQ(alone->added, 1);
  EXPECT_EQ(alone->unchanged, 2);
  // Without replace, a matched row with a different note is counted in `differing` but not
  // applied. Such rows also count as unchanged.
  EXPECT_EQ(alone->differing, 2);  // both notes differ; --replace would apply them
  EXPECT_EQ(playerText(s, 1, field::notes), playerText(once, 1, field::notes));
  EXPECT_EQ(activeCount(s), tools::kSamplePlayers + 1);

  // The second run finds New Person already in the pool from the first, so nobody is added.
  // Players 1 and 2 take the rows' notes.
  auto replaced = playersFrom(s, byName, problems, {.replace = true});
  ASSERT_TRUE(replaced) << joined(problems);
  EXPECT_EQ(replaced->added, 0);
  EXPECT_EQ(replaced->updated, 2);
  EXPECT_EQ(replaced->unchanged, 1);
  EXPECT_EQ(runtime::trimRight(playerText(s, 1, field::notes)), "NEW NOTE");
  EXPECT_EQ(runtime::trimRight(playerText(s, 2, field::notes)), "");
  // A matched row's name is stored as the row writes it, trimmed, so player 1's first name becomes
  // "robert".
  EXPECT_EQ(runtime::trimRight(playerText(s, 1, field::firstName)), "robert");  // as the row writes it
}

TEST(PlayerImport, ReplaceWithANumberAndAFewFieldsUpdatesOnlyThose) {
  SharedState s = freshPool();
  tools::addSamplePool(s, "reports/");
  const SharedState before = s;
  Problems problems;
  // With replace, rows holding only a number and some fields are allowed, because each number
  // names a player already in the pool. Player 5's row matches what it holds, so it counts as
  // unchanged.
  auto imported = playersFrom(s, "number,weekPrepaidThrough,deptCode\n2,9,ops\n5,6,SHIP\n", problems, {.replace = true});
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(imported->updated, 1);
  EXPECT_EQ(imported->unchanged, 1);  // player 5 holds these values already
  EXPECT_EQ(playerNumberField(s, 2, field::weekPrepaidThrough), 9);
  // Stored upper case and padded to 5.
  EXPECT_EQ(playerText(s, 2, field::deptCode), "OPS  ");
  // Fields the file has no column for keep their values, names included.
  for (const auto* f : {&field::firstName, &field::lastName, &field::homePhone})
    EXPECT_EQ(playerText(s, 2, *f), playerText(before, 2, *f));
  EXPECT_EQ(playerNumberField(s, 2, field::yearsPlayed), playerNumberField(before, 2, field::yearsPlayed));
}

// --- texts in code page 437 ----------------------------------------------

TEST(PlayerImport, AccentedLettersAreStoredInCodePage437AndExportedAsUtf8) {
  struct Case {
    // Each case goes in as UTF-8, is stored as one byte per letter, and comes out as the same
    // UTF-8.
    std::string utf8;       // as the CSV writes it
    std::string stored;     // the record's bytes
    std::string exported;   // as the export writes it back
  };
  const Case cases[] = {
      {"Jos\xC3\xA9", "Jos\x82", "Jos\xC3\xA9"},
      {"N\xC3\xBA\xC3\xB1""ez", "N\xA3\xA4""ez", "N\xC3\xBA\xC3\xB1""ez"},
      {"M\xC3\xBCller", "M\x81ller", "M\xC3\xBCller"},
      {"\xC3\x96""berg", "\x99""berg", "\xC3\x96""berg"},
      {"Fran\xC3\xA7ois", "Fran\x87ois", "Fran\xC3\xA7ois"},
      {"\xC3\x85sa \xC3\x86""be", "\x8Fsa \x92""be", "\xC3\x85sa \xC3\x86""be"},
      // A letter and a combining accent, as some systems write them, is the letter.
      {"Jose\xCC\x81", "Jos\x82", "Jos\xC3\xA9"},
  };
  // A fresh pool for each case, so every name lands on player 1.
  for (const auto& c : cases) {
    SharedState s = freshPool();
    Problems problems;
    ASSERT_TRUE(playersFrom(s, "firstName,lastName\nAnn," + c.utf8 + "\n", problems)) << c.utf8 << joined(problems);
    EXPECT_EQ(runtime::trimRight(playerText(s, 1, field::lastName)), c.stored) << c.utf8;
    // The middle initial is empty, so the row reads number, first name, a blank field, then last
    // name.
    EXPECT_NE(exportPlayers(s).find("\n1,Ann,," + c.exported + ","), std::string::npos) << exportPlayers(s);
  }
}

TEST(PlayerImport, TransliterateFoldsWhatCodePage437LacksAndTruncateCuts) {
  SharedState s = freshPool();
  Problems problems;
  // The first and last names need transliteration. The 20-character note is longer than the 15 its
  // field holds.
  const std::string csv = "firstName,lastName,notes\n\xC5\x81ukasz,Dvo\xC5\x99\xC3\xA1k,Bartholomew the Long\n";
  // Transliterating alone cannot save the note, so the whole import is refused.
  ASSERT_FALSE(playersFrom(s, csv, problems, {.transliterate = true}));  // the note is too long
  // With truncate as well, the import succeeds. Each change is returned in `notes` with its line,
  // field, old text and new text.
  auto imported = playersFrom(s, csv, problems, {.transliterate = true, .truncate = true});
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(playerText(s, 1, field::firstName), "Lukasz    ");
  EXPECT_EQ(runtime::trimRight(playerText(s, 1, field::lastName)), "Dvor\xA0k");  // á is in the code page
  // Cut to the field's 15 characters.
  EXPECT_EQ(runtime::trimRight(playerText(s, 1, field::notes)), "Bartholomew the");
  EXPECT_EQ(joined(imported->notes),
            "players.csv:2: firstName \"\xC5\x81ukasz\" becomes \"Lukasz\": transliterated \"\xC5\x81\" (U+0141) "
            "\xE2\x86\x92 \"L\"\n"
            "players.csv:2: lastName \"Dvo\xC5\x99\xC3\xA1k\" becomes \"Dvor\xC3\xA1k\": transliterated \"\xC5\x99\" "
            "(U+0159) \xE2\x86\x92 \"r\"\n"
            "players.csv:2: notes \"Bartholomew the Long\" becomes \"Bartholomew the\": cut to 15 characters "
            "(20 characters, the field holds 15)\n");
}

TEST(ScheduleImport, TeamNamesTakeCodePage437Too) {
  const std::string csv = kGoodHeader + "1,2026-09-13,K\xC3\xB6ln,\xC5\x81\xC3\xB3\x64\xC5\xBA\n";
  SharedState s = freshPool();
  Problems problems;
  // Without `fold`, a team name whose letters the code page lacks is refused.
  ASSERT_FALSE(scheduleFrom(s, csv, problems));
  // `fold` passed as true turns on both flags of the schedule import, and the row is accepted.
  ASSERT_TRUE(scheduleFrom(s, csv, problems, std::nullopt, nullptr, true)) << joined(problems);
  EXPECT_EQ(awayTeamName(s, 1, 1), "K\x94ln");
  EXPECT_EQ(homeTeamName(s, 1, 1), "L\xA2""dz");
  // Names are stored as code page bytes and exported back as UTF-8.
  EXPECT_NE(exportSchedule(s).find(",K\xC3\xB6ln,L\xC3\xB3""dz\n"), std::string::npos) << exportSchedule(s);
}

// --- formulas --------------------------------------------------------------

TEST(PlayerExport, TextsASpreadsheetWouldRunGetAQuoteAndComeBackUnchanged) {
  SharedState s = freshPool();
  Problems problems;
  ASSERT_TRUE(playersFrom(s, "firstName,lastName\nAnn,Lee\n", problems));
  PlayerRecord r(s, 1);
  // The texts start with =, +, @ and -, and two of them with an apostrophe.
  r.setText(field::notes, "=HYPERLINK(1)");
  r.setText(field::homePhone, "+1-555-0101");
  r.setText(field::workPhone, "@SUM(A1:A9)");
  r.setText(field::addressLine1, "-5 Main St");
  r.setText(field::addressLine2, "'=already");
  r.setText(field::addressLine3, "'Tis here");
  const std::string csv = exportPlayers(s);
  EXPECT_NE(csv.find(",'-5 Main St,''=already,'Tis here,'+1-555-0101,'@SUM(A1:A9),'=HYPERLINK(1),"),
            std::string::npos)
      << csv;
  SharedState back = freshPool();
  // The import removes only the apostrophes the export added, so the table matches the original
  // exactly.
  ASSERT_TRUE(playersFrom(back, csv, problems)) << joined(problems);
  EXPECT_TRUE(back.playerTable == s.playerTable);
}

// --- team numbers and the league's teams file -------------------------------

TEST(ScheduleImport, RenamedTeamsSeasonAfterSeasonNeverRunOutOfNumbers) {
  // 32 teams a season; fourteen seasons of new names are more than 400.
  auto season = [](const std::string& prefix, int renamed) {
    // Builds week 1 as 16 games of 32 teams, team index 2g+side. Teams below `renamed` get the
    // prefix, the rest "Old". Example: renamed 8 makes teams 0 to 7 "Newer0".."Newer7" and teams 8
    // to 31 "Old8".."Old31".
    std::string csv = kGoodHeader;
    for (int g = 0; g < 16; ++g)
      for (int side = 0; side < 2; ++side) {
        const int team = 2 * g + side;
        // The away side starts the row with week and date. The home side adds a comma and ends the
        // row.
        csv += (side == 0 ? "1,2026-09-13," : ",");
        csv += (team < renamed ? prefix : std::string("Old")) + std::to_string(team);
        if (side == 1) csv += "\n";
      }
    return csv;
  };
  SharedState s = freshPool();
  Problems problems;
  // Fourteen rounds of 32 new names come to 448 names. Each round succeeds only because names the
  // new schedule lacks give their numbers back.
  for (int round = 0; round < 14; ++round)
    ASSERT_TRUE(scheduleFrom(s, season("R" + std::to_string(round) + "T", 32), problems))
        << "round " << round << "\n" << joined(problems);
  // Every round fits into numbers 1 to 32, so all higher numbers stay empty.
  for (int t = 33; t < kTeams; ++t) EXPECT_EQ(s.teamNames[static_cast<std::size_t>(t)], "") << t;

  // Names that stay keep their numbers.
  ASSERT_TRUE(scheduleFrom(s, season("New", 16), problems)) << joined(problems);
  const SharedState before = s;
  ASSERT_TRUE(scheduleFrom(s, season("Newer", 8), problems)) << joined(problems);
  for (int t = 1; t <= 32; ++t) {
    const std::string& name = before.teamNames[static_cast<std::size_t>(t)];
    if (name.starts_with("Old")) {
      EXPECT_EQ(s.teamNames[static_cast<std::size_t>(t)], name) << t;
    }
  }
}

TEST(ScheduleImport, TheLeaguesTeamsFileMapsEveryCodeToANameThatFits) {
  // Locates data/teams.csv three directories above `TEST_FIXTURES`, which the build defines.
  const std::string path =
      (std::filesystem::path(TEST_FIXTURES).parent_path().parent_path().parent_path() / "data" / "teams.csv").string();
  // Read in binary, so the file's bytes, line ends included, reach the import as they are.
  std::ifstream in(path, std::ios::binary);
  const std::string teams((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty text here means the file was not found or is empty.
  ASSERT_FALSE(teams.empty()) << path;
  const char* codes[] = {"ARI", "ATL", "BAL", "BUF", "CAR", "CHI", "CIN", "CLE", "DAL", "DEN", "DET",
                         "GB",  "HOU", "IND", "JAX", "KC",  "LV",  "LAC", "LA",  "MIA", "MIN", "NE",
                         "NO",  "NYG", "NYJ", "PHI", "PIT", "SF",  "SEA", "TB",  "TEN", "WAS"};
  std::string csv = kGoodHeader;
  // Pairs consecutive codes into 16 games. All share one date and no time, so they keep file order
  // in the slots.
  for (int g = 0; g < 16; ++g) csv += std::string("1,2026-09-13,") + codes[2 * g] + "," + codes[2 * g + 1] + "\n";
  SharedState s = freshPool();
  Problems problems;
  auto imported = scheduleFrom(s, csv, problems, std::nullopt, &teams);
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(imported->teams, 32);
  // Game 12 is codes 22 and 23, NO at NYG. Game 13 is codes 24 and 25, NYJ at PHI.
  EXPECT_EQ(homeTeamName(s, 1, 12), "NY Giants");  // NO at NYG, NYJ at PHI
  EXPECT_EQ(awayTeamName(s, 1, 13), "NY Jets");
  for (int g = 1; g <= 16; ++g) {
    // Every code was mapped, to a name the sheets print whole.
    EXPECT_NE(awayTeamName(s, 1, g), codes[2 * (g - 1)]);
    EXPECT_NE(homeTeamName(s, 1, g), codes[2 * g - 1]);
    EXPECT_LE(awayTeamName(s, 1, g).size(), 12u);
    EXPECT_LE(homeTeamName(s, 1, g).size(), 12u);
  }
}

// --- an imported week on the pick sheets -----------------------------------

TEST(ImportedSeason, PrintsOnThePickSheets) {
  Harness h;
  // Pool settings written before the import: two controls set to -1, and report output sent to
  // files under "reports/".
  h.state.control(cv::mondayNightTieBreaker) = -1;
  h.state.control(cv::firstGameNotice) = -1;
  h.state.control(cv::reportToFile) = 1;
  h.state.sharedTexts[text::reportDirectory] = "reports/";
  Problems problems;
  ASSERT_TRUE(scheduleFrom(h.state, kTwoWeeks, problems)) << joined(problems);

  PickSheetOptions options;
  options.generic = "Y";
  // Generic sheets for week 1 only.
  options.fromWeek = options.toWeek = 1;
  ReportOutput out(h.program);
  // The harness devices read the report back later under "reports/" plus this file name.
  out.openReport(pickSheetFileName(1));
  // Unlimited width keeps each game on one line, so the searched rows are not split.
  out.setUnlimitedWidth();
  ASSERT_TRUE(runPickSheets(h.program, options, 1, out));
  // Closed before its contents are read.
  out.close();
  const std::string sheet = h.devices.contents("reports/" + pickSheetFileName(1));

  // The heading carries the week's first game date, from the Thursday game.
  EXPECT_NE(sheet.find("09-10-26  WEEK 1 "), std::string::npos) << visible(sheet);
  // Game number, day mark, then the away and home names in their columns.
  for (const char* game : {" 1T __  Chiefs       Ravens", " 2  __  Bears        Lions",
                           " 3  __  Rams         Cowboys", " 4M __  Jets         Bills"})
    EXPECT_NE(sheet.find(game), std::string::npos) << game << "\n" << visible(sheet);
  // Week 2's Monday game "Lions at Rams" must be absent, because only week 1 was printed.
  EXPECT_EQ(sheet.find("Lions        Rams"), std::string::npos);  // week 2 is not on it
  // The Thursday game leads week 1, so the sheet carries the first-game notice.
  EXPECT_NE(sheet.find("FIRST GAME IS ON THURSDAY"), std::string::npos);
}

}  // namespace
}  // namespace poolsheets::testing
