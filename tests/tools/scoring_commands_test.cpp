// The week's scoring through poolstate: picks and results in from CSV, every
// refusal of the scoring commands, a schedule import over a scored season,
// and a whole week run from the command line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "poolstate/picks_csv.h"
#include "poolstate/player_csv.h"
#include "poolstate/pool_setup.h"
#include "poolstate/results_csv.h"
#include "poolstate/schedule_csv.h"
#include "poolstate/scoring_commands.h"
#include "poolstate/state_edit.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "state/player_table.h"
#include "state/schedule.h"
#include "state/state_codec.h"
#include "tools/tool_test_support.h"

namespace poolsheets::testing {
namespace {

namespace fs = std::filesystem;
using tools::ImportProblems;

// Joins the TEST_FIXTURES directory, set at build time, with a fixture file name. The command-line
// tests also pass this path straight to poolstate.
std::string fixturePath(const std::string& name) { return std::string(TEST_FIXTURES) + "/" + name; }

std::string fixture(const std::string& name) {
  // The file is opened in binary so that line endings and non-ASCII bytes reach the importers
  // exactly as stored. If the file cannot be opened, the iterator range is empty and the caller
  // gets an empty string, not an error.
  std::ifstream in(fixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins the import problems into one text, with each line ending in a newline, so a whole report
// can be compared with a single EXPECT_EQ. No problems gives an empty string, which replyRefusal
// relies on to mean the command was accepted.
std::string joined(const ImportProblems& problems) {
  std::string out;
  for (const auto& l : problems.lines) out += l + "\n";
  return out;
}

// Wraps CSV text as a schedule import named schedule.csv. That name is the prefix every expected
// schedule message starts with.
tools::ScheduleImport scheduleFile(std::string_view csv) {
  tools::ScheduleImport import;
  import.csvName = "schedule.csv";
  import.csv = csv;
  return import;
}

// A scoring request with only the week set; every other field keeps its default. It is used for
// commands that must be told which week to look at.
tools::ScoringRequest forWeek(int week) {
  tools::ScoringRequest request;
  request.week = week;
  return request;
}

// Four games in week 1 (the Monday game breaks ties), three in week 2, three
// players; $10 a sheet, prizes 50/30/10 %, both side options at $2.
SharedState scoringPool() {
  // Starts from a new pool with default set-up, then fills in the fixture schedule and players.
  // Import failures are reported with EXPECT rather than ASSERT, so a broken fixture shows its
  // problem lines while the helper still returns a state.
  SharedState s = tools::newPoolState({});
  ImportProblems problems;
  const std::string schedule = fixture("scoring_schedule.csv");
  EXPECT_TRUE(tools::importSchedule(s, scheduleFile(schedule), problems)) << joined(problems);
  EXPECT_TRUE(tools::importPlayers(s, "players.csv", fixture("scoring_players.csv"), {}, problems)) << joined(problems);
  s.control(cv::weeklyFee) = 10;
  // With three $10 sheets the pot is 30. The percents 50, 30 and 10 then give prizes of 15, 9 and
  // 3, and the 10 percent left over ($3) is what closing sends to the season pot.
  s.control(cv::firstPrizePercent) = 50;
  s.control(cv::secondPrizePercent) = 30;
  s.control(cv::thirdPrizePercent) = 10;
  // A value of -1 switches a side option on. The command-line test passes the same values through
  // `set`, so both paths build the same pool.
  s.control(cv::gamesRightOption) = -1;
  s.control(cv::mondayTieOption) = -1;
  // With a $2 fee per option, two entrants make an option prize of 4. A sheet with both options
  // owes 10 + 2 + 2 = 14, which is the `due` figure in the command-line JSON.
  s.control(cv::gamesRightOptionFee) = 2;
  s.control(cv::mondayTieOptionFee) = 2;
  return s;
}

// Runs importResults on CSV text named games.csv. The static reads the team-mapping fixture once,
// on the first call. With teams = false the mapping is left out, so the team codes in the file
// must match the schedule's names as written.
std::optional<tools::ResultsImported> resultsFrom(SharedState& s, const std::string& csv, ImportProblems& problems,
                                                  std::optional<int> week, bool teams = true) {
  static const std::string kTeams = fixture("scoring_teams.csv");
  tools::ResultsImport import{"games.csv", csv, week, std::nullopt, "teams.csv", std::nullopt};
  if (teams) import.teams = kTeams;
  return tools::importResults(s, import, problems);
}

// Runs importPicks on CSV text named picks.csv. A refusal of the whole import comes back in
// refusal, and row-by-row complaints come back in problems. With no week given, the importer uses
// the current week.
std::optional<tools::PicksImported> picksFrom(SharedState& s, const std::string& csv, std::string& refusal,
                                              ImportProblems& problems, std::optional<int> week = std::nullopt) {
  return tools::importPicks(s, {"picks.csv", csv, week}, problems, refusal);
}

// Week 1 with the fixture's sheets and every result in: ready to close.
SharedState weekOneScored() {
  // Week 1 holds the fixture sheets and the published results. The published file has no final
  // score for game 3, so that game is set by hand to a home win. Every game and the tie-breaker
  // total are then present, which is what closing needs.
  SharedState s = scoringPool();
  ImportProblems problems;
  std::string refusal;
  EXPECT_TRUE(picksFrom(s, fixture("picks_week1.csv"), refusal, problems)) << refusal << joined(problems);
  EXPECT_TRUE(resultsFrom(s, fixture("games_published.csv"), problems, 1)) << joined(problems);
  setGameResult(s, 1, 3, GameResult::HomeWon);
  return s;
}

// --- results ---------------------------------------------------------------------

TEST(ImportResults, PublishedGamesFileGivesResultsAndTheTieBreakerTotal) {
  SharedState s = scoringPool();
  const std::string games = fixture("games_published.csv");
  // A snapshot of the encoded state. Equal encodings after a refused import show that nothing at
  // all was written, not merely that the results look the same.
  const auto before = encodeState(s);

  // A pair of teams the schedule does not have refuses the whole file.
  ImportProblems problems;
  // With no week filter every row is tried. The week 2 row names a pairing the schedule lacks, and
  // that one row refuses the whole file.
  EXPECT_FALSE(resultsFrom(s, games, problems, std::nullopt));
  EXPECT_EQ(joined(problems), "games.csv:7: no game \"GB\" at \"MIN\" in week 2 of the schedule\n");
  EXPECT_EQ(encodeState(s), before);

  // Week 1 alone: a win each way, a tie, a game not final yet. The play-off
  // row is no regular-season game and is passed over.
  problems = {};
  // Limiting the import to week 1 passes over the week 2 row that refused the file above.
  auto done = resultsFrom(s, games, problems, 1);
  ASSERT_TRUE(done) << joined(problems);
  EXPECT_EQ(gameResult(s, 1, 1), GameResult::HomeWon);
  EXPECT_EQ(gameResult(s, 1, 2), GameResult::Tie);
  EXPECT_EQ(gameResult(s, 1, 3), GameResult::NotIn);
  EXPECT_EQ(gameResult(s, 1, 4), GameResult::AwayWon);
  EXPECT_EQ(tieBreakerTotal(s, 1), 45) << "the Monday night game's points";
  // Three games got a result and one total was stored. The game without a final score is counted
  // as not final rather than reported as a problem, so the import still succeeds.
  EXPECT_EQ(done->results, 3);
  EXPECT_EQ(done->totals, 1);
  EXPECT_EQ(done->notFinal, 1);
  EXPECT_EQ(done->weeks, std::vector<int>{1});
  EXPECT_TRUE(done->warnings.empty());

  // Without the teams file the league's codes match nothing.
  SharedState plain = scoringPool();
  problems = {};
  // Without the mapping file the codes are compared with the schedule names directly, nothing
  // matches, and the message points to --teams.
  EXPECT_FALSE(resultsFrom(plain, games, problems, 1, false));
  EXPECT_NE(joined(problems).find("games.csv:2: no game \"KC\" at \"BAL\" in week 1 of the schedule (--teams maps"),
            std::string::npos)
      << joined(problems);
}

TEST(ImportResults, ShortColumnNamesAndSidesTheOtherWayRound) {
  SharedState s = scoringPool();
  ImportProblems problems;
  // A neutral-field game listed with the sides swapped still finds its game.
  ASSERT_TRUE(resultsFrom(s, "week,away,home,away_score,home_score\n1,Ravens,Chiefs,3,10\n", problems, std::nullopt, false))
      << joined(problems);
  // The row lists the schedule's home team as away. The importer still finds the game and credits
  // the score to each team by name, so the stored away team scoring 10 makes the result AwayWon.
  EXPECT_EQ(gameResult(s, 1, 1), GameResult::AwayWon) << "Chiefs, the stored away team, scored 10";
}

TEST(ImportResults, AClosedWeekKeepsItsResultsAndWarns) {
  // value() assumes the close succeeds; weekOneScored is built so that it can.
  SharedState s = scoring::closeWeek(weekOneScored(), 1).value();
  const auto before = encodeState(s);
  ImportProblems problems;
  const std::string csv =
      "week,away_team,home_team,away_score,home_score\n1,Chiefs,Ravens,30,3\n1,Bills,Jets,17,17\n";
  // The first row disagrees with the stored home win of game 1. The second row, a 17-17 tie,
  // agrees with game 2's stored tie. So exactly one warning appears, no result is counted, and the
  // encoded state stays the same.
  auto done = resultsFrom(s, csv, problems, std::nullopt);
  ASSERT_TRUE(done) << joined(problems);
  ASSERT_EQ(done->warnings.size(), 1u);
  EXPECT_EQ(done->warnings[0],
            "games.csv:2: week 1 is closed and keeps its result of game 1, the home team won; the file says 30-3 "
            "(reopen-week first to change it)");
  EXPECT_EQ(done->results, 0);
  EXPECT_EQ(encodeState(s), before);
}

// Week 1 with three more sheets like Ann's, of players with long names, who
// lead the games-right option together, and two players with no sheet.
SharedState weekOneCrowded() {
  // Players 4 to 8 are made active with names. Only 4 to 6 get a sheet, copied from player 1 with
  // the games-right option entered. Players 7 and 8 have no sheet.
  SharedState s = weekOneScored();
  const char* names[][3] = {{"Alexandria", "Q", "Montgomery-Smyt"},
                            {"Zo\x89", "", "Vanderberg-Oyel"},  // ë: one character on the screen
                            {"Bartholom\x82", "J", "Castellanos"},
                            {"Dee", "", "Fox"},
                            {"Ed", "", "Moss"}};
  for (int i = 0; i < 5; ++i) {
    const int p = 4 + i;
    PlayerRecord r(s, p);
    r.setText(field::status, "A");
    r.setText(field::firstName, names[i][0]);
    r.setText(field::middleInitial, names[i][1]);
    r.setText(field::lastName, names[i][2]);
    // Players 7 and 8 stop here: they are active and named but have no sheet. The results list
    // them as "No sheet".
    if (p > 6) continue;
    // Copying player 1's choice for each of the four games makes these sheets score exactly as
    // player 1's.
    for (int g = 1; g <= 4; ++g) s.pick(p, g, pickItem::choice) = s.pick(1, g, pickItem::choice);
    s.playerEntry(p, sheetEntry::guess) = s.playerEntry(1, sheetEntry::guess);
    s.playerEntry(p, sheetEntry::gamesRightOption) = "X";
  }
  // Player 1 leaves the games-right option, so the option's leaders are the three copied sheets,
  // not player 1.
  s.playerEntry(1, sheetEntry::gamesRightOption) = "";
  return s;
}

TEST(Results, ListThePlayersWithoutASheet) {
  const SharedState s = weekOneCrowded();
  std::string refusal;
  // resultsText reports a refusal through its out parameter; an empty string means the week could
  // be shown.
  const std::string text = tools::resultsText(s, 1, refusal);
  ASSERT_EQ(refusal, "");
  EXPECT_NE(text.find("\nNo sheet (2): 7 Dee Fox, 8 Ed Moss\n"), std::string::npos) << text;
  const auto json = nlohmann::json::parse(tools::resultsJson(s, 1, refusal));
  // The JSON lists the same two players, in number order, with their first and last names joined.
  // `players` holds only the six players who have a sheet.
  EXPECT_EQ(json["noSheet"], nlohmann::json::parse(R"([{"number":7,"name":"Dee Fox"},{"number":8,"name":"Ed Moss"}])"));
  EXPECT_EQ(json["players"].size(), 6u);
}

// Long names among the option's leaders and in the list of players with no
// sheet: every line still fits a terminal of 80 columns, counted in
// characters, and the names are all there.
TEST(Results, EveryLineFitsEightyColumns) {
  SharedState s = weekOneCrowded();
  // Twelve more active players without sheets lengthen the "No sheet" list, so it has to run over
  // several lines.
  for (int p = 9; p <= 20; ++p) {
    PlayerRecord r(s, p);
    r.setText(field::status, "A");
    r.setText(field::firstName, "Maximilian");
    r.setText(field::lastName, "Featherstonehau");
  }
  std::string refusal;
  const std::string text = tools::resultsText(s, 1, refusal);
  ASSERT_EQ(refusal, "");
  std::size_t start = 0;
  // Walks the text one line at a time, up to each newline. Any text after the last newline is not
  // checked.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    std::size_t characters = 0;
    // Counts characters, not bytes. A byte of the form 10xxxxxx is a UTF-8 continuation byte and
    // adds nothing, so a two-byte letter counts as one column.
    for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(characters, 80u) << line;
  }
  // Names are never broken over two lines.
  for (const char* name : {"Alexandria Q Montgomery-Smyt", "Zo\xC3\xAB Vanderberg-Oyel", "Bartholom\xC3\xA9 J Castellanos",
                           "20 Maximilian Featherstonehau"})
    EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
}

// --- picks -----------------------------------------------------------------------

TEST(Picks, ImportByNumberOrNameAndComeBackThroughTheExport) {
  SharedState s = scoringPool();
  ImportProblems problems;
  std::string refusal;
  auto done = picksFrom(s, fixture("picks_week1.csv"), refusal, problems);
  ASSERT_TRUE(done) << refusal << joined(problems);
  // The fixture has no week column and no week is passed, so the picks go to the current week, and
  // picksWeek then holds that week.
  EXPECT_EQ(done->week, 1) << "the current week, with no week column";
  EXPECT_EQ(done->players, 3);
  EXPECT_EQ(done->sheets, 3);
  EXPECT_EQ(s.control(cv::picksWeek), 1);
  const scoring::Sheet ann = scoring::readSheet(s, 1);
  // The picks read back as 1 or 2. The export below shows each of them as the picked team's name.
  EXPECT_EQ((std::vector<int>{ann.picks[1], ann.picks[2], ann.picks[3], ann.picks[4]}), (std::vector<int>{2, 1, 2, 1}));
  EXPECT_EQ(ann.guess, 44);
  EXPECT_TRUE(ann.gamesRightOption);
  EXPECT_FALSE(ann.mondayTieOption);
  EXPECT_EQ(scoring::readSheet(s, 2).picks[4], 2) << "Bob, by name, picked the Cowboys at home";
  EXPECT_TRUE(scoring::readSheet(s, 3).mondayTieOption) << "Cy's 1";

  // The export writes picks as team names, leaves p1 to p4 empty because the fixture gives no
  // points, and writes 0 under verified because no sheet has been marked.
  const std::string exported = tools::exportPicks(s);
  EXPECT_EQ(exported,
            "week,number,firstName,lastName,g1,g2,g3,g4,p1,p2,p3,p4,tieBreaker,gamesRightOption,mondayTieOption,"
            "verified\n"
            "1,1,Ann,Lee,Ravens,Bills,Lions,Eagles,,,,,44,X,,0\n"
            "1,2,Bob,Moss,Ravens,Jets,Bears,Cowboys,,,,,50,,X,0\n"
            "1,3,Cy,Ng,Chiefs,Jets,Lions,Cowboys,,,,,,X,X,0\n");

  // Into the same week emptied: the same sheets again.
  SharedState again = scoring::clearHeldPicks(s).value();
  ASSERT_TRUE(picksFrom(again, exported, refusal, problems)) << refusal << joined(problems);
  EXPECT_TRUE(again == s);
}

TEST(Picks, PointsAndTheHeldWeekKeepOtherPlayersSheets) {
  SharedState s = scoringPool();
  ImportProblems problems;
  std::string refusal;
  // Week 2 is imported with points. Player 1 picks A for all three games and ranks them 3, 2, 1;
  // player 2 picks H for game 1 only, with points 1 and 1.
  ASSERT_TRUE(picksFrom(s, "number,g1,g2,g3,p1,p2,p3\n1,A,A,A,3,2,1\n2,H,,,1,1,\n", refusal, problems, 2))
      << refusal << joined(problems);
  // A second file for the same week changes only the sheets it names, and
  // of those only what it has columns for.
  auto done = picksFrom(s, "week,number,g1,g2\n2,2,A,\n", refusal, problems);
  ASSERT_TRUE(done) << refusal << joined(problems);
  EXPECT_EQ(done->changedSheets, 1);
  EXPECT_EQ(scoring::readSheet(s, 1).points[1], 3);
  EXPECT_EQ(scoring::readSheet(s, 2).picks[1], 1);
  EXPECT_EQ(scoring::readSheet(s, 2).points[2], 1) << "Bob's points: the file has no points column";
  EXPECT_EQ(tools::exportPicks(s),
            "week,number,firstName,lastName,g1,g2,g3,p1,p2,p3,tieBreaker,gamesRightOption,mondayTieOption,verified\n"
            "2,1,Ann,Lee,Ravens,Jets,Lions,3,2,1,,,,0\n"
            "2,2,Bob,Moss,Ravens,,,1,1,,,,,0\n");
}

TEST(Picks, AFileOfSomeColumnsKeepsTheRestOfEachSheet) {
  SharedState s = weekOneScored();
  const SharedState held = s;
  ImportProblems problems;
  std::string refusal;
  // Ann's guess moves and she enters the Monday option; Bob's row says what
  // his sheet holds already; Cy is not in the file.
  auto done = picksFrom(s, "number,tieBreaker,mondayTieOption\n1,47,X\n2,50,Y\n", refusal, problems);
  ASSERT_TRUE(done) << refusal << joined(problems);
  EXPECT_EQ(done->players, 2);
  EXPECT_EQ(done->newSheets, 0);
  EXPECT_EQ(done->changedSheets, 1);
  EXPECT_EQ(done->unchangedSheets, 1);
  EXPECT_EQ(done->sheets, 3);
  // The expected sheet is the held copy with only the two changed entries. Equality therefore
  // shows that every other entry survived.
  scoring::Sheet ann = scoring::readSheet(held, 1);
  ann.guess = 47;
  ann.mondayTieOption = true;
  EXPECT_TRUE(scoring::readSheet(s, 1) == ann) << "every pick and the games-right option stay";
  for (int p : {2, 3}) EXPECT_TRUE(scoring::readSheet(s, p) == scoring::readSheet(held, p)) << p;

  // An empty cell in a column the file has takes that entry away; a player
  // with nothing on the sheet before is a new sheet.
  SharedState t = s;
  // Player 4 is made active and named so a picks row can name them. They have no sheet yet.
  PlayerRecord(t, 4).setText(field::status, "A");
  PlayerRecord(t, 4).setText(field::firstName, "Di");
  PlayerRecord(t, 4).setText(field::lastName, "Fox");
  // Player 1's empty g2 and gamesRightOption cells clear those entries. Player 4 gets H for game 2
  // and, having had no sheet before, counts as a new sheet.
  done = picksFrom(t, "number,g2,gamesRightOption\n1,,\n4,H,X\n", refusal, problems);
  ASSERT_TRUE(done) << refusal << joined(problems);
  EXPECT_EQ(done->newSheets, 1);
  EXPECT_EQ(done->changedSheets, 1);
  // A pick of 0 means the game has no pick; game 1's pick is untouched because the file has no g1
  // column.
  EXPECT_EQ(scoring::readSheet(t, 1).picks[2], 0);
  EXPECT_FALSE(scoring::readSheet(t, 1).gamesRightOption);
  EXPECT_EQ(scoring::readSheet(t, 1).picks[1], scoring::readSheet(s, 1).picks[1]);
  EXPECT_EQ(scoring::readSheet(t, 4).picks[2], scoring::kPickHome);
}

TEST(Picks, TransliterateFindsPlayersWhoseNamesWereFolded) {
  SharedState s = scoringPool();
  ImportProblems problems;
  // With transliteration on, the player's name is stored folded, so a picks row spelling the name
  // as written no longer matches it.
  ASSERT_TRUE(tools::importPlayers(s, "players.csv", "firstName,lastName\n\xC5\x81ukasz,Nowak\n",
                                   {.transliterate = true}, problems))
      << joined(problems);
  std::string refusal;
  // The trailing true asks importPicks to fold the CSV names the same way, so the row finds the
  // player the import above added as number 4.
  auto done = tools::importPicks(s, {"picks.csv", "firstName,lastName,g1\n\xC5\x81ukasz,Nowak,A\n", 1, true}, problems,
                                 refusal);
  ASSERT_TRUE(done) << refusal << joined(problems);
  EXPECT_EQ(scoring::readSheet(s, 4).picks[1], scoring::kPickAway);
}

TEST(ImportResults, AColumnItDoesNotReadMayBeRepeated) {
  SharedState s = scoringPool();
  ImportProblems problems;
  // The duplicated `note` column is one the importer does not read, so the import is accepted; a
  // repeated home_score column is refused among the cases below.
  EXPECT_TRUE(resultsFrom(s, "week,away,home,away_score,home_score,note,note\n1,Ravens,Chiefs,3,10,,\n", problems,
                          std::nullopt, false))
      << joined(problems);
}

// Only a second keying verifies a sheet: the export says which are, the
// import never marks one, and a sheet it changes loses its mark.
TEST(Picks, TheVerifiedColumnGoesOutButNeverMarksASheet) {
  SharedState s = scoringPool();
  ImportProblems problems;
  std::string refusal;
  // Each of the three players gets a week 1 sheet with a game 1 pick and a guess.
  ASSERT_TRUE(picksFrom(s, "number,g1,tieBreaker\n1,A,40\n2,H,41\n3,A,42\n", refusal, problems, 1))
      << refusal << joined(problems);
  // Only players 1 and 2 are marked as keyed a second time.
  scoring::markSheetVerified(s, 1);
  scoring::markSheetVerified(s, 2);
  const std::string exported = tools::exportPicks(s);
  EXPECT_NE(exported.find("\n1,1,Ann,Lee,Chiefs,,,,,,,,40,,,1\n"), std::string::npos) << exported;
  EXPECT_NE(exported.find("\n1,3,Cy,Ng,Chiefs,,,,,,,,42,,,0\n"), std::string::npos) << exported;

  // Ann's sheet the same, Bob's changed, Cy's said to be verified.
  ASSERT_TRUE(picksFrom(s, "number,g1,tieBreaker,verified\n1,A,40,1\n2,H,45,1\n3,A,42,1\n", refusal, problems))
      << refusal << joined(problems);
  EXPECT_TRUE(scoring::sheetVerified(s, 1));
  EXPECT_FALSE(scoring::sheetVerified(s, 2));
  EXPECT_FALSE(scoring::sheetVerified(s, 3));

  // The results warn of them, and the JSON counts them.
  std::string why;
  // Two of the three sheets are unverified: player 2 after the change and player 3 never marked.
  EXPECT_NE(tools::resultsText(s, 1, why).find("\nWarning: 2 of 3 sheets not verified (keyed once only)\n"),
            std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(tools::resultsJson(s, 1, why))["unverified"], 2);
  scoring::markSheetVerified(s, 2);
  scoring::markSheetVerified(s, 3);
  EXPECT_EQ(tools::resultsText(s, 1, why).find("Warning"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(tools::resultsJson(s, 1, why))["unverified"], 0);
}

// --- refusals --------------------------------------------------------------------

struct CommandRefusal {
  // The case label; PrintTo shows it in place of the whole struct.
  const char* what;
  // Prepares the state beyond what scoringPool gives.
  std::function<void(SharedState&)> setUp;
  std::function<std::string(SharedState&)> run;  // the refusal, "" when accepted
  // A piece of text the refusal must contain, not the whole message.
  const char* expected;
};

// GoogleTest calls this to print a parameter, so a failing case is named by its label.
void PrintTo(const CommandRefusal& c, std::ostream* os) { *os << c.what; }

// A refusal of the whole command wins. Otherwise the joined problem lines are returned, which are
// empty when the command was accepted.
std::string replyRefusal(const tools::ScoringReply& reply) {
  return reply.refusal.empty() ? joined(reply.problems) : reply.refusal;
}

// Binds a scoring command and a copy of its request into a run function, so each case in the table
// carries its own request.
auto command(tools::ScoringReply (*run)(SharedState&, const tools::ScoringRequest&), tools::ScoringRequest request) {
  return [run, request](SharedState& s) { return replyRefusal(run(s, request)); };
}

// The import's result is thrown away; these cases look only at the message and at whether the
// state stayed the same.
auto picks(std::string csv, std::optional<int> week = std::nullopt) {
  return [csv, week](SharedState& s) {
    ImportProblems problems;
    std::string refusal;
    picksFrom(s, csv, refusal, problems, week);
    return refusal.empty() ? joined(problems) : refusal;
  };
}

// Only the problem lines are returned; warnings are not looked at here.
auto results(std::string csv) {
  return [csv](SharedState& s) {
    ImportProblems problems;
    resultsFrom(s, csv, problems, std::nullopt);
    return joined(problems);
  };
}

// The words are the positional arguments of set-result: the week, then a game number or "total" or
// "tiebreaker", then the value.
auto setResult(std::vector<std::string> words) {
  tools::ScoringRequest request;
  request.words = std::move(words);
  return command(tools::setResultCommand, request);
}

// applyAssignments already returns the refusal as text, so no wrapping is needed.
auto assign(std::string assignment) {
  return [assignment](SharedState& s) { return tools::applyAssignments(s, {assignment}); };
}

void nothing(SharedState&) {}
void weekOneHeld(SharedState& s) { s = weekOneScored(); }
// Replaces the whole state with week 1 scored and closed.
void weekOneClosed(SharedState& s) { s = scoring::closeWeek(weekOneScored(), 1).value(); }

const std::string kResultsHeader = "week,away_team,home_team,away_score,home_score\n";

class ScoringRefusals : public ::testing::TestWithParam<CommandRefusal> {};

// Each case builds its state, snapshots the encoding, runs, and then needs both the expected text
// and an unchanged encoding. An accepted command returns an empty string, which cannot contain a
// non-empty expected text, so acceptance fails the case.
TEST_P(ScoringRefusals, SayWhyAndChangeNothing) {
  const CommandRefusal& c = GetParam();
  SharedState s = scoringPool();
  c.setUp(s);
  const auto before = encodeState(s);
  const std::string why = c.run(s);
  EXPECT_NE(why.find(c.expected), std::string::npos) << "said: " << why;
  EXPECT_EQ(encodeState(s), before);
}

// The scoring pool has weeks 1 and 2, with 4 and 3 games, and players 1 to 3. That is where "weeks
// 1 to 2", "week 1 has 4 games", "the 3 games of week 2" and "player 9 is not in the pool" come
// from.
INSTANTIATE_TEST_SUITE_P(
    Commands, ScoringRefusals,
    ::testing::Values(
        // import-picks: the rows
        CommandRefusal{"unknown column", nothing, picks("number,g1,guess\n1,A,40\n"), "picks.csv:1: unknown column \"guess\""},
        CommandRefusal{"no player column", nothing, picks("g1\nA\n"), "picks.csv:1: no \"number\" column, nor"},
        CommandRefusal{"player not in the pool", nothing, picks("number,g1\n9,A\n"), "picks.csv:2: player 9 is not in the pool"},
        CommandRefusal{"number and name differ", nothing, picks("number,firstName,lastName,g1\n1,Bob,Moss,A\n"),
                       "picks.csv:2: player 1 is Ann Lee, not \"Bob Moss\""},
        CommandRefusal{"nobody of that name", nothing, picks("firstName,lastName,g1\nDee,Fox,A\n"),
                       "picks.csv:2: no player in the pool is named \"Dee Fox\""},
        CommandRefusal{"a player twice", nothing, picks("number,g1\n1,A\n1,H\n"), "picks.csv:3: player 1 has a row already (line 2)"},
        CommandRefusal{"neither team", nothing, picks("number,g1\n1,Jets\n"),
                       "picks.csv:2: g1: \"Jets\" is neither team of game 1 (Chiefs at Ravens)"},
        CommandRefusal{"a game the week has not", nothing, picks("number,g5\n1,A\n"), "picks.csv:2: g5: week 1 has 4 games"},
        CommandRefusal{"points", nothing, picks("number,p1\n1,100\n"), "picks.csv:2: p1: \"100\" is not points 0 to 99"},
        CommandRefusal{"guess", nothing, picks("number,tieBreaker\n1,4O\n"), "picks.csv:2: tieBreaker: \"4O\" is not total points"},
        CommandRefusal{"option", nothing, picks("number,mondayTieOption\n1,yes\n"), "picks.csv:2: mondayTieOption: \"yes\" is not X, Y, 1"},
        CommandRefusal{"two weeks in a file", nothing, picks("week,number,g1\n1,1,A\n2,2,A\n"), "picks.csv:3: week 2 in a file of week 1"},
        CommandRefusal{"week 0", nothing, picks("week,number,g1\n0,1,A\n"),
                       "picks.csv:2: week \"0\" is not one of the season's weeks 1 to 2"},
        CommandRefusal{"week 0 after week 1", nothing, picks("week,number,g1\n1,1,A\n0,2,A\n"),
                       "picks.csv:3: week \"0\" is not one of the season's weeks 1 to 2"},
        CommandRefusal{"a week past the season", nothing, picks("week,number,g1\n3,1,A\n"),
                       "picks.csv:2: week \"3\" is not one of the season's weeks 1 to 2"},
        CommandRefusal{"no week at all", nothing, picks("week,number,g1\n,1,A\n"),
                       "picks.csv:2: week \"\" is not one of the season's weeks 1 to 2"},
        CommandRefusal{"a column twice", nothing, picks("number,g1,g2,G1\n1,A,H,H\n"), "picks.csv:1: column \"G1\" appears twice"},
        CommandRefusal{"the player twice", nothing, picks("number,g1,number\n1,A,2\n"), "picks.csv:1: column \"number\" appears twice"},
        CommandRefusal{"header only", nothing, picks("week,number,g1\n"), "picks.csv:1: no sheets"},
        CommandRefusal{"header only, held week", weekOneHeld, picks("number,g1,g2,g3,g4\n"), "picks.csv:1: no sheets"},
        CommandRefusal{"players only", weekOneHeld, picks("number,firstName,lastName\n1,Ann,Lee\n"),
                       "picks.csv:1: no pick, points, tie-breaker or option column"},
        CommandRefusal{"a letter code page 437 lacks", nothing, picks("firstName,lastName,g1\n\xC5\x81ukasz,Lee,A\n"),
                       "picks.csv:2: firstName \"\xC5\x81ukasz\" holds \"\xC5\x81\" (U+0141), which code page 437 has not "
                       "(--transliterate writes \"L\")"},
        // import-picks: the week
        CommandRefusal{"no such week", nothing, picks("number,g1\n1,A\n", 3), "THERE IS NO WEEK 3"},
        CommandRefusal{"another week still open", weekOneHeld, picks("number,g1\n1,A\n", 2), "WEEK 1 PICKS ARE NOT CLOSED"},
        CommandRefusal{"the held week closed", weekOneClosed, picks("number,g1\n1,A\n", 1), "WEEK 1 IS CLOSED: REOPEN IT FIRST"},
        // import-results
        CommandRefusal{"no score column", nothing, results("week,away,home,away_score\n1,Chiefs,Ravens,3\n"),
                       "games.csv:1: no \"home_score\" column"},
        CommandRefusal{"a score column twice", nothing,
                       results("week,away_team,home_team,away_score,home_score,home_score\n1,Chiefs,Ravens,3,10,7\n"),
                       "games.csv:1: column \"home_score\" appears twice"},
        CommandRefusal{"not a score", nothing, results(kResultsHeader + "1,Chiefs,Ravens,3,ten\n"),
                       "games.csv:2: scores \"3\" and \"ten\" are not points 0 to 999"},
        CommandRefusal{"a week the season has not", nothing, results(kResultsHeader + "3,Chiefs,Ravens,3,10\n"),
                       "games.csv:2: week \"3\" is not one of the season's weeks 1 to 2"},
        CommandRefusal{"one game, two scores", nothing,
                       results(kResultsHeader + "1,Chiefs,Ravens,3,10\n1,Chiefs,Ravens,10,3\n"),
                       "games.csv:3: week 1 game 1 is listed with other scores on line 2"},
        // set-result
        CommandRefusal{"set-result: closed week", weekOneClosed, setResult({"1", "2", "1"}), "WEEK 1 IS CLOSED: REOPEN IT FIRST"},
        CommandRefusal{"set-result: no such game", nothing, setResult({"2", "4", "1"}), "\"4\" is not one of the 3 games of week 2"},
        CommandRefusal{"set-result: no such result", nothing, setResult({"1", "1", "W"}), "the result \"W\" is not 1 (away team won)"},
        CommandRefusal{"set-result: no such week", nothing, setResult({"5", "1", "1"}), "THERE IS NO WEEK 5"},
        CommandRefusal{"set-result: total", nothing, setResult({"1", "total", "-3"}), "the total \"-3\" is not points 0 to 999"},
        CommandRefusal{"set-result: tie-breaker game", nothing, setResult({"1", "tiebreaker", "5"}),
                       "the tie-breaker game \"5\" is not 0 (the default) or one of the 4 games of week 1"},
        // close, reopen, clear, results
        CommandRefusal{"close: no picks held", nothing, command(tools::closeWeekCommand, {}), "NO PICKS ARE HELD"},
        CommandRefusal{"close: a game not in",
                       [](SharedState& s) { weekOneHeld(s); setGameResult(s, 1, 3, GameResult::NotIn); },
                       command(tools::closeWeekCommand, {}), "WEEK 1 GAME 3 HAS NO RESULT"},
        CommandRefusal{"close: no total",
                       [](SharedState& s) { weekOneHeld(s); setTieBreakerTotal(s, 1, std::nullopt); },
                       command(tools::closeWeekCommand, {}), "WEEK 1 HAS NO TIE-BREAKER TOTAL"},
        CommandRefusal{"close: no sheets",
                       [](SharedState& s) { weekOneHeld(s); s = scoring::clearHeldPicks(s).value(); },
                       command(tools::closeWeekCommand, {}), "WEEK 1 HAS NO SHEETS"},
        CommandRefusal{"close: twice", weekOneClosed, command(tools::closeWeekCommand, {}), "WEEK 1 IS ALREADY CLOSED"},
        CommandRefusal{"reopen: none closed", weekOneHeld, command(tools::reopenWeekCommand, {}), "NO WEEK IS CLOSED"},
        CommandRefusal{"reopen: changed since",
                       [](SharedState& s) { weekOneClosed(s); s.control(cv::weeklyFee) = 12; },
                       command(tools::reopenWeekCommand, {}), "WEEK 1 HAS CHANGED SINCE IT WAS CLOSED"},
        CommandRefusal{"clear: closed", weekOneClosed, command(tools::clearPicksCommand, {}), "WEEK 1 IS CLOSED: REOPEN IT FIRST"},
        CommandRefusal{"results: another week", weekOneHeld, command(tools::resultsCommand, forWeek(2)),
                       "WEEK 2 PICKS ARE NOT HELD: THE PICKS ARE FOR WEEK 1"},
        CommandRefusal{"export: no picks held", nothing, command(tools::exportPicksCommand, {}), "NO PICKS ARE HELD"},
        // set
        CommandRefusal{"set picksWeek", nothing, assign("picksWeek=1"), "picksWeek (cv.50) is changed only by the scoring commands"},
        CommandRefusal{"set cv.50", nothing, assign("cv.50=1"), "picksWeek (cv.50) is changed only"},
        CommandRefusal{"set cv.51", nothing, assign("cv.51=1"), "lastClosedWeek (cv.51) is changed only"},
        CommandRefusal{"set percents over 100", nothing, assign("thirdPrizePercent=21"),
                       "\"thirdPrizePercent=21\": the prize percents would add up to 101, more than 100"},
        CommandRefusal{"set a fee below 0", nothing, assign("weeklyFee=-1"), "\"weeklyFee=-1\": out of range 0..9999"}));

// --- the schedule import over a scored season --------------------------------------

TEST(ScheduleImport, KeepsTheResultsOfWeeksItDoesNotChangeAndRefusesToChangeAScoredWeek) {
  SharedState s = weekOneScored();
  // Week 2 gets a result and a stored tie-breaker game, so both weeks now hold scoring data the
  // import must respect.
  setGameResult(s, 2, 1, GameResult::AwayWon);
  setScheduleItem(s, 2, sched::weekSlot, sched::tieBreakerGame, 2);
  ImportProblems problems;
  const std::string schedule = fixture("scoring_schedule.csv");
  auto again = [&](const std::string& csv) {
    problems = {};
    return tools::importSchedule(s, scheduleFile(csv), problems).has_value();
  };

  // The same season again: nothing of the scoring is lost.
  const ScheduleTable table = s.scheduleTable;
  ASSERT_TRUE(again(schedule)) << joined(problems);
  // Re-importing the same season must leave the whole schedule table equal, results and
  // tie-breaker choices included.
  EXPECT_TRUE(s.scheduleTable == table);

  // Week 2 has a result, week 1 holds the picks: neither may change.
  const auto before = encodeState(s);
  std::string changed = schedule;
  // The lengths 25 and 27 are the lengths of the searched texts, so each replace swaps exactly
  // that row's opening. Week 2 gets a new home team and week 1 a new date; a changed date alone
  // also counts as changing a week's games.
  changed.replace(changed.find("2,2026-09-21,Lions,Eagles"), 25, "2,2026-09-21,Lions,Bears");
  changed.replace(changed.find("1,2026-09-14,Eagles,Cowboys"), 27, "1,2026-09-15,Eagles,Cowboys");
  EXPECT_FALSE(again(changed));
  // Both weeks are reported, each at the line of its changed row: week 1 for its held picks, week
  // 2 for its results. Either one alone refuses the file.
  EXPECT_EQ(joined(problems),
            "schedule.csv:2: week 1 holds the players' picks and the file changes its games (a week keeps its games "
            "once it has picks or results; new-season starts afresh)\n"
            "schedule.csv:6: week 2 has results and the file changes its games (a week keeps its games once it has "
            "picks or results; new-season starts afresh)\n");
  EXPECT_EQ(encodeState(s), before);

  // Once week 2's result is taken back, it may change; week 1 keeps all it had.
  setGameResult(s, 2, 1, GameResult::NotIn);
  // Keeps the file's text before the first row that starts with that week and date, and puts the
  // changed row in its place, dropping any rows after it.
  ASSERT_TRUE(again(schedule.substr(0, schedule.find("2,2026-09-21")) + "2,2026-09-21,Lions,Bears\n"))
      << joined(problems);
  EXPECT_EQ(awayTeamName(s, 2, 3) + " at " + homeTeamName(s, 2, 3), "Lions at Bears");
  // The changed week loses its stored tie-breaker game, since that choice referred to the old
  // games.
  EXPECT_EQ(storedTieBreakerGame(s, 2), 0) << "the changed week's tie-breaker choice goes with its old games";
  // Week 1's games were not changed, so its result and its total survive the import.
  EXPECT_EQ(gameResult(s, 1, 1), GameResult::HomeWon);
  EXPECT_EQ(tieBreakerTotal(s, 1), 45);
}

// --- a week from the command line ----------------------------------------------------

class ScoringCommandLine : public ScratchDirectory {};

TEST_F(ScoringCommandLine, AWeekFromPicksToStandings) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  ASSERT_EQ(poolstate({"import-schedule", file, fixturePath("scoring_schedule.csv")}).status, 0);
  ASSERT_EQ(poolstate({"import-players", file, fixturePath("scoring_players.csv")}).status, 0);
  // These are the same control values scoringPool sets directly, here applied through `set`.
  auto set = poolstate({"set", file, "weeklyFee=10", "firstPrizePercent=50", "secondPrizePercent=30",
                        "thirdPrizePercent=10", "gamesRightOption=-1", "mondayTieOption=-1", "gamesRightOptionFee=2",
                        "mondayTieOptionFee=2"});
  ASSERT_EQ(set.status, 0) << set.err;

  auto picks = poolstate({"import-picks", file, fixturePath("picks_week1.csv")});
  ASSERT_EQ(picks.status, 0) << picks.err;
  EXPECT_EQ(picks.out,
            "poolstate: imported the picks of 3 players for week 1: 3 new sheets, 0 changed, 0 unchanged; the week has "
            "3 sheets\n");
  auto results = poolstate({"import-results", file, fixturePath("games_published.csv"), "--week", "1", "--teams",
                            fixturePath("scoring_teams.csv")});
  ASSERT_EQ(results.status, 0) << results.err;
  // Game 3 has no final score in the published file, so the summary notes it without failing the
  // import.
  EXPECT_EQ(results.out,
            "poolstate: imported 3 results and 1 tie-breaker total in week 1; 1 game has no final score yet\n");

  // Not every game is in: the close is refused and the file stays as it is.
  const std::string open = readWhole(file);
  auto refused = poolstate({"close-week", file});
  EXPECT_EQ(refused.status, 2);
  // A refused close exits with status 2, names the file in the message, and leaves the file's
  // bytes as they were.
  EXPECT_EQ(refused.err, "poolstate: " + file + ": WEEK 1 GAME 3 HAS NO RESULT; " + file + " is unchanged\n");
  EXPECT_EQ(readWhole(file), open);

  // Setting game 3 of week 1 to 2 gives the home win that the JSON below shows.
  ASSERT_EQ(poolstate({"set-result", file, "1", "3", "2"}).status, 0);
  auto shown = poolstate({"results", file});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, fixture("results_week1.txt"));
  auto json = poolstate({"results", file, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // The worked figures are a pot of 30 from 3 sheets at $10, and prizes of 15, 9 and 3. Player 1's
  // distance is 44 to 45, which is 1, and player 2's is 5. Players 2 and 3 tie on score; player 2
  // has a guess, player 3 has none, and player 2 places second. With every game in, stillPossible
  // has no games left and one outcome each.
  EXPECT_EQ(json.out,
            "{\"week\":1,\"closed\":false,\"total\":45,\"tieBreakerGame\":4,\"pot\":30,\"unverified\":3,\"games\":["
            "{\"game\":1,\"away\":\"Chiefs\",\"home\":\"Ravens\",\"result\":\"home\"},"
            "{\"game\":2,\"away\":\"Bills\",\"home\":\"Jets\",\"result\":\"tie\"},"
            "{\"game\":3,\"away\":\"Bears\",\"home\":\"Lions\",\"result\":\"home\"},"
            "{\"game\":4,\"away\":\"Eagles\",\"home\":\"Cowboys\",\"result\":\"away\"}],\"players\":["
            "{\"number\":1,\"name\":\"Ann Lee\",\"right\":3,\"wrong\":0,\"score\":3,\"guess\":44,\"distance\":1,"
            "\"place\":1,\"prize\":15,\"gamesRightOption\":\"won\",\"gamesRightPrize\":4,\"mondayTieOption\":\"out\","
            "\"mondayTiePrize\":0,\"due\":12},"
            "{\"number\":2,\"name\":\"Bob Moss\",\"right\":1,\"wrong\":2,\"score\":1,\"guess\":50,\"distance\":5,"
            "\"place\":2,\"prize\":9,\"gamesRightOption\":\"out\",\"gamesRightPrize\":0,\"mondayTieOption\":\"won\","
            "\"mondayTiePrize\":4,\"due\":12},"
            "{\"number\":3,\"name\":\"Cy Ng\",\"right\":1,\"wrong\":2,\"score\":1,\"guess\":null,\"distance\":null,"
            "\"place\":3,\"prize\":3,\"gamesRightOption\":\"in\",\"gamesRightPrize\":0,\"mondayTieOption\":\"in\","
            "\"mondayTiePrize\":0,\"due\":14}],\"noSheet\":[],\"seasonPot\":3,\"stillPossible\":{\"week\":1,\"gamesLeft\":[],"
            "\"totalIn\":true,\"players\":["
            "{\"number\":1,\"first\":true,\"second\":false,\"third\":false,\"outcomes\":1,\"firstIn\":1},"
            "{\"number\":2,\"first\":false,\"second\":true,\"third\":false,\"outcomes\":1,\"firstIn\":0},"
            "{\"number\":3,\"first\":false,\"second\":false,\"third\":true,\"outcomes\":1,\"firstIn\":0}]}}\n");

  // The bytes before the close, which a reopen must give back exactly.
  const std::string beforeClose = readWhole(file);
  auto closed = poolstate({"close-week", file});
  ASSERT_EQ(closed.status, 0) << closed.err;
  // The $3 for the season pot is the 10 percent of the $30 pot that the prize percents do not hand
  // out.
  EXPECT_EQ(closed.out, "poolstate: week 1 closed: 3 sheets, pot $30, $3 to the season pot, which holds $3; "
                        "the current week is 2\n");
  const auto state = nlohmann::json::parse(poolstate({"show", file, "--json"}).out);
  const auto& ann = state["players"][0];
  ASSERT_EQ(ann["number"], 1);
  // The close adds week 1 into the season totals. Player 1's 1st-place money of 15 and option
  // winnings of 4 come from the JSON above.
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, int>>{{"ytdRight", 3}, {"ytdWrong", 0}, {"ytdTotalPoints", 3},
                                                {"ytdRegular1stCount", 1}, {"ytdRegular1stAmount", 15},
                                                {"ytdRegular2ndCount", 0}, {"ytdRegular3rdCount", 0},
                                                {"ytdRightOptionWeeks", 1}, {"ytdRightOptionWins", 1},
                                                {"ytdRightOptionWinnings", 4}, {"ytdMondayTieWeeks", 0},
                                                {"ytdWeeksPlayed", 1}, {"lastWeekPlayed", 1}, {"extraLong1", 0}})
    EXPECT_EQ(ann[name], value) << name;
  EXPECT_EQ(state["players"][2]["extraLong1"], 3) << "Cy's 3rd-place money";
  EXPECT_EQ(state["namedControlValues"]["lastClosedWeek"], 1);
  EXPECT_EQ(state["namedControlValues"]["seasonPot"], 3);

  // A closed week's results stay: set-result is refused, a disagreeing
  // score is a warning and the rest goes on.
  EXPECT_EQ(poolstate({"set-result", file, "1", "1", "1"}).status, 2);
  const std::string closedBytes = readWhole(file);
  auto late = poolstate({"import-results", file, fixturePath("games_published.csv"), "--week", "1", "--teams",
                         fixturePath("scoring_teams.csv")});
  // Re-importing the published file that agrees with the closed week succeeds, writes no warning
  // to stderr, and leaves the bytes unchanged.
  EXPECT_EQ(late.status, 0) << late.err;
  EXPECT_EQ(late.err, "");
  EXPECT_EQ(readWhole(file), closedBytes);

  auto reopened = poolstate({"reopen-week", file});
  ASSERT_EQ(reopened.status, 0) << reopened.err;
  EXPECT_EQ(reopened.out, "poolstate: week 1 reopened; the current week is 1\n");
  // The reopen takes the week back out of every total exactly, so the file equals its state before
  // the close.
  EXPECT_EQ(readWhole(file), beforeClose) << "the reopen gives back the file as it was before the close";

  ASSERT_EQ(poolstate({"close-week", file, "--week", "1"}).status, 0);
  // Closing the same week again gives the same bytes as the first close.
  EXPECT_EQ(readWhole(file), closedBytes);
  auto standings = poolstate({"standings", file, "--json"});
  ASSERT_EQ(standings.status, 0) << standings.err;
  const auto table = nlohmann::json::parse(standings.out);
  ASSERT_EQ(table["players"].size(), 3u);
  EXPECT_EQ(table["players"][0]["name"], "Ann Lee");
  // Players 2 and 3 tie on points and games right, so the lower number comes first.
  EXPECT_EQ(table["players"][1]["number"], 2) << "Bob and Cy: equal points and games right, then the number";
  // Entry 2 is player 3, who entered the Monday option and so counts one week in it.
  EXPECT_EQ(table["players"][2]["ytdMondayTieWeeks"], 1);
  auto plain = poolstate({"standings", file});
  EXPECT_EQ(plain.out, fixture("standings_week1.txt"));
}

TEST_F(ScoringCommandLine, CloseAndReopenRefusalsNameTheFileAndLeaveItByteForByte) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  // Writes an encoded state straight to the file, so a test can set values that the commands do
  // not offer.
  auto save = [&](const SharedState& s) { runtime::StateFile(file, true).write(encodeState(s)); };

  // The week leaves $3 to a season pot already at its top: the close would
  // take it past what it holds.
  SharedState s = weekOneScored();
  // The week's $3 would bring the season pot to 1,000,000,002, over the 999,999,999 it may hold,
  // so the close is refused before anything is written.
  s.control(cv::seasonPot) = 999'999'999;
  save(s);
  const std::string full = readWhole(file);
  auto overfull = poolstate({"close-week", file});
  EXPECT_EQ(overfull.status, 2);
  EXPECT_EQ(overfull.err, "poolstate: " + file + ": THE SEASON POT WOULD BE $1000000002, OVER $999999999; " + file +
                              " is unchanged\n");
  EXPECT_EQ(readWhole(file), full);

  // Closed; then the treasurer pays Ann's prize out through the bulk edit,
  // and the week can no longer be taken back into her record.
  s.control(cv::seasonPot) = 0;
  save(s);
  ASSERT_EQ(poolstate({"close-week", file}).status, 0);
  // With --replace, the import overwrites just the named field of player 1, setting the 1st-place
  // amount to 0.
  std::ofstream(path("paid.csv")) << "number,ytdRegular1stAmount\n1,0\n";
  auto paid = poolstate({"import-players", file, path("paid.csv"), "--replace"});
  ASSERT_EQ(paid.status, 0) << paid.err;
  const std::string edited = readWhole(file);
  auto reopen = poolstate({"reopen-week", file});
  EXPECT_EQ(reopen.status, 2);
  // A reopen would subtract week 1's 15 from an amount that is now 0, so it is refused and the
  // file stays byte for byte.
  EXPECT_EQ(reopen.err, "poolstate: " + file + ": PLAYER 1 ytdRegular1stAmount IS 0, BELOW THE 15 WEEK 1 ADDED; " +
                            file + " is unchanged\n");
  EXPECT_EQ(readWhole(file), edited);
}

TEST_F(ScoringCommandLine, ImportPicksCountsTheSheetsAndFoldsNamesOnRequest) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  ASSERT_EQ(poolstate({"import-schedule", file, fixturePath("scoring_schedule.csv")}).status, 0);
  std::ofstream(path("players.csv")) << "number,firstName,lastName\n1,Ann,Lee\n2,\xC5\x81ukasz,Nowak\n";
  ASSERT_EQ(poolstate({"import-players", file, path("players.csv"), "--transliterate"}).status, 0);
  // A players file has names but no pick, points, guess or option column, so as picks it is
  // refused.
  ASSERT_EQ(poolstate({"import-picks", file, path("players.csv")}).status, 2)
      << "a file of players alone changes no sheet";

