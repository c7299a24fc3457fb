// The suite's menu on the virtual console.

#include <gtest/gtest.h>

#include "app/zov_menu.h"
#include "console/key_script.h"
#include "runtime/state_file.h"
#include "runtime/text.h"
#include "support/harness.h"

namespace poolsheets::testing {
namespace {

struct Menu {
  Menu() {
    h.state.programPath = "/opt/pool/";
    h.state.control(cv::poolNumber) = 7;
    h.state.control(cv::currentWeek) = 12;
  }
  int run() { return runZovMenu(h.program); }
  Harness h;
};

TEST(ZovMenu, ShowsTheEightChoicesInThePoolsColours) {
  Menu m;
  m.h.type("\x1b");
  EXPECT_EQ(m.run(), 0);
  const std::string title = "OFFICE FOOTBALL POOL";
  std::string row1 = runtime::blanks(80);
  row1.replace(0, 8, " POOL 7 ");
  row1.replace(29, title.size(), title);
  row1.replace(71, 8, "WEEK 12 ");
  EXPECT_EQ(m.h.row(1), row1);
  const char* lines[] = {" 1 - Maintain Player Records & Lists", " 2 - Print Player Pick Sheets",
                         " 3 - Enter Player Picks",            " 4 - Enter Game Results",
                         " 5 - Print Week Results",             " 6 - Close Or Reopen A Week",
                         " 7 - Print Season Standings",         " 8 - Print Master Pick Sheet"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(m.h.rowTrimmed(4 + 2 * i), std::string(20, ' ') + lines[i]);
    EXPECT_EQ(runtime::trim(m.h.row(5 + 2 * i)), "");
  }
  EXPECT_EQ(m.h.textAt(20, 14, 6), "Option");
  EXPECT_EQ(m.h.textAt(25, 71, 8), "ESC=EXIT");
  EXPECT_EQ(m.h.attrAt(4, 22), m.h.normalAttr());
  // ESC leaves only with the state written.
  EXPECT_EQ(m.h.statesWritten, 1);
}

TEST(ZovMenu, ChoicesOneAndTwoSetRunModeWriteTheStateAndStartPoolsheets) {
  for (std::int16_t mode : {std::int16_t{1}, std::int16_t{2}}) {
    Menu m;
    m.h.type(std::string(1, static_cast<char>('0' + mode)));
    try {
      m.run();
      FAIL() << "no hand-over for choice " << mode;
    } catch (const runtime::HandedOver& over) {
      EXPECT_EQ(over.programFile, "/opt/pool/poolsheets");
      EXPECT_EQ(over.arguments, std::vector<std::string>{"/tmp/pool.state"});
    }
    EXPECT_EQ(m.h.state.runMode, mode);
    EXPECT_EQ(m.h.statesWritten, 1);
  }
}

TEST(ZovMenu, AStartThatFailsSaysWhyAndTheMenuComesBack) {
  Menu m;
  m.h.process.failWith = ENOENT;
  m.h.type("1");
  m.h.type(" ");  // the key at the message
  m.h.type("\x1b");
  EXPECT_EQ(m.run(), 0);
  EXPECT_EQ(m.h.process.attempts.size(), 1u);

  // The disk is freed before the ESC that ends.
  Menu unwritable;
  int writes = 0;
  unwritable.h.program.writeState = [&writes] {
    if (++writes == 1) throw runtime::StateFileError("disk full");
  };
  unwritable.h.type("2 \x1b");
  EXPECT_EQ(unwritable.run(), 0);
  EXPECT_TRUE(unwritable.h.process.attempts.empty());
}

TEST(ZovMenu, OtherDigitsAreRefusedWithTheTone) {
  Menu m;
  m.h.type("09\x1b");
  EXPECT_EQ(m.run(), 0);
  EXPECT_EQ(m.h.terminal.tones.size(), 2u);
}

TEST(ZovMenu, TheWeeksScreensRunHereAndComeBackToTheMenu) {
  Menu m;
  // Choice 6 with nothing held: the refusal waits for a key; then the menu again.
  m.h.type("6 \x1b");
  EXPECT_EQ(m.run(), 0);
  EXPECT_EQ(m.h.rowTrimmed(4), std::string(20, ' ') + " 1 - Maintain Player Records & Lists");
  EXPECT_TRUE(m.h.process.attempts.empty());
}

}  // namespace
}  // namespace poolsheets::testing
