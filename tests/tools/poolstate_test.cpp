// The poolstate command line, driven through the built program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

#include "state/player_table.h"
#include "runtime/text.h"
#include "runtime/state_file.h"
#include "state/printer_setup.h"
#include "support/harness.h"
#include "tools/tool_test_support.h"

namespace poolsheets::testing {
namespace {

namespace fs = std::filesystem;

// Each test works in its own scratch directory: path() names a file inside it, and poolstate()
// runs the tool and gives back status, out and err.
class PoolstateTest : public ScratchDirectory {};

// Counts player numbers 1 to kPlayers - 1 that isActivePlayer accepts; record 0 is never counted.
int activePlayers(const SharedState& s) {
  int count = 0;
  for (int n = 1; n < kPlayers; ++n) count += isActivePlayer(s, n) ? 1 : 0;
  return count;
}

TEST_F(PoolstateTest, NewCreatesASetUpStateWithTheChosenPrinter) {
  const std::string file = path("pool.state");
  // Printer type 2 on LPT2: must give the LaserJet strings for that port, and the program path
  // must be the canonical bin folder with a trailing slash.
  auto r = poolstate({"new", file, "--printer-type", "2", "--port", "LPT2:"});
  ASSERT_EQ(r.status, 0) << r.err;

  const SharedState s = load(file);
  EXPECT_EQ(s.stateReady, -1);
  EXPECT_EQ(s.runMode, 1);
  EXPECT_EQ(s.printerType, 2);
  EXPECT_EQ(s.printerStrings, printerStringsFor(PrinterType::LaserJet, "LPT2:"));
  EXPECT_EQ(s.sharedTexts[text::printerPort], "LPT2:");
  EXPECT_EQ(s.programPath, fs::canonical(POOLSHEETS_BIN_DIR).string() + "/");
  EXPECT_EQ(s.dataFileName, "WKCU01.DAT");
  EXPECT_EQ(s.normalBackground, 1);
  EXPECT_EQ(s.control(cv::toneFrequency), 800);
  EXPECT_EQ(s.control(cv::firstGameNotice), -1);
  EXPECT_EQ(activePlayers(s), 0);
  EXPECT_TRUE(s.tail.empty());
  // Every record is free as deletion leaves it: blanks, print individually yes.
  for (int n : {0, 1, 99}) {
    EXPECT_EQ(playerText(s, n, field::lastName), std::string(15, ' '));
    EXPECT_EQ(playerNumberField(s, n, field::printIndividually), -1);
    EXPECT_EQ(playerNumberField(s, n, field::ytdRight), 0);
  }
  // Both status snapshots must come out as sampleState fills them: a blank character and colour 7
  // in each cell.
  EXPECT_EQ(s.errorStatusSave.characters[80], " ");
  EXPECT_EQ(s.promptStatusSave.colours[1], 7);
}

TEST_F(PoolstateTest, NewWritesAFileThatComesBackByteForByte) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file, "--sample"}).status, 0);
  const auto bytes = runtime::StateFile(file, false).read();
  // Decoding and then encoding the bytes must give them back unchanged, so nothing in the file is
  // dropped or rewritten on load.
  EXPECT_EQ(encodeState(decodeState(bytes)), bytes);
}

TEST_F(PoolstateTest, NewRefusesAnExistingFileUnlessForced) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file, "--printer-type", "1"}).status, 0);
  const std::string before = readWhole(file);

  // Without --force a second new exits 2, writes exactly one line to standard error, and leaves
  // the first file as it was, byte for byte.
  auto refused = poolstate({"new", file, "--printer-type", "3"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
  EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
  EXPECT_EQ(readWhole(file), before);

  ASSERT_EQ(poolstate({"new", file, "--printer-type", "3", "--force"}).status, 0);
  EXPECT_EQ(load(file).printerType, 3);
}

TEST_F(PoolstateTest, NewRefusesToReplaceAFileAnotherProgramHolds) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  const std::string before = readWhole(file);
  // While this object holds the file open, even new --force must refuse with status 2.
  runtime::StateFile held(file);  // as poolsheets holds it while it runs
  EXPECT_EQ(poolstate({"new", file, "--force", "--sample"}).status, 2);
  EXPECT_EQ(readWhole(file), before);
}

