#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include "runtime/process.h"
#include "runtime/scripted_trap.h"
#include "runtime/state_file.h"
#include "state/shared_state.h"
#include "state/state_codec.h"

namespace poolsheets::runtime {
namespace {

using testing::fileContents;
using testing::ScratchDirectory;
using testing::writeFile;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The refusal of a file that this very process holds.
std::string inUseByThisProcess() { return "in use by test_runtime (process " + std::to_string(getpid()) + ")"; }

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

// A save killed between creating its temporary file and the rename leaves
// that file behind; the next program to hold the lock clears it away, and
// only what matches the save's own pattern.
TEST_F(StateFileTest, TemporaryFilesOfAKilledSaveGoAtTheNextLockedStart) {
  for (const char* name : {"pool.state.tmp-a1B2c3", "pool.state.tmp-Zz9yX8.old"}) writeFile(dir / name, "POOLSTAT half");
  for (const char* name : {"pool.state.tmp-short", "pool.state.tmp-a1B2c3.bak", "other.state.tmp-a1B2c3", "notes"}) {
    writeFile(dir / name, "kept");
  }
  ASSERT_EQ(mkdir((dir / "pool.state.tmp-dir123").c_str(), 0755), 0);
  const std::vector<std::string> kept = {"notes", "other.state.tmp-a1B2c3", "pool.state", "pool.state.tmp-a1B2c3.bak",
                                         "pool.state.tmp-dir123", "pool.state.tmp-short"};
  {
    // Reading alone holds no lock, so it must not touch another program's save.
    StateFile reader(path, false);
    EXPECT_EQ(dir.names().size(), kept.size() + 2);
  }
  StateFile file(path);
  std::vector<std::string> expected = kept;
  expected.push_back("pool.state.lock");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.names(), expected);
  EXPECT_EQ(fileContents(path), "POOLSTAT old contents");
}

// Nothing new beside a file that the caller refuses on its contents.
TEST_F(StateFileTest, ARefusedFileGetsNoLockFile) {
  const auto refuse = [](const std::vector<std::uint8_t>& bytes) {
    if (bytes != bytesOf("POOLSTAT good")) throw std::invalid_argument("not a state file");
  };
  EXPECT_THROW(StateFile(path, true, refuse), std::invalid_argument);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"pool.state"});
  writeFile(path, "POOLSTAT good");
  StateFile file(path, true, refuse);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"pool.state", "pool.state.lock"}));
}

// A lock file that cannot be made is a refusal with the reason, never a lock
// on something else that a second program would not see.
TEST_F(StateFileTest, ALockFileThatCannotBeCreatedRefusesTheFile) {
  ASSERT_EQ(symlink("no-such-folder/pool.state.lock", (dir / "pool.state.lock").c_str()), 0);
  try {
    StateFile file(path);
    FAIL() << "locked without a lock file";
  } catch (const StateFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              path + ": cannot create the lock file " + path + ".lock: No such file or directory");
  }
  EXPECT_EQ(fileContents(path), "POOLSTAT old contents");
}

TEST_F(StateFileTest, AReadOnlyFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  chmod(path.c_str(), 0444);
  StateFile file(path);
  EXPECT_THROW(file.write(bytesOf("POOLSTAT new")), StateFileError);
  EXPECT_EQ(fileContents(path), "POOLSTAT old contents");
}

TEST_F(StateFileTest, AFileInAReadOnlyDirectoryLocksThroughAnExistingLockFileAndRefusesOnlyTheSave) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  { StateFile first(path); }  // leaves the lock file, as every earlier start did
  chmod(dir.path().c_str(), 0555);
  {
    StateFile file(path);
    EXPECT_THROW(StateFile{path}, StateFileError);
    EXPECT_EQ(file.read(), bytesOf("POOLSTAT old contents"));
    EXPECT_THROW(file.write(bytesOf("POOLSTAT new")), StateFileError);
  }
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(fileContents(path), "POOLSTAT old contents");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"pool.state", "pool.state.lock"}));
}

// A failed save carries its error number, for the screen's word on it.
TEST_F(StateFileTest, AFailedSaveCarriesTheSystemsErrorNumber) {
  StateFile file(path);
  std::filesystem::remove_all(dir.path());
  try {
    file.write(bytesOf("POOLSTAT new"));
    ADD_FAILURE() << "the save did not fail";
  } catch (const StateFileError& e) {
    EXPECT_EQ(e.systemError, ENOENT) << e.what();
  }
}

