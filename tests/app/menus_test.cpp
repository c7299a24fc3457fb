/*
 * Screen tests for the player menu, the pick-sheet menu, start-up and ZOV's menu, run against a
 * Harness that scripts the keys and records the screen, tones, written states and hand-back
 * attempts. Each test queues its keys and runs a menu until it throws. KeyScriptEnded, thrown when
 * the keys run out, is the normal end; HandedOver, ProgramEnd and UnhandledError mark the other
 * ways out. ScreenShots copies the whole screen at every key wait, so a test can inspect a notice
 * that has gone by the end. Failed writes are produced by making program.writeState throw
 * StateFileError with an errno, and the test then checks the reason named on row 25.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "runtime/state_file.h"
#include "runtime/text.h"
#include "console/error_traps.h"
#include "app/hand_back.h"
#include "app/menus.h"
#include "app/start_up.h"
#include "app/zov_menu.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using runtime::Key;
using testing::Harness;

// An expected row: texts at their columns, trailing blanks dropped.
std::string rowOf(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string r(80, ' ');
  // Columns are 1-based, so column 21 writes from index 20. A later part overwrites an earlier one
  // wherever they overlap, and the right trim matches what rowTrimmed returns.
  for (const auto& [column, text] : parts) r.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return runtime::trimRight(r);
}

std::string trimmedRow(const runtime::Screen& screen, int row) { return runtime::trimRight(screen.rowText(row)); }

// Runs a menu until the typed keys are used up: the normal end of a screen test.
template <typename Menu>
void runUntilKeysEnd(Harness& h, Menu menu) {
  // These menus leave only by throwing. Once the scripted keys are used up, the next wait throws
  // KeyScriptEnded, and that is the expected way out.
  EXPECT_THROW(menu(h.program), runtime::KeyScriptEnded);
}

// The screen as it stood each time the program waited for a key.
struct ScreenShots {
  explicit ScreenShots(Harness& h) {
    // Runs every time the console waits for a key, so shots[0] is the screen as first drawn and
    // each later shot comes after one more key.
    h.console.setIdleHook([this, &h] { shots.push_back(h.screen()); });
  }
  std::vector<runtime::Screen> shots;
};

// Title rows as the harness's state draws them: the pool at column 1, the title centred, and the
// week at column 72.
const std::string kPlayerTitleRow = rowOf({{1, " POOL 12 "}, {24, "MAINTAIN PLAYER RECORDS & LISTS"}, {72, "WEEK 5 "}});
const std::string kPickTitleRow = rowOf({{1, " POOL 12 "}, {28, "PRINT PLAYER PICK SHEETS"}, {72, "WEEK 5 "}});

void expectPlayerMenu(const Harness& h, const std::string& paperTag = "") {
  const std::vector<std::string> rows = {
      kPlayerTitleRow,
      "",
      "",
      rowOf({{21, " 1 - Maintain Player Records"}}),
      "",
      rowOf({{21, " 2 - Print Player List"}}),
      "",
      rowOf({{21, " 3 - Print Player Labels"}}),
      "",
      rowOf({{14, "Option"}}),
  };
  // Rows 1 to 10 hold the menu and rows 11 to 24 must be blank. Row 25 shows paperTag at column
  // 22, and that text is empty unless a tag is passed in.
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(h.rowTrimmed(r), rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
  for (int r = 11; r <= 24; ++r) EXPECT_EQ(h.rowTrimmed(r), "") << "row " << r;
  EXPECT_EQ(h.rowTrimmed(25), rowOf({{2, "F7=Set Print Options"}, {22, paperTag}, {71, "ESC=EXIT"}}));
}

// Every cell in the normal colours but the option field, which waits in reverse.
void expectNormalColoursBut(const Harness& h, int fieldRow) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // Column 22 of the option row is the one-character option field. Every other cell, row 25
      // included, must be in normal colours.
      const bool field = r == fieldRow && c == 22;
      ASSERT_EQ(h.attrAt(r, c), field ? h.reverseAttr() : h.normalAttr()) << "row " << r << " column " << c;
    }
  }
}

TEST(PlayerMenu, DrawsEveryTextAtItsPlaceInTheNormalColours) {
  Harness h;
  h.screen().setColours(7, 0);  // the screen's own colours at program start
  runUntilKeysEnd(h, playerMenu);
  expectPlayerMenu(h);
  expectNormalColoursBut(h, 10);
  EXPECT_EQ(h.screen().cursorRow(), 10);
  EXPECT_EQ(h.screen().cursorColumn(), 22);
}

TEST(PlayerMenu, ShowsThePaperSizeOnlyForLaserJetPrinters) {
  struct Case {
    int printerType;
    int paperSize;
    std::string tag;
  };
  // Only printer type 2 shows a tag. Paper size 2 shows legal; any other size, 0 included, shows
  // letter.
  for (const Case& c : {Case{1, 1, ""}, Case{1, 2, ""}, Case{2, 1, "(LETTER)"}, Case{2, 2, "(LEGAL)"},
                        Case{2, 0, "(LETTER)"}, Case{3, 2, ""}}) {
    Harness h;
    h.state.printerType = static_cast<std::int16_t>(c.printerType);
    h.state.control(cv::paperSize) = c.paperSize;
    runUntilKeysEnd(h, playerMenu);
    EXPECT_EQ(h.rowTrimmed(25), rowOf({{2, "F7=Set Print Options"}, {22, c.tag}, {71, "ESC=EXIT"}}))
        << "printer type " << c.printerType << ", paper " << c.paperSize;
  }
}

// Digits outside 1..3, a blank, letters, Enter and keys that are not enabled
// leave the menu asking for its option; nothing else happens.
TEST(PlayerMenu, IgnoresEverythingButItsThreeChoicesEscAndF7) {
  Harness h;
  ScreenShots shots(h);
  h.type("0456789 a\r+");
  h.pressScan(runtime::scan::Down);
  h.press(runtime::functionKey(1));
  h.press(runtime::functionKey(10));
  runUntilKeysEnd(h, playerMenu);
  // Checking that no keys are left proves every key was read and ignored, rather than left unread
  // because the menu quit early.
  EXPECT_EQ(h.terminal.keysLeft(), 0u);
  expectPlayerMenu(h);
  expectNormalColoursBut(h, 10);
  EXPECT_TRUE(h.terminal.tones.empty());
  EXPECT_TRUE(h.process.attempts.empty());
  EXPECT_EQ(h.statesWritten, 0);
}

TEST(PlayerMenu, RedrawsAfterRecordsAndPrintOptionsButNotAfterTheReports) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool redrawn;
  };
  // The two reports return without redrawing, so the Z mark survives them; the records screen and
  // the print options redraw the whole menu and wipe it.
  const std::vector<Case> cases = {
      {"player list left with ESC", {Key::character('2'), runtime::kEsc}, false},
      {"player labels left with ESC", {Key::character('3'), runtime::kEsc}, false},
      {"player records left with ESC", {Key::character('1'), runtime::kEsc}, true},
      {"print options left with F10", {runtime::functionKey(7), runtime::functionKey(10)}, true},
  };
  for (const Case& c : cases) {
    Harness h;
    // A mark in the empty row 2 while the menu first waits: a redraw wipes it.
    bool marked = false;
    h.console.setIdleHook([&] {
      if (!marked) h.screen().printAt(2, 1, "Z");
      marked = true;
    });
    for (const Key& k : c.keys) h.press(k);
    runUntilKeysEnd(h, playerMenu);
    EXPECT_EQ(h.textAt(2, 1, 1), c.redrawn ? " " : "Z") << c.what;
    // Back at the menu, its option field asked again.
    EXPECT_EQ(h.rowTrimmed(1), kPlayerTitleRow) << c.what;
    EXPECT_EQ(h.rowTrimmed(4), rowOf({{21, " 1 - Maintain Player Records"}})) << c.what;
    EXPECT_EQ(h.attrAt(10, 22), h.reverseAttr()) << c.what;
    EXPECT_EQ(h.rowTrimmed(25), rowOf({{2, "F7=Set Print Options"}, {71, "ESC=EXIT"}})) << c.what;
  }
}

TEST(PlayerMenu, ShowsTheNewPaperSizeAfterThePrintOptions) {
  Harness h;
  h.state.printerType = 2;
  h.state.control(cv::paperSize) = 1;
  h.press(runtime::functionKey(7));
  h.type("2");  // legal paper
  h.press(runtime::functionKey(10));
  runUntilKeysEnd(h, playerMenu);
  EXPECT_EQ(h.state.control(cv::paperSize), 2);
  expectPlayerMenu(h, "(LEGAL)");
  // Leaving the print options updates program.pageLength as well as the paper-size control value.
  EXPECT_EQ(h.program.pageLength, 81);
}

TEST(PlayerMenu, EscWritesTheStateThenHandsBackToZov) {
  Harness h;
  // The 99 makes the later check fail if the write never happens. A value of 0 there proves the
  // state was written before any attempt to start ZOV.
  std::size_t attemptsWhenWritten = 99;
  h.program.writeState = [&] {
    ++h.statesWritten;
    attemptsWhenWritten = h.process.attempts.size();
  };
  // A window narrowed beforehand must be back to rows 1 to 25 by the time the hand-back happens.
  h.screen().setWindow(5, 20);
  h.press(runtime::kEsc);
  try {
    playerMenu(h.program);
    FAIL() << "the menu did not hand back";
  } catch (const runtime::HandedOver& handedOver) {
    EXPECT_EQ(handedOver.programFile, "/opt/pool/ZOV");
    EXPECT_EQ(handedOver.arguments, std::vector<std::string>{"/tmp/pool.state"});
  }
  EXPECT_EQ(h.statesWritten, 1);
  EXPECT_EQ(attemptsWhenWritten, 0u);
  EXPECT_EQ(h.screen().windowTop(), 1);
  EXPECT_EQ(h.screen().windowBottom(), 25);
}

// A state that cannot be written keeps the program here: the user is told on
// row 25 why, a key brings the menu back, and ESC may be tried again.
TEST(PlayerMenu, AStateThatCannotBeWrittenIsNotHandedBack) {
  Harness h;
  ScreenShots shots(h);
  int writes = 0;
  h.program.writeState = [&] {
    // Only the first write fails, so the ESC near the end of the test succeeds.
    if (++writes == 1) throw runtime::StateFileError("/tmp/pool.state: No space left on device", ENOSPC);
  };
  h.press(runtime::kEsc);
  h.type("x");
  runUntilKeysEnd(h, playerMenu);

  EXPECT_TRUE(h.process.attempts.empty());
  // There are three waits: the menu's option field, the key for the notice, and the menu's field
  // again after the x.
  ASSERT_EQ(shots.shots.size(), 3u);  // menu, message, menu again
  const runtime::Screen& message = shots.shots[1];
  const std::string text = "\x10\x10\x10\x10 POOL DATA NOT SAVED - DISK FULL - PRESS ANY KEY TO CONTINUE \x11\x11\x11\x11";
  const int column = runtime::centreColumn(static_cast<int>(text.size()));
  // The expected row is the notice padded with blanks on both sides to fill 80 columns from its
  // centred column. The loop then requires all of row 25 to be in reverse colours, blanks
  // included.
  EXPECT_EQ(message.rowText(25), std::string(static_cast<std::size_t>(column - 1), ' ') + text +
                                      std::string(static_cast<std::size_t>(81 - column) - text.size(), ' '));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(message.attrAt(25, c), h.reverseAttr()) << "column " << c;
  EXPECT_EQ(trimmedRow(message, 4), rowOf({{21, " 1 - Maintain Player Records"}}));

  expectPlayerMenu(h);
  expectNormalColoursBut(h, 10);

  h.press(runtime::kEsc);
  // The second ESC comes in a new call. It writes the state, making two writes in all, and makes
  // exactly one hand-back attempt.
  EXPECT_THROW(playerMenu(h.program), runtime::HandedOver);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(h.process.attempts.size(), 1u);
}

// The user is never held in the program: ESC, the notice's key, ESC again
// with the state still unwritten ends it (the ending writes the emergency
// copy). Anything else answered in between makes the next ESC a first try.
// The suite's menu keeps the same rule for its ESC, which ends it.
TEST(Menus, ASecondEscInARowWithTheStateUnwrittenEndsTheProgram) {
  using MenuRun = void (*)(Program&);
  // runZovMenu returns a value, so it is wrapped in a lambda to fit the MenuRun signature.
  const MenuRun zov = [](Program& program) { runZovMenu(program); };
  struct Case {
    const char* name;
    MenuRun menu;
    const char* programName;
    std::string between;  // typed at the menu between the notice's key and the last ESC
    bool ends;
  };
  const Case cases[] = {
      {"player menu", playerMenu, "poolsheets", "", true},
      {"pick-sheet menu", pickSheetMenu, "poolsheets", "", true},
      {"ZOV's menu", zov, "ZOV", "", true},
      {"player menu, a choice in between", playerMenu, "poolsheets", "9", false},
      {"pick-sheet menu, a choice in between", pickSheetMenu, "poolsheets", "0", false},
      {"ZOV's menu, a choice in between", zov, "ZOV", "9", false},
  };
  for (const Case& c : cases) {
    Harness h;
    // runMode 2 goes with the pick-sheet menu and 1 with the others, matching how StartUp picks a
    // menu.
    h.state.runMode = c.menu == pickSheetMenu ? 2 : 1;
    h.program.programName = c.programName;
    int writes = 0;
    h.program.writeState = [&] {
      ++writes;
      // Every write fails, so each ESC both tries to write and is refused.
      throw runtime::StateFileError("/tmp/pool.state: cannot save: Permission denied", EACCES);
    };
    h.press(runtime::kEsc);
    // The sequence is: ESC (a first try, which shows the notice), x (the notice's key), the keys
    // from between, and a final ESC.
    h.type("x" + c.between);
    h.press(runtime::kEsc);
    try {
      c.menu(h.program);
      ADD_FAILURE() << c.name << ": the menu returned";
    } catch (const runtime::KeyScriptEnded&) {
      EXPECT_FALSE(c.ends) << c.name << ": the program was not ended";
      EXPECT_NE(h.row(25).find("POOL DATA NOT SAVED - NO WRITE PERMISSION - PRESS ANY KEY"), std::string::npos)
          << c.name << ": " << h.row(25);
    } catch (const runtime::HandedOver&) {
      ADD_FAILURE() << c.name << ": handed back without the state";
    } catch (const runtime::ProgramEnd& end) {
      EXPECT_TRUE(c.ends) << c.name << ": ended at a first ESC";
      EXPECT_EQ(end.exitStatus, 1) << c.name;
      // The reason names the program that ended, so ZOV's menu and poolsheets each report under
      // their own name.
      EXPECT_EQ(end.reason(), std::string(c.programName) + ": ended by a second ESC with the state still not written");
    }
    EXPECT_EQ(writes, 2) << c.name << ": every ESC tries to write the state";
    EXPECT_TRUE(h.process.attempts.empty()) << c.name;
  }
}

// ZOV's first ESC with a state it cannot write tells why, in the bar the
// poolsheets menus use, and the menu comes back as it was.
TEST(ZovMenu, AnEscWithTheStateUnwrittenSaysWhyAndTheMenuComesBack) {
  Harness h;
  ScreenShots shots(h);
  int writes = 0;
  h.program.writeState = [&] {
    if (++writes == 1) throw runtime::StateFileError("/tmp/pool.state: No space left on device", ENOSPC);
  };
  h.press(runtime::kEsc);
  h.type("x");
  h.press(runtime::kEsc);
  // In this test the second write succeeds, so ZOV's menu returns 0 rather than ending the
  // program.
  EXPECT_EQ(runZovMenu(h.program), 0);
  EXPECT_EQ(writes, 2);
  ASSERT_EQ(shots.shots.size(), 3u);  // menu, message, menu again
  const std::string text = "\x10\x10\x10\x10 POOL DATA NOT SAVED - DISK FULL - PRESS ANY KEY TO CONTINUE \x11\x11\x11\x11";
  const int column = runtime::centreColumn(static_cast<int>(text.size()));
  EXPECT_EQ(shots.shots[1].rowText(25), std::string(static_cast<std::size_t>(column - 1), ' ') + text +
                                            std::string(static_cast<std::size_t>(81 - column) - text.size(), ' '));
  // The third shot matches the first on rows 25 and 4, which shows the notice put back what it had
  // covered.
  EXPECT_EQ(trimmedRow(shots.shots[2], 25), trimmedRow(shots.shots[0], 25));
  EXPECT_EQ(trimmedRow(shots.shots[2], 4), trimmedRow(shots.shots[0], 4));
}

TEST(PlayerMenu, AMissingZovWithoutATrapIsAnUnhandledError) {
  Harness h;
  h.process.failWith = ENOENT;
  h.press(runtime::kEsc);
  try {
    playerMenu(h.program);
    FAIL() << "the menu went on";
  } catch (const runtime::UnhandledError& e) {
    // With no trap armed, failing to start ZOV with ENOENT comes out as UnhandledError carrying
    // the number 53, the program file as its device, and the system's message.
    EXPECT_EQ(e.error.number, 53);
    EXPECT_EQ(e.error.device, "/opt/pool/ZOV");
    EXPECT_FALSE(e.error.systemMessage.empty());
  }
}

void expectPickSheetMenu(const Harness& h, const std::string& row22 = "") {
  const std::vector<std::pair<int, std::string>> rows = {
      {1, kPickTitleRow},
      {4, rowOf({{21, " 1 - Half Page With Stub"}})},
      {6, rowOf({{21, " 2 - Half Page Without Stub"}})},
      {8, rowOf({{21, " 3 - Full Page With Stub"}})},
      {10, rowOf({{21, " 4 - Full Page Without Stub"}})},
      {12, rowOf({{21, " 5 - Print Game Result Sheets"}})},
      {14, rowOf({{14, "Option"}})},
      {20, rowOf({{10, "All Pick Sheets are printed on Letter size Paper (8 1/2 x 11)."}})},
      {22, row22},
      {25, rowOf({{71, "ESC=EXIT"}})},
  };
  // Any row not in the list must be blank; row 22 is blank unless a note is passed in.
  for (int r = 1; r <= 25; ++r) {
    std::string expected;
    for (const auto& [row, text] : rows) {
      if (row == r) expected = text;
    }
    EXPECT_EQ(h.rowTrimmed(r), expected) << "row " << r;
  }
}

TEST(PickSheetMenu, DrawsEveryTextAtItsPlaceInTheNormalColours) {
  Harness h;
  h.state.runMode = 2;
  h.screen().setColours(7, 0);
  runUntilKeysEnd(h, pickSheetMenu);
  expectPickSheetMenu(h);
  expectNormalColoursBut(h, 14);
  EXPECT_EQ(h.screen().cursorRow(), 14);
  EXPECT_EQ(h.screen().cursorColumn(), 22);
}

TEST(PickSheetMenu, TellsUsersOfOtherPrintersToSetSixtySixLines) {
  Harness h;
  h.state.printerType = 3;
  runUntilKeysEnd(h, pickSheetMenu);
  expectPickSheetMenu(h, rowOf({{15, " Printer should be set to print 66 lines per page."}}));
  for (int c = 15; c <= 64; ++c) {
    // Within the note, only columns 47 and 48, which hold "66", are in reverse colours.
    const bool count = c == 47 || c == 48;
    EXPECT_EQ(h.attrAt(22, c), count ? h.reverseAttr() : h.normalAttr()) << "column " << c;
  }
  EXPECT_EQ(h.textAt(22, 47, 2), "66");
}

TEST(PickSheetMenu, IgnoresDigitsOutsideItsRangeEnterAndF7) {
  Harness h;
  h.type("06789 \rq");
  h.press(runtime::functionKey(7));
  h.press(runtime::functionKey(9));
  runUntilKeysEnd(h, pickSheetMenu);
  EXPECT_EQ(h.terminal.keysLeft(), 0u);
  expectPickSheetMenu(h);
  expectNormalColoursBut(h, 14);
  // Unlike the player menu, this menu ignores F7. A sheetLayout that stays at 0 shows that no run
  // began.
  EXPECT_EQ(h.program.sheetLayout, 0);
  EXPECT_TRUE(h.terminal.tones.empty());
}

TEST(PickSheetMenu, EachChoiceSetsTheLayoutAndStartsTheRun) {
  for (int choice = 1; choice <= 5; ++choice) {
    Harness h;
    h.type(std::to_string(choice));
    runUntilKeysEnd(h, pickSheetMenu);
    EXPECT_EQ(h.program.sheetLayout, choice);
  }
}

// Whatever trap the run arms while it prints, the menu is back under the trap
// that was in force before it, so a failed hand-back still finds it.
TEST(PickSheetMenu, PutsBackTheTrapInForceAfterARun) {
  Harness h;
  // The test arms the main trap before the menu runs. After a run that arms its own trap and is
  // left with ESC, the armed pointer must be that same object again.
  MainErrorTrap mainTrap(h.program);
  h.traps.arm(&mainTrap);
  h.type("1");
  h.press(runtime::kEsc);  // leaves the run's options screen
  runUntilKeysEnd(h, pickSheetMenu);
  expectPickSheetMenu(h);
  EXPECT_EQ(h.traps.armed(), &mainTrap);
}

TEST(PickSheetMenu, EscHandsBackToZov) {
  Harness h;
  h.press(runtime::kEsc);
  EXPECT_THROW(pickSheetMenu(h.program), runtime::HandedOver);
  // Handing back writes the state exactly once and makes exactly one attempt to start ZOV.
  EXPECT_EQ(h.statesWritten, 1);
  ASSERT_EQ(h.process.attempts.size(), 1u);
  EXPECT_EQ(h.process.attempts[0].programFile, "/opt/pool/ZOV");
}

TEST(StartUp, RunModeTwoGivesThePickSheetMenuAndAnyOtherThePlayerMenu) {
  // Only run mode 2 selects the pick-sheet menu. 0, 1, 3, negative values and out-of-range values
  // all lead to the player menu.
  for (int mode : {0, 1, 2, 3, -1, 99}) {
    Harness h;
    h.state.runMode = static_cast<std::int16_t>(mode);
    runUntilKeysEnd(h, startUp);
    EXPECT_EQ(h.rowTrimmed(1), mode == 2 ? kPickTitleRow : kPlayerTitleRow) << "runMode " << mode;
  }
}

TEST(StartUp, ArmsTheMainTrapForAsLongAsTheProgramRuns) {
  Harness h;
  // Looked at while start-up waits: the trap lives in start-up's own frame.
  bool mainTrapArmedWhileWaiting = false;
  // The dynamic_cast checks the type of whatever trap is armed at the moment of the wait.
  h.console.setIdleHook(
      [&] { mainTrapArmedWhileWaiting = dynamic_cast<MainErrorTrap*>(h.traps.armed()) != nullptr; });
  // pageLength starts at 7 so the check can see start-up recompute it from printer type 2, legal
  // paper and heading method 2.
  h.program.pageLength = 7;
  h.state.printerType = 2;
  h.state.control(cv::paperSize) = 2;
  h.state.control(cv::headingMethod) = 2;
  runUntilKeysEnd(h, startUp);
  EXPECT_TRUE(mainTrapArmedWhileWaiting);
  EXPECT_EQ(h.program.pageLength, 281);
  // Unwinding out of start-up leaves no trap pointing at a finished start-up.
  EXPECT_EQ(h.traps.armed(), nullptr);
}

TEST(StartUp, AMissingZovShowsTheMissingFileScreenAndEnds) {
  Harness h;
  ScreenShots shots(h);
  h.process.failWith = ENOENT;
  h.press(runtime::kEsc);
  h.type("k");
  try {
    startUp(h.program);
    FAIL() << "the program went on";
  } catch (const runtime::ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 1);
  }
  // Start-up writes the state once and tries to start ZOV once. On ENOENT it shows the
  // missing-file screen, and the k typed there ends the program.
  EXPECT_EQ(h.statesWritten, 1);
  ASSERT_EQ(h.process.attempts.size(), 1u);
  ASSERT_EQ(shots.shots.size(), 2u);
  EXPECT_EQ(trimmedRow(shots.shots[1], 9),
            rowOf({{1, "\xba"}, {4, "POOL DATA BASE FILE WKCU01.DAT IS NOT PRESENT ON DEFAULT DRIVE DIRECTORY "}, {80, "\xba"}}));
  EXPECT_EQ(trimmedRow(shots.shots[1], 11), rowOf({{1, "\xba"}, {27, "PRESS ANY KEY TO END"}, {80, "\xba"}}));
  EXPECT_EQ(h.terminal.keysLeft(), 0u);
  // The screen is cleared before ProgramEnd is thrown, so no row is left showing.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(h.rowTrimmed(r), "") << "row " << r;
}

}  // namespace
}  // namespace poolsheets