TEST_F(PoolstateTest, NewRefusesBadOptions) {
  // Printer type 4, port COM1:, an unknown option, a missing path and an unknown command must each
  // exit 2 with a message.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"new", path("a.state"), "--printer-type", "4"},
           {"new", path("a.state"), "--port", "COM1:"},
           {"new", path("a.state"), "--colour"},
           {"new"},
           {"frobnicate", path("a.state")},
       }) {
    auto r = poolstate(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_FALSE(r.err.empty());
  }
  // None of the refusals may create the file.
  EXPECT_FALSE(fs::exists(path("a.state")));
}

TEST_F(PoolstateTest, SampleIsAPoolInMidSeasonWithReportsInAFolderBesideIt) {
  const std::string file = path("pool.state");
  auto r = poolstate({"new", file, "--sample"});
  ASSERT_EQ(r.status, 0) << r.err;
  const SharedState s = load(file);

  EXPECT_EQ(activePlayers(s), 36);
  // highestPlayerNumber must agree with the highest active record in the sample's 36 players.
  EXPECT_EQ(s.control(cv::highestPlayerNumber), highestActivePlayerNumber(s));
  EXPECT_EQ(s.control(cv::reportToFile), 1);
  // The reports folder sits beside the state file under its canonical path, ends in a slash, and
  // new creates it.
  const std::string reports = fs::canonical(dir).string() + "/reports/";
  EXPECT_EQ(s.sharedTexts[text::reportDirectory], reports);
  EXPECT_TRUE(fs::is_directory(reports));
  EXPECT_EQ(s.sharedTexts[text::reportTitle], "ACME CORP OFFICE POOL");

  // A full schedule: every week of the season has its games.
  ASSERT_GE(s.control(cv::weeksInSeason), 17);
  for (int w = 1; w <= s.control(cv::weeksInSeason); ++w) {
    int games = 0;
    while (games < s.control(cv::slotsPerWeek) && s.schedule(w, games + 1, 1) != 0) ++games;
    EXPECT_GE(games, 14) << "week " << w;
  }
}

TEST_F(PoolstateTest, SetChangesEachElementItNames) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  // A single set carries named fields, cv.N up to INT_MAX, text.N with a doubled backslash that
  // stores as one, and printer.N with \e and \xHH escapes.
  auto r = poolstate({"set", file, "runMode=2", "stateReady=0", "printerType=2", "normalForeground=14",
                      "normalBackground=4", "programPath=/opt/pool/", "dataFileName=WKCU02.DAT", "cv.31=-12",
                      "cv.0=2147483647", "cv.70=5", "text.2=OFFICE \\\\ POOL", "text.40=last",
                      "printer.1=LPT2:", "printer.2=\\eE\\x0C", "printer.16=\\x1b&l0H"});
  ASSERT_EQ(r.status, 0) << r.err;

  const SharedState s = load(file);
  EXPECT_EQ(s.runMode, 2);
  EXPECT_EQ(s.stateReady, 0);
  EXPECT_EQ(s.printerType, 2);
  EXPECT_EQ(s.normalForeground, 14);
  EXPECT_EQ(s.normalBackground, 4);
  EXPECT_EQ(s.programPath, "/opt/pool/");
  EXPECT_EQ(s.dataFileName, "WKCU02.DAT");
  // cv.N and text.N are indexed from 0: cv.31 is control(31) and text.2 is sharedTexts[2].
  EXPECT_EQ(s.control(31), -12);
  EXPECT_EQ(s.control(0), 2147483647);
  EXPECT_EQ(s.control(70), 5);
  EXPECT_EQ(s.sharedTexts[2], "OFFICE \\ POOL");
  EXPECT_EQ(s.sharedTexts[40], "last");
  // printer.N is indexed from 1: printer.1 lands in printerStrings[0] and printer.16 in
  // printerStrings[15].
  EXPECT_EQ(s.printerStrings[0], "LPT2:");
  EXPECT_EQ(s.printerStrings[1], "\x1b" "E\x0c");
  EXPECT_EQ(s.printerStrings[15], "\x1b&l0H");
  // Nothing else moved.
  EXPECT_EQ(s.printerStrings[2], "\x0c");
  EXPECT_EQ(s.control(cv::toneFrequency), 800);
}

