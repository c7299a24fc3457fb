// The ZOV stand-in on the virtual terminal, and its command line.

#include "zov/launcher.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "poolstate/pool_setup.h"
#include "runtime/state_file.h"
#include "runtime/text.h"
#include "support/virtual_terminal.h"
#include "tools/tool_test_support.h"
#include "support/virtual_process.h"

namespace poolsheets::testing {
namespace {

// Pool 7, week 12, with program path /opt/pool/; the launcher hands over to that path plus
// "poolsheets".
SharedState launcherState() {
  SharedState s = tools::newPoolState({PrinterType::Epson, "LPT1:", "/opt/pool/"});
  s.control(cv::poolNumber) = 7;
  s.control(cv::currentWeek) = 12;
  return s;
}

// Drives runLauncher entirely in memory: keys come from the virtual terminal, starts go to the
// virtual process, and the write callback stands in for saving the state file.
struct Launcher {
  SharedState state = launcherState();
  runtime::VirtualTerminal terminal;
  runtime::Console console{terminal};
  runtime::VirtualProcess process;
  std::vector<std::int16_t> writtenModes;  // runMode at each write of the state
  std::string failWrite;                   // non-empty: the write fails with this message
  // Records runMode at the moment of each write, so the tests can check the order: the mode is set
  // before the write and the write happens before the start.
  tools::LauncherServices services{console, process, "/data/pool.state", [this] {
                                     if (!failWrite.empty()) throw runtime::StateFileError(failWrite);
                                     writtenModes.push_back(state.runMode);
                                   }};

