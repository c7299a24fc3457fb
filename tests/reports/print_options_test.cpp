/*
 * Drives the print-options screen through a Harness with queued keys, then checks the screen text,
 * the highlights, the stored controls and the page length. OptionsRun seeds the printer type,
 * paper size and heading method, and records the page length and the active field's row each time
 * the program waits for a key. The keys must be queued before run(), because setPrintOptions reads
 * them as it goes and returns only on an accepted F10. A parameterised suite compares all 25 rows
 * for four printer types, including the unknown type 7. Keystroke tests then trace how each digit
 * changes the page length and which field is asked next.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "reports/print_options.h"
#include "runtime/keys.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using testing::Harness;

// Every test leaves the screen with F10, and Up and Down are the arrow keys that move between
// fields.
constexpr runtime::Key kF10 = runtime::functionKey(10);
constexpr runtime::Key kUp = runtime::Key::scanCode(runtime::scan::Up);
constexpr runtime::Key kDown = runtime::Key::scanCode(runtime::scan::Down);

struct OptionsRun {
  // The defaults are paper size 1 and heading method 1, which are the values the screen fixtures
  // show in their fields.
  explicit OptionsRun(int printerType, std::int32_t paperSize = 1, std::int32_t headingMethod = 1) {
    h.state.printerType = static_cast<std::int16_t>(printerType);
    h.state.control(cv::paperSize) = paperSize;
    h.state.control(cv::headingMethod) = headingMethod;
    // What the program shows at each key wait: the page length and the field's row.
    h.console.setIdleHook([this] {
      // The first entry is the page length before any key is handled, which is 0 unless a test
      // presets it.
      pageLengths.push_back(h.program.pageLength);
      // Used to tell whether a keystroke moved input between the paper field and the heading
      // field.
      fieldRows.push_back(h.state.fieldRequest.fieldRow);
    });
  }
  // Returns when F10 is accepted, so any keys still queued after that are left unread.
  void run() { setPrintOptions(h.program); }
  Harness h;
  std::vector<int> pageLengths;
  std::vector<int> fieldRows;
};

// The whole screen as each printer type shows it, rows trimmed on the right;
// the heading field holds headingMethod 1.
struct PrintOptionsCase {
  // Serves as the instantiated test name and as the failure label through PrintTo.
  const char* name;
  int printerType;
  int headingRow;     // the heading field, which keeps its highlight
  int firstFieldRow;  // the field asked first
  std::array<std::string, 25> rows;
};

// Prints only the case name, so a failing parameter is not dumped as 25 rows.
void PrintTo(const PrintOptionsCase& c, std::ostream* os) { *os << c.name; }

const PrintOptionsCase kScreens[] = {
    PrintOptionsCase{"Epson", 1, 16, 16,
                     {"                              SET PRINT OPTIONS",
                      "",
                      "                   1 - Epson Printers and Compatibles",
                      "                   2 - Hewlett Packard Laserjet Series II and Compatibles",
                      "                   3 - All other Printers",
                      "",
                      "    Printer type 1 above is the printer type you selected on Pool Setup.",
                      "",
                      "",
                      " For this Printer type use 8 1/2 x 11 Paper. (1 or 2 Part)  Set your Printer",
                      " to print at least 66 Lines per Page.",
                      "",
                      "                             1 - Print Page Headings on Every Page",
                      "                             2 - Print Page Headings only on First Page",
                      "",
                      "       Select Heading Method 1",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      " F10=CONTINUE"}},
    PrintOptionsCase{"LaserJet", 2, 23, 12,
                     {"                              SET PRINT OPTIONS",
                      "",
                      "                   1 - Epson Printers and Compatibles",
                      "                   2 - Hewlett Packard Laserjet Series II and Compatibles",
                      "                   3 - All other Printers",
                      "",
                      "    Printer type 2 above is the printer type you selected on Pool Setup.",
                      "",
                      "                             1 - Letter Size Paper",
                      "                             2 - Legal Size Paper",
                      "",
                      "          Select Paper Size  1",
                      "",
                      "        Legal size (if available) is Recommended for 50 or more Players.",
                      "",
                      "         At the time of Printing you must insert the correct Paper Size. You",
                      "    will NOT be prompted for the Paper Size Changes.",
                      "",
                      "",
                      "                             1 - Print Page Headings on Every Page",
                      "                             2 - Print Page Headings only on First Page",
                      "",
                      "       Select Heading Method 1",
                      "",
                      " F10=CONTINUE"}},
    PrintOptionsCase{"OtherPrinter", 3, 23, 23,
                     {"                              SET PRINT OPTIONS",
                      "",
                      "                   1 - Epson Printers and Compatibles",
                      "                   2 - Hewlett Packard Laserjet Series II and Compatibles",
                      "                   3 - All other Printers",
                      "",
                      "    Printer type 3 above is the printer type you selected on Pool Setup.",
                      "",
                      "",
                      "   1. For continuous form Printer use 8 1/2 x 11 Paper.(1 or 2 Part)",
                      "",
                      "   2. For Laser or Cut Sheet Printers the Program assumes Letter size paper",
                      "      However, You can select Heading Method 2 below and use Legal size paper",
                      "      Which is recommended for 50 or more Players.",
                      "",
                      "   3. Make sure Your Printer is set to print at least 66 lines per Page.",
                      "      If using Legal size, lines per page should be at least 84 lines per",
                      "      page.",
                      "",
                      "                             1 - Print Page Headings on Every Page",
                      "                             2 - Print Page Headings only on First Page",
                      "",
                      "       Select Heading Method 1",
                      "",
                      " F10=CONTINUE"}},
    PrintOptionsCase{"UnknownType", 7, 12, 12,
                     {"                              SET PRINT OPTIONS",
                      "",
                      "                   1 - Epson Printers and Compatibles",
                      "                   2 - Hewlett Packard Laserjet Series II and Compatibles",
                      "                   3 - All other Printers",
                      "",
                      "    Printer type 7 above is the printer type you selected on Pool Setup.",
                      "",
                      "                             1 - Print Page Headings on Every Page",
                      "                             2 - Print Page Headings only on First Page",
                      "",
                      "       Select Heading Method 1",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      "",
                      " F10=CONTINUE"}}
};

class PrintOptionsScreen : public ::testing::TestWithParam<PrintOptionsCase> {};

TEST_P(PrintOptionsScreen, ShowsTheTextsOfThePrinterType) {
  const PrintOptionsCase& c = GetParam();
  OptionsRun o(c.printerType);
  o.h.press(kF10);
  o.run();
  // Rows run from 1 to 25 on screen, while the array is indexed from 0.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(o.h.rowTrimmed(r), c.rows[static_cast<std::size_t>(r - 1)]) << "row " << r;
  // The title text spans columns 31 to 47, so these three checks pin the reverse band at one
  // column past the text on each side.
  EXPECT_EQ(o.h.attrAt(1, 30), o.h.reverseAttr());
  EXPECT_EQ(o.h.attrAt(1, 48), o.h.reverseAttr());
  EXPECT_EQ(o.h.attrAt(1, 49), o.h.normalAttr());
  // The digit of the heading field sits at column 30; in the Epson case that is row 16, where
  // "Select Heading Method " ends at column 29.
  EXPECT_EQ(o.h.attrAt(c.headingRow, 30), o.h.reverseAttr());
  // LaserJet asks for the paper size first (row 12), while the other types start on the heading
  // field.
  EXPECT_EQ(o.fieldRows.front(), c.firstFieldRow);
}

INSTANTIATE_TEST_SUITE_P(PrinterTypes, PrintOptionsScreen, ::testing::ValuesIn(kScreens),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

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
  // There are eight waits, one before each key: 0 at the start, 260 after "2", and 260 held
  // through ESC, Enter, Up and Down. After that, "1" gives 60 and the final "2" gives 260 again
  // before F10.
  EXPECT_EQ(o.pageLengths, (std::vector<int>{0, 260, 260, 260, 260, 260, 60, 260}));
  EXPECT_EQ(o.h.state.control(cv::headingMethod), 2);
  EXPECT_EQ(o.h.program.pageLength, 260);
  EXPECT_EQ(o.h.state.control(cv::paperSize), 1);
  // All keys were read, so F10 was taken only after the last digit and not earlier.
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
  // Letter size gives 62 and legal gives 81, and heading method 2 adds 200 to either: legal with 2
  // is 281, and letter with 2 is 262.
  EXPECT_EQ(o.pageLengths, (std::vector<int>{0, 81, 281, 262, 262}));
  // Each digit and the Down key switch between row 12 (paper) and row 23 (heading), so F10 arrives
  // at row 12.
  EXPECT_EQ(o.fieldRows, (std::vector<int>{12, 23, 12, 23, 12}));
  EXPECT_EQ(o.h.state.control(cv::paperSize), 1);
  EXPECT_EQ(o.h.state.control(cv::headingMethod), 2);
  EXPECT_EQ(o.h.program.pageLength, 262);
}

TEST(PrintOptions, LaserJetLegalWithHeadingsOnEveryPage) {
  // The run starts at letter paper with heading method 2, so Enter at the paper field computes 262
  // without changing the value.
  OptionsRun o(2, 1, 2);
  // Enter keeps letter (262), heading 1 (62), paper 2 (81), F10 in the heading field.
  o.h.press(runtime::kEnter);
  o.h.type("1");
  o.h.type("2");
  o.h.press(kF10);
  o.run();
  // Enter gives 262, heading 1 gives 62, and paper 2 then gives 81, because heading method 1 adds
  // nothing.
  EXPECT_EQ(o.pageLengths, (std::vector<int>{0, 262, 62, 81}));
  EXPECT_EQ(o.h.program.pageLength, 81);
  EXPECT_EQ(o.h.state.control(cv::paperSize), 2);
  // F10 arrives on row 23, showing that it is accepted from the heading field as well as from the
  // paper field.
  EXPECT_EQ(o.fieldRows, (std::vector<int>{12, 23, 12, 23}));
}

TEST(PrintOptions, AnInvalidStoredValueHoldsTheUserUntilOneOrTwo) {
  // Heading method 0 shows "0"; F10 and 3 are refused silently; 1 is stored; F10 leaves.
  OptionsRun o(1, 1, 0);
  bool shownZero = false;
  // This replaces the constructor's hook, so fieldRows stays empty in this test.
  o.h.console.setIdleHook([&] {
    // Latches once the stored 0 has appeared in the heading field's digit column.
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
  // The page length stays 0 through both F10 presses and the "3", and becomes 60 only once "1" is
  // stored.
  EXPECT_EQ(o.pageLengths, (std::vector<int>{0, 0, 0, 0, 60}));
  EXPECT_EQ(o.h.state.control(cv::headingMethod), 1);
  // No tone was sounded for any of the refused keys.
  EXPECT_TRUE(o.h.terminal.tones.empty());
}

TEST(PrintOptions, UnknownPrinterTypeDoesNotAddTheAllowanceTwice) {
  OptionsRun o(7);
  // Presets a starting page length, which the first recorded wait shows unchanged.
  o.h.program.pageLength = 60;
  o.h.type("2");
  o.h.type("2");
  o.h.type("1");
  o.h.press(kF10);
  o.run();
  // The first "2" gives 260 and the repeated "2" stays at 260 rather than 460. "1" then returns to
  // the base 60.
  EXPECT_EQ(o.pageLengths, (std::vector<int>{60, 260, 260, 60}));
  EXPECT_EQ(o.h.program.pageLength, 60);
}

}  // namespace
}  // namespace poolsheets
