// The screen's side of a wait for a printer, on the virtual console.

#include "app/printer_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/screen_helpers.h"
#include "runtime/errors.h"
#include "runtime/keys.h"
#include "runtime/text.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using namespace std::chrono_literals;
using testing::Harness;

// Row 25 as a report leaves it while it prints, and the cursor elsewhere.
void printingRow(Harness& h) {
  setReverseColours(h.program);
  h.screen().printAt(25, 25, " Press ESC To Cancel Printing ");
  setNormalColours(h.program);
  h.screen().locate(12, 40);
  h.screen().showCursor(true);
}

TEST(PrinterWaitNotice, AWaitThatGoesOnSaysSoOnRow25UntilItIsOver) {
  Harness h;
  printingRow(h);
  const runtime::Screen before = h.screen();
  PrinterWaitNotice notice(h.program);

  // A pause of the kind every printer makes shows nothing.
  EXPECT_EQ(notice.waiting(0ms), runtime::WaitAnswer::KeepWaiting);
  EXPECT_EQ(notice.waiting(900ms), runtime::WaitAnswer::KeepWaiting);
  EXPECT_EQ(h.row(25), before.rowText(25));

  const int presentedBefore = h.terminal.presentCount;
  EXPECT_EQ(notice.waiting(1000ms), runtime::WaitAnswer::KeepWaiting);
  EXPECT_EQ(h.row(25), runtime::blanks(27) + " PRINTER NEEDS ATTENTION " + runtime::blanks(28));
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(h.attrAt(25, c), c >= 28 && c <= 52 ? h.reverseAttr() : h.normalAttr()) << "column " << c;
  }
  EXPECT_FALSE(h.screen().cursorVisible());
  // Shown on the terminal at once, not at the next look at the keyboard: the
  // look before it found nothing new to show.
  EXPECT_EQ(h.terminal.presentCount, presentedBefore + 1);

  notice.waitOver();
  EXPECT_EQ(h.row(25), before.rowText(25));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(h.attrAt(25, c), before.attrAt(25, c)) << "column " << c;
  EXPECT_EQ(h.screen().cursorRow(), 12);
  EXPECT_EQ(h.screen().cursorColumn(), 40);
  EXPECT_TRUE(h.screen().cursorVisible());
  EXPECT_EQ(h.screen().foreground(), before.foreground());
}

// Keys typed during the wait: ESC gives the report up (if the traps allow a
// report to be given up), the others are swallowed as while a report prints.
TEST(PrinterWaitNotice, EscDuringTheWaitGivesTheReportUpAndOtherKeysAreSwallowed) {
  Harness h;
  PrinterWaitNotice notice(h.program);
  h.type("ab");
  EXPECT_EQ(notice.waiting(100ms), runtime::WaitAnswer::KeepWaiting);
  EXPECT_EQ(h.terminal.keysLeft(), 0u);

  h.type("x\x1by");
  EXPECT_EQ(notice.waiting(200ms), runtime::WaitAnswer::CancelReport);
  EXPECT_EQ(h.terminal.keysLeft(), 1u) << "the look stops at ESC";

  // Through the traps, as a destination asks: the report is given up only
  // while one may be.
  h.traps.setPrinterWait(&notice);
  h.type("\x1b");
  EXPECT_NO_THROW(h.traps.waiting("LPT1:", "/dev/lp0: waiting for the printer", 1500ms));
  h.traps.allowCancel(true);
  h.type("\x1b");
  EXPECT_THROW(h.traps.waiting("LPT1:", "/dev/lp0: waiting for the printer", 1600ms), runtime::OutputCancelled);
  h.traps.waitOver();
  EXPECT_EQ(runtime::trim(h.row(25)), "");
}

}  // namespace
}  // namespace poolsheets