TEST_F(PoolstateTest, SetRefusesAnythingElseAndLeavesTheFileAlone) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file, "--sample"}).status, 0);
  const std::string before = readWhole(file);
  // Covered are unknown names, indexes out of range (cv.71, text.41, printer.0, printer.17),
  // non-numbers, values past int range, bad escapes, names in the wrong case, and values the
  // sample's season, screens or scoring cannot take.
  for (const auto& bad : std::vector<std::string>{
           "pageLength=60", "cv.71=1", "text.41=x", "printer.0=x", "printer.17=x", "cv.x=1", "runMode",
           "runMode=two", "runMode=40000", "cv.2=2147483648", "normalForeground=32", "normalBackground=-1",
           "printer.2=\\q", "printer.2=\\x1", "printer.2=\\xZZ", "text.2=trailing\\", "RUNMODE=1",
           // What an element or its screen cannot hold; the sample season has 18 weeks.
           "week=19", "currentWeek=0", "cv.2=19", "weeksInSeason=22", "weeksInSeason=4", "slotsPerWeek=19",
           "slotsPerWeek=0", "highestPlayerNumber=100", "printerType=4", "printerType=0", "listSequence=4",
           "labelSequence=0", "labelLines=3", "labelLines=15", "paperSize=3", "headingMethod=0",
           // The scoring's own values, and prize percents over 100 (the sample's add up to 90).
           "picksWeek=4", "cv.50=4", "lastClosedWeek=0", "cv.51=0", "secondPrizePercent=41", "weeklyFee=-5",
           "tieBreakerRule=2"}) {
    // A good assignment first: all of them or none.
    auto r = poolstate({"set", file, "cv.31=99", bad});
    // Because a good cv.31=99 comes before each bad assignment, the file staying unchanged shows
    // the whole command was dropped, not just the bad part.
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << bad << ": " << r.err;
    EXPECT_EQ(readWhole(file), before) << bad;
  }
  // A set with no assignment is refused too.
  EXPECT_EQ(poolstate({"set", file}).status, 2);
}

