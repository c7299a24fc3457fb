#include <gtest/gtest.h>

#include <cerrno>

#include "runtime/errors.h"
#include "runtime/scripted_trap.h"

namespace poolsheets::runtime {
namespace {

using testing::ScriptedTrap;

const RuntimeError kPrinterOff{error::DeviceFault, "LPT1:", "/dev/lp0: No such file or directory"};

TEST(ErrorMeaning, NamesEveryHandledNumberAndFallsBackToTheNumber) {
  const std::vector<std::pair<int, std::string>> cases = {
      {24, "Device timeout"},        {25, "Device fault"},          {27, "Out of paper"},
      {53, "File not found"},        {57, "Device I/O error"},      {61, "Disk full"},
      {62, "Input past end of file"}, {64, "Bad file name"},         {70, "Permission denied"},
      {72, "Disk-media error"},      {75, "Path/File access error"}, {76, "Path not found"},
      {99, "Error 99"},              {0, "Error 0"},
  };
  for (const auto& [number, meaning] : cases) EXPECT_EQ(errorMeaning(number), meaning) << number;
}

TEST(StandardReport, IsOneLineWithNumberMeaningDeviceAndSystemMessage) {
  EXPECT_EQ(standardReport({76, "/dir/PLYRLST.RPT", "No such file or directory"}),
            "poolsheets: error 76 (Path not found) on /dir/PLYRLST.RPT: No such file or directory");
  // The port's own colon is not doubled.
  EXPECT_EQ(standardReport(kPrinterOff),
            "poolsheets: error 25 (Device fault) on LPT1: /dev/lp0: No such file or directory");
  EXPECT_EQ(standardReport({53, "/opt/pool/ZOV", ""}), "poolsheets: error 53 (File not found) on /opt/pool/ZOV");
  EXPECT_EQ(standardReport({62, "", ""}), "poolsheets: error 62 (Input past end of file)");
}

TEST(ErrorTraps, WithNoTrapArmedTheErrorIsUnhandled) {
  ErrorTraps traps;
  try {
    traps.raise(kPrinterOff);
    FAIL() << "raise returned";
  } catch (const UnhandledError& e) {
    EXPECT_EQ(e.error.number, 25);
    EXPECT_EQ(e.error.device, "LPT1:");
    EXPECT_EQ(std::string(e.what()), standardReport(kPrinterOff));
  }
}

TEST(ErrorTraps, RetryReturnsAndNotHandledThrows) {
  ErrorTraps traps;
  ScriptedTrap trap(1);
  traps.arm(&trap);
  EXPECT_NO_THROW(traps.raise(kPrinterOff));
  EXPECT_THROW(traps.raise(kPrinterOff), UnhandledError);
  ASSERT_EQ(trap.seen.size(), 2u);
  EXPECT_EQ(trap.seen[0].device, "LPT1:");
  EXPECT_EQ(trap.seen[0].systemMessage, kPrinterOff.systemMessage);

  traps.arm(nullptr);
  EXPECT_THROW(traps.raise(kPrinterOff), UnhandledError);
  EXPECT_EQ(trap.seen.size(), 2u);
}

TEST(ErrorTraps, AFailureInsideTheTrapIsNeverHandledAndTheTrapWorksAgainAfterwards) {
  ErrorTraps traps;
  int calls = 0;
  ScriptedTrap trap(5, [&](const RuntimeError&) {
    // The trap's own output fails: that failure must not come back here.
    if (++calls == 1) traps.raise({error::DeviceIoError, "LPT2:", "inner"});
  });
  traps.arm(&trap);
  try {
    traps.raise(kPrinterOff);
    FAIL() << "raise returned";
  } catch (const UnhandledError& e) {
    EXPECT_EQ(e.error.number, 57);
    EXPECT_EQ(e.error.device, "LPT2:");
  }
  EXPECT_EQ(trap.seen.size(), 1u);

  // The in-trap mark was cleared by the unwinding.
  EXPECT_NO_THROW(traps.raise(kPrinterOff));
  EXPECT_EQ(trap.seen.size(), 2u);
}

TEST(ErrorTraps, ProgramEndFromTheTrapPassesThrough) {
  struct EndingTrap : ErrorTrap {
    TrapAction handle(const RuntimeError&) override {
      if (++calls == 1) throw ProgramEnd{1};
      return TrapAction::Retry;
    }
    int calls = 0;
  } trap;
  ErrorTraps traps;
  traps.arm(&trap);
  try {
    traps.raise(kPrinterOff);
    FAIL() << "raise returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 1);
  }
  EXPECT_NO_THROW(traps.raise(kPrinterOff));
  EXPECT_EQ(trap.calls, 2);
}

// Ctrl+C at a printer message, or any other ending from the trap, leaves the
// printer's own reason on standard error; an ending that already says it
// does not say it twice.
TEST(ErrorTraps, AnEndingFromTheTrapNamesTheFailure) {
  struct StoppedTrap : ErrorTrap {
    TrapAction handle(const RuntimeError& error) override {
      if (error.number == error::DeviceIoError) throw ProgramEnd(1, standardReport(error));
      throw ProgramEnd(130, "poolsheets: ended by signal 2 (Interrupt)");
    }
  } trap;
  ErrorTraps traps;
  traps.arm(&trap);
  const RuntimeError missingFolder{error::DeviceFault, "LPT1:", "pdf:/x: No such file or directory"};
  try {
    traps.raise(missingFolder);
    FAIL() << "raise returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 130);
    EXPECT_EQ(end.reason(), "poolsheets: ended by signal 2 (Interrupt); LPT1: pdf:/x: No such file or directory");
  }
  const RuntimeError refused{error::DeviceIoError, "LPT1:", "cups:Office: no such queue"};
  try {
    traps.raise(refused);
    FAIL() << "raise returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason(), standardReport(refused));
  }
}

// Output that is only tried never reaches the trap; a trap's CancelReport is
// honoured only while a report may be given up.
TEST(ErrorTraps, QuietOutputAndCancelledReportsThrowOutputCancelled) {
  struct CancellingTrap : ErrorTrap {
    TrapAction handle(const RuntimeError&) override {
      ++calls;
      return TrapAction::CancelReport;
    }
    int calls = 0;
  } trap;
  ErrorTraps traps;
  traps.arm(&trap);
  traps.setQuiet(true);
  EXPECT_THROW(traps.raise(kPrinterOff), OutputCancelled);
  EXPECT_EQ(trap.calls, 0);
  traps.setQuiet(false);
  EXPECT_THROW(traps.raise(kPrinterOff), UnhandledError);
  traps.allowCancel(true);
  EXPECT_THROW(traps.raise(kPrinterOff), OutputCancelled);
  EXPECT_EQ(trap.calls, 2);
}

TEST(ErrorTraps, ATrapMayArmAnotherForTheNextFailure) {
  ErrorTraps traps;
  ScriptedTrap second(1);
  ScriptedTrap first(1, [&](const RuntimeError&) { traps.arm(&second); });
  traps.arm(&first);
  traps.raise(kPrinterOff);
  traps.raise(kPrinterOff);
  EXPECT_EQ(first.seen.size(), 1u);
  EXPECT_EQ(second.seen.size(), 1u);
}

}  // namespace
}  // namespace poolsheets::runtime