  std::ofstream(path("picks.csv")) << "firstName,lastName,g1,tieBreaker\nAnn,Lee,A,40\n\xC5\x81ukasz,Nowak,H,41\n";
  const std::string before = readWhole(file);
  // Without --transliterate, the CSV name is not folded and does not match the stored folded name,
  // so the row is refused and the file is left alone.
  auto plain = poolstate({"import-picks", file, path("picks.csv")});
  EXPECT_EQ(plain.status, 2);
  EXPECT_NE(plain.err.find("picks.csv:3: firstName"), std::string::npos) << plain.err;
  EXPECT_EQ(readWhole(file), before);
  auto folded = poolstate({"import-picks", file, path("picks.csv"), "--transliterate"});
  ASSERT_EQ(folded.status, 0) << folded.err;
  EXPECT_EQ(folded.out, "poolstate: imported the picks of 2 players for week 1: 2 new sheets, 0 changed, 0 "
                        "unchanged; the week has 2 sheets\n");

  // The guesses again, one of them moved: the picks stay.
  std::ofstream(path("guesses.csv")) << "number,tieBreaker\n1,40\n2,45\n";
  // Player 1's guess is unchanged and player 2's moves from 41 to 45. The picks are kept because
  // the file has no pick columns.
  auto guesses = poolstate({"import-picks", file, path("guesses.csv")});
  ASSERT_EQ(guesses.status, 0) << guesses.err;
  EXPECT_EQ(guesses.out, "poolstate: imported the picks of 2 players for week 1: 0 new sheets, 1 changed, 1 "
                         "unchanged; the week has 2 sheets\n");
  const SharedState s = load(file);
  EXPECT_EQ(s.pick(2, 1, pickItem::choice), scoring::kPickHome);
  EXPECT_EQ(s.playerEntry(2, sheetEntry::guess), "45");

