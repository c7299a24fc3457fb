#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <chrono>
#include <functional>
#include <thread>

#include "runtime/output.h"
#include "support/memory_output.h"
#include "runtime/scripted_trap.h"
#include "runtime/stop_signal.h"

namespace poolsheets::runtime {
namespace {

using testing::fileContents;
using testing::ScratchDirectory;
using testing::ScriptedTrap;
using testing::writeFile;

// Bytes that differ from position to position, so a lost or repeated piece shows.
std::string numberedBytes(std::size_t count) {
  std::string bytes;
  bytes.reserve(count);
  for (std::size_t i = 0; bytes.size() < count; ++i) bytes += std::to_string(i) + "\r\n";
  bytes.resize(count);
  return bytes;
}

// Sets the printer destinations for one test and puts the environment back.
class PrinterEnvironment {
 public:
  PrinterEnvironment() {
    for (const char* name : {"POOL_LPT1", "POOL_LPT2"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~PrinterEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  void set(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class SystemOutputTest : public ::testing::Test {
 protected:
  ScratchDirectory dir;
  PrinterEnvironment env;
  ErrorTraps traps;
  SystemOutputDevices devices{traps};

  // Opens LPT1:, writes the bytes and closes; returns the trap's error numbers
  // and whether the run ended with an unhandled error.
  struct Outcome {
    std::vector<int> numbers;
    std::optional<RuntimeError> unhandled;
  };
  Outcome printToLpt1(const std::string& destination, const std::string& bytes, ScriptedTrap& trap) {
    env.set("POOL_LPT1", destination);
    traps.arm(&trap);
    Outcome outcome;
    try {
      auto channel = devices.openPrinter("LPT1:");
      channel->write(bytes);
      channel->close();
    } catch (const UnhandledError& e) {
      outcome.unhandled = e.error;
    }
    outcome.numbers = trap.numbers();
    return outcome;
  }
};

TEST_F(SystemOutputTest, PrinterFileIsAppendedToAndEachPortHasItsOwnDestination) {
  const std::string lpt1 = dir / "lpt1.out";
  const std::string lpt2 = dir / "lpt2.out";
  writeFile(lpt1, "earlier job\r\n");
  env.set("POOL_LPT1", lpt1);
  env.set("POOL_LPT2", lpt2);

  auto first = devices.openPrinter("LPT1:");
  first->write("\x1b@");
  first->write(std::string("line one\r\n\0\xff", 12));
  first->close();
  EXPECT_EQ(first->whereTo(), lpt1);
  auto second = devices.openPrinter("LPT2:");
  second->write("other port\f");
  second->close();

  EXPECT_EQ(fileContents(lpt1), std::string("earlier job\r\n\x1b@line one\r\n\0\xff", 27));
  EXPECT_EQ(fileContents(lpt2), "other port\f");
}

TEST_F(SystemOutputTest, PrinterFailuresReachTheTrapWithThePortName) {
  const std::string fifo = dir / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string destination;
    int expected;
  };
  const std::vector<Case> cases = {
      {"/dev/poolsheets-no-such-printer", error::DeviceFault},  // unplugged: the node is gone
      {fifo, error::DeviceFault},                               // nobody at the other end (ENXIO)
      {"/dev/full", error::OutOfPaper},                         // ENOSPC on write
      {dir.path().string(), error::DeviceIoError},              // a directory: anything else
      {"|/no/such/spooler -d pool", error::DeviceIoError},      // the command cannot start
      {"|/bin/false", error::DeviceIoError},                    // the command fails
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    ScriptedTrap trap;
    const auto outcome = printToLpt1(c.destination, "one line\r\n", trap);
    ASSERT_TRUE(outcome.unhandled.has_value());
    EXPECT_EQ(outcome.numbers, std::vector<int>{c.expected});
    EXPECT_EQ(outcome.unhandled->number, c.expected);
    EXPECT_EQ(outcome.unhandled->device, "LPT1:");
    EXPECT_FALSE(outcome.unhandled->systemMessage.empty());
  }
  // A missing device node is never created as a plain file.
  EXPECT_FALSE(std::filesystem::exists("/dev/poolsheets-no-such-printer"));
}

TEST_F(SystemOutputTest, UnsetPortMeansTheUsualDeviceNode) {
  // Never print on a real printer from a test.
  if (std::filesystem::exists("/dev/lp1")) GTEST_SKIP() << "this machine has /dev/lp1";
  unsetenv("POOL_LPT2");
  ScriptedTrap trap;
  traps.arm(&trap);
  try {
    auto channel = devices.openPrinter("LPT2:");
    channel->write("x");
    channel->close();
  } catch (const UnhandledError&) {
  }
  ASSERT_EQ(trap.seen.size(), 1u);
  EXPECT_EQ(trap.seen[0].number, error::DeviceFault);
  EXPECT_EQ(trap.seen[0].device, "LPT2:");
  EXPECT_NE(trap.seen[0].systemMessage.find("/dev/lp1"), std::string::npos);
}

TEST_F(SystemOutputTest, PrinterThatComesBackAfterTheMessageGetsEveryLineOnce) {
  const std::string folder = dir / "spool";
  const std::string destination = folder + "/lpt1.out";
  ScriptedTrap trap(1, [&](const RuntimeError&) { std::filesystem::create_directory(folder); });
  const std::string report = numberedBytes(300);
  const auto outcome = printToLpt1(destination, report, trap);
  EXPECT_FALSE(outcome.unhandled.has_value());
  EXPECT_EQ(outcome.numbers, std::vector<int>{error::DeviceFault});
  EXPECT_EQ(fileContents(destination), report);
}

TEST_F(SystemOutputTest, PrinterThatStopsTakingBytesTimesOutAndResumesAtTheFirstByteNotTaken) {
  const std::string fifo = dir / "busy.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader that is there but does not read until the trap has run.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string received;
  std::thread drain;
  devices.setPrinterTimeout(1);
  ScriptedTrap trap(1, [&](const RuntimeError&) {
    fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    drain = std::thread([&] {
      char buffer[8192];
      ssize_t n;
      while ((n = read(reader, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
    });
  });
  // More than a pipe holds, so the writer has to wait part-way through.
  const std::string report = numberedBytes(150'000);
  const auto outcome = printToLpt1(fifo, report, trap);
  if (drain.joinable()) drain.join();
  close(reader);
  EXPECT_FALSE(outcome.unhandled.has_value());
  EXPECT_EQ(outcome.numbers, std::vector<int>{error::DeviceTimeout});
  ASSERT_EQ(received.size(), report.size());
  EXPECT_TRUE(received == report);
}

// A stop signal while the printer does not take its bytes ends the program at
// once (main() then writes the state), not after the printer's timeout.
TEST_F(SystemOutputTest, StopSignalEndsAWaitForAJammedPrinter) {
  const std::string fifo = dir / "jammed.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // there, but never reads
  ASSERT_GE(reader, 0);
  env.set("POOL_LPT1", fifo);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The death test's child runs the test again with a scratch folder of its
  // own, which no destructor removes after _Exit.
  const auto leave = [this](int status) {
    std::error_code ignored;
    std::filesystem::remove_all(dir.path(), ignored);
    std::_Exit(status);
  };
  EXPECT_EXIT(
      {
        installStopSignalHandlers();
        const pthread_t writer = pthread_self();
        std::thread stopper([writer] {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          pthread_kill(writer, SIGTERM);
        });
        stopper.detach();
        try {
          auto channel = devices.openPrinter("LPT1:");
          channel->write(numberedBytes(500'000));
        } catch (const TerminalStopped& stopped) {
          leave(128 + stopped.signal);
        } catch (...) {
        }
        leave(1);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
  close(reader);
}

// The layer above's side of a wait, scripted: the answer it gives, or the
// ending it throws (Ctrl+C), once the wait has lasted `after`.
struct ScriptedWait : PrinterWait {
  std::function<WaitAnswer()> answer;
  std::chrono::milliseconds after{0};
  int calls = 0;
  int over = 0;
  WaitAnswer waiting(std::chrono::milliseconds waited) override {
    ++calls;
    return waited >= after ? answer() : WaitAnswer::KeepWaiting;
  }
  void waitOver() override { ++over; }
};

// A printer that takes nothing keeps the program waiting up to its timeout,
// but not deaf: the keyboard is read the whole time. ESC gives the report up
// (while a report may be given up), Ctrl+C ends the program, either at once.
TEST_F(SystemOutputTest, AWaitForAPrinterHearsEscAndCtrlC) {
  const std::string fifo = dir / "jammed.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // there, but never reads
  ASSERT_GE(reader, 0);
  env.set("POOL_LPT1", fifo);
  ScriptedTrap trap;
  traps.arm(&trap);
  ScriptedWait wait;
  wait.after = std::chrono::milliseconds(200);
  traps.setPrinterWait(&wait);
  const std::string report = numberedBytes(500'000);

  struct Case {
    const char* name;
    bool cancelAllowed;
    std::function<WaitAnswer()> answer;
    const char* outcome;
  };
  const Case cases[] = {
      {"ESC during a report", true, [] { return WaitAnswer::CancelReport; }, "given up"},
      {"Ctrl+C", true, []() -> WaitAnswer { throw TerminalStopped(SIGINT); }, "ended"},
      {"Ctrl+C with no report to give up", false, []() -> WaitAnswer { throw TerminalStopped(SIGINT); }, "ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wait.answer = c.answer;
    wait.calls = wait.over = 0;
    traps.allowCancel(c.cancelAllowed);
    const auto started = std::chrono::steady_clock::now();
    std::string outcome = "wrote everything";
    try {
      auto channel = devices.openPrinter("LPT1:");
      channel->write(report);
    } catch (const OutputCancelled& cancelled) {
      outcome = "given up";
      EXPECT_EQ(cancelled.error.device, "LPT1:");
    } catch (const TerminalStopped& stopped) {
      outcome = "ended";
      EXPECT_NE(stopped.reason().find("LPT1: " + fifo + ": waiting for the printer"), std::string::npos)
          << stopped.reason();
    } catch (const UnhandledError& e) {
      outcome = "timed out: " + standardReport(e.error);
    }
    EXPECT_EQ(outcome, c.outcome);
    // Well within the printer's 30 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_GT(wait.calls, 1);
    EXPECT_EQ(wait.over, 1);
    EXPECT_TRUE(trap.seen.empty());
    // What the pipe took is drained for the next case.
    char buffer[65536];
    while (read(reader, buffer, sizeof buffer) > 0) {
    }
  }
  traps.setPrinterWait(nullptr);
  close(reader);
}

TEST_F(SystemOutputTest, PrinterWhoseReaderHasGoneIsADeviceError) {
  const std::string fifo = dir / "gone.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  env.set("POOL_LPT1", fifo);
  ScriptedTrap trap;
  traps.arm(&trap);
  auto channel = devices.openPrinter("LPT1:");
  close(reader);
  // SIGPIPE is ignored: the failure is an error number, not the end of the test binary.
  EXPECT_THROW(channel->write("lost\r\n"), UnhandledError);
  EXPECT_EQ(trap.numbers(), std::vector<int>{error::DeviceIoError});
}

TEST_F(SystemOutputTest, SpoolerGetsTheBytesOnItsInputAndCannotWriteOnTheScreen) {
  const std::string script = dir / "spool.sh";
  const std::string out = dir / "job.out";
  writeFile(script,
            "#!/bin/sh\n"
            "cat > \"$1\"\n"
            "out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
            "echo \"$out\" > \"$1.stdout\"; echo \"$err\" > \"$1.stderr\"\n"
            "echo chatter; echo more chatter >&2\n");
  chmod(script.c_str(), 0755);
  ScriptedTrap trap;
  const std::string report = numberedBytes(200'000);
  const auto outcome = printToLpt1("|" + script + "  " + out, report, trap);
  EXPECT_FALSE(outcome.unhandled.has_value());
  EXPECT_TRUE(outcome.numbers.empty());
  EXPECT_TRUE(fileContents(out) == report);
  EXPECT_EQ(fileContents(out + ".stdout"), "/dev/null\n");
  EXPECT_EQ(fileContents(out + ".stderr"), "/dev/null\n");
}

TEST_F(SystemOutputTest, SpoolerThatStopsReadingIsADeviceError) {
  ScriptedTrap trap;
  // More than the pipe holds, so the write meets the closed end.
  const auto outcome = printToLpt1("|/bin/true", numberedBytes(200'000), trap);
  ASSERT_TRUE(outcome.unhandled.has_value());
  EXPECT_EQ(outcome.numbers, std::vector<int>{error::DeviceIoError});
}

// Whatever its exit status says, a spooler that ended before reading the
// whole report lost the rest: found at close when the rest fitted in the
// pipe, during the write when it did not.
TEST_F(SystemOutputTest, SpoolerThatEndsBeforeTakingEveryByteIsADeviceError) {
  struct Case {
    std::size_t reportSize;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {3865, "865 bytes not taken (exit status 0)"},  // within the spooler's 4 KiB pipe
      {500'000, "ended before it took the whole report (exit status 0)"},
  };
  const std::string script = dir / "partial.sh";
  const std::string out = dir / "partial.out";
  writeFile(script, "#!/bin/sh\nhead -c 3000 > \"$1\"\nexit 0\n");
  chmod(script.c_str(), 0755);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reportSize);
    ScriptedTrap trap;
    const std::string report = numberedBytes(c.reportSize);
    const auto outcome = printToLpt1("|" + script + " " + out, report, trap);
    ASSERT_TRUE(outcome.unhandled.has_value());
    EXPECT_EQ(outcome.numbers, std::vector<int>{error::DeviceIoError});
    EXPECT_NE(outcome.unhandled->systemMessage.find(c.expected), std::string::npos) << outcome.unhandled->systemMessage;
    EXPECT_EQ(fileContents(out), report.substr(0, 3000));
  }
}

TEST_F(SystemOutputTest, FailingSpoolerIsReportedAtClose) {
  const std::string script = dir / "fail.sh";
  writeFile(script, "#!/bin/sh\ncat > /dev/null\nexit 3\n");
  chmod(script.c_str(), 0755);
  ScriptedTrap trap;
  const auto outcome = printToLpt1("|" + script, "x", trap);
  ASSERT_TRUE(outcome.unhandled.has_value());
  EXPECT_EQ(outcome.unhandled->number, error::DeviceIoError);
  EXPECT_NE(outcome.unhandled->systemMessage.find("exit status 3"), std::string::npos)
      << outcome.unhandled->systemMessage;
}

// A spooler still busy after the timeout is a device timeout; the retry waits
// for it again, so a job that then fails is still reported.
TEST_F(SystemOutputTest, SlowSpoolerIsWaitedForAgainOnRetry) {
  devices.setPrinterTimeout(1);
  const std::string script = dir / "slow.sh";
  writeFile(script, "#!/bin/sh\ncat > /dev/null\nsleep 2\nexit 4\n");
  chmod(script.c_str(), 0755);
  ScriptedTrap trap(10);
  const auto outcome = printToLpt1("|" + script, "x", trap);
  ASSERT_GE(trap.seen.size(), 2u);
  EXPECT_EQ(trap.seen.front().number, error::DeviceTimeout);
  EXPECT_EQ(trap.seen.back().number, error::DeviceIoError);
  EXPECT_NE(trap.seen.back().systemMessage.find("exit status 4"), std::string::npos) << trap.seen.back().systemMessage;
}

// A file size limit makes a real write stop part-way, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  void lift() { setrlimit(RLIMIT_FSIZE, &saved_); }
  ~FileSizeLimit() {
    lift();
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

TEST_F(SystemOutputTest, RetriedPartialWritesResumeAtTheFirstByteNotTaken) {
  const std::string report = numberedBytes(12'345);
  {
    const std::string printerFile = dir / "lpt1.out";
    FileSizeLimit limit(1000);
    ScriptedTrap trap(1, [&](const RuntimeError&) { limit.lift(); });
    const auto outcome = printToLpt1(printerFile, report, trap);
    EXPECT_FALSE(outcome.unhandled.has_value());
    EXPECT_EQ(outcome.numbers, std::vector<int>{error::DeviceIoError});  // EFBIG
    EXPECT_TRUE(fileContents(printerFile) == report);
  }
  {
    const std::string reportFile = dir / "PLYRLST.RPT";
    FileSizeLimit limit(7000);
    ScriptedTrap trap(1, [&](const RuntimeError&) { limit.lift(); });
    traps.arm(&trap);
    auto channel = devices.openReportFile(reportFile);
    for (std::size_t i = 0; i < report.size(); i += 100) channel->write(std::string_view(report).substr(i, 100));
    channel->close();
    EXPECT_EQ(trap.numbers(), std::vector<int>{error::PathFileAccessError});
    EXPECT_EQ(trap.seen[0].device, reportFile);
    EXPECT_TRUE(fileContents(reportFile) == report);
  }
}

// Blocks of 64 KiB; a block at least that large goes to the file as it is.
TEST_F(SystemOutputTest, ReportFileIsReplacedAndWrittenInBlocksOf64KiB) {
  constexpr std::size_t kBlock = 64 * 1024;
  const std::string path = dir / "PKSHT1.RPT";
  writeFile(path, std::string(20'000, 'z'));
  auto channel = devices.openReportFile(path);
  EXPECT_EQ(fileContents(path), "");

  const std::string report = numberedBytes(3 * kBlock + 14);
  std::string_view rest = report;
  const auto send = [&](std::size_t n) {
    channel->write(rest.substr(0, n));
    rest.remove_prefix(n);
    return std::filesystem::file_size(path);
  };
  EXPECT_EQ(send(kBlock - 1), 0u);
  EXPECT_EQ(send(1), kBlock);
  EXPECT_EQ(send(kBlock + 10), 2 * kBlock + 10);
  EXPECT_EQ(send(kBlock - 1), 2 * kBlock + 10);
  EXPECT_EQ(send(1), 3 * kBlock + 10);
  EXPECT_EQ(send(4), 3 * kBlock + 10);
  channel->close();
  EXPECT_TRUE(fileContents(path) == report);
}

TEST_F(SystemOutputTest, ReportFileFailuresCarryThePathAndEndTheProgramWhenNotHandled) {
  struct Case {
    std::string path;
    int expected;
  };
  const std::vector<Case> cases = {
      {dir / "no-such-dir/PLYRLST.RPT", error::PathNotFound},
      {dir / "plain/PLYRLST.RPT", error::PathNotFound},  // ENOTDIR
      {"/dev/full", error::DiskFull},
      {dir.path().string(), error::PathFileAccessError},  // EISDIR
  };
  writeFile(dir / "plain", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ScriptedTrap trap;
    traps.arm(&trap);
    try {
      auto channel = devices.openReportFile(c.path);
      channel->write(numberedBytes(6000));
      channel->close();
      ADD_FAILURE() << "no failure";
    } catch (const UnhandledError& e) {
      EXPECT_EQ(trap.numbers(), std::vector<int>{c.expected});
      EXPECT_EQ(e.error.device, c.path);
      EXPECT_EQ(std::string(e.what()), standardReport(e.error));
    }
  }
  traps.arm(nullptr);
  try {
    devices.openReportFile(dir / "no-such-dir/PLYRLST.RPT");
    ADD_FAILURE() << "no failure";
  } catch (const UnhandledError& e) {
    EXPECT_EQ(std::string(e.what()), "poolsheets: error 76 (Path not found) on " + (dir / "no-such-dir/PLYRLST.RPT") +
                                         ": No such file or directory");
  }
}

TEST_F(SystemOutputTest, ReportFileWithoutPermissionIsError70) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  const std::string locked = dir / "locked";
  std::filesystem::create_directory(locked);
  chmod(locked.c_str(), 0555);
  ScriptedTrap trap;
  traps.arm(&trap);
  EXPECT_THROW(devices.openReportFile(locked + "/PLYRLBS.RPT"), UnhandledError);
  EXPECT_EQ(trap.numbers(), std::vector<int>{error::PermissionDenied});
}

TEST(MemoryOutput, ReportFilesAreReplacedPrintersAppendedAndOpeningsRecorded) {
  ErrorTraps traps;
  MemoryOutputDevices devices(traps);
  auto a = devices.openPrinter("LPT1:");
  a->write("first ");
  a->close();
  auto b = devices.openPrinter("LPT1:");
  b->write("second");
  b->close();
  auto c = devices.openReportFile("/r/PLYRLST.RPT");
  c->write("old");
  c->close();
  auto d = devices.openReportFile("/r/PLYRLST.RPT");
  d->write("new");
  d->close();
  EXPECT_EQ(devices.contents("LPT1:"), "first second");
  EXPECT_EQ(devices.contents("/r/PLYRLST.RPT"), "new");
  EXPECT_EQ(devices.contents("LPT2:"), "");
  EXPECT_EQ(devices.opened, (std::vector<std::string>{"LPT1:", "LPT1:", "/r/PLYRLST.RPT", "/r/PLYRLST.RPT"}));
}

TEST(MemoryOutput, InjectedFailuresResumeAtTheFirstByteNotTaken) {
  ErrorTraps traps;
  MemoryOutputDevices devices(traps);
  ScriptedTrap trap(3);
  traps.arm(&trap);
  // The fault persists over one retry, then the printer takes the rest.
  devices.failWrite("LPT1:", error::OutOfPaper, 3);
  devices.failWrite("LPT1:", error::DeviceTimeout, 2);
  auto channel = devices.openPrinter("LPT1:");
  channel->write("ABCDEFGH");
  channel->write("IJ");
  channel->close();
  EXPECT_EQ(devices.contents("LPT1:"), "ABCDEFGHIJ");
  EXPECT_EQ(trap.numbers(), (std::vector<int>{error::OutOfPaper, error::DeviceTimeout}));
  EXPECT_EQ(trap.seen[0].device, "LPT1:");

  // Not handled: the bytes taken before the failure stay, the rest never arrives.
  devices.failWrite("/r/X.RPT", error::DiskMediaError, 2);
  auto file = devices.openReportFile("/r/X.RPT");
  trap.retriesLeft = 0;
  EXPECT_THROW(file->write("12345"), UnhandledError);
  EXPECT_EQ(devices.contents("/r/X.RPT"), "12");
}

}  // namespace
}  // namespace poolsheets::runtime