TEST_F(PoolstateTest, SetTakesTheNamesOfControlValuesAndTexts) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  // Named assignments reach the same slots as cv.N and text.N; week names cv::currentWeek.
  auto r = poolstate({"set", file, "weeksInSeason=21", "week=21", "listSequence=3", "labelLines=14",
                      "reportTitle=THE POOL", "reportDirectory=out/", "poolNumber=-5", "weeklyFee=10",
                      "firstPrizePercent=60", "secondPrizePercent=40", "seasonPot=25"});
  ASSERT_EQ(r.status, 0) << r.err;
  const SharedState s = load(file);
  EXPECT_EQ(s.control(cv::currentWeek), 21);
  EXPECT_EQ(s.control(cv::weeksInSeason), 21);
  EXPECT_EQ(s.control(cv::listSequence), 3);
  EXPECT_EQ(s.control(cv::labelLines), 14);
  EXPECT_EQ(s.control(cv::poolNumber), -5);
  EXPECT_EQ(s.sharedTexts[text::reportTitle], "THE POOL");
  EXPECT_EQ(s.sharedTexts[text::reportDirectory], "out/");
  EXPECT_EQ(s.control(cv::weeklyFee), 10);
  EXPECT_EQ(s.control(cv::firstPrizePercent), 60);
  EXPECT_EQ(s.control(cv::secondPrizePercent), 40);
  EXPECT_EQ(s.control(cv::seasonPot), 25);
  // The scoring's own values are shown by name, beside the settings.
  const std::string shown = poolstate({"show", file}).out;
  // show prints cv.N, then the name padded to a column, then the value.
  EXPECT_NE(shown.find("cv.50  picksWeek              0\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("cv.52  weeklyFee              10\n"), std::string::npos) << shown;
}

// A side option's fee set while the option is off is kept, with a note on
// standard error that the option is off and how to turn it on.
TEST_F(PoolstateTest, SetOfAnOptionFeeWhileTheOptionIsOffSaysSo) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  const std::string gamesRightOff =
      "poolstate: note: gamesRightOptionFee is set, but the games-right option is off (gamesRightOption 0): no sheet "
      "shows its box; gamesRightOption=1 turns it on\n";
  const std::string mondayTieOff =
      "poolstate: note: mondayTieOptionFee is set, but the Monday-night / tie-breaker option is off (mondayTieOption "
      "0): no sheet shows its box; mondayTieOption=1 turns it on\n";
  struct Case {
    std::vector<std::string> assignments;
    std::string err;
  };
  // Every case runs against the same file, so the settings build up. Case 3 turns gamesRightOption
  // on, so case 4's cv.56=4 gives no note and leaves the fee at 4. The last case sets
  // mondayTieOptionFee back to 0. A note appears only when the fee is non-zero and its option is
  // still off.
  for (const Case& c : {
           Case{{"gamesRightOptionFee=2", "mondayTieOptionFee=2"}, gamesRightOff + mondayTieOff},
           Case{{"cv.57=3"}, mondayTieOff},
           // Turned on in the same command, or already on: no note.
           Case{{"gamesRightOptionFee=2", "gamesRightOption=1"}, ""},
           Case{{"cv.56=4"}, ""},
           // No fee, nothing to enter.
           Case{{"mondayTieOptionFee=0"}, ""},
       }) {
    std::vector<std::string> args{"set", file};
    args.insert(args.end(), c.assignments.begin(), c.assignments.end());
    auto r = poolstate(args);
    EXPECT_EQ(r.status, 0) << c.assignments[0];
    EXPECT_EQ(r.err, c.err) << c.assignments[0];
  }
  const SharedState s = load(file);
  EXPECT_EQ(s.control(cv::gamesRightOptionFee), 4);
  EXPECT_EQ(s.control(cv::mondayTieOptionFee), 0);
  EXPECT_EQ(s.control(cv::gamesRightOption), 1);
}

TEST_F(PoolstateTest, EveryRefusalExitsTwoWithOneLineAndEveryOtherFailureOne) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  // A one-game CSV; importing it with --season 2026 must be refused with a message saying the
  // state file is unchanged.
  std::FILE* csv = std::fopen(path("games.csv").c_str(), "w");
  std::fputs("week,date,away,home\n1,2026-09-13,A,B\n", csv);
  std::fclose(csv);
  // The file name carries an ESC sequence, which the error must echo as the text \x1b and never as
  // the raw byte.
  const std::string odd = path("odd\x1b[31mname.state");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // in the one line on standard error
  };
  const std::vector<Case> cases{
      {{"show", path("missing.state")}, 2, "missing.state: no such state file"},
      {{"show", dir.string()}, 2, "is a directory, not a state file"},
      {{"set", path("missing.state"), "week=2"}, 2, "no such state file"},
      {{"export-players", odd}, 2, "odd\\x1b[31mname.state: no such state file"},
      {{"import-schedule", file, path("missing.csv")}, 2, "missing.csv: no such file"},
      {{"import-schedule", file, path("games.csv"), "--season", "2026"}, 2, "; " + file + " is unchanged"},
      {{"import-players", file}, 2, "CSV is required"},
      {{"new", path("b.state"), "--printer-type", "7"}, 2, "--printer-type"},
      {{"export-schedule", file, "-o", path("no/such/dir.csv")}, 1, "dir.csv: cannot write"},
  };
  const std::string before = readWhole(file);
  for (const auto& c : cases) {
    auto r = poolstate(c.args);
    // Refusals must exit 2 and the failed write to a missing folder must exit 1; every case ends
    // its standard error with a newline and has no ESC byte in it.
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The last line says why; no control byte reaches the terminal.
    EXPECT_TRUE(r.err.ends_with("\n") && r.err.find('\x1b') == std::string::npos) << r.err;
  }
  // Not one of these failures may touch the state file.
  EXPECT_EQ(readWhole(file), before);

  // A message nobody can read is a failure too.
  const std::string command = shellQuoted(std::string(POOLSHEETS_BIN_DIR) + "/poolstate") + " new " +
                              shellQuoted(path("c.state")) + " >/dev/full 2>" + shellQuoted(path("err.txt"));
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(readWhole(path("err.txt")).find("standard output"), std::string::npos);
}

