#include "console/error_traps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using testing::Harness;

const std::string kRight(4, '\x10');
const std::string kLeft(4, '\x11');

std::string row25At(int column, const std::string& message) {
  std::string r(80, ' ');
  r.replace(static_cast<std::size_t>(column - 1), message.size(), message);
  return r;
}

// A screen with something to lose: row 1 and row 24 show text, row 25 holds
// key hints in three colours, one of them blinking.
struct TrapFixture {
  TrapFixture() {
    auto& s = h.screen();
    s.printAt(1, 1, " POOL 12");
    s.printAt(24, 3, "last row of the screen's body");
    s.setColours(14, 1);
    s.printAt(25, 2, "F9=PRINT");
    s.setColours(16 + 12, 4);  // blinking
    s.printAt(25, 40, "PRINTING");
    s.setColours(0, 7);
    s.printAt(25, 71, "ESC=EXIT");
    s.setColours(3, 2);  // colours in force when the failure arrives
    before = h.screen();
    h.console.setIdleHook([this] { shots.push_back(h.screen()); });
    h.type("k");
  }

  void expectRow25AsBefore() {
    for (int c = 1; c <= 80; ++c) {
      EXPECT_EQ(h.screen().cell(25, c), before.cell(25, c)) << "column " << c;
    }
  }

  void expectBodyUntouched(const runtime::Screen& screen) {
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(screen.rowText(r), before.rowText(r)) << "row " << r;
  }

  Harness h;
  runtime::Screen before;
  std::vector<runtime::Screen> shots;
};

struct Handled {
  int number;
  std::string device;
  std::string text;  // between the arrows
  int column;        // where the arrows start
  bool retried;
};

const std::vector<Handled> kMainTrapMessages = {
    {24, "LPT1:", " PRINTER NEEDS ATTENTION LPT1: - PRESS ANY KEY TO CONTINUE ", 6, true},
    {27, "LPT2:", " PRINTER NEEDS ATTENTION LPT2: - PRESS ANY KEY TO CONTINUE ", 6, true},
    {25, "LPT1:", " PRINTER IS NOT ON - LPT1: - PRESS ANY KEY TO CONTINUE ", 8, true},
    {57, "LPT2:", " DEVICE I/O ERROR ON LPT2:  - PRESS ANY KEY TO END ", 10, false},
    {72, "C:", " DISK MEDIA ERROR ON DRIVE C:  - PRESS ANY KEY TO END ", 9, false},
};

template <typename Trap>
void checkHandled(const Handled& m) {
  SCOPED_TRACE("error " + std::to_string(m.number));
  TrapFixture f;
  Trap trap(f.h.program);
  f.h.traps.arm(&trap);
  EXPECT_EQ(trapMessageText(m.number, m.device), m.text);

  if (m.retried) {
    EXPECT_NO_THROW(f.h.traps.raise({m.number, m.device, "system words"}));
  } else {
    try {
      f.h.traps.raise({m.number, m.device, "system words"});
      ADD_FAILURE() << "the program went on";
    } catch (const runtime::ProgramEnd& end) {
      EXPECT_EQ(end.exitStatus, 1);
      // What the screen said stays on standard error once the terminal is back.
      EXPECT_EQ(end.reason(), runtime::standardReport({m.number, m.device, "system words"}));
    }
  }
  EXPECT_EQ(f.h.terminal.keysLeft(), 0u);
  ASSERT_EQ(f.shots.size(), 1u);
  const runtime::Screen& shown = f.shots[0];
  EXPECT_EQ(shown.rowText(25), row25At(m.column, kRight + m.text + kLeft));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(shown.attrAt(25, c), f.h.reverseAttr()) << "column " << c;
  f.expectBodyUntouched(shown);

  if (m.retried) {
    f.expectRow25AsBefore();
    f.expectBodyUntouched(f.h.screen());
    EXPECT_EQ(f.h.screen().foreground(), f.h.state.normalForeground);
    EXPECT_EQ(f.h.screen().background(), f.h.state.normalBackground);
    EXPECT_EQ(f.h.traps.armed(), &trap);  // still armed for the next failure
  } else {
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(f.h.rowTrimmed(r), "") << "row " << r;
  }
}

