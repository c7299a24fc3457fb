#include <gtest/gtest.h>

#include <map>

#include "reports/print_options.h"
#include "runtime/keys.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using testing::Harness;

constexpr runtime::Key kF10 = runtime::functionKey(10);
constexpr runtime::Key kUp = runtime::Key::scanCode(runtime::scan::Up);
constexpr runtime::Key kDown = runtime::Key::scanCode(runtime::scan::Down);

struct OptionsRun {
  explicit OptionsRun(int printerType, std::int32_t paperSize = 1, std::int32_t headingMethod = 1) {
    h.state.printerType = static_cast<std::int16_t>(printerType);
    h.state.control(cv::paperSize) = paperSize;
    h.state.control(cv::headingMethod) = headingMethod;
    // What the program shows at each key wait: the page length and the field's row.
    h.console.setIdleHook([this] {
      pageLengths.push_back(h.program.pageLength);
      fieldRows.push_back(h.state.fieldRequest.fieldRow);
    });
  }
  void run() { setPrintOptions(h.program); }
  Harness h;
  std::vector<int> pageLengths;
  std::vector<int> fieldRows;
};

std::string at(int column, const std::string& text) { return std::string(static_cast<std::size_t>(column - 1), ' ') + text; }

const std::string kTypeRow =
    at(5, "Printer type ") + "%above is the printer type you selected on Pool Setup.";

// The rows of the screen by printer type; the heading field shows headingMethod 1.
std::map<int, std::string> expectedRows(int printerType) {
  std::string typeRow = kTypeRow;
  typeRow.replace(typeRow.find('%'), 1, std::to_string(printerType) + " ");
  std::map<int, std::string> rows{
      {1, at(30, " SET PRINT OPTIONS")},
      {3, at(20, "1 - Epson Printers and Compatibles")},
      {4, at(20, "2 - Hewlett Packard Laserjet Series II and Compatibles")},
      {5, at(20, "3 - All other Printers")},
      {7, typeRow},
      {25, " F10=CONTINUE"},
  };
  int r = 8;
  if (printerType == 1) {
    rows[10] = at(2, "For this Printer type use 8 1/2 x 11 Paper. (1 or 2 Part)  Set your Printer");
    rows[11] = at(2, "to print at least 66 Lines per Page.");
    r = 12;
  } else if (printerType == 2) {
    rows[9] = at(30, "1 - Letter Size Paper");
    rows[10] = at(30, "2 - Legal Size Paper");
    rows[12] = at(11, "Select Paper Size") + std::string(2, ' ') + "1";
    rows[14] = at(9, "Legal size (if available) is Recommended for 50 or more Players.");
    rows[16] = at(10, "At the time of Printing you must insert the correct Paper Size. You");
    rows[17] = at(5, "will NOT be prompted for the Paper Size Changes.");
    r = 19;
  } else if (printerType == 3) {
    rows[10] = at(4, "1. For continuous form Printer use 8 1/2 x 11 Paper.(1 or 2 Part)");
    rows[12] = at(4, "2. For Laser or Cut Sheet Printers the Program assumes Letter size paper");
    rows[13] = at(4, "   However, You can select Heading Method 2 below and use Legal size paper");
    rows[14] = at(4, "   Which is recommended for 50 or more Players.");
    rows[16] = at(4, "3. Make sure Your Printer is set to print at least 66 lines per Page.");
    rows[17] = at(4, "   If using Legal size, lines per page should be at least 84 lines per");
    rows[18] = at(4, "   page.");
    r = 19;
  }
  rows[r + 1] = at(30, "1 - Print Page Headings on Every Page");
  rows[r + 2] = at(30, "2 - Print Page Headings only on First Page");
  rows[r + 4] = at(8, "Select Heading Method ") + "1";
  return rows;
}

class PrintOptionsScreen : public ::testing::TestWithParam<int> {};

TEST_P(PrintOptionsScreen, ShowsTheTextsOfThePrinterType) {
  OptionsRun o(GetParam());
  o.h.press(kF10);
  o.run();
  const auto rows = expectedRows(GetParam());
  for (int r = 1; r <= 25; ++r) {
    const auto it = rows.find(r);
    EXPECT_EQ(o.h.rowTrimmed(r), it == rows.end() ? "" : it->second) << "row " << r;
  }
  EXPECT_EQ(o.h.attrAt(1, 30), o.h.reverseAttr());
  EXPECT_EQ(o.h.attrAt(1, 48), o.h.reverseAttr());
  EXPECT_EQ(o.h.attrAt(1, 49), o.h.normalAttr());
  // The heading field keeps its highlight.
  const int headingRow = GetParam() == 1 ? 16 : GetParam() == 7 ? 12 : 23;
  EXPECT_EQ(o.h.attrAt(headingRow, 30), o.h.reverseAttr());
  EXPECT_EQ(o.fieldRows.front(), GetParam() == 2 ? 12 : headingRow);
}