  std::string row(int r) const { return console.screen().rowText(r); }
  std::string textAt(int r, int column, std::size_t length) const {
    return row(r).substr(static_cast<std::size_t>(column - 1), length);
  }
  std::uint8_t attrAt(int r, int c) const { return console.screen().attrAt(r, c); }
  // reverse swaps the two normal colours; the row-25 messages use it.
  std::uint8_t normal() const { return runtime::colourByte(state.normalForeground, state.normalBackground); }
  std::uint8_t reverse() const { return runtime::colourByte(state.normalBackground, state.normalForeground); }
  int run() { return tools::runLauncher(state, services); }
};

TEST(ZovLauncher, ShowsPoolWeekChoicesAndExitInTheNormalColours) {
  Launcher l;
  // ESC typed alone lets the first screen be checked and the launcher return 0.
  l.terminal.type("\x1b");
  EXPECT_EQ(l.run(), 0);

  const std::string title = "FOOTBALL POOL";
  std::string row1 = runtime::blanks(80);
  row1.replace(0, 8, " POOL 7 ");
  // Per the check below, the 13-character title starts at column 34. Index 71 is column 72, so
  // "WEEK 12 " ends at column 79.
  row1.replace(static_cast<std::size_t>(runtime::centreColumn(13) - 1), title.size(), title);
  row1.replace(71, 8, "WEEK 12 ");
  EXPECT_EQ(l.row(1), row1);
  EXPECT_EQ(runtime::centreColumn(13), 34);
  EXPECT_EQ(l.textAt(4, 21, 37), " 1 - Maintain Player Records & Lists ");
  EXPECT_EQ(l.textAt(6, 21, 30), " 2 - Print Player Pick Sheets ");
  EXPECT_EQ(l.textAt(25, 71, 10), "ESC=EXIT  ");
  for (int r : {2, 3, 5, 7, 24}) EXPECT_EQ(runtime::trim(l.row(r)), "") << "row " << r;
  EXPECT_EQ(l.attrAt(1, 1), l.normal());
  EXPECT_EQ(l.attrAt(4, 22), l.normal());
  EXPECT_EQ(l.attrAt(25, 71), l.normal());
  EXPECT_EQ(l.attrAt(12, 40), l.normal());
  // Leaving with ESC neither writes the state nor starts anything.
  EXPECT_TRUE(l.writtenModes.empty());
  EXPECT_TRUE(l.process.attempts.empty());
}

TEST(ZovLauncher, AChoiceSetsRunModeWritesTheStateAndStartsPoolsheets) {
  for (std::int16_t mode : {std::int16_t{1}, std::int16_t{2}}) {
    Launcher l;
    l.state.runMode = 0;
    // The character '1' or '2', made from the mode number.
    l.terminal.type(std::string(1, static_cast<char>('0' + mode)));
    try {
      l.run();
      FAIL() << "no hand-over for choice " << mode;
    } catch (const runtime::HandedOver& h) {
      // The hand-over carries the state file's path as its single argument.
      EXPECT_EQ(h.programFile, "/opt/pool/poolsheets");
      EXPECT_EQ(h.arguments, std::vector<std::string>{"/data/pool.state"});
    }
    EXPECT_EQ(l.state.runMode, mode);
    // Written before the hand-over, with the new mode in it.
    EXPECT_EQ(l.writtenModes, std::vector<std::int16_t>{mode});
  }
}

TEST(ZovLauncher, OtherKeysSoundTheErrorToneAndChangeNothing) {
  Launcher l;
  // "3", "a", Enter and F1 each give one tone, four in all, and runMode keeps its value of 1 from
  // launcherState.
  l.terminal.type("3a\r");
  l.terminal.pressScan(runtime::scan::F1);
  l.terminal.type("\x1b");
  EXPECT_EQ(l.run(), 0);
  EXPECT_EQ(l.terminal.tones.size(), 4u);
  EXPECT_EQ(l.terminal.tones.front(), (runtime::Tone{800, 4}));
  EXPECT_EQ(l.state.runMode, 1);
  EXPECT_TRUE(l.writtenModes.empty());
}

TEST(ZovLauncher, AProgramThatCannotStartIsReportedOnRow25AndTheLauncherStays) {
  Launcher l;
  // The virtual process refuses the start with ENOENT, and the message spells out that error in
  // capitals.
  l.process.failWith = ENOENT;
  l.terminal.type("2");
  try {
    l.run();
    // Running out of keys shows that the launcher waited for a key after the message, rather than
    // returning.
    FAIL() << "the launcher should wait for a key after the message";
  } catch (const runtime::KeyScriptEnded&) {
  }
  const std::string message = " CANNOT START /opt/pool/poolsheets: NO SUCH FILE OR DIRECTORY - PRESS ANY KEY ";
  const int column = runtime::centreColumn(static_cast<int>(message.size()));
  std::string bar = runtime::blanks(80);
  bar.replace(static_cast<std::size_t>(column - 1), message.size(), message);
  // The message is centred on an otherwise blank row that is reversed from column 1 to 80.
  EXPECT_EQ(l.row(25), bar);
  EXPECT_EQ(l.attrAt(25, 1), l.reverse());
  EXPECT_EQ(l.attrAt(25, 80), l.reverse());

  // A key brings the launcher back; the mode was written all the same.
  Launcher again;
  again.process.failWith = ENOENT;
  // "x" clears the message and ESC then leaves, so there is one attempt and one write.
  again.terminal.type("2x\x1b");
  EXPECT_EQ(again.run(), 0);
  EXPECT_EQ(again.textAt(25, 71, 8), "ESC=EXIT");
  EXPECT_EQ(again.attrAt(25, 1), again.normal());
  EXPECT_EQ(again.process.attempts.size(), 1u);
  // The state is written even though the start then fails.
  EXPECT_EQ(again.writtenModes, std::vector<std::int16_t>{2});
}

TEST(ZovLauncher, AStateThatCannotBeWrittenStartsNothing) {
  Launcher l;
  // When the write throws, no start is attempted.
  l.failWrite = "/data/pool.state: cannot save (replacing the file): No space left on device";
  l.terminal.type("1x\x1b");
  EXPECT_EQ(l.run(), 0);
  EXPECT_TRUE(l.process.attempts.empty());

  Launcher shown;
  shown.failWrite = "/data/pool.state: disk full";
  shown.terminal.type("1");
  EXPECT_THROW(shown.run(), runtime::KeyScriptEnded);
  EXPECT_NE(shown.row(25).find("STATE FILE NOT WRITTEN: /data/pool.state: disk full - PRESS ANY KEY"),
            std::string::npos)
      << shown.row(25);
}

TEST(ZovLauncher, ALongMessageIsCutButStillAsksForAKey) {
  Launcher l;
  // A long path makes the message too wide: its front is cut to "...", while the end with the
  // error and the key prompt is kept.
  l.state.programPath = "/a/very/long/installation/directory/that/goes/on/and/on/for/ever/";
  l.process.failWith = EACCES;
  l.terminal.type("1");
  EXPECT_THROW(l.run(), runtime::KeyScriptEnded);
  const std::string row = l.row(25);
  EXPECT_NE(row.find(" CANNOT START ..."), std::string::npos) << row;
  EXPECT_NE(row.find("/for/ever/poolsheets: PERMISSION DENIED - PRESS ANY KEY "), std::string::npos) << row;
}

// The state written for real: the file holds the chosen mode afterwards.
class ZovStateFile : public ScratchDirectory {};

// Uses a real state file made by the poolstate tool, instead of the in-memory callback.
TEST_F(ZovStateFile, TheChosenModeIsOnDiskBeforeTheHandOver) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);
  SharedState state = load(file);
  runtime::StateFile stateFile(file);
  runtime::VirtualTerminal terminal;
  runtime::Console console(terminal);
  runtime::VirtualProcess process;
  tools::LauncherServices services{console, process, file,
                                   [&] { stateFile.write(encodeState(state)); }};
  terminal.type("2");
  EXPECT_THROW(tools::runLauncher(state, services), runtime::HandedOver);
  EXPECT_EQ(load(file).runMode, 2);
  ASSERT_EQ(process.attempts.size(), 1u);
  // The program path set by "poolstate new" is the canonical bin directory.
  EXPECT_EQ(process.attempts[0].programFile, std::string(std::filesystem::canonical(POOLSHEETS_BIN_DIR)) + "/poolsheets");
}

