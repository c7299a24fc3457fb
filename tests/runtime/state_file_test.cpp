#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/process.h"
#include "runtime/scripted_trap.h"
#include "runtime/state_file.h"

namespace poolsheets::runtime {
namespace {

using testing::fileContents;
using testing::ScratchDirectory;
using testing::writeFile;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

class StateFileTest : public ::testing::Test {
 protected:
  StateFileTest() { writeFile(path, "POOLSTAT old contents"); }
  ScratchDirectory dir;
  const std::string path = dir / "pool.state";
};

TEST_F(StateFileTest, ReadsWhatWasWrittenWholeAndKeepsThePermissions) {
  chmod(path.c_str(), 0640);
  StateFile file(path);
  EXPECT_EQ(file.read(), bytesOf("POOLSTAT old contents"));
  std::vector<std::uint8_t> block(200'000);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7);
  file.write(block);
  EXPECT_EQ(file.read(), block);
  file.write(bytesOf("short"));
  EXPECT_EQ(fileContents(path), "short");
  struct stat info{};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Only the file and its lock side file stay behind.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"pool.state", "pool.state.lock"}));
}

TEST_F(StateFileTest, AFailedSaveAtAnyStepLeavesTheOldFileAndNoTemporaryFile) {
  const std::vector<SaveStep> steps = {SaveStep::CreateTemporary, SaveStep::WriteTemporary, SaveStep::SyncTemporary,
                                       SaveStep::Rename, SaveStep::SyncDirectory};
  StateFile file(path);
  for (SaveStep step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    file.failNextSaveAt(step);
    try {
      file.write(bytesOf("POOLSTAT new contents that are longer"));
      ADD_FAILURE() << "the save did not fail";
    } catch (const StateFileError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.find('\n'), std::string::npos);
      EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    }
    EXPECT_EQ(fileContents(path), "POOLSTAT old contents");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"pool.state", "pool.state.lock"}));
  }
  // The failure was for one save only.
  file.write(bytesOf("POOLSTAT saved"));
  EXPECT_EQ(fileContents(path), "POOLSTAT saved");
}

TEST_F(StateFileTest, AReadOnlyFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  chmod(path.c_str(), 0444);
  StateFile file(path);
  EXPECT_THROW(file.write(bytesOf("POOLSTAT new")), StateFileError);
  EXPECT_EQ(fileContents(path), "POOLSTAT old contents");
}

TEST_F(StateFileTest, AFileInAReadOnlyDirectoryOpensLocksAndRefusesOnlyTheSave) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  chmod(dir.path().c_str(), 0555);
  {
    StateFile file(path);
    EXPECT_THROW(StateFile{path}, StateFileError);
    EXPECT_EQ(file.read(), bytesOf("POOLSTAT old contents"));
    EXPECT_THROW(file.write(bytesOf("POOLSTAT new")), StateFileError);
  }
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(fileContents(path), "POOLSTAT old contents");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"pool.state"});
}

TEST_F(StateFileTest, OneProgramAtATime) {
  {
    StateFile first(path);
    try {
      StateFile second(path);
      ADD_FAILURE() << "a second lock was granted";
    } catch (const StateFileError& e) {
      EXPECT_EQ(std::string(e.what()), path + ": in use by another program");
    }
    // A save replaces the file, not the lock.
    first.write(bytesOf("POOLSTAT v2"));
    EXPECT_THROW(StateFile{path}, StateFileError);
    // Reading without the intent to write needs no lock.
    StateFile reader(path, false);
    EXPECT_EQ(reader.read(), bytesOf("POOLSTAT v2"));
    EXPECT_THROW(reader.write(bytesOf("x")), StateFileError);
  }
  StateFile again(path);
  EXPECT_EQ(again.read(), bytesOf("POOLSTAT v2"));
}

TEST_F(StateFileTest, MissingFileIsOneLineNamingIt) {
  const std::string missing = dir / "nothing.state";
  try {
    StateFile file(missing);
    FAIL() << "opened a missing file";
  } catch (const StateFileError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": No such file or directory");
  }
  EXPECT_THROW(StateFile(dir.path().string()), StateFileError);
  // Nothing is left behind for a file that was refused.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"pool.state"});
}

TEST_F(StateFileTest, SaveThroughASymbolicLinkReplacesTheFileItPointsTo) {
  const std::string link = dir / "current.state";
  ASSERT_EQ(symlink("pool.state", link.c_str()), 0);
  StateFile file(link);
  file.write(bytesOf("POOLSTAT via link"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(fileContents(path), "POOLSTAT via link");
  // The link and the file itself share one lock.
  EXPECT_THROW(StateFile{path}, StateFileError);
}

TEST_F(StateFileTest, HandOverReleasesTheLockToTheNextProgram) {
  const std::string lockFile = path + ".lock";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The suite's next program takes the lock itself as soon as it starts.
    StateFile file(path);
    SystemProcess process;
    process.handOver("/usr/bin/flock", {"-n", lockFile, "true"});
    _exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the lock went along into the next program";
}

}  // namespace
}  // namespace poolsheets::runtime