TEST(MainErrorTrap, ShowsEachMessageCentredThenRetriesOrEnds) {
  for (const Handled& m : kMainTrapMessages) checkHandled<MainErrorTrap>(m);
}

TEST(PrintingErrorTrap, HandlesThePrinterErrorsLikeTheMainTrap) {
  for (const Handled& m : kMainTrapMessages) {
    if (m.number != 72) checkHandled<PrintingErrorTrap>(m);
  }
}

template <typename Trap>
void checkNotHandled(int number) {
  SCOPED_TRACE("error " + std::to_string(number));
  TrapFixture f;
  Trap trap(f.h.program);
  f.h.traps.arm(&trap);
  try {
    f.h.traps.raise({number, "REPORTS/PKSHT1.RPT", "system words"});
    ADD_FAILURE() << "handled";
  } catch (const runtime::UnhandledError& e) {
    EXPECT_EQ(e.error.number, number);
  }
  EXPECT_EQ(f.h.terminal.keysLeft(), 1u);
  EXPECT_TRUE(f.shots.empty());
  f.expectRow25AsBefore();
  f.expectBodyUntouched(f.h.screen());
}

TEST(PrintingErrorTrap, LeavesMissingFilesDiskMediaAndOtherErrorsToTheStandardReport) {
  for (int number : {53, 72, 61, 70, 76, 5}) checkNotHandled<PrintingErrorTrap>(number);
}

TEST(MainErrorTrap, LeavesErrorsItDoesNotKnowToTheStandardReport) {
  for (int number : {61, 62, 64, 70, 75, 76, 5}) checkNotHandled<MainErrorTrap>(number);
  EXPECT_EQ(trapMessageText(61, "C:"), "");
  EXPECT_EQ(trapMessageText(53, "C:"), "");
}

// ESC at a message that would retry gives up the report being printed,
// in both traps; only while a report is open, and never at a message that
// ends the program.
TEST(ErrorTraps, EscAtAPrinterMessageGivesUpTheReport) {
  struct Case {
    int number;
    bool reportOpen;
    std::string key;
    std::string outcome;  // "retry", "cancel" or "end"
  };
  const Case cases[] = {
      {25, true, "\x1b", "cancel"}, {24, true, "\x1b", "cancel"}, {27, true, "\x1b", "cancel"},
      {25, true, "x", "retry"},      {25, false, "\x1b", "retry"}, {57, true, "\x1b", "end"},
  };
  for (const bool printingTrap : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.number) + " key " + runtime::visibleText(c.key) + (printingTrap ? " printing" : " main"));
      Harness h;
      MainErrorTrap mainTrap(h.program);
      PrintingErrorTrap sheetTrap(h.program);
      h.traps.arm(printingTrap ? static_cast<runtime::ErrorTrap*>(&sheetTrap) : &mainTrap);
      h.traps.allowCancel(c.reportOpen);
      h.type(c.key);
      std::string outcome;
      try {
        h.traps.raise({c.number, "LPT1:", "/dev/usb/lp0: No such device"});
        outcome = "retry";
      } catch (const runtime::OutputCancelled& cancelled) {
        outcome = "cancel";
        EXPECT_EQ(cancelled.error.number, c.number);
      } catch (const runtime::ProgramEnd&) {
        outcome = "end";
      }
      EXPECT_EQ(outcome, c.outcome);
      EXPECT_EQ(h.terminal.keysLeft(), 0u);
    }
  }
}

