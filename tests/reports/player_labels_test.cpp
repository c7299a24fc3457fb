#include <gtest/gtest.h>

#include "reports/player_labels.h"
#include "report_test_support.h"
#include "runtime/keys.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using runtime::functionKey;
using testing::Harness;

constexpr runtime::Key kF10 = functionKey(10);

std::string printLabels(Harness& h) {
  printPlayerLabels(h.program);
  return h.devices.contents("LPT1:");
}

struct HeightCase {
  int labelLines;
  const char* fixture;
};

class LabelHeights : public ::testing::TestWithParam<HeightCase> {};

// Every label is exactly labelLines lines high on the stock, the first one
// included: its first line is the one that holds startOfReport and the blank.
TEST_P(LabelHeights, PrintsTheSamplePoolInNameOrder) {
  Harness h;
  testing::addSamplePlayers(h.state);
  h.state.control(cv::labelLines) = GetParam().labelLines;
  h.type("1");
  h.press(kF10);
  const std::string out = printLabels(h);
  testing::expectMatchesFixture(out, GetParam().fixture);
  EXPECT_EQ(out.find('\x0c'), std::string::npos);

  // Six labels of labelLines lines, then the closing lines around the count.
  const int top = GetParam().labelLines % 2 == 0 ? GetParam().labelLines - 4 : (GetParam().labelLines - 5) / 2;
  std::size_t lineEnds = 0;
  for (char c : out) lineEnds += c == '\n';
  EXPECT_EQ(lineEnds, static_cast<std::size_t>(6 * GetParam().labelLines + 2 * top + 1));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LabelHeights,
                         ::testing::Values(HeightCase{4, "labels_height4.txt"}, HeightCase{5, "labels_height5.txt"},
                                           HeightCase{9, "labels_height9.txt"},
                                           HeightCase{14, "labels_height14.txt"}),
                         [](const auto& testCase) { return "Height" + std::to_string(testCase.param.labelLines); });

TEST(PlayerLabels, DepartmentOrderFromTheHeightField) {
  // A typed order moves on to the height field; 6 over the 9 shown, F10 prints.
  Harness h;
  testing::addSamplePlayers(h.state);
  h.state.control(cv::labelLines) = 9;
  h.type("2");
  h.type("6");
  h.press(kF10);
  const std::string out = printLabels(h);
  EXPECT_EQ(h.state.control(cv::labelSequence), 2);
  EXPECT_EQ(h.state.control(cv::labelLines), 6);
  testing::expectMatchesFixture(out, "labels_dept_height6.txt");
}

TEST(PlayerLabels, EscDuringPrintingStopsAfterTheCurrentLabel) {
  Harness h;
  testing::addSamplePlayers(h.state);
  h.state.control(cv::labelLines) = 9;
  h.type("3");
  h.press(kF10);
  h.type("\x1b");
  const std::string out = printLabels(h);
  testing::expectMatchesFixture(out, "labels_cancel.txt");
  EXPECT_EQ(out.find("PLAYER COUNT"), std::string::npos);
}

TEST(PlayerLabels, NoActivePlayer) {
  Harness h;
  h.state.control(cv::labelLines) = 8;  // top margin 4
  h.type("1");
  h.press(kF10);
  EXPECT_EQ(printLabels(h), "\x1bP " + std::string("\r\n\r\n\r\n\r\n") + "      PLAYER COUNT 0 \r\n" +
                                "\r\n\r\n\r\n\r\n");
}

TEST(PlayerLabels, GoesToTheReportFileWithTheLaserJetStrings) {
  Harness h;
  h.state.printerType = 2;
  h.state.printerStrings = testing::printerStringsOfType(2);
  h.state.control(cv::reportToFile) = -1;
  h.state.sharedTexts[text::reportDirectory] = "out/";
  testing::addPlayer(h.state, {.number = 1, .lastName = "Green", .firstName = "Gus", .middleInitial = "G",
                               .deptCode = "OPS", .addressLine1 = "1 Main St"});
  h.state.control(cv::labelLines) = 5;
  h.type("1");
  h.press(kF10);
  printLabels(h);
  EXPECT_EQ(h.devices.opened, std::vector<std::string>{"out/PLYRLBS.RPT"});
  EXPECT_EQ(h.devices.contents("out/PLYRLBS.RPT"),
            "\x1b" "E\x1b(10U\x1b(s0p10.00h12.00v0s0b3T " "Green Gus G # 1 OPS  \r\n"
            " 1 Main St                \r\n"
            "                          \r\n"
            "                          \r\n"
            "\r\n"
            "      PLAYER COUNT 1 \r\n"
            "\x1b" "E");
}