// The emergency copy goes beside the file when its folder takes it, else to
// $HOME, else to the temporary folder; never over another file.
class EmergencyCopyTest : public StateFileTest {
 protected:
  EmergencyCopyTest() {
    for (const char* variable : {"HOME", "TMPDIR"}) {
      const char* value = std::getenv(variable);
      saved.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::filesystem::create_directories(home.path());
  }
  ~EmergencyCopyTest() override {
    for (const auto& [variable, value] : saved) {
      if (value) {
        setenv(variable.c_str(), value->c_str(), 1);
      } else {
        unsetenv(variable.c_str());
      }
    }
  }
  void expectCopy(const std::string& copy, const std::string& folder) {
    EXPECT_EQ(std::filesystem::path(copy).parent_path(), std::filesystem::path(folder)) << copy;
    EXPECT_EQ(std::filesystem::path(copy).filename().string().rfind("pool.state.unsaved-", 0), 0u) << copy;
    EXPECT_EQ(fileContents(copy), "POOLSTAT unsaved");
    struct stat info{};
    ASSERT_EQ(stat(copy.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  ScratchDirectory home;
  ScratchDirectory temporary;
};

TEST_F(EmergencyCopyTest, BesideTheFileThenHomeThenTheTemporaryFolder) {
  const auto bytes = bytesOf("POOLSTAT unsaved");
  setenv("HOME", home.path().c_str(), 1);
  setenv("TMPDIR", temporary.path().c_str(), 1);

  const std::string beside = writeEmergencyCopy(path, bytes);
  expectCopy(beside, dir.path().string());
  // A second copy in the same second gets a name of its own.
  const std::string second = writeEmergencyCopy(path, bytes);
  EXPECT_NE(second, beside);
  expectCopy(second, dir.path().string());
  EXPECT_EQ(fileContents(path), "POOLSTAT old contents");

  const std::string gone = dir / "gone/pool.state";
  expectCopy(writeEmergencyCopy(gone, bytes), home.path().string());

  setenv("HOME", path.c_str(), 1);  // a file, not a folder
  expectCopy(writeEmergencyCopy(gone, bytes), temporary.path().string());

  setenv("TMPDIR", (dir / "gone").c_str(), 1);
  try {
    const std::string copy = writeEmergencyCopy(gone, bytes);
    // /tmp is the last place.
    EXPECT_EQ(std::filesystem::path(copy).parent_path(), std::filesystem::path("/tmp"));
    std::filesystem::remove(copy);
  } catch (const StateFileError& e) {
    EXPECT_NE(std::string(e.what()).find(gone), std::string::npos) << e.what();
  }
}

TEST_F(StateFileTest, OneProgramAtATime) {
  {
    StateFile first(path);
    try {
      StateFile second(path);
      ADD_FAILURE() << "a second lock was granted";
    } catch (const StateFileError& e) {
      EXPECT_EQ(std::string(e.what()), path + ": " + inUseByThisProcess());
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

// A child that holds the state file and does as it is told: each byte read
// from `go` lets it take the next step, each step done is a byte on `done`.
class Holder {
 public:
  explicit Holder(const std::function<void(int step)>& step, int steps) {
    if (pipe(go_) != 0 || pipe(done_) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      close(go_[1]);
      close(done_[0]);
      char byte = 0;
      for (int i = 0; i < steps; ++i) {
        step(i);
        if (write(done_[1], &byte, 1) != 1) _exit(98);
        if (read(go_[0], &byte, 1) != 1) _exit(0);
      }
      _exit(0);
    }
    close(go_[0]);
    close(done_[1]);
  }
  ~Holder() {
    close(go_[1]);
    close(done_[0]);
    waitpid(pid_, nullptr, 0);
  }
  // Waits for the next step to be done; false when the child failed it.
  bool stepDone() {
    char byte = 0;
    return read(done_[0], &byte, 1) == 1;
  }
  void next() {
    const char byte = 0;
    if (write(go_[1], &byte, 1) != 1) ADD_FAILURE() << "the holder has gone";
  }
  pid_t pid() const { return pid_; }

 private:
  int go_[2] = {-1, -1};
  int done_[2] = {-1, -1};
  pid_t pid_ = -1;
};

std::string refusalOf(const std::string& name) {
  try {
    StateFile file(name);
  } catch (const StateFileError& e) {
    return e.what();
  }
  return "granted";
}

// Every name that reaches the file finds it held, and learns by whom: the
// lock file's name, a symbolic link (which shares the lock file) and a hard
// link (which has a lock file of its own, but is the same file). A save puts
// a new file under the name; a hard link made to that one is refused too.
TEST_F(StateFileTest, EveryNameOfTheFileFindsItHeldAndByWhom) {
  const std::string hard = dir / "hard.state";
  const std::string symbolic = dir / "symbolic.state";
  const std::string hardToTheSaved = dir / "hard-to-the-saved.state";
  ASSERT_EQ(link(path.c_str(), hard.c_str()), 0);
  ASSERT_EQ(symlink("pool.state", symbolic.c_str()), 0);
  std::optional<StateFile> held;
  Holder holder(
      [&](int step) {
        if (step == 0) held.emplace(path);
        if (step == 1) held->write(bytesOf("POOLSTAT saved"));
      },
      2);
  ASSERT_TRUE(holder.stepDone());
  const std::string byTheHolder = ": in use by test_runtime (process " + std::to_string(holder.pid()) + ")";
  for (const std::string& name : {path, symbolic, hard}) EXPECT_EQ(refusalOf(name), name + byTheHolder);

  holder.next();
  ASSERT_TRUE(holder.stepDone());
  ASSERT_EQ(link(path.c_str(), hardToTheSaved.c_str()), 0);
  for (const std::string& name : {path, hardToTheSaved}) EXPECT_EQ(refusalOf(name), name + byTheHolder);
  // The name that still leads to the file as it was before the save is a
  // file of its own now; its lock went with the save.
  EXPECT_EQ(fileContents(hard), "POOLSTAT old contents");
  EXPECT_EQ(refusalOf(hard), "granted");
}

// ZOV and poolsheets start each other in their own place (execv). The locks
// go along, so that no other program can take the file in between, and the
// started program takes them up as its own. A start that fails keeps them,
// and no other program started later (a spooler) gets them.
TEST_F(StateFileTest, HandOverPassesTheLocksToTheNextProgramWithoutAGap) {
  const auto original = encodeState(SharedState{});
  writeFile(path, std::string(original.begin(), original.end()));
  const std::string seen = dir / "seen";
  // The next program looks at both locks before it loads the file as
  // poolsheets does and saves it.
  const std::string next =
      "flock -n \"$1\" true; lockFile=$?; flock -n \"$2\" true; echo $lockFile $? >\"$3\"; exec \"$4\" \"$2\"";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StateFile file(path);
    SystemProcess process([&] { file.handLocksOnAtExec(true); }, [&] { file.handLocksOnAtExec(false); });
    process.handOver("/bin/sh", {"-c", next, "sh", path + ".lock", path, seen,
                                 std::string(POOLSHEETS_BIN_DIR) + "/state_save_driver"});
    _exit(99);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the next program did not take the file up";
  EXPECT_EQ(fileContents(seen), "1 1\n") << "a lock was free during the hand-over";
  EXPECT_NE(fileContents(path), std::string(original.begin(), original.end()));
  EXPECT_EQ(refusalOf(path), "granted");

  std::optional<StateFile> file(std::in_place, path);
  SystemProcess process([&] { file->handLocksOnAtExec(true); }, [&] { file->handLocksOnAtExec(false); });
  EXPECT_EQ(process.handOver(dir / "missing/ZOV", {path}), ENOENT);
  EXPECT_EQ(refusalOf(path), path + ": " + inUseByThisProcess());
  // A program started afterwards, still running when this one lets go. Its
  // start is seen done when the pipe closes with the exec.
  int started[2];
  ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
  const pid_t spooler = fork();
  ASSERT_GE(spooler, 0);
  if (spooler == 0) {
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(99);
  }
  close(started[1]);
  char byte = 0;
  EXPECT_EQ(read(started[0], &byte, 1), 0);
  close(started[0]);
  file.reset();
  EXPECT_EQ(refusalOf(path), "granted") << "the locks went along into another program";
  kill(spooler, SIGKILL);
  waitpid(spooler, nullptr, 0);
  // A descriptor a program merely comes with (a shell's 3<pool.state.lock)
  // is no lock handed to it: held by another, the file is refused.
  const int held = open((path + ".lock").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const pid_t driver = fork();
  ASSERT_GE(driver, 0);
  if (driver == 0) {
    const std::string program = std::string(POOLSHEETS_BIN_DIR) + "/state_save_driver";
    freopen("/dev/null", "w", stderr);
    execl(program.c_str(), "state_save_driver", path.c_str(), static_cast<char*>(nullptr));
    _exit(99);
  }
  ASSERT_EQ(waitpid(driver, &status, 0), driver);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "a lock held by another was taken up";
  close(held);
}

}  // namespace
}  // namespace poolsheets::runtime