TEST_F(PoolstateTest, ASeasonComesInAndGoesOutThroughFiles) {
  const std::string file = path("pool.state");
  auto created = poolstate({"new", file});
  ASSERT_EQ(created.status, 0);
  // A new state has no games, and its output points to import-schedule.
  EXPECT_NE(created.out.find("no games yet: poolstate import-schedule"), std::string::npos) << created.out;

  const std::string sample = path("sample.state");
  ASSERT_EQ(poolstate({"new", sample, "--sample"}).status, 0);
  ASSERT_EQ(poolstate({"export-schedule", sample, "-o", path("games.csv")}).status, 0);
  ASSERT_EQ(poolstate({"export-players", sample, "-o", path("players.csv")}).status, 0);
  auto games = poolstate({"import-schedule", file, path("games.csv")});
  ASSERT_EQ(games.status, 0) << games.err;
  // The sample season goes through the CSV as 272 games in 18 weeks with 32 teams.
  EXPECT_EQ(games.out, "poolstate: imported 272 games in 18 weeks, 32 teams\n");
  auto players = poolstate({"import-players", file, path("players.csv")});
  ASSERT_EQ(players.status, 0) << players.err;

  SharedState a = load(sample);
  const SharedState b = load(file);
  // The 3rd-place money the closed week booked (extraLong1) is no column of the players' CSV.
  for (int n = 1; n < kPlayers; ++n) PlayerRecord(a, n).setNumber(field::extraLong1, 0);
  // After that column is cleared, the imported player table must equal the sample's byte for byte,
  // and a fresh schedule export must match the CSV that went in.
  EXPECT_TRUE(a.playerTable == b.playerTable);
  EXPECT_EQ(b.control(cv::weeksInSeason), 18);
  EXPECT_EQ(poolstate({"export-schedule", file}).out, readWhole(path("games.csv")));
}

TEST_F(PoolstateTest, SetRefusesAFileAnotherProgramHoldsAndAFileThatIsNoState) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  const std::string before = readWhole(file);
  {
    runtime::StateFile held(file);
    auto r = poolstate({"set", file, "runMode=2"});
    EXPECT_EQ(r.status, 2);
    // Another holder makes set exit 2 with an "in use" message.
    EXPECT_NE(r.err.find("in use"), std::string::npos) << r.err;
    EXPECT_EQ(readWhole(file), before);
  }

  // Cut short after the header: refused, and left as it is.
  {
    // This holder is closed when its scope ends, before set runs, so the refusal that follows
    // comes from the contents and not from a lock.
    runtime::StateFile f(file);
    f.write({'P', 'O', 'O', 'L', 'S', 'T', 'A', 'T', 1, 0, 1});
  }
  const std::string cut = readWhole(file);
  auto r = poolstate({"set", file, "runMode=2"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(readWhole(file), cut);
  // The refusal message names the file.
  EXPECT_NE(r.err.find(file), std::string::npos) << r.err;

  // A refused file gets nothing new beside it, not even a lock file.
  const std::string stray = path("stray.state");
  // A file that holds only the eight letters.
  std::ofstream(stray, std::ios::binary) << "POOLSTAT";
  EXPECT_EQ(poolstate({"set", stray, "runMode=2"}).status, 2);
  // No .lock file may appear beside a file that was refused.
  EXPECT_FALSE(std::filesystem::exists(stray + ".lock"));
}

TEST_F(PoolstateTest, ShowPrintsSettingsPrinterStringsPlayersAndSchedule) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file, "--sample", "--printer-type", "2"}).status, 0);
  // The escapes set here must come back from show exactly as written, with 0x7F and 0xE9 shown as
  // \x7F and \xE9.
  ASSERT_EQ(poolstate({"set", file, "printer.11=\\e(s0B\\x7F\\xE9"}).status, 0);
  // show needs no lock: it works while poolsheets holds the file.
  runtime::StateFile held(file);
  // show must work while the file is held.
  auto r = poolstate({"show", file});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& out = r.out;
  for (const char* expected : {
           "runMode           1",
           "cv.31  poolNumber             7",
           "text.2   reportTitle      \"ACME CORP OFFICE POOL\"",
           "printer.2   startOfReport       \"\\eE\\e(10U\\e(s0p10.00h12.00v0s0b3T\"",
           "printer.3   formFeed            \"\\e&l0H\"",
           "printer.11  boldOff             \"\\e(s0B\\x7F\\xE9\"",
           "Players (36 active)",
           "Robert J Anderson",
           "Week 1  16 games  from 09-10-26",
           "THU 11-26-26",
       })
    EXPECT_NE(out.find(expected), std::string::npos) << "missing: " << expected;
  // No raw control byte reaches the output.
  for (char c : out) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << static_cast<int>(c);
}

