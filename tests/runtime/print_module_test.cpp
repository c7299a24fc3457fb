// The "pdf:" and "cups:" destinations reach the printing module only through
// the output devices' opener, and a module that cannot be loaded is a printer
// error the user can answer, not the end of the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runtime/output.h"
#include "runtime/print_module.h"
#include "runtime/scripted_trap.h"
#include "support/memory_output.h"

namespace poolsheets::runtime {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedTrap;
using testing::writeFile;

class Lpt1 {
 public:
  explicit Lpt1(const std::string& value) {
    if (const char* old = std::getenv("POOL_LPT1")) old_ = old;
    setenv("POOL_LPT1", value.c_str(), 1);
  }
  ~Lpt1() {
    if (old_) setenv("POOL_LPT1", old_->c_str(), 1);
    else unsetenv("POOL_LPT1");
  }

 private:
  std::optional<std::string> old_;
};

// Only the three printing destinations go to the opener, each with the
// port's whole value; a device, a file or a spooler never loads the module.
TEST(PrintModule, OnlyPrintingDestinationsReachTheOpener) {
  ScratchDirectory dir;
  ErrorTraps traps;
  ScriptedTrap trap;
  traps.arm(&trap);
  SystemOutputDevices devices(traps);
  MemoryOutputDevices module(traps);
  std::vector<std::string> asked;
  devices.setPrinterDestinations([&](ErrorTraps&, const PrintJob& job, const std::string& destination,
                                     const PdfRenderer&, int) -> std::unique_ptr<OutputChannel> {
    asked.push_back(job.deviceName + " " + destination);
    return module.openPrinter(job);
  });

  for (const std::string& plain : {dir / "printer.prn", std::string("|cat"), dir / "pdf"}) {
    Lpt1 lpt1(plain);
    devices.openPrinter("LPT1:")->close();
  }
  EXPECT_TRUE(asked.empty());

  for (const std::string& printing : {"pdf:" + dir.path().string(), std::string("cups:Office"),
                                     std::string("cups:"), std::string("cups-raw:Office")}) {
    Lpt1 lpt1(printing);
    devices.openPrinter("LPT1:")->close();
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"LPT1: pdf:" + dir.path().string(), "LPT1: cups:Office",
                                             "LPT1: cups:", "LPT1: cups-raw:Office"}));
  EXPECT_TRUE(trap.seen.empty());
}

// A module that is missing or is no module: error 57 on the port with the
// loader's reason, tried again at each retry; the program goes on when the
// trap lets it.
TEST(PrintModule, AModuleThatCannotBeLoadedIsADeviceErrorAtTheTrap) {
  ScratchDirectory dir;
  writeFile(dir / "not-a-module.so", "just text\n");
  struct Case {
    std::vector<std::string> paths;
    std::string reason;  // a part of the system message
  };
  const std::vector<Case> cases = {
      {{dir / "bin/poolsheets-print.so", dir / "lib/poolsheets/poolsheets-print.so"},
       dir / "lib/poolsheets/poolsheets-print.so"},
      {{dir / "bin/poolsheets-print.so", dir / "not-a-module.so"}, dir / "not-a-module.so"},
      {{}, "no place to look"},
  };
  Lpt1 lpt1("pdf:" + dir.path().string());
  for (const auto& c : cases) {
    ErrorTraps traps;
    ScriptedTrap trap(1);
    traps.arm(&trap);
    SystemOutputDevices devices(traps);
    devices.setPrinterDestinations(printModuleDestinations(c.paths));
    EXPECT_THROW(devices.openPrinter("LPT1:"), UnhandledError) << c.reason;
    ASSERT_EQ(trap.numbers(), (std::vector<int>{error::DeviceIoError, error::DeviceIoError})) << c.reason;
    for (const auto& seen : trap.seen) {
      EXPECT_EQ(seen.device, "LPT1:");
      EXPECT_EQ(seen.systemMessage.rfind("cannot load the PDF and CUPS printing module: ", 0), 0u)
          << seen.systemMessage;
      EXPECT_NE(seen.systemMessage.find(c.reason), std::string::npos) << seen.systemMessage;
    }
  }
}

// Output devices that were given no opener refuse those destinations the same way.
TEST(PrintModule, WithoutAnOpenerPrintingDestinationsAreRefused) {
  ErrorTraps traps;
  ScriptedTrap trap;
  traps.arm(&trap);
  SystemOutputDevices devices(traps);
  Lpt1 lpt1("cups:Office");
  EXPECT_THROW(devices.openPrinter("LPT1:"), UnhandledError);
  EXPECT_EQ(trap.numbers(), (std::vector<int>{error::DeviceIoError}));
}

// Looked for beside the program, then in the install tree's lib/poolsheets.
TEST(PrintModule, IsLookedForBesideTheProgramThenInItsLibFolder) {
  const auto paths = printModulePaths();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0], std::string(POOLSHEETS_BIN_DIR) + "/poolsheets-print.so");
  EXPECT_EQ(paths[1], std::string(POOLSHEETS_BIN_DIR) + "/../lib/poolsheets/poolsheets-print.so");
}

}  // namespace
}  // namespace poolsheets::runtime
