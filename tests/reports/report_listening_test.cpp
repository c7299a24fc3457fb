// A report to a printer that can stall goes out one block at a time, with
// the keyboard looked at in between, and ESC at a printer message gives the
// report up: its closing strings are only tried, nothing is sent twice.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/error_traps.h"
#include "report_test_support.h"
#include "reports/player_labels.h"
#include "reports/player_list.h"
#include "reports/report_output.h"
#include "runtime/output.h"
#include "support/harness.h"
#include "support/virtual_terminal.h"

namespace poolsheets {
namespace {

using testing::Harness;

// A printer that takes its bytes slowly: every write is recorded, and a test
// can type keys or make the printer fail while a given write is under way.
class SlowPrinter : public runtime::OutputDevices {
 public:
  explicit SlowPrinter(runtime::ErrorTraps& traps) : traps_(traps) {}

  std::unique_ptr<runtime::OutputChannel> openPrinter(const runtime::PrintJob&) override {
    return std::make_unique<Channel>(*this);
  }
  std::unique_ptr<runtime::OutputChannel> openReportFile(const std::string&) override {
    ADD_FAILURE() << "a report file was opened";
    return std::make_unique<Channel>(*this);
  }

  // What happens while write number n (from 1) is being taken.
  std::map<int, std::function<void()>> during;
  // Write number n takes `taken` bytes, then fails with `errorNumber`; so do
  // the `repeats` attempts after it, later writes' included.
  struct Fault {
    int errorNumber;
    std::size_t taken;
    int repeats = 0;
  };
  std::map<int, Fault> faults;

  std::vector<std::string> writes;  // each write as it was handed over
  std::string printed;              // what the printer took

 private:
  class Channel : public runtime::OutputChannel {
   public:
    explicit Channel(SlowPrinter& printer) : printer_(printer) {}
    bool mayStall() const override { return true; }
    void write(std::string_view bytes) override { printer_.take(bytes); }
    void close() override {}

   private:
    SlowPrinter& printer_;
  };

  void take(std::string_view bytes) {
    writes.emplace_back(bytes);
    const int n = static_cast<int>(writes.size());
    if (auto it = during.find(n); it != during.end()) it->second();
    if (auto it = faults.find(n); it != faults.end()) {
      fault_ = it->second;
      failuresLeft_ = it->second.repeats + 1;
    }
    while (failuresLeft_ > 0) {
      --failuresLeft_;
      const std::size_t taken = std::min(fault_.taken, bytes.size());
      printed.append(bytes.substr(0, taken));
      bytes.remove_prefix(taken);
      fault_.taken = 0;
      traps_.raise({fault_.errorNumber, "LPT1:", "/dev/usb/lp0: out of paper"});
    }
    printed.append(bytes);
  }

  Fault fault_{};
  int failuresLeft_ = 0;
  runtime::ErrorTraps& traps_;
};

// Forty players of five-line blocks, printed to the slow printer with the main trap armed.
struct SlowPrinterReport {
  SlowPrinterReport() {
    testing::addFullBlockPlayers(h.state, 40);
    program.pageLength = 60;
    h.traps.arm(&trap);
    h.screen().printAt(25, 2, "F7=Set Print Options");
  }

  // The whole list as a destination that never stalls receives it.
  std::string wholeList() {
    Harness other(h.state);
    other.program.pageLength = 60;
    other.type("1");
    printPlayerList(other.program);
    return other.devices.contents("LPT1:");
  }

  const std::string& formFeed() const { return h.state.printerString(ps::formFeed); }
  const std::string& endOfReport() const { return h.state.printerString(ps::endOfReport); }

