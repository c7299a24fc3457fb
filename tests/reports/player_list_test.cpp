#include <gtest/gtest.h>

#include "reports/player_list.h"
#include "report_test_support.h"
#include "runtime/keys.h"
#include "runtime/text.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using runtime::kEsc;
using testing::Harness;

// The player list as the menu calls it, with the order typed at the prompt.
struct ListRun {
  explicit ListRun(int printerType = 1) {
    h.state.printerType = static_cast<std::int16_t>(printerType);
    h.state.printerStrings = testing::printerStringsOfType(printerType);
    h.program.pageLength = 60;
  }
  std::string print(const std::string& keys) {
    h.type(keys);
    printPlayerList(h.program);
    return h.devices.contents("LPT1:");
  }
  Harness h;
};

struct ListCase {
  const char* name;
  std::string keys;
  const char* fixture;
};

class PlayerListOrders : public ::testing::TestWithParam<ListCase> {};

TEST_P(PlayerListOrders, PrintsTheSamplePoolInTheChosenOrder) {
  ListRun run;
  testing::addSamplePlayers(run.h.state);
  testing::expectMatchesFixture(run.print(GetParam().keys), GetParam().fixture);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PlayerListOrders,
    ::testing::Values(ListCase{"Name", "1", "list_name_order.txt"},
                      ListCase{"DepartmentThenName", "2", "list_dept_order.txt"},
                      ListCase{"PlayerNumber", "3", "list_number_order.txt"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A CUPS queue names the job after the report, and the renderer reads the
// printer type's language.
TEST(PlayerList, NamesItsPrinterJob) {
  ListRun run(2);
  testing::addSamplePlayers(run.h.state);
  run.print("1");
  ASSERT_EQ(1u, run.h.devices.printJobs.size());
  EXPECT_EQ("LPT1:", run.h.devices.printJobs[0].deviceName);
  EXPECT_EQ("Player List", run.h.devices.printJobs[0].title);
  EXPECT_EQ(2, run.h.devices.printJobs[0].printerType);
}

TEST(PlayerList, StoresTheOrderAndRefusesOthersWithTheTone) {
  ListRun run;
  testing::addSamplePlayers(run.h.state);
  run.h.state.control(cv::listSequence) = 2;
  // 0, 4 and a blank are refused with the tone; 3 is taken.
  run.print("04 3");
  EXPECT_EQ(run.h.state.control(cv::listSequence), 3);
  EXPECT_EQ(run.h.terminal.tones.size(), 3u);
  EXPECT_EQ(run.h.terminal.tones.front(), (runtime::Tone{800, 4}));
}

TEST(PlayerList, EnterAndF10AcceptTheStoredOrder) {
  for (const runtime::Key key : {runtime::kEnter, runtime::functionKey(10)}) {
    ListRun run;
    testing::addSamplePlayers(run.h.state);
    run.h.state.control(cv::listSequence) = 3;
    run.h.press(key);
    printPlayerList(run.h.program);
    testing::expectMatchesFixture(run.h.devices.contents("LPT1:"), "list_number_order.txt");
  }
}

TEST(PlayerList, TitleAndPageBreaks) {
  // Twelve blocks of five lines: a page takes ten (the bound is 55 lines), so
  // the eleventh begins page 2 with a form feed and the full heading again.
  ListRun run;
  testing::addFullBlockPlayers(run.h.state, 12);
  run.h.state.sharedTexts[text::reportTitle] = "FOOTBALL POOL - ACCOUNTING";
  testing::expectMatchesFixture(run.print("3"), "list_title_page_break.txt");
}

TEST(PlayerList, PageBreakWithoutTitleAtFiftyFiveLines) {
  ListRun run;
  testing::addFullBlockPlayers(run.h.state, 11);
  const std::string out = run.print("3");
  testing::expectMatchesFixture(out, "list_page_break.txt");
  // Page 1: 6 heading lines and ten blocks of five; the form feed follows the 56th line end.
  const auto firstFormFeed = out.find('\x0c');
  ASSERT_NE(firstFormFeed, std::string::npos);
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < firstFormFeed; ++i) lineEnds += out[i] == '\n';
  EXPECT_EQ(lineEnds, 56u);
}

TEST(PlayerList, HeadingMethodTwoPrintsOneHeadingOnLegalPaper) {
  // Printer type 2, legal paper, headings on the first page only: pageLength 281.
  ListRun run(2);
  testing::addFullBlockPlayers(run.h.state, 12);
  run.h.state.control(cv::paperSize) = 2;
  run.h.state.control(cv::headingMethod) = 2;
  run.h.program.pageLength = 281;
  testing::expectMatchesFixture(run.print("3"), "list_laserjet_legal_method2.txt");
}

struct PrinterCase {
  const char* name;
  int printerType;
  std::int16_t pageLength;
  const char* fixture;
};

class PlayerListPrinters : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(PlayerListPrinters, WritesTheStringsOfThePrinterType) {
  ListRun run(GetParam().printerType);
  testing::addPlayer(run.h.state, {.number = 1, .lastName = "Green", .firstName = "Gus", .middleInitial = "G",
                                   .deptCode = "OPS", .weekPrepaidThrough = 3, .addressLine1 = "1 Main St"});
  run.h.program.pageLength = GetParam().pageLength;
  testing::expectMatchesFixture(run.print("1"), GetParam().fixture);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PlayerListPrinters,
    ::testing::Values(PrinterCase{"EpsonLetter", 1, 60, "list_epson.txt"},
                      PrinterCase{"LaserJetLetter", 2, 62, "list_laserjet_letter.txt"},
                      PrinterCase{"LaserJetLegal", 2, 81, "list_laserjet_legal.txt"},
                      PrinterCase{"LaserJetLetterMethod2", 2, 262, "list_laserjet_letter_method2.txt"},
                      PrinterCase{"OtherPrinter", 3, 60, "list_other_printer.txt"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PlayerList, NoActivePlayerGivesHeadingAndCountZero) {
  ListRun run;
  run.h.state.control(cv::highestPlayerNumber) = 1;
  testing::addPlayer(run.h.state, {.number = 2, .lastName = "Above", .firstName = "Highest"});
  testing::expectMatchesFixture(run.print("1"), "list_no_players.txt");
}

TEST(PlayerList, EscDuringPrintingStopsAfterTheFirstBlock) {
  ListRun run;
  testing::addSamplePlayers(run.h.state);
  // Keys typed ahead: the order, then a stray key and ESC, both waiting at the first check.
  const std::string out = run.print("1x\x1b");
  testing::expectMatchesFixture(out, "list_cancel.txt");
  EXPECT_EQ(out.find("PLAYER COUNT"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "\r\n\x0c");
  EXPECT_EQ(run.h.terminal.keysLeft(), 0u);
}

TEST(PlayerList, LongTitleStartsAtColumnOneCutToTheLine) {
  ListRun run;
  run.h.state.sharedTexts[text::reportTitle] = std::string(79, 'T');
  std::string out = run.print("1");
  EXPECT_NE(out.find("\r\n" + std::string(79, 'T') + "\r\n"), std::string::npos) << testing::visible(out);

  ListRun longer;
  longer.h.state.sharedTexts[text::reportTitle] = std::string(80, 'A') + "BCDE";
  out = longer.print("1");
  EXPECT_NE(out.find("\r\n" + std::string(80, 'A') + "\r\n"), std::string::npos) << testing::visible(out);
  EXPECT_EQ(out.find("BCDE"), std::string::npos);
}

TEST(PlayerList, GoesToTheReportFileWhenReportsGoToFiles) {
  ListRun run;
  testing::addSamplePlayers(run.h.state);
  run.h.state.control(cv::reportToFile) = 1;
  run.h.state.sharedTexts[text::reportDirectory] = "/srv/pool/reports/";
  run.print("1");
  EXPECT_EQ(run.h.devices.opened, std::vector<std::string>{"/srv/pool/reports/PLYRLST.RPT"});
  EXPECT_EQ(run.h.devices.contents("/srv/pool/reports/PLYRLST.RPT"), testing::readFixture("list_name_order.txt"));
}

TEST(PlayerList, EscAtThePromptOpensNothing) {
  ListRun run;
  testing::addSamplePlayers(run.h.state);
  run.h.state.control(cv::listSequence) = 2;
  run.print("\x1b");
  EXPECT_TRUE(run.h.devices.opened.empty());
  EXPECT_EQ(run.h.state.control(cv::listSequence), 2);
}

TEST(PlayerList, UnknownPrinterTypePaginatesAsSixtyLines) {
  // A printer type outside 1 to 3 leaves pageLength 0: without a fallback
  // every player would get a page and a heading of its own.
  ListRun run(7);
  run.h.state.printerStrings = testing::printerStringsOfType(1);
  testing::addFullBlockPlayers(run.h.state, 11);
  run.h.program.pageLength = 0;
  testing::expectMatchesFixture(run.print("3"), "list_page_break.txt");
}

TEST(PlayerList, HighestPlayerNumberBeyondTheTableStopsAtNinetyNine) {
  ListRun run;
  testing::addPlayer(run.h.state, {.number = 99, .lastName = "Last", .firstName = "Lou", .middleInitial = "L"});
  run.h.state.control(cv::highestPlayerNumber) = 150;
  const std::string out = run.print("3");
  EXPECT_NE(out.find("\r\n 99   Last Lou L"), std::string::npos) << testing::visible(out);
  EXPECT_NE(out.find("PLAYER COUNT 1 "), std::string::npos);
}

// The prompt below the menu, and the screen the list gives back.
TEST(PlayerListScreen, PromptRowsAndStatusLine) {
  Harness h;
  auto& screen = h.screen();
  screen.printAt(25, 2, "F7=Set Print Options");
  screen.printAt(25, 71, "ESC=EXIT");
  h.state.control(cv::listSequence) = 2;
  // The prompt is read back from inside the field editor, before the first key.
  bool checked = false;
  h.console.setIdleHook([&] {
    if (checked) return;
    checked = true;
    EXPECT_EQ(h.rowTrimmed(16), std::string(16, ' ') + "PLAYER LIST SEQUENCE:");
    EXPECT_EQ(h.rowTrimmed(17), std::string(20, ' ') + " 1 - NAME");
    EXPECT_EQ(h.rowTrimmed(18), std::string(20, ' ') + " 2 - DEPT/NAME");
    EXPECT_EQ(h.rowTrimmed(19), std::string(20, ' ') + " 3 - PLAYER #");
    EXPECT_EQ(h.rowTrimmed(20), std::string(13, ' ') + "Option  2");
    EXPECT_EQ(h.attrAt(20, 22), h.reverseAttr());
    EXPECT_EQ(h.row(25), " F10=CONTINUE" + std::string(57, ' ') + "ESC=EXIT  ");
  });
  h.type("\x1b");
  printPlayerList(h.program);
  EXPECT_TRUE(checked);

  for (int r = 16; r <= 23; ++r) EXPECT_EQ(h.rowTrimmed(r), "") << "row " << r;
  EXPECT_EQ(h.row(25), " F7=Set Print Options" + std::string(49, ' ') + "ESC=EXIT  ");
  EXPECT_EQ(h.screen().foreground(), h.state.normalForeground);
  EXPECT_EQ(h.screen().background(), h.state.normalBackground);
}

TEST(PlayerListScreen, AttentionMessageStandsWhileTheFirstBytesGoOut) {
  Harness h;
  testing::addSamplePlayers(h.state);
  h.program.pageLength = 60;
  h.screen().printAt(25, 2, "F7=Set Print Options");
  // The first write fails once; the trap sees row 25 as it stands at that moment.
  std::string seen;
  struct Peek : runtime::ErrorTrap {
    Harness& h;
    std::string& seen;
    Peek(Harness& harness, std::string& s) : h(harness), seen(s) {}
    runtime::TrapAction handle(const runtime::RuntimeError&) override {
      seen = h.row(25);
      EXPECT_EQ(h.attrAt(25, 27), h.normalAttr());
      EXPECT_EQ(h.attrAt(25, 28), h.reverseAttr());
      EXPECT_EQ(h.attrAt(25, 52), h.reverseAttr());
      EXPECT_EQ(h.attrAt(25, 53), h.normalAttr());
      return runtime::TrapAction::Retry;
    }
  } peek(h, seen);
  h.traps.arm(&peek);
  h.devices.failWrite("LPT1:", 25);
  h.type("1");
  printPlayerList(h.program);
  // The first write is startOfReport: the attention message alone stands on row 25.
  EXPECT_EQ(seen, std::string(27, ' ') + " PRINTER NEEDS ATTENTION " + std::string(28, ' '));
}

}  // namespace
}  // namespace poolsheets