TEST_F(ZovStateFile, TheCommandLineRefusesBeforeTouchingTheTerminal) {
  const std::string file = path("pool.state");
  ASSERT_EQ(poolstate({"new", file}).status, 0);

  {
    // While this StateFile is open, ZOV refuses with status 2 and "in use" and draws nothing on
    // standard output.
    runtime::StateFile held(file);
    auto r = run("ZOV", {file});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("in use"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());  // nothing drawn
  }

  // A state that is not set up gives status 3 and exactly one line of error.
  ASSERT_EQ(poolstate({"set", file, "stateReady=0"}).status, 0);
  auto notSetUp = run("ZOV", {file});
  EXPECT_EQ(notSetUp.status, 3);
  EXPECT_EQ(std::count(notSetUp.err.begin(), notSetUp.err.end(), '\n'), 1) << notSetUp.err;
  EXPECT_TRUE(notSetUp.out.empty());

  {
    runtime::StateFile f(file);
    // Four bytes that do not decode as a state give status 2 and an error naming the file.
    f.write({'P', 'O', 'O', 'L'});
  }
  auto notState = run("ZOV", {file});
  EXPECT_EQ(notState.status, 2);
  EXPECT_NE(notState.err.find(file), std::string::npos) << notState.err;
  EXPECT_TRUE(notState.out.empty());

  // A missing argument and a missing file both give status 2.
  EXPECT_EQ(run("ZOV", {}).status, 2);
  EXPECT_EQ(run("ZOV", {path("missing.state")}).status, 2);
  auto version = run("ZOV", {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("ZOV ") + POOLSHEETS_VERSION + "\n");
  EXPECT_EQ(run("ZOV", {"--help"}).status, 0);
}

}  // namespace
}  // namespace poolsheets::testing