namespace poolsheets::runtime {
namespace {

// A message that names a path typed by the user must not be able to drive
// the terminal it is shown on.
TEST(VisibleText, ControlBytesAreShownEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"pool.state", "pool.state"},
      {"x\x1b]0;T\a.state", "x\\e]0;T\\x07.state"},
      {std::string("a\0b\r\n\x7f", 6), "a\\x00b\\x0D\\x0A\\x7F"},
      {"caf\xc3\xa9 \xc2\x9b" "2J", "caf\xc3\xa9 \\xC2\\x9B2J"},  // UTF-8 kept, the C1 CSI escaped
  };
  for (const auto& c : cases) EXPECT_EQ(visibleText(c.text), c.shown);
}

}  // namespace
}  // namespace poolsheets::runtime

namespace poolsheets::runtime {
namespace {

// One table from what the system says to the trap's number, for a printer
// destination (a device, a spooler, the files of pdf: and cups:) and for a
// report file.
TEST(SystemErrors, PrintersAndReportFilesReadOneTable) {
  struct Case {
    int systemError;
    int printer;
    int reportFile;
  };
  const Case cases[] = {
      {ENOENT, error::DeviceFault, error::PathNotFound},
      {ENOTDIR, error::DeviceFault, error::PathNotFound},
      {ENODEV, error::DeviceFault, error::PathFileAccessError},
      {EIO, error::DeviceFault, error::DiskMediaError},
      {ENOSPC, error::OutOfPaper, error::DiskFull},
      {EDQUOT, error::OutOfPaper, error::DiskFull},
      {EAGAIN, error::DeviceTimeout, error::PathFileAccessError},
      {ETIMEDOUT, error::DeviceTimeout, error::PathFileAccessError},
      {EBUSY, error::DeviceTimeout, error::PathFileAccessError},
      {EACCES, error::DeviceIoError, error::PermissionDenied},
      {EROFS, error::DeviceIoError, error::PermissionDenied},
      {EPIPE, error::DeviceIoError, error::PathFileAccessError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printerErrorNumber(c.systemError), c.printer) << c.systemError;
    EXPECT_EQ(reportFileErrorNumber(c.systemError), c.reportFile) << c.systemError;
  }
}

}  // namespace
}  // namespace poolsheets::runtime