// Centring: (80 - length) / 2, a half going to the even neighbour; the bar
// always covers the whole row and never scrolls the screen.
TEST(ShowTrapMessage, CentresTheMessageOnTheRow) {
  struct Case {
    std::size_t messageLength;  // arrows included
    int column;
  };
  for (const Case& c : {Case{70, 5}, Case{67, 6}, Case{69, 6}, Case{66, 7}, Case{71, 4}, Case{9, 36}, Case{80, 1},
                        Case{79, 1}}) {
    SCOPED_TRACE("length " + std::to_string(c.messageLength));
    TrapFixture f;
    const std::string text(c.messageLength - 8, 'm');
    showTrapMessage(f.h.program, text);
    ASSERT_EQ(f.shots.size(), 1u);
    EXPECT_EQ(f.shots[0].rowText(25), row25At(c.column, kRight + text + kLeft));
    f.expectBodyUntouched(f.shots[0]);
    f.expectRow25AsBefore();
  }
}

TEST(ShowTrapMessage, KeepsTheSavedLineInErrorStatusSaveOnly) {
  TrapFixture f;
  const ScreenSnapshot promptSave = f.h.state.promptStatusSave;
  showTrapMessage(f.h.program, " TEST ");
  EXPECT_EQ(f.h.state.promptStatusSave, promptSave);
  EXPECT_EQ(f.h.state.errorStatusSave.characters[2], "F");
  EXPECT_EQ(f.h.state.errorStatusSave.colours[40], f.before.attrAt(25, 40));
  EXPECT_NE(f.h.state.errorStatusSave.colours[40] & 0x80, 0);
}

// A report file's path may be longer than row 25: the message keeps the end
// of the path, which names the file, and stays on its row.
TEST(MainErrorTrap, FitsALongFilePathOnTheStatusLine) {
  const std::string path = "/home/office/football/pool/season-2026/reports/PLYRLST.RPT";
  const std::string text = trapMessageText(72, path);
  EXPECT_LE(text.size() + 8, 80u);
  EXPECT_EQ(text.substr(0, 30), " DISK MEDIA ERROR ON DRIVE ...");
  EXPECT_NE(text.find("PLYRLST.RPT  - PRESS ANY KEY TO END "), std::string::npos);

  TrapFixture f;
  MainErrorTrap trap(f.h.program);
  f.h.traps.arm(&trap);
  EXPECT_THROW(f.h.traps.raise({72, path, "Input/output error"}), runtime::ProgramEnd);
  ASSERT_EQ(f.shots.size(), 1u);
  f.expectBodyUntouched(f.shots[0]);
  const std::string row = f.shots[0].rowText(25);
  EXPECT_NE(row.find(kRight + text + kLeft), std::string::npos);
}

// The printer switched off in the middle of a line: the message, a key, and
// the line goes on from the first byte the printer did not take.
TEST(MainErrorTrap, RetriedOutputReachesThePrinterOnce) {
  TrapFixture f;
  MainErrorTrap trap(f.h.program);
  f.h.traps.arm(&trap);
  f.h.devices.failWrite("LPT1:", 25, 4);
  auto printer = f.h.devices.openPrinter("LPT1:");
  printer->write("ALICE SMITH\r\n");
  printer->close();
  EXPECT_EQ(f.h.devices.contents("LPT1:"), "ALICE SMITH\r\n");
  ASSERT_EQ(f.shots.size(), 1u);
  EXPECT_NE(f.shots[0].rowText(25).find(" PRINTER IS NOT ON - LPT1: - PRESS ANY KEY TO CONTINUE "), std::string::npos);
  f.expectRow25AsBefore();
}