// Inside the JSON the backslash of an escape is doubled, so \\eP in the text stands for the
// printer string written \eP.
TEST_F(PoolstateTest, ShowJsonCarriesTheSameData) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file, "--sample", "--printer-type", "1"}).status, 0);
  auto r = poolstate({"show", file, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* expected : {
           "\"runMode\":1",
           "\"stateReady\":-1",
           "\"poolNumber\":7",
           "\"startOfReport\":\"\\\\eP\"",
           "\"formFeed\":\"\\\\x0C\"",
           "\"lastName\":\"Anderson\"",
           "\"awayName\":",
           "\"dateCode\":4091026",
           "\"date\":\"09-10-26\"",
       })
    EXPECT_NE(r.out.find(expected), std::string::npos) << "missing: " << expected;
  // The output must be one object, starting at the first byte and ending in } and a newline.
  EXPECT_EQ(r.out.front(), '{');
  EXPECT_EQ(r.out.substr(r.out.size() - 2), "}\n");
}

// An eight-letter header that differs from POOLSTAT must be refused: status 2, nothing on standard
// output, and one line on standard error.
TEST_F(PoolstateTest, ShowRefusesAFileThatIsNoState) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  {
    runtime::StateFile f(file);
    f.write({'N', 'O', 'T', 'A', 'S', 'T', 'A', 'T', 1, 0});
  }
  auto r = poolstate({"show", file});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(PoolstateTest, SetPrinterTypeBringsThatTypesPrinterStrings) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file, "--printer-type", "3", "--port", "LPT2:"}).status, 0);
  ASSERT_EQ(poolstate({"set", file, "printerType=1"}).status, 0);
  // Changing printerType loads that type's default strings and keeps the port LPT2:.
  EXPECT_EQ(load(file).printerStrings, printerStringsFor(PrinterType::Epson, "LPT2:"));

  // Strings given in the same command are the user's own.
  auto r = poolstate({"set", file, "printerType=2", "printer.3=\\x0C"});
  ASSERT_EQ(r.status, 0) << r.err;
  const SharedState s = load(file);
  EXPECT_EQ(s.printerType, 2);
  // With a printer.N in the same command, the strings expected after printerType=2 are the Epson
  // set already in the file, with only printer.3 (index 2) changed. The type's own defaults are
  // not loaded.
  EXPECT_EQ(s.printerStrings, [] {
    auto strings = printerStringsFor(PrinterType::Epson, "LPT2:");
    strings[2] = "\x0c";
    return strings;
  }());
}