  // A header alone is refused and leaves the file as it was.
  std::ofstream(path("empty.csv")) << "number,g1,g2,g3,g4\n";
  const std::string held = readWhole(file);
  auto empty = poolstate({"import-picks", file, path("empty.csv")});
  EXPECT_EQ(empty.status, 2);
  // A refusal prints each problem line, then a summary with the problem count and the file left
  // unchanged.
  EXPECT_EQ(empty.err, path("empty.csv") + ":1: no sheets: a row a player follows the header\npoolstate: " +
                           path("empty.csv") + ": 1 problem; " + file + " is unchanged\n");
  EXPECT_EQ(readWhole(file), held);
}

TEST_F(ScoringCommandLine, RefusalsExitTwoWithTheLinesAndLeaveTheFile) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  ASSERT_EQ(poolstate({"import-schedule", file, fixturePath("scoring_schedule.csv")}).status, 0);
  ASSERT_EQ(poolstate({"import-players", file, fixturePath("scoring_players.csv")}).status, 0);
  const std::string before = readWhole(file);
  // Row 2 names a team outside game 2, and row 3 names a player not in the pool. Both are
  // reported, because the import checks every row before it refuses.
  std::ofstream(path("picks.csv")) << "number,g1,g2\n1,A,Ravens\n7,H,\n";
  auto picks = poolstate({"import-picks", file, path("picks.csv")});
  EXPECT_EQ(picks.status, 2);
  EXPECT_EQ(picks.err, path("picks.csv") + ":2: g2: \"Ravens\" is neither team of game 2 (Bills at Jets); 1, 2, A, "
                                           "H or a team's name\n" +
                           path("picks.csv") + ":3: player 7 is not in the pool\npoolstate: " + path("picks.csv") +
                           ": 2 problems; " + file + " is unchanged\n");
  // Each command is refused for its own reason: a control only scoring commands may set, a game
  // week 1 lacks, no picks held, no closed week, or a week 2 pairing the schedule lacks.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"set", file, "picksWeek=2"},
           {"set-result", file, "1", "9", "1"},
           {"results", file},
           {"reopen-week", file},
           {"import-results", file, fixturePath("games_published.csv"), "--week", "2", "--teams",
            fixturePath("scoring_teams.csv")},
       }) {
    auto r = poolstate(args);
    EXPECT_EQ(r.status, 2) << args[0];
    // Most refusals print one line. The import-results refusal prints a problem line and then its
    // summary line, so two.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), args[0] == "import-results" ? 2 : 1) << r.err;
  }
  // None of the refusals touched the file.
  EXPECT_EQ(readWhole(file), before);
}

}  // namespace
}  // namespace poolsheets::testing
