/*
 * Tests ReportOutput, the writer that keeps the print column while sending text, numbers, tabs and
 * printer strings to a device or a report file. Most tests build an OpenReport, which loads
 * printer type 2's strings and opens the report before any output. They then check the exact bytes
 * the device received and the column afterwards. The bytes are read only after the stream is
 * closed. Other tests cover where a report goes, the page and closing strings, the printing hint
 * on row 25 and the ESC check.
 */
#include <gtest/gtest.h>

#include "reports/report_output.h"
#include "report_test_support.h"
#include "runtime/keys.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using testing::Harness;

// Shared setup: a fresh harness with printer type 2's strings, and an open report whose bytes land
// on device "LPT1:".
struct OpenReport {
  OpenReport() {
    // Must be set before openReport, since the device named in these strings is the one printed()
    // reads.
    h.state.printerStrings = testing::printerStringsOfType(2);
    out.openReport("TEST.RPT");
  }
  // Everything written so far (closing the stream sends a line not yet ended).
  std::string printed() {
    out.close();
    return h.devices.contents("LPT1:");
  }
  // Declared before out, because members are built in declaration order and out takes h.program in
  // its constructor.
  Harness h;
  ReportOutput out{h.program};
};

TEST(ReportOutput, TabsPadFromTheColumnAndEndTheLineWhenPassed) {
  OpenReport r;
  r.out.tabTo(5);
  r.out.writeText("ab");
  r.out.tabTo(7);  // already there: nothing
  r.out.writeNumber(-3);
  r.out.tabTo(8);  // passed: new line, then seven blanks
  r.out.writeNumber(42);
  r.out.endLine();
  // Traced: tabTo(5) writes 4 blanks, "ab" fills columns 5–6, and -3 goes out as "-3 " to column
  // 10. tabTo(8) is then behind the column, so it ends the line and pads 7 blanks. 42 prints as "
  // 42 ".
  EXPECT_EQ(r.printed(), "    ab-3 \r\n" + std::string(7, ' ') + " 42 \r\n");
  EXPECT_EQ(r.out.column(), 1);
}

TEST(ReportOutput, PrinterStringsDoNotMoveTheColumn) {
  OpenReport r;
  r.out.writeText("x");
  r.out.writePrinterString("\x1b(s3B");
  r.out.writePrinterString("");
  // Both strings reached the device, yet the column is still 2, so tabTo(4) pads only two blanks.
  EXPECT_EQ(r.out.column(), 2);
  r.out.tabTo(4);
  r.out.writeText("y");
  EXPECT_EQ(r.printed(), "x\x1b(s3B  y");
}

TEST(ReportOutput, ATextThatWouldPassColumnEightyStartsANewLine) {
  OpenReport r;
  r.out.tabTo(71);
  r.out.writeText(std::string(10, 'a'));  // columns 71..80: fits
  r.out.writeText("b");                   // would be column 81
  r.out.endLine();
  r.out.writeText(std::string(80, 'c'));  // a whole line from column 1
  r.out.endLine();
  // 70 blanks reach column 71 and the ten a's end at column 80. The b would start column 81, so a
  // line end comes first. Eighty c's from column 1 fit exactly.
  EXPECT_EQ(r.printed(), std::string(70, ' ') + std::string(10, 'a') + "\r\nb\r\n" + std::string(80, 'c') + "\r\n");

  OpenReport wide;
  wide.out.setUnlimitedWidth();
  wide.out.tabTo(71);
  wide.out.writeText(std::string(100, 'w'));
  EXPECT_EQ(wide.printed(), std::string(70, ' ') + std::string(100, 'w'));
  // With no width limit the column just keeps counting: 71 + 100 = 171.
  EXPECT_EQ(wide.out.column(), 171);

  // Width 255 means no automatic line breaks at all, not a break at column 255.
  OpenReport unlimited;
  unlimited.out.setUnlimitedWidth();
  unlimited.out.tabTo(200);
  unlimited.out.writeText(std::string(100, 'u'));
  EXPECT_EQ(unlimited.printed(), std::string(199, ' ') + std::string(100, 'u'));
}