void expectMissingFileScreen(const runtime::Screen& s, const std::string& row9) {
  const std::string top = "\xc9" + std::string(78, '\xcd') + "\xbb";
  const std::string bottom = "\xc8" + std::string(78, '\xcd') + "\xbc";
  std::string side(80, ' ');
  side.front() = side.back() = '\xba';
  EXPECT_EQ(s.rowText(7), top);
  EXPECT_EQ(s.rowText(13), bottom);
  for (int r : {8, 10, 12}) EXPECT_EQ(s.rowText(r), side) << "row " << r;
  std::string nine = side;
  nine.replace(3, row9.size(), row9);
  EXPECT_EQ(s.rowText(9), nine);
  std::string eleven = side;
  eleven.replace(26, 20, "PRESS ANY KEY TO END");
  EXPECT_EQ(s.rowText(11), eleven);
  for (int r : {1, 2, 3, 4, 5, 6, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
    EXPECT_EQ(runtime::trimRight(s.rowText(r)), "") << "row " << r;
  }
}

// The screen says the program ends, and it does, whatever the database file is called.
TEST(MissingFileScreen, NamesTheDatabaseFileAndEndsAfterAKey) {
  struct Case {
    std::string dataFileName;
    std::string row9;
  };
  const std::vector<Case> cases = {
      {"WKCU01.DAT", "POOL DATA BASE FILE WKCU01.DAT IS NOT PRESENT ON DEFAULT DRIVE DIRECTORY "},
      {"POOL02.DAT", "POOL DATA BASE FILE POOL02.DAT IS NOT PRESENT ON DEFAULT DRIVE DIRECTORY "},
      {"", "POOL DATA BASE FILE  IS NOT PRESENT ON DEFAULT DRIVE DIRECTORY "},
      // A long name is cut inside the frame instead of wrapping onto row 10.
      {"A-VERY-LONG-DATA-FILE-NAME.DAT",
       "POOL DATA BASE FILE A-VERY-LONG-DATA-FILE-NAME.DAT IS NOT PRESENT ON DEFAULT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataFileName);
    TrapFixture f;
    f.h.state.dataFileName = c.dataFileName;
    try {
      showMissingFileScreen(f.h.program, {53, "/opt/pool/ZOV", "No such file or directory"});
      ADD_FAILURE() << "the program went on";
    } catch (const runtime::ProgramEnd& end) {
      EXPECT_EQ(end.exitStatus, 1);
      EXPECT_EQ(end.reason(), "poolsheets: error 53 (File not found) on /opt/pool/ZOV: No such file or directory");
    }
    ASSERT_EQ(f.shots.size(), 1u);
    expectMissingFileScreen(f.shots[0], c.row9);
    EXPECT_EQ(f.h.terminal.keysLeft(), 0u);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(f.h.rowTrimmed(r), "") << "row " << r;
  }
}

TEST(MainErrorTrap, AMissingFileGetsTheMissingFileScreen) {
  TrapFixture f;
  MainErrorTrap trap(f.h.program);
  f.h.traps.arm(&trap);
  EXPECT_THROW(f.h.traps.raise({53, "/opt/pool/ZOV", "No such file or directory"}), runtime::ProgramEnd);
  ASSERT_EQ(f.shots.size(), 1u);
  expectMissingFileScreen(f.shots[0], "POOL DATA BASE FILE WKCU01.DAT IS NOT PRESENT ON DEFAULT DRIVE DIRECTORY ");
}

}  // namespace
}  // namespace poolsheets

namespace poolsheets {
namespace {

// The guard puts back whatever was in force before it, also when the scope is
// left by an exception, and nested guards unwind in order.
TEST(ArmedTrap, PutsBackTheTrapInForceBefore) {
  Harness h;
  MainErrorTrap outer(h.program);
  PrintingErrorTrap inner(h.program);
  {
    ArmedTrap armedOuter(h.traps, outer);
    EXPECT_EQ(h.traps.armed(), &outer);
    try {
      ArmedTrap armedInner(h.traps, inner);
      EXPECT_EQ(h.traps.armed(), &inner);
      throw runtime::ProgramEnd{1};
    } catch (const runtime::ProgramEnd&) {
    }
    EXPECT_EQ(h.traps.armed(), &outer);
  }
  EXPECT_EQ(h.traps.armed(), nullptr);
}

}  // namespace
}  // namespace poolsheets