  Harness h;
  SlowPrinter printer{h.traps};
  runtime::Runtime rt{h.console, h.traps, printer, h.clock, h.process};
  Program program{h.state, rt};
  MainErrorTrap trap{program};
};

TEST(SlowPrinterReport, EachBlockGoesOutBeforeTheKeyboardIsLookedAt) {
  SlowPrinterReport f;
  const std::string whole = f.wholeList();
  f.h.type("1");
  printPlayerList(f.program);
  EXPECT_EQ(f.printer.printed, whole);
  // Never more than one player's block in a write.
  int blocks = 0;
  for (const std::string& write : f.printer.writes) {
    const auto players = std::count_if(write.begin(), write.end(), [&, at = std::size_t{0}](char) mutable {
      const bool found = write.compare(at++, 6, "Player") == 0;
      return found;
    });
    EXPECT_LE(players, 1) << testing::visible(write);
    blocks += static_cast<int>(players);
  }
  EXPECT_EQ(blocks, 40);
}

// ESC typed while the printer takes a block cancels right after that block:
// the blocks handed over are printed, then the form feed and the end strings.
TEST(SlowPrinterReport, EscTypedWhileThePrinterIsBusyCancelsAfterTheBlock) {
  SlowPrinterReport f;
  const std::string whole = f.wholeList();
  f.printer.during[12] = [&] { f.h.type("\x1b"); };
  f.h.type("1");
  printPlayerList(f.program);
  ASSERT_EQ(f.printer.writes.size(), 13u);
  std::string handedOver;
  for (std::size_t i = 0; i < 12; ++i) handedOver += f.printer.writes[i];
  EXPECT_EQ(whole.compare(0, handedOver.size(), handedOver), 0);
  EXPECT_EQ(f.printer.writes[12], f.formFeed() + f.endOfReport());
  EXPECT_EQ(f.printer.printed, handedOver + f.formFeed() + f.endOfReport());
  EXPECT_EQ(f.printer.printed.find("PLAYER COUNT"), std::string::npos);
  EXPECT_EQ(f.h.terminal.keysLeft(), 0u);
}

// Any other key typed meanwhile, even during the closing strings, is thrown
// away instead of reaching the menu after the report.
TEST(SlowPrinterReport, OtherKeysTypedWhileThePrinterIsBusyAreDiscarded) {
  SlowPrinterReport f;
  const std::string whole = f.wholeList();
  f.printer.during[12] = [&] { f.h.type("3"); };
  f.printer.during[42] = [&] { f.h.type("3"); };  // the count and the closing strings
  f.h.type("1");
  printPlayerList(f.program);
  EXPECT_EQ(f.printer.printed, whole);
  EXPECT_EQ(f.h.terminal.keysLeft(), 0u);
  EXPECT_EQ(f.h.rowTrimmed(25), " F7=Set Print Options");
}

// ESC at the printer's message gives the report up: the rest of the block
// that failed is dropped (what the printer took stays), the report stops at
// its next check, and the form feed and end strings are tried once, with no
// second message when the printer does not take them either.
TEST(SlowPrinterReport, EscAtAPrinterMessageGivesUpTheReport) {
  struct Case {
    int repeats;  // further attempts that fail: the closing strings' included
    bool closingTaken;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.repeats);
    SlowPrinterReport f;
    const std::string whole = f.wholeList();
    f.printer.faults[7] = {27, 10, c.repeats};
    f.printer.during[7] = [&] { f.h.type("\x1b"); };  // for the message
    std::vector<std::string> messages;
    f.h.console.setIdleHook([&] {
      if (f.h.row(25).find('\x10') != std::string::npos) messages.push_back(f.h.row(25));
    });
    f.h.type("1");
    printPlayerList(f.program);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("PRINTER NEEDS ATTENTION LPT1:"), std::string::npos) << messages[0];
    ASSERT_GE(f.printer.writes.size(), 7u);
    std::string taken;
    for (std::size_t i = 0; i < 6; ++i) taken += f.printer.writes[i];
    taken += f.printer.writes[6].substr(0, 10);
    EXPECT_EQ(whole.compare(0, taken.size(), taken), 0);
    ASSERT_EQ(f.printer.writes.size(), 8u);
    EXPECT_EQ(f.printer.printed, taken + (c.closingTaken ? f.formFeed() + f.endOfReport() : ""));
    EXPECT_EQ(f.h.terminal.keysLeft(), 0u);
    EXPECT_EQ(f.h.rowTrimmed(25), " F7=Set Print Options");
    EXPECT_FALSE(f.h.traps.cancelAllowed());
  }
}

// A printer that is not there at the first bytes: ESC at its message ends
// the report before anything is printed. Later failures after the report
// are retried as before (ESC is no cancel outside a report).
TEST(ReportGivenUp, AtTheFirstBytesPrintsOnlyWhatThePrinterTakesAfterwards) {
  Harness h;
  testing::addSamplePlayers(h.state);
  h.program.pageLength = 60;
  MainErrorTrap trap(h.program);
  h.traps.arm(&trap);
  h.devices.failWrite("LPT1:", 25);
  h.type("1\x1b");
  printPlayerList(h.program);
  EXPECT_EQ(h.devices.contents("LPT1:"), h.state.printerString(ps::formFeed) + h.state.printerString(ps::endOfReport));

  // The labels never write a form feed: only the end strings are tried.
  Harness labels;
  testing::addSamplePlayers(labels.state);
  MainErrorTrap labelTrap(labels.program);
  labels.traps.arm(&labelTrap);
  labels.devices.failWrite("LPT1:", 25);
  labels.type("1");                    // label order
  labels.press(runtime::Key::scanCode(runtime::scan::F10));  // print
  labels.type("\x1b");                 // at the message
  printPlayerLabels(labels.program);
  std::string labelOutput = labels.devices.contents("LPT1:");
  std::erase_if(labelOutput, [](char c) { return c == '\r' || c == '\n'; });  // the bottom margin
  EXPECT_EQ(labelOutput, labels.state.printerString(ps::endOfReport));

  h.devices.failWrite("LPT1:", 25);
  h.type("\x1b");
  auto channel = h.devices.openPrinter("LPT1:");
  EXPECT_NO_THROW(channel->write("x"));
}

