// The "pdf:" and "cups:" destinations reach the printing module only through
// the output devices' opener, and a module that cannot be loaded is a printer
// error the user can answer, not the end of the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/output.h"
#include "runtime/print_module.h"
#include "runtime/sha256.h"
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

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(sha256Hex(std::string(1'000'000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// A truncated or otherwise changed copy of the module is refused with the
// reason before it is mapped (a truncated module is a bus error once its
// missing pages are touched). The intact copy passes the check and gets as
// far as the loader.
TEST(PrintModule, ACopyThatIsNotTheBuildsOwnIsADeviceErrorNotACrash) {
  const std::string built = std::string(POOLSHEETS_BIN_DIR) + "/poolsheets-print.so";
  ASSERT_TRUE(std::filesystem::exists(built));
  const auto digest = fileSha256Hex(built);
  ASSERT_TRUE(digest.has_value());
  const auto size = std::filesystem::file_size(built);
  ScratchDirectory dir;
  Lpt1 lpt1("pdf:" + dir.path().string());

  struct Case {
    std::string name;
    std::function<void(const std::string&)> damage;
    std::string reason;  // a part of the system message
  };
  const std::vector<Case> cases = {
      {"truncated", [&](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size / 2)), 0); },
       "bytes, not the " + std::to_string(size)},
      {"changed", [&](const std::string& path) {
         std::string bytes = testing::fileContents(path);
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
         writeFile(path, bytes);
       },
       "not the module of this build"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string copy = dir / ("poolsheets-print-" + c.name + ".so");
    std::filesystem::copy_file(built, copy);
    c.damage(copy);
    ErrorTraps traps;
    ScriptedTrap trap;
    traps.arm(&trap);
    SystemOutputDevices devices(traps);
    devices.setPrinterDestinations(printModuleDestinations({copy}, PrintModuleDigest{size, *digest}));
    EXPECT_THROW(devices.openPrinter("LPT1:"), UnhandledError);
    ASSERT_EQ(trap.numbers(), std::vector<int>{error::DeviceIoError});
    EXPECT_NE(trap.seen[0].systemMessage.find(copy), std::string::npos) << trap.seen[0].systemMessage;
    EXPECT_NE(trap.seen[0].systemMessage.find(c.reason), std::string::npos) << trap.seen[0].systemMessage;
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
