// Printer and report-file failures through the real output channel and the
// main error trap, as the program meets them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reports/player_list.h"
#include "report_test_support.h"
#include "runtime/output.h"
#include "support/virtual_terminal.h"
#include "console/error_traps.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

namespace fs = std::filesystem;
using testing::Harness;

std::string fileContents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sample pool printed through SystemOutputDevices with the main trap armed.
class RealChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("poolsheets-reports-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    testing::addSamplePlayers(h.state);
    program.pageLength = 60;
    h.traps.arm(&trap);
    // Row 25 as the trap shows it, taken whenever the program waits for a key.
    h.console.setIdleHook([this] {
      const std::string row = h.row(25);
      if (row.find('\x10') == std::string::npos) return;
      messages.push_back(row);
      messageReverse.push_back(h.attrAt(25, 1) == h.reverseAttr() && h.attrAt(25, 80) == h.reverseAttr());
      if (onMessage) onMessage();
    });
  }
  void TearDown() override {
    ::unsetenv("POOL_LPT1");
    fs::remove_all(dir_);
  }

  // The message between the arrows, centred as the trap centres it.
  static std::string messageRow(const std::string& text) {
    const std::string message = "\x10\x10\x10\x10" + text + "\x11\x11\x11\x11";
    const int column = runtime::centreColumn(static_cast<int>(message.size()));
    return runtime::fixedField(std::string(static_cast<std::size_t>(column - 1), ' ') + message, 80);
  }

  Harness h;
  runtime::SystemOutputDevices devices{h.traps};
  runtime::Runtime rt{h.console, h.traps, devices, h.clock, h.process};
  Program program{h.state, rt};
  MainErrorTrap trap{program};
  fs::path dir_;
  std::vector<std::string> messages;
  std::vector<bool> messageReverse;
  std::function<void()> onMessage;
};

TEST_F(RealChannel, PrinterMissingAtFirstIsRetriedAfterAKey) {
  // LPT1: names a file in a folder that is not there yet: the printer is "not on".
  const fs::path printer = dir_ / "spool" / "lpt1";
  ::setenv("POOL_LPT1", printer.c_str(), 1);
  onMessage = [&] { fs::create_directories(printer.parent_path()); };
  h.screen().printAt(25, 2, "F7=Set Print Options");
  h.type("1");  // the order
  h.type("x");  // the key that the trap waits for
  printPlayerList(program);

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], messageRow(" PRINTER IS NOT ON - LPT1: - PRESS ANY KEY TO CONTINUE "));
  EXPECT_TRUE(messageReverse[0]);
  EXPECT_EQ(fileContents(printer), testing::readFixture("list_name_order.txt"));
  EXPECT_EQ(h.rowTrimmed(25), " F7=Set Print Options");
}

TEST_F(RealChannel, OutOfPaperAsksAgainUntilThePrinterTakesTheBytes) {
  ::setenv("POOL_LPT1", "/dev/full", 1);
  h.type("1");
  h.type("x");
  // /dev/full never takes a byte: after the key the write is tried again and
  // fails again, and the trap waits for the next key.
  EXPECT_THROW(printPlayerList(program), runtime::KeyScriptEnded);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], messageRow(" PRINTER NEEDS ATTENTION LPT1: - PRESS ANY KEY TO CONTINUE "));
  EXPECT_EQ(messages[1], messages[0]);
}

// ESC at the message is the way out: the list is given up, its closing
// strings are only tried, and the menu's row 25 comes back.
TEST_F(RealChannel, EscAtTheOutOfPaperMessageGivesUpTheList) {
  ::setenv("POOL_LPT1", "/dev/full", 1);
  h.screen().printAt(25, 2, "F7=Set Print Options");
  h.type("1");
  h.type("\x1b");
  printPlayerList(program);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], messageRow(" PRINTER NEEDS ATTENTION LPT1: - PRESS ANY KEY TO CONTINUE "));
  EXPECT_EQ(h.rowTrimmed(25), " F7=Set Print Options");
  EXPECT_EQ(h.terminal.keysLeft(), 0u);
}

TEST_F(RealChannel, FailingSpoolerEndsTheProgramAfterTheMessage) {
  ::setenv("POOL_LPT1", "|/bin/false", 1);
  // The command may take the first bytes into its pipe before it fails, so
  // the failure can come as late as the close: the key is typed when the
  // message shows (keys typed ahead would be swallowed by the ESC checks).
  onMessage = [&] { h.type("x"); };
  h.type("1");
  try {
    printPlayerList(program);
    FAIL() << "the report carried on after a device I/O error";
  } catch (const runtime::ProgramEnd&) {
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], messageRow(" DEVICE I/O ERROR ON LPT1:  - PRESS ANY KEY TO END "));
  EXPECT_EQ(h.terminal.keysLeft(), 0u);
}

TEST_F(RealChannel, MissingReportDirectoryIsNotHandled) {
  h.state.control(cv::reportToFile) = 1;
  h.state.sharedTexts[text::reportDirectory] = (dir_ / "no-such-folder").string() + "/";
  h.type("1");
  try {
    printPlayerList(program);
    FAIL() << "the report carried on without its file";
  } catch (const runtime::UnhandledError& e) {
    EXPECT_EQ(e.error.device, (dir_ / "no-such-folder" / "PLYRLST.RPT").string());
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(RealChannel, ReportFileReplacesAnEarlierOne) {
  h.state.control(cv::reportToFile) = 1;
  h.state.sharedTexts[text::reportDirectory] = dir_.string() + "/";
  std::ofstream(dir_ / "PLYRLST.RPT") << std::string(20000, 'z');
  h.type("1");
  printPlayerList(program);
  EXPECT_EQ(fileContents(dir_ / "PLYRLST.RPT"), testing::readFixture("list_name_order.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "spool"));
}

}  // namespace
}  // namespace poolsheets