TEST(ReportOutput, PrinterOrReportFile) {
  struct Case {
    std::int32_t reportToFile;
    std::string directory;
    std::string expected;
  };
  // Only 0 selects the printer device; 1 and -1 both give a file name joined straight onto the
  // directory.
  const Case cases[] = {
      {0, "/srv/reports/", "LPT2:"},
      {1, "", "PLYRLST.RPT"},
      {1, "/srv/reports/", "/srv/reports/PLYRLST.RPT"},
      {-1, "/srv/reports", "/srv/reportsPLYRLST.RPT"},  // a plain prefix, no separator added
  };
  for (const Case& c : cases) {
    Harness h;
    h.state.printerStrings[ps::printerDevice] = "LPT2:";
    h.state.control(cv::reportToFile) = c.reportToFile;
    h.state.sharedTexts[text::reportDirectory] = c.directory;
    ReportOutput out(h.program);
    out.openReport("PLYRLST.RPT");
    // Exactly one device is opened per report.
    EXPECT_EQ(h.devices.opened, std::vector<std::string>{c.expected});
    EXPECT_EQ(out.destination(), c.expected);
    // Opening writes nothing.
    EXPECT_EQ(h.devices.contents(c.expected), "");
    EXPECT_TRUE(out.isOpen());
  }
}

TEST(ReportOutput, PageStringsFollowThePageLength) {
  const std::string letter = "\x1b&l66P\x1b&l2A\x1b&l7.27C";
  const std::string legal = "\x1b&l84P\x1b&l3A\x1b&l7.34C";
  // Lengths 260 and 262 expect the same strings as 60 and 62, and 281 the same as 81.
  const std::pair<std::int16_t, std::string> cases[] = {{60, letter},  {62, letter},  {81, legal},
                                                        {260, letter}, {262, letter}, {281, legal}};
  for (const auto& [pageLength, expected] : cases) {
    OpenReport r;
    // Set after the report is opened, so the length is read only when sendPageSetup runs.
    r.h.program.pageLength = pageLength;
    r.out.sendPageSetup();
    EXPECT_EQ(r.printed(), expected) << "pageLength " << pageLength;
    EXPECT_EQ(r.out.column(), 1);
  }
}

TEST(ReportOutput, ClosingStrings) {
  OpenReport withFormFeed;
  withFormFeed.out.pageBreak();
  withFormFeed.out.closeReport(true);
  // pageBreak sends type 2's third string, and closeReport(true) sends it once more before the
  // last string. Without the flag, only the last string goes out.
  EXPECT_EQ(withFormFeed.printed(), "\x1b&l0H\x1b&l0H\x1b" "E");
  EXPECT_FALSE(withFormFeed.out.isOpen());

  OpenReport without;
  without.out.closeReport(false);
  EXPECT_EQ(without.printed(), "\x1b" "E");
}

TEST(ReportOutput, AnnouncePrintingWritesTheStartAndLeavesTheCancelHint) {
  OpenReport r;
  // Text placed first, so the check below proves the whole row is rewritten.
  r.h.screen().printAt(25, 2, "F7=Set Print Options");
  r.out.announcePrinting();
  EXPECT_EQ(r.printed(), "\x1b" "E\x1b(10U\x1b(s0p10.00h12.00v0s0b3T ");
  EXPECT_EQ(r.out.column(), 2);
  // The hint is 30 characters centred in 80 columns: 24 blanks, the hint in columns 25 to 54, then
  // 26 blanks.
  EXPECT_EQ(r.h.row(25), std::string(24, ' ') + " Press ESC To Cancel Printing " + std::string(26, ' '));
  for (int c = 1; c <= 80; ++c) {
    const bool hint = c >= 25 && c <= 54;
    EXPECT_EQ(r.h.attrAt(25, c), hint ? r.h.reverseAttr() : r.h.normalAttr()) << "column " << c;
  }
  // The screen colours are back to normal after the reverse hint.
  EXPECT_EQ(r.h.screen().foreground(), r.h.state.normalForeground);
  EXPECT_EQ(r.h.screen().background(), r.h.state.normalBackground);
}

TEST(ReportOutput, CancelCheckSwallowsKeysAndStopsAtEsc) {
  OpenReport r;
  EXPECT_FALSE(r.out.cancelRequested());

  // Letters, Enter and a scan-code key are all read and dropped without counting as a cancel.
  r.h.type("ab\r");
  r.h.pressScan(runtime::scan::F10);
  EXPECT_FALSE(r.out.cancelRequested());
  EXPECT_EQ(r.h.terminal.keysLeft(), 0u);

  r.h.type("a\x1b" "b");
  EXPECT_TRUE(r.out.cancelRequested());
  EXPECT_EQ(r.h.terminal.keysLeft(), 1u);  // keys behind ESC stay in the buffer
}

}  // namespace
}  // namespace poolsheets