INSTANTIATE_TEST_SUITE_P(PrinterTypes, PrintOptionsScreen, ::testing::Values(1, 2, 3, 7),
                         [](const auto& testCase) { return "Type" + std::to_string(testCase.param); });

TEST(PrintOptions, OnlyF10LeavesAndEachDigitIsStoredAtOnce) {
  // Printer type 3: 2 stores heading method 2 (260) and asks again; 1 gives 60;
  // ESC, Enter and the arrows do nothing; F10 leaves.
  OptionsRun o(3);
  o.h.type("2");
  o.h.type("\x1b\r");
  o.h.press(kUp);
  o.h.press(kDown);
  o.h.type("1");
  o.h.type("2");
  o.h.press(kF10);
  o.run();
  EXPECT_EQ(o.pageLengths, (std::vector<int>{0, 260, 260, 260, 260, 260, 60, 260}));
  EXPECT_EQ(o.h.state.control(cv::headingMethod), 2);
  EXPECT_EQ(o.h.program.pageLength, 260);
  EXPECT_EQ(o.h.state.control(cv::paperSize), 1);
  EXPECT_EQ(o.h.terminal.keysLeft(), 0u);
}

TEST(PrintOptions, LaserJetMovesBetweenPaperAndHeading) {
  // Paper 2 (81), heading 2 (281), paper 1 (262), Down keeps heading 2, F10 on paper.
  OptionsRun o(2);
  o.h.type("2");
  o.h.type("2");
  o.h.type("1");
  o.h.press(kDown);
  o.h.press(kF10);
  o.run();
  EXPECT_EQ(o.pageLengths, (std::vector<int>{0, 81, 281, 262, 262}));
  EXPECT_EQ(o.fieldRows, (std::vector<int>{12, 23, 12, 23, 12}));
  EXPECT_EQ(o.h.state.control(cv::paperSize), 1);
  EXPECT_EQ(o.h.state.control(cv::headingMethod), 2);
  EXPECT_EQ(o.h.program.pageLength, 262);
}

TEST(PrintOptions, LaserJetLegalWithHeadingsOnEveryPage) {
  OptionsRun o(2, 1, 2);
  // Enter keeps letter (262), heading 1 (62), paper 2 (81), F10 in the heading field.
  o.h.press(runtime::kEnter);
  o.h.type("1");
  o.h.type("2");
  o.h.press(kF10);
  o.run();
  EXPECT_EQ(o.pageLengths, (std::vector<int>{0, 262, 62, 81}));
  EXPECT_EQ(o.h.program.pageLength, 81);
  EXPECT_EQ(o.h.state.control(cv::paperSize), 2);
  EXPECT_EQ(o.fieldRows, (std::vector<int>{12, 23, 12, 23}));
}

TEST(PrintOptions, AnInvalidStoredValueHoldsTheUserUntilOneOrTwo) {
  // Heading method 0 shows "0"; F10 and 3 are refused silently; 1 is stored; F10 leaves.
  OptionsRun o(1, 1, 0);
  bool shownZero = false;
  o.h.console.setIdleHook([&] {
    if (!shownZero) shownZero = o.h.textAt(16, 30, 1) == "0";
    o.pageLengths.push_back(o.h.program.pageLength);
  });
  o.h.press(kF10);
  o.h.type("3");
  o.h.press(kF10);
  o.h.type("1");
  o.h.press(kF10);
  o.run();
  EXPECT_TRUE(shownZero);
  EXPECT_EQ(o.pageLengths, (std::vector<int>{0, 0, 0, 0, 60}));
  EXPECT_EQ(o.h.state.control(cv::headingMethod), 1);
  EXPECT_TRUE(o.h.terminal.tones.empty());
}

TEST(PrintOptions, UnknownPrinterTypeDoesNotAddTheAllowanceTwice) {
  OptionsRun o(7);
  o.h.program.pageLength = 60;
  o.h.type("2");
  o.h.type("2");
  o.h.type("1");
  o.h.press(kF10);
  o.run();
  EXPECT_EQ(o.pageLengths, (std::vector<int>{60, 260, 260, 60}));
  EXPECT_EQ(o.h.program.pageLength, 60);
}

}  // namespace
}  // namespace poolsheets