// Binary mode writes the bytes exactly, with no newline translation.
void writeFile(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST_F(PoolstateTest, ImportsGiveASummaryAndLeaveRowsOfPlayersInThePoolAlone) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file, "--sample"}).status, 0);
  ASSERT_EQ(poolstate({"export-players", file, "-o", path("players.csv")}).status, 0);
  auto again = poolstate({"import-players", file, path("players.csv")});
  ASSERT_EQ(again.status, 0) << again.err;
  // Importing the sample's own export changes nothing: all 36 rows match players already in the
  // pool.
  EXPECT_EQ(again.out, "poolstate: imported 0 new players, 0 updated, 36 unchanged\n");
  EXPECT_EQ(activePlayers(load(file)), 36);

  // Row 2 changes an existing player's notes, and row 3 adds a player whose first name has a
  // non-ASCII UTF-8 letter.
  writeFile(path("more.csv"), "firstName,lastName,notes\nRobert,Anderson,CHANGED\n\xC5\x81ukasz,Nowak,\n");
  auto more = poolstate({"import-players", file, path("more.csv"), "--transliterate"});
  ASSERT_EQ(more.status, 0) << more.err;
  // The output must be exactly two lines. The first is the transliteration note checked below; the
  // second is the summary, where the changed row is counted as unchanged because --replace was not
  // given.
  EXPECT_EQ(more.out,
            more.out.substr(0, more.out.find('\n') + 1) +
                "poolstate: imported 1 new player, 0 updated, 1 unchanged (1 row differs from the pool: --replace "
                "updates them)\n");
  EXPECT_NE(more.out.find("more.csv:3: firstName \"\xC5\x81ukasz\" becomes \"Lukasz\""), std::string::npos) << more.out;
}