// A printer as the system shows it: a FIFO that holds 4 KiB and a reader
// that takes the bytes slowly. A key is typed once the printer has taken a
// third of the list, while the report is still being printed.
class KeyAfterBytes : public runtime::VirtualTerminal {
 public:
  std::optional<runtime::Key> pollKey() override {
    if (key_ && received_ != nullptr && received_->load() >= after_) {
      press(*key_);
      key_.reset();
    }
    return VirtualTerminal::pollKey();
  }
  // The key, if the report never looked at the keyboard after it was typed.
  void typeWhatIsDue() {
    if (key_) press(*key_);
    key_.reset();
  }
  void typeAfter(runtime::Key key, std::size_t bytes, const std::atomic<std::size_t>& received) {
    key_ = key;
    after_ = bytes;
    received_ = &received;
  }

 private:
  std::optional<runtime::Key> key_;
  std::size_t after_ = 0;
  const std::atomic<std::size_t>* received_ = nullptr;
};

struct FifoPrinter {
  FifoPrinter() {
    char pattern[] = "/tmp/poolsheets-fifo-XXXXXX";
    dir = ::mkdtemp(pattern);
    path = dir + "/lpt1";
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reader, 0);
    EXPECT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
    ::setenv("POOL_LPT1", path.c_str(), 1);
    thread = std::thread([this] {
      char chunk[512];
      while (true) {
        const ssize_t n = ::read(reader, chunk, sizeof chunk);
        if (n > 0) {
          received.append(chunk, static_cast<std::size_t>(n));
          count += static_cast<std::size_t>(n);
        } else if (n == 0 && (writerSeen || count > 0)) {
          return;  // the report closed the printer
        } else if (n < 0 && errno == EAGAIN) {
          writerSeen = true;  // the report has the printer open
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~FifoPrinter() {
    if (thread.joinable()) thread.join();
    ::close(reader);
    ::unsetenv("POOL_LPT1");
    std::filesystem::remove_all(dir);
  }
  // Everything the printer received, once the report has closed it.
  std::string all() {
    thread.join();
    return received;
  }

  std::string dir;
  std::string path;
  int reader = -1;
  std::atomic<std::size_t> count{0};
  std::atomic<bool> writerSeen{false};
  std::string received;
  std::thread thread;
};

TEST(ReportToAFifo, EscWhileThePrinterIsBusyCancelsAndOtherKeysAreDiscarded) {
  for (const char key : {'\x1b', '3'}) {
    SCOPED_TRACE(key == '3' ? "3" : "ESC");
    testing::BasicHarness<KeyAfterBytes> h;
    testing::addFullBlockPlayers(h.state, 99);
    h.program.pageLength = 60;
    const std::string whole = [&] {
      Harness other(h.state);
      other.program.pageLength = 60;
      other.type("1");
      printPlayerList(other.program);
      return other.devices.contents("LPT1:");
    }();
    ASSERT_GT(whole.size(), 20'000u);

    FifoPrinter printer;
    runtime::SystemOutputDevices devices(h.traps);
    runtime::Runtime rt{h.console, h.traps, devices, h.clock, h.process};
    Program program{h.state, rt};
    h.type("1");
    h.terminal.typeAfter(runtime::Key::character(static_cast<std::uint8_t>(key)), 8'000, printer.count);
    printPlayerList(program);
    const std::string printed = printer.all();
    h.terminal.typeWhatIsDue();

    EXPECT_EQ(h.terminal.keysLeft(), 0u) << "the key would reach the menu";
    if (key == '3') {
      EXPECT_TRUE(printed == whole) << printed.size() << " of " << whole.size() << " bytes";
      continue;
    }
    const std::string closing = h.state.printerString(ps::formFeed) + h.state.printerString(ps::endOfReport);
    ASSERT_GT(printed.size(), closing.size());
    const std::string body = printed.substr(0, printed.size() - closing.size());
    EXPECT_EQ(printed.substr(body.size()), closing);
    EXPECT_EQ(whole.compare(0, body.size(), body), 0) << "not the list's beginning";
    // What the pipe held and one block more: far from the whole list.
    EXPECT_LT(body.size(), 8'000u + 4096u + 1024u);
    EXPECT_EQ(body.substr(body.size() - 4), "\r\n\r\n") << "not after a whole block";
  }
}

}  // namespace
}  // namespace poolsheets