// The prompt: both fields, their keys, the stored values and the screen given back.
TEST(PlayerLabelsScreen, PromptRows) {
  Harness h;
  h.screen().printAt(25, 2, "F7=Set Print Options");
  h.state.control(cv::labelSequence) = 3;
  h.state.control(cv::labelLines) = 7;
  bool checked = false;
  h.console.setIdleHook([&] {
    if (checked) return;
    checked = true;
    EXPECT_EQ(h.rowTrimmed(16), std::string(16, ' ') + "LABEL SEQUENCE:");
    EXPECT_EQ(h.rowTrimmed(17), std::string(20, ' ') + " 1 - NAME");
    EXPECT_EQ(h.rowTrimmed(18), std::string(20, ' ') + " 2 - DEPT/NAME");
    EXPECT_EQ(h.rowTrimmed(19), std::string(20, ' ') + " 3 - PLAYER #");
    EXPECT_EQ(h.rowTrimmed(20), std::string(13, ' ') + "Option  3");
    EXPECT_EQ(h.row(23).substr(20), " 7   ENTER # of lines per Label (4-14)" + std::string(22, ' '));
    EXPECT_EQ(h.attrAt(23, 22), h.reverseAttr());
    EXPECT_EQ(h.attrAt(23, 23), h.reverseAttr());
    EXPECT_EQ(h.attrAt(23, 26), h.normalAttr());
    EXPECT_EQ(h.row(25), " F10=CONTINUE" + std::string(57, ' ') + "ESC=EXIT  ");
  });
  h.type("\x1b");
  printPlayerLabels(h.program);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(h.devices.opened.empty());
  for (int r = 16; r <= 23; ++r) EXPECT_EQ(h.rowTrimmed(r), "") << "row " << r;
  EXPECT_EQ(h.rowTrimmed(25), " F7=Set Print Options");
}

TEST(PlayerLabelsScreen, OutOfRangeHeightMakesF10GoToTheHeightField) {
  Harness h;
  h.state.control(cv::labelSequence) = 2;
  h.state.control(cv::labelLines) = 0;
  // F10 on the order field goes on to the height field; 3 and 15 are refused
  // with the tone (the field shows the stored 0 again each time); ESC leaves.
  h.press(kF10);
  h.type("3");
  h.press(kF10);
  h.type("15");
  h.press(kF10);
  h.type("\x1b");
  printPlayerLabels(h.program);
  EXPECT_TRUE(h.devices.opened.empty());
  EXPECT_EQ(h.state.control(cv::labelSequence), 2);
  EXPECT_EQ(h.state.control(cv::labelLines), 0);
  EXPECT_EQ(h.terminal.tones.size(), 2u);
}

TEST(PlayerLabelsScreen, UpAndEnterMoveBetweenTheFieldsAndStoreAtOnce) {
  Harness h;
  h.state.control(cv::labelSequence) = 1;
  h.state.control(cv::labelLines) = 6;
  // Down to the height field, 12 and Up back to the order field, 9 refused
  // with the tone, then 3 and ESC in the height field.
  h.press(runtime::Key::scanCode(runtime::scan::Down));
  h.press(runtime::kBackspace);
  h.type("12");
  h.press(runtime::Key::scanCode(runtime::scan::Up));
  h.type("9");
  h.type("3");
  h.type("\x1b");
  printPlayerLabels(h.program);
  EXPECT_EQ(h.state.control(cv::labelLines), 12);
  EXPECT_EQ(h.state.control(cv::labelSequence), 3);
  EXPECT_EQ(h.terminal.tones.size(), 1u);
  EXPECT_TRUE(h.devices.opened.empty());
}

}  // namespace
}  // namespace poolsheets
