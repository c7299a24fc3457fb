// The suite's menu on the virtual console.

#include <gtest/gtest.h>

#include <tuple>
#include <deque>

#include "app/zov_menu.h"
#include "console/key_script.h"
#include "state/player_table.h"
#include "runtime/state_file.h"
#include "runtime/text.h"
#include "scoring/pool_builder.h"
#include "support/harness.h"
#include "support/virtual_terminal.h"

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

TEST(ZovMenu, ACloseThatWouldOverfillTheSeasonPotIsRefusedAndNothingIsSaved) {
  // Week 5 ready to close with $4 of remainder, the pot $2 below its top.
  PoolBuilder pool;
  pool.results("1212").total(40).money(10, 50, 30, 15).control(cv::seasonPot, 999'999'997);
  pool.sheet(3, "1212", "40").sheet(7, "2121", "30");
  // What a close writes; the screens' own elements (the status line they
  // save, the field request) are no part of it.
  auto poolData = [](const SharedState& st) {
    return std::tuple{st.controlValues, st.scheduleTable, st.playerTable, st.playerPicks, st.playerEntries};
  };
  const auto before = poolData(pool.state());

  Harness h(pool);
  h.type("6");
  EXPECT_THROW(runZovMenu(h.program), runtime::KeyScriptEnded) << "the refusal waits for a key";
  EXPECT_EQ(runtime::trim(h.row(25)), "THE SEASON POT WOULD BE $1000000001, OVER $999999999 - PRESS ANY KEY");
  EXPECT_TRUE(poolData(h.state) == before);

  // Whatever is typed next, the pool stays as it was and the menu ends normally.
  Harness again(pool);
  again.type("6Y\x1b");
  EXPECT_EQ(runZovMenu(again.program), 0);
  EXPECT_TRUE(poolData(again.state) == before);
  EXPECT_EQ(again.statesWritten, 1) << "only the save of ESC at the menu, with the pool as it was";
}

// Keys typed for the menu wait for the menu; the report's look for ESC
// between its lines finds only the keys put there for it.
class ReportTerminal : public runtime::VirtualTerminal {
 public:
  std::deque<runtime::Key> polled;
  std::optional<runtime::Key> pollKey() override {
    if (polled.empty()) return std::nullopt;
    const runtime::Key key = polled.front();
    polled.pop_front();
    return key;
  }
};

// After a report, row 25 says where it went, beside "ESC=EXIT", and the menu
// asks for the next choice at once.
TEST(ZovMenu, RowTwentyFiveSaysWhereAReportWent) {
  struct Case {
    const char* name;
    std::int32_t reportToFile;
    const char* leadsTo;  // what LPT1: led to
    bool escDuringReport;
    const char* expected;  // columns 1..69
  };
  const std::string pdf = "/home/ann/pool-pdfs/season-standings-20261213-174501-1.pdf";
  for (const Case c : {
           Case{"a device", 0, "/dev/usb/lp0", false, " SENT TO LPT1: /dev/usb/lp0"},
           Case{"a spooler", 0, "|lp -d office -o raw", false, " SENT TO LPT1: |lp -d office -o raw"},
           Case{"a port alone", 0, "", false, " SENT TO LPT1:"},
           // The file's end is kept: its name says which report it is.
           Case{"a PDF file", 0, pdf.c_str(), false,
                " SENT TO LPT1: ...n/pool-pdfs/season-standings-20261213-174501-1.pdf"},
           Case{"a report file", 1, "", false, " WRITTEN TO /srv/pool/reports/STANDING.RPT"},
           Case{"a cancel", 0, "/dev/usb/lp0", true, " REPORT CANCELLED"},
       }) {
    BasicHarness<ReportTerminal> h;
    h.state.programPath = "/opt/pool/";
    // A player, so that the standings have a line after which ESC is looked for.
    PlayerRecord player(h.state, 3);
    player.setText(field::status, "A");
    player.setText(field::lastName, "Lee");
    h.state.control(cv::reportToFile) = c.reportToFile;
    h.state.sharedTexts[text::reportDirectory] = "/srv/pool/reports/";
    h.devices.leadsTo["LPT1:"] = c.leadsTo;
    h.type("7\x1b");
    if (c.escDuringReport) h.terminal.polled.push_back(runtime::kEsc);
    EXPECT_EQ(runZovMenu(h.program), 0) << c.name;
    std::string expected = c.expected;
    expected.resize(69, ' ');
    EXPECT_EQ(h.textAt(25, 1, 69), expected) << c.name;
    EXPECT_EQ(h.attrAt(25, 2), h.reverseAttr()) << c.name;
    EXPECT_EQ(h.textAt(25, 71, 8), "ESC=EXIT") << c.name;
  }
}

}  // namespace
}  // namespace poolsheets::testing