TEST_F(PoolstateTest, ARowCutShortIsRefusedAndLosesNothing) {
  // A file cut mid-row, as a failed copy leaves it, brought in with --replace.
  const std::string file = path("r.state");
  ASSERT_EQ(poolstate({"new", file, "--sample"}).status, 0);
  ASSERT_EQ(poolstate({"export-players", file, "-o", path("full.csv")}).status, 0);
  writeFile(path("cut.csv"), readWhole(path("full.csv")).substr(0, 700));
  const std::string before = readWhole(file);
  auto r = poolstate({"import-players", file, path("cut.csv"), "--replace"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cut.csv:3: 19 fields where the header has 30 (a row cut short?)"), std::string::npos) << r.err;
  // The state file stays as it was even with --replace.
  EXPECT_EQ(readWhole(file), before);
}

TEST_F(PoolstateTest, ProblemsStopAfterAScreenfulWithACountOfTheRest) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  std::string csv = "week,date,away,home\n";
  // Every row has week 0, so each of the 5000 rows is a problem.
  for (int i = 0; i < 5000; ++i) csv += "0,2026-09-13,A,B\n";
  writeFile(path("games.csv"), csv);
  auto r = poolstate({"import-schedule", file, path("games.csv")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 22) << r.err;
  EXPECT_NE(r.err.find("games.csv:21: week \"0\""), std::string::npos);
  EXPECT_NE(r.err.find("\n... and 4980 more\npoolstate: " + path("games.csv") + ": 5000 problems; "), std::string::npos)
      << r.err;
}

TEST_F(PoolstateTest, ACsvThatIsNoFileOrTooLargeIsRefusedBeforeTheLock) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  ASSERT_EQ(::mkfifo(path("fifo.csv").c_str(), 0600), 0);
  {
    std::ofstream big(path("big.csv"), std::ios::binary);
    big << "week,date,away,home\n";
  }
  // The file is 4 MiB plus one byte (4194305 bytes), one byte past the limit.
  fs::resize_file(path("big.csv"), (std::uintmax_t{4} << 20) + 1);
  // Held as poolsheets holds it: a refusal that came after the lock would say "in use".
  runtime::StateFile held(file);
  const std::string before = readWhole(file);
  // A FIFO, a character device, an oversized file and a missing file each get their own message
  // and not "in use", which shows each check runs before the lock is taken.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"import-schedule", file, path("fifo.csv")}, "fifo.csv: not a regular file"},
      {{"import-players", file, "/dev/zero"}, "/dev/zero: not a regular file"},
      {{"import-players", file, path("big.csv")}, "big.csv: larger than 4 MiB"},
      {{"import-schedule", file, path("missing.csv")}, "missing.csv: no such file"},
  };
  for (const auto& [args, message] : cases) {
    auto r = poolstate(args);
    EXPECT_EQ(r.status, 2) << args[2];
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(readWhole(file), before);
}

TEST_F(PoolstateTest, ExportsReplaceTheirFileWholeAndNeverTheStateFile) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file, "--sample"}).status, 0);
  const std::string before = readWhole(file);
  fs::create_symlink(file, path("link.csv"));
  fs::create_hard_link(file, path("hard.csv"));
  // Any output that reaches the state file or its lock is refused: the file itself, a symlink to
  // it, a hard link to it, the lock, and a path through ./.
  for (const std::string& output : {file, path("link.csv"), path("hard.csv"), file + ".lock",
                                    path("./pool.state")}) {
    for (const char* command : {"export-players", "export-schedule"}) {
      auto r = poolstate({command, file, "-o", output});
      EXPECT_EQ(r.status, 2) << command << " -o " << output;
      EXPECT_NE(r.err.find("is the state file or its lock"), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(readWhole(file), before);

  // An export over an older one: replaced whole, its mode kept, nothing left beside it.
  writeFile(path("players.csv"), "old export\n");
  // Mode 0640 on the old export must survive its replacement.
  fs::permissions(path("players.csv"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(poolstate({"export-players", file, "-o", path("players.csv")}).status, 0);
  // Writing to -o must give the same bytes as the export printed to standard output.
  EXPECT_EQ(readWhole(path("players.csv")), poolstate({"export-players", file}).out);
  EXPECT_EQ(fs::status(path("players.csv")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A device is written as it is: a full one fails and says so.
  auto full = poolstate({"export-players", file, "-o", "/dev/full"});
  // /dev/full is written to directly, so the write fails with status 1.
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("/dev/full: cannot write"), std::string::npos) << full.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // The folder must hold only the names listed; any other entry would be something an export or
  // refusal left behind.
  EXPECT_EQ(names, (std::vector<std::string>{"hard.csv", "link.csv", "players.csv", "pool.state", "pool.state.lock",
                                             "reports", "stderr.txt"}));
}

TEST_F(PoolstateTest, ShowPrintsAccentedNamesAsTheyRead) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  // The CSV is UTF-8, with accented letters in both names.
  writeFile(path("players.csv"), "firstName,lastName\nJos\xC3\xA9,N\xC3\xBA\xC3\xB1""ez\n");
  ASSERT_EQ(poolstate({"import-players", file, path("players.csv")}).status, 0);
  // The é is stored as code page 437 byte 0x82 in the record.
  EXPECT_EQ(runtime::trimRight(playerText(load(file), 1, field::firstName)), "Jos\x82");
  // show turns the stored bytes back into UTF-8 and pads the name column.
  EXPECT_NE(poolstate({"show", file}).out.find("  1  Jos\xC3\xA9 N\xC3\xBA\xC3\xB1""ez      "), std::string::npos);
  EXPECT_NE(poolstate({"show", file, "--json"}).out.find("\"firstName\":\"Jos\xC3\xA9\""), std::string::npos);
}

TEST_F(PoolstateTest, HelpAndVersion) {
  auto help = poolstate({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("printer.N"), std::string::npos);
  // Each command's --week says what it takes without one.
  for (const auto& [command, words] : std::vector<std::pair<std::string, std::string>>{
           {"import-picks", "the file's week column, else the current week"},
           {"results", "the held week"},
           {"reopen-week", "the last closed week"}}) {
    // Each command's own --help must say which week it uses when --week is not given.
    auto commandHelp = poolstate({command, "--help"});
    EXPECT_EQ(commandHelp.status, 0) << command;
    EXPECT_NE(commandHelp.out.find(words), std::string::npos) << commandHelp.out;
  }
  auto version = poolstate({"--version"});
  EXPECT_EQ(version.status, 0);
  // --version prints the tool name, POOLSHEETS_VERSION and a newline.
  EXPECT_EQ(version.out, std::string("poolstate ") + POOLSHEETS_VERSION + "\n");
}

}  // namespace
}  // namespace poolsheets::testing
