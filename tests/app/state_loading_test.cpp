/*
 * Checks two things. The first is loadState, which reads and decodes the shared state file and
 * takes a lock file beside it. The second is endingAfterSave, which merges how the program ended
 * with a failed final save into one exit status and reason. Each test works in its own temporary
 * directory, where writeFile puts raw bytes and writeState puts the encoded form of a state. A
 * refused load arrives as a runtime::ProgramEnd carrying an exit status and a reason that starts
 * with the program name and the path.
 */
#include "app/state_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>

#include "runtime/exit_status.h"
#include "state/state_codec.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

namespace fs = std::filesystem;

class StateLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("poolsheets-loading-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "pool.state").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void writeFile(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  void writeState(const SharedState& s) {
    const auto bytes = encodeState(s);
    writeFile(std::string(bytes.begin(), bytes.end()));
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(StateLoadingTest, ASetUpStateIsLoadedUnderTheLock) {
  SharedState s = testing::sampleState();
  s.control(cv::poolNumber) = 42;
  writeState(s);
  // A good load returns the decoded state, its raw bytes and an open file, and leaves path_ +
  // ".lock" on disk while it holds the file.
  const LoadedState loaded = loadState("ZOV", path_);
  EXPECT_EQ(loaded.state, s);
  EXPECT_EQ(loaded.bytes, encodeState(s));
  ASSERT_TRUE(loaded.file);
  EXPECT_TRUE(fs::exists(path_ + ".lock"));
}

TEST_F(StateLoadingTest, AFileThatCannotBeUsedIsRefusedWithItsStatusAndNoLockFile) {
  SharedState notSetUp = testing::sampleState();
  // Only stateReady -1 counts as set up. The cases below show that 0, 1 and -2 all get the
  // notSetUp status, and only the 0 case pins the full wording.
  notSetUp.stateReady = 0;
  SharedState readyOne = notSetUp, readyMinusTwo = notSetUp;
  readyOne.stateReady = 1;
  readyMinusTwo.stateReady = -2;
  struct Case {
    const char* name;
    std::function<void()> make;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"not a state file", [&] { writeFile("NOTSTATE"); }, runtime::exitStatus::refused,
       "poolsheets: " + path_ + ": not a usable state file"},
      {"not set up", [&] { writeState(notSetUp); }, runtime::exitStatus::notSetUp,
       "poolsheets: " + path_ + ": the shared state is not set up (stateReady is 0, not -1)"},
      {"stateReady 1", [&] { writeState(readyOne); }, runtime::exitStatus::notSetUp, "poolsheets: " + path_},
      {"stateReady -2", [&] { writeState(readyMinusTwo); }, runtime::exitStatus::notSetUp, "poolsheets: " + path_},
      {"missing", [] {}, runtime::exitStatus::refused, "poolsheets: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is removed before each case, so the "missing" case, whose make does nothing, really
    // starts with no file.
    fs::remove(path_);
    c.make();
    try {
      loadState("poolsheets", path_);
      ADD_FAILURE() << "loaded";
    } catch (const runtime::ProgramEnd& refused) {
      EXPECT_EQ(refused.exitStatus, c.status);
      // rfind(prefix, 0) == 0 checks that the reason begins with the expected text. The short
      // expectations pin only the program name and path.
      EXPECT_EQ(refused.reason().rfind(c.said, 0), 0u) << refused.reason();
    }
    // A refused load must not leave its lock file behind, whatever the reason for refusing.
    EXPECT_FALSE(fs::exists(path_ + ".lock"));
  }
}

TEST(Ending, ASaveThatFailedIsNoSuccessAndEveryOtherStatusSaysWhy) {
  struct Case {
    int status;
    std::string reason;
    std::optional<std::string> saveFailure;
    int wantStatus;
    std::string wantReason;
  };
  // Rows traced: a clean end stays 0 with no reason. A failed save turns 0 into 1 with the failure
  // as the reason. Status 130 is kept and the failure is appended after "; ". A bare status 1 gets
  // "ended with exit status 1". A given reason passes through unchanged.
  const Case cases[] = {
      {0, "", std::nullopt, 0, ""},
      {0, "", "disk full", 1, "ZOV: disk full"},
      {130, "ZOV: ended by SIGINT", "disk full", 130, "ZOV: ended by SIGINT; disk full"},
      {1, "", std::nullopt, 1, "ZOV: ended with exit status 1"},
      {3, "ZOV: not set up", std::nullopt, 3, "ZOV: not set up"},
  };
  for (const Case& c : cases) {
    const Ending e = endingAfterSave("ZOV", runtime::ProgramEnd(c.status, c.reason), c.saveFailure);
    EXPECT_EQ(e.status, c.wantStatus) << c.reason;
    EXPECT_EQ(e.reason, c.wantReason) << c.reason;
  }
}

}  // namespace
}  // namespace poolsheets
