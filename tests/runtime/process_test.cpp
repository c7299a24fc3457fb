/*
 * Checks that SystemProcess starts another program in place of the running one, and that
 * VirtualProcess records such a start instead. The first test expects each failed start to return
 * its errno while the preparation callback stays uncalled. The second forks a child so that the
 * exec replaces the child, not the test. The last checks that VirtualProcess throws HandedOver, or
 * returns the errno set in failWith.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "runtime/process.h"
#include "support/virtual_process.h"
#include "runtime/scripted_trap.h"

namespace poolsheets::runtime {
namespace {

using testing::fileContents;
using testing::ScratchDirectory;
using testing::writeFile;

TEST(SystemProcess, AProgramThatCannotStartLeavesThisOneUntouched) {
  ScratchDirectory dir;
  const std::string notExecutable = dir / "ZOV";
  writeFile(notExecutable, "#!/bin/sh\n");
  chmod(notExecutable.c_str(), 0644);
  struct Case {
    std::string file;
    int expected;
  };
  std::vector<Case> cases = {{dir / "missing/ZOV", ENOENT}, {dir.path().string(), EACCES}};
  // The unexecutable-file case is left out when the test runs as root.
  if (geteuid() != 0) cases.push_back({notExecutable, EACCES});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    int prepared = 0;
    SystemProcess process([&] { ++prepared; });
    EXPECT_EQ(process.handOver(c.file, {"pool.state"}), c.expected);
    // A failed start must not run the callback passed to the constructor.
    EXPECT_EQ(prepared, 0) << "the terminal was given up for nothing";
  }
}

TEST(SystemProcess, StartsTheProgramInPlaceOfThisOneWithItsArguments) {
  ScratchDirectory dir;
  const std::string program = dir / "ZOV";
  const std::string out = dir / "args";
  // The script writes $0 and each argument, each followed by "|", into the file named by its
  // second argument, then exits with 7.
  writeFile(program, "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > \"$2\"\nexit 7\n");
  chmod(program.c_str(), 0755);
  const std::string marker = dir / "prepared";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SystemProcess process([&] { writeFile(marker, "yes"); });
    process.handOver(program, {"pool state", out});
    // Exit status 7 proves the exec took the child's place; 99 means handOver returned.
    _exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(fileContents(marker), "yes");
  // "pool state" arrives as one argument despite its space.
  EXPECT_EQ(fileContents(out), program + "|pool state|" + out + "|");
}

TEST(VirtualProcess, RecordsTheHandOverAndThrowsOrFails) {
  VirtualProcess process;
  try {
    process.handOver("/opt/pool/ZOV", {"/tmp/pool.state"});
    FAIL() << "handOver returned";
  } catch (const HandedOver& h) {
    EXPECT_EQ(h.programFile, "/opt/pool/ZOV");
    EXPECT_EQ(h.arguments, std::vector<std::string>{"/tmp/pool.state"});
  }
  process.failWith = ENOENT;
  EXPECT_EQ(process.handOver("/opt/pool/ZOV", {"/tmp/pool.state"}), ENOENT);
  EXPECT_EQ(process.attempts.size(), 2u);
}

}  // namespace
}  // namespace poolsheets::runtime
