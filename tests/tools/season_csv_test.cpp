// A season through poolstate's CSV: the schedule and the players in and out,
// every refusal named by its line, and an imported week on the pick sheets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picksheets/run_options.h"
#include "picksheets/schedule.h"
#include "picksheets/sheet_layout.h"
#include "players/player_table.h"
#include "poolstate/player_csv.h"
#include "poolstate/pool_setup.h"
#include "poolstate/schedule_csv.h"
#include "reports/report_output.h"
#include "state/state_codec.h"
#include "support/harness.h"

namespace poolsheets::testing {
namespace {

using tools::exportPlayers;
using tools::exportSchedule;
using tools::importPlayers;
using tools::importSchedule;

SharedState freshPool() { return tools::newPoolState({}); }

std::optional<tools::ScheduleImported> scheduleFrom(SharedState& s, const std::string& csv,
                                                    std::vector<std::string>& problems,
                                                    std::optional<int> season = std::nullopt,
                                                    const std::string* teams = nullptr) {
  tools::ScheduleImport import{"games.csv", csv, season, "teams.csv", std::nullopt};
  if (teams) import.teams = *teams;
  return importSchedule(s, import, problems);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// --- refusals ----------------------------------------------------------------

struct Refusal {
  const char* what;
  bool players;      // import-players, else import-schedule
  std::string csv;
  const char* expected;  // one of the lines listed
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

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

const std::string kGoodHeader = "week,date,away,home\n";

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheLineAndChangeNothing) {
  const Refusal& c = GetParam();
  SharedState s = freshPool();
  std::vector<std::string> setup;
  ASSERT_TRUE(importPlayers(s, "seed.csv", "number,firstName,lastName\n4,Ann,Lee\n", false, setup));
  const auto before = encodeState(s);
  std::vector<std::string> problems;
  const bool imported = c.players ? importPlayers(s, "games.csv", c.csv, false, problems).has_value()
                                  : scheduleFrom(s, c.csv, problems).has_value();
  EXPECT_FALSE(imported);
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
        Refusal{"long name", false, kGoodHeader + "1,2026-09-13,Philadelphia Eagles,B\n", "games.csv:2: team \"Philadelphia Eagles\" is longer than 12 characters, what a pick sheet prints (--teams maps it"},
        Refusal{"not ASCII", false, kGoodHeader + "1,2026-09-13,M\xC3\xBCnchen,B\n", "games.csv:2: team \"M\\xc3\\xbcnchen\" holds a character that is not printable ASCII"},
        Refusal{"two seasons", false, "season,week,date,away,home\n2025,1,2025-09-07,A,B\n2026,1,2026-09-13,A,B\n", "games.csv:3: season \"2026\" after season \"2025\" (--season picks one)"},
        Refusal{"401 teams", false, manyTeams(), "games.csv:1: 756 teams: more than the 400 team numbers hold"},
        Refusal{"unknown column", true, "firstName,lastName,ytdRite\nA,B,1\n", "games.csv:1: unknown column \"ytdRite\""},
        Refusal{"no lastName", true, "firstName\nA\n", "games.csv:1: no \"lastName\" column"},
        Refusal{"blank first name", true, "firstName,lastName\nAnn,Lee\n,Lee\n", "games.csv:3: firstName is blank"},
        Refusal{"name too long", true, "firstName,lastName\nBartholomew,Lee\n", "games.csv:2: firstName \"Bartholomew\" is longer than 10 characters"},
        Refusal{"control byte", true, "firstName,lastName,notes\nAnn,Lee,\"a\x1b[2J\"\n", "games.csv:2: notes \"a\\x1b[2J\" holds a character"},
        Refusal{"number field width", true, "firstName,lastName,ytdRight\nAnn,Lee,1000\n", "games.csv:2: ytdRight \"1000\" is outside -99..999"},
        Refusal{"amount width", true, "firstName,lastName,ytdRegular1stAmount\nAnn,Lee,-1000000\n", "is outside -999999..9999999"},
        Refusal{"not a number", true, "firstName,lastName,yearsPlayed\nAnn,Lee,two\n", "games.csv:2: yearsPlayed \"two\" is not a whole number"},
        Refusal{"yes or no", true, "firstName,lastName,printIndividually\nAnn,Lee,maybe\n", "printIndividually \"maybe\" is not Y or N"},
        Refusal{"number in use", true, "number,firstName,lastName\n4,Bob,Ray\n", "games.csv:2: player 4 exists (--replace overwrites it)"},
        Refusal{"number twice", true, "number,firstName,lastName\n7,Bob,Ray\n7,Cy,Ray\n", "games.csv:3: player 7 is on line 2 already"},
        Refusal{"number 100", true, "number,firstName,lastName\n100,Bob,Ray\n", "games.csv:2: number \"100\" is not a player number 1 to 99"},
        Refusal{"hundredth player", true, hundredPlayers(), "games.csv:100: no free player number"}),
    [](const auto& testInfo) {
      std::string name;
      for (char c : std::string(testInfo.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(ScheduleImport, ListsEveryBadRowNotJustTheFirst) {
  SharedState s = freshPool();
  std::vector<std::string> problems;
  ASSERT_FALSE(scheduleFrom(s, kGoodHeader + "x,2026-09-13,A,B\n1,2026-09-13,C,D\n1,13/1/2026,E,F\n", problems));
  EXPECT_EQ(joined(problems),
            "games.csv:2: week \"x\" is not a week number 1 to 21\n"
            "games.csv:4: date \"13/1/2026\" is not a date (YYYY-MM-DD or M/D/YYYY)\n");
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

TEST(ScheduleImport, TwoWeeksBecomeDateCodesSlotsAndTeamNumbers) {
  SharedState s = freshPool();
  s.teamNames[1] = "Zebras";   // a name the pool knows keeps its number
  s.teamNames[3] = "Lions";
  s.schedule(5, 1, 1) = 9;     // an old season's game is gone afterwards
  std::vector<std::string> problems;
  auto imported = scheduleFrom(s, kTwoWeeks, problems);
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(imported->games, 8);  // the preseason game is not taken
  EXPECT_EQ(imported->weeks, 2);
  EXPECT_EQ(imported->teams, 8);

  // New names take the free numbers from 1 up in alphabetical order: 2, 4, 5, ...
  const std::vector<std::pair<int, std::string>> numbers{{1, "Zebras"}, {2, "Bears"}, {3, "Lions"}, {4, "Bills"},
                                                         {5, "Chiefs"},  {6, "Cowboys"}, {7, "Jets"}, {8, "Rams"},
                                                         {9, "Ravens"}};
  for (const auto& [n, name] : numbers) EXPECT_EQ(s.teamNames[static_cast<std::size_t>(n)], name) << n;
  EXPECT_EQ(s.teamNames[10], "");

  struct Slot {
    int week, slot, away, home;
    std::int32_t dateCode;  // day digit (Monday 1 .. Sunday 7), then MMDDYY
  };
  const Slot expected[] = {
      {1, 1, 5, 9, 4091026},  // Thursday Chiefs at Ravens
      {1, 2, 2, 3, 7091326},  // Sunday 13:00 Bears at Lions
      {1, 3, 8, 6, 7091326},  // Sunday 16:25 Rams at Cowboys
      {1, 4, 7, 4, 1091426},  // Monday night Jets at Bills
      {2, 1, 4, 5, 4091726},  // Thursday Bills at Chiefs
      {2, 2, 9, 2, 7092026},  // Sunday 1:00 PM, file order: Ravens at Bears ...
      {2, 3, 6, 7, 7092026},  // ... then Cowboys at Jets
      {2, 4, 3, 8, 1092126},  // Monday Lions at Rams
  };
  ScheduleTable table{};
  for (const auto& e : expected) {
    table[static_cast<std::size_t>((e.week * kSlots + e.slot) * kItems + 1)] = e.away;
    table[static_cast<std::size_t>((e.week * kSlots + e.slot) * kItems + 2)] = e.home;
    table[static_cast<std::size_t>((e.week * kSlots + e.slot) * kItems + 3)] = e.dateCode;
  }
  for (int w = 0; w < kWeeks; ++w)
    for (int g = 0; g < kSlots; ++g)
      for (int i = 0; i < kItems; ++i)
        EXPECT_EQ(s.schedule(w, g, i), table[static_cast<std::size_t>((w * kSlots + g) * kItems + i)])
            << "week " << w << " slot " << g << " item " << i;
  EXPECT_EQ(s.control(cv::weeksInSeason), 2);
  EXPECT_EQ(s.control(cv::slotsPerWeek), 4);

  // What the sheets read of it.
  EXPECT_EQ(gamesInWeek(s, 1), 4);
  EXPECT_EQ(dayLetter(dayCode(s, 1, 1)), 'T');
  EXPECT_EQ(dayLetter(dayCode(s, 1, 2)), ' ');  // Sunday has no mark
  EXPECT_EQ(dayLetter(dayCode(s, 1, 4)), 'M');
  EXPECT_EQ(dateText(s, 2), "09-17-26");
  EXPECT_EQ(earliestEarlyDay(s, 1, 4), 4);  // the Thursday game: "send early"
}

TEST(ScheduleImport, SeasonPicksTheRowsAndTeamsMapsLongNames) {
  const std::string csv =
      "season,week,date,away,home\n"
      "2025,1,2025-09-07,Kansas City Chiefs,Baltimore Ravens\n"
      "2026,1,2026-09-13,Kansas City Chiefs,Baltimore Ravens\n"
      "2026,2,2026-09-20,Baltimore Ravens,Buffalo\n";
  const std::string teams = "team,name\nKansas City Chiefs,Kansas City\nBaltimore Ravens,Baltimore\n";
  SharedState s = freshPool();
  std::vector<std::string> problems;
  ASSERT_TRUE(scheduleFrom(s, csv, problems, 2026, &teams)) << joined(problems);
  EXPECT_EQ(awayTeamName(s, 1, 1), "Kansas City");
  EXPECT_EQ(homeTeamName(s, 1, 1), "Baltimore");
  EXPECT_EQ(homeTeamName(s, 2, 1), "Buffalo");  // not in the map: its own text
  EXPECT_EQ(s.schedule(1, 1, 3), 7091326);
  EXPECT_EQ(s.control(cv::weeksInSeason), 2);

  SharedState untouched = freshPool();
  const std::string longName = "team,name\nKansas City Chiefs,Kansas City Chiefs\n";
  ASSERT_FALSE(scheduleFrom(untouched, csv, problems, 2026, &longName));
  EXPECT_NE(joined(problems).find("games.csv:3: team \"Kansas City Chiefs\" is longer than 12 characters"),
            std::string::npos)
      << joined(problems);
  const std::string twice = "team,name\nKansas City Chiefs,KC\nBaltimore Ravens,Baltimore\nKansas City Chiefs,K.C.\n";
  ASSERT_FALSE(scheduleFrom(untouched, csv, problems, 2026, &twice));
  EXPECT_EQ(joined(problems), "teams.csv:4: team \"Kansas City Chiefs\" is mapped already on line 2\n");
  EXPECT_TRUE(untouched.scheduleTable == ScheduleTable{});
}

// --- round trips ---------------------------------------------------------------

void expectSameSeason(const SharedState& a, const SharedState& b) {
  EXPECT_TRUE(a.scheduleTable == b.scheduleTable);
  for (int w = 1; w <= weeksInSeason(a); ++w)
    for (int g = 1; g <= gamesInWeek(a, w); ++g) {
      EXPECT_EQ(awayTeamName(a, w, g), awayTeamName(b, w, g));
      EXPECT_EQ(homeTeamName(a, w, g), homeTeamName(b, w, g));
    }
  EXPECT_EQ(a.control(cv::weeksInSeason), b.control(cv::weeksInSeason));
  EXPECT_EQ(a.control(cv::slotsPerWeek), b.control(cv::slotsPerWeek));
}

TEST(ScheduleExport, ImportsBackToTheSameSeason) {
  std::vector<std::string> problems;
  SharedState first = freshPool();
  ASSERT_TRUE(scheduleFrom(first, kTwoWeeks, problems));
  const std::string csv = exportSchedule(first);
  EXPECT_TRUE(csv.starts_with("week,date,day,time,away,home\n1,2026-09-10,4,,Chiefs,Ravens\n")) << csv;
  SharedState second = freshPool();
  ASSERT_TRUE(scheduleFrom(second, csv, problems)) << joined(problems);
  expectSameSeason(first, second);

  // The sample season into a copy of its pool whose schedule was cleared.
  SharedState sample = freshPool();
  tools::addSamplePool(sample, "reports/");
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
  EXPECT_TRUE(csv.starts_with("number,firstName,middleInitial,lastName,addressLine1,")) << csv.substr(0, 200);

  SharedState copy = sample;
  std::vector<std::string> problems;
  auto imported = importPlayers(copy, "players.csv", csv, true, problems);
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(imported->replaced, tools::kSamplePlayers);
  EXPECT_TRUE(copy.playerTable == sample.playerTable);

  // Into an empty pool: the same players at the same numbers.
  SharedState fresh = freshPool();
  ASSERT_TRUE(importPlayers(fresh, "players.csv", csv, false, problems)) << joined(problems);
  EXPECT_EQ(exportPlayers(fresh), csv);
  EXPECT_EQ(fresh.control(cv::highestPlayerNumber), highestActivePlayerNumber(sample));
}

TEST(PlayerImport, NewRowsStartAsANewRecordAndTakeTheFirstFreeNumbers) {
  SharedState s = freshPool();
  // Number 2 is free but holds statistics another program left; 3 is named by a row.
  PlayerRecord(s, 2).setNumber(field::ytdWrong, 17);
  PlayerRecord(s, 2).setText(field::extraText, "left over");
  std::vector<std::string> problems;
  auto imported = importPlayers(s, "players.csv",
                                "FIRSTNAME,lastName,number,middleInitial,deptCode,printIndividually,ytdRight\n"
                                "Ann,Lee,,q,acct,no,5\n"
                                "Bob,Ray,3,,,,\n"
                                "\"Cy\",\"O'Neil, Jr\",,,,true,\n",
                                false, problems);
  ASSERT_TRUE(imported) << joined(problems);
  EXPECT_EQ(imported->added, 3);
  EXPECT_EQ(playerText(s, 1, field::lastName), "Lee            ");
  EXPECT_EQ(playerText(s, 1, field::middleInitial), "Q");  // upper case, as the screen types it
  EXPECT_EQ(playerText(s, 1, field::deptCode), "ACCT ");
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
  EXPECT_EQ(s.control(cv::highestPlayerNumber), 3);
}

// --- an imported week on the pick sheets -----------------------------------

TEST(ImportedSeason, PrintsOnThePickSheets) {
  Harness h;
  h.state.control(cv::mondayNightTieBreaker) = -1;
  h.state.control(cv::firstGameNotice) = -1;
  h.state.control(cv::reportToFile) = 1;
  h.state.sharedTexts[text::reportDirectory] = "reports/";
  std::vector<std::string> problems;
  ASSERT_TRUE(scheduleFrom(h.state, kTwoWeeks, problems)) << joined(problems);

  PickSheetOptions options;
  options.generic = "Y";
  options.fromWeek = options.toWeek = 1;
  ReportOutput out(h.program);
  out.openReport(pickSheetFileName(1));
  out.setUnlimitedWidth();
  ASSERT_TRUE(runPickSheets(h.program, options, 1, out));
  out.close();
  const std::string sheet = h.devices.contents("reports/" + pickSheetFileName(1));

  EXPECT_NE(sheet.find("09-10-26  WEEK 1 "), std::string::npos) << visible(sheet);
  // Game number, day mark, then the away and home names in their columns.
  for (const char* game : {" 1T __  Chiefs       Ravens", " 2  __  Bears        Lions",
                           " 3  __  Rams         Cowboys", " 4M __  Jets         Bills"})
    EXPECT_NE(sheet.find(game), std::string::npos) << game << "\n" << visible(sheet);
  EXPECT_EQ(sheet.find("Lions        Rams"), std::string::npos);  // week 2 is not on it
  EXPECT_NE(sheet.find("FIRST GAME IS ON THURSDAY"), std::string::npos);
}

}  // namespace
}  // namespace poolsheets::testing
