/*
 * Checks that StateKeeper writes the shared state to its file only when the encoded bytes differ
 * from the bytes it last knew to be on disk, and that a failed or refused write leaves the file as
 * it was. Each test gets a fresh directory holding a state file written from the sample state, and
 * the keeper starts from the bytes read back from that file. A FailingStateStore wraps the file so
 * a test can count the saves actually tried and make the next ones throw.
 */
#include "app/state_keeper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "state/state_codec.h"
#include "support/failing_store.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class StateKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a directory named after it, so tests never share a file. Anything an earlier
    // run left there is removed first.
    dir_ = fs::temp_directory_path() /
           ("poolsheets-keeper-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "pool.state").string();
    // loaded_ keeps the exact bytes put on disk. It is the baseline that onDisk() must still equal
    // after a save that ought to write nothing.
    loaded_ = encodeState(state_);
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(loaded_.data()),
                                                  static_cast<std::streamsize>(loaded_.size()));
  }
  void TearDown() override { fs::remove_all(dir_); }

  Bytes onDisk() const {
    std::ifstream in(path_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::string path_;
  SharedState state_ = testing::sampleState();
  Bytes loaded_;
};

TEST_F(StateKeeperTest, AnUnchangedStateIsNotWritten) {
  runtime::StateFile file(path_);
  testing::FailingStateStore store(file);
  StateKeeper keeper(store, file.read());
  // The state decoded from the loaded bytes and the untouched sample both encode to the bytes the
  // keeper started from, so neither call reaches the store.
  EXPECT_NO_THROW(keeper.save(decodeState(loaded_)));
  EXPECT_NO_THROW(keeper.save(state_));
  EXPECT_EQ(store.savesTried(), 0);
  EXPECT_EQ(onDisk(), loaded_);
}

TEST_F(StateKeeperTest, AChangeIsWrittenOnceAndOnlyOnce) {
  runtime::StateFile file(path_);
  testing::FailingStateStore store(file);
  StateKeeper keeper(store, file.read());
  state_.control(cv::paperSize) = 2;
  keeper.save(state_);
  EXPECT_EQ(onDisk(), encodeState(state_));
  EXPECT_EQ(keeper.bytesOnDisk(), encodeState(state_));

  // The same state again matches the bytes now on disk, so savesTried stays at one.
  EXPECT_NO_THROW(keeper.save(state_));
  EXPECT_EQ(store.savesTried(), 1);
}

TEST_F(StateKeeperTest, AFailedWriteIsReportedAndTriedAgainNextTime) {
  runtime::StateFile file(path_);
  testing::FailingStateStore store(file);
  StateKeeper keeper(store, file.read());
  state_.sharedTexts[text::reportTitle] = "OFFICE POOL";

  // The two failed saves leave both the file and the keeper's record of it unchanged, so the third
  // call still sees a difference and writes.
  store.failNextSaves(2);
  EXPECT_THROW(keeper.save(state_), runtime::StateFileError);
  EXPECT_EQ(onDisk(), loaded_);

  EXPECT_THROW(keeper.save(state_), runtime::StateFileError);
  EXPECT_EQ(onDisk(), loaded_);

  EXPECT_NO_THROW(keeper.save(state_));
  EXPECT_EQ(onDisk(), encodeState(state_));
}

TEST_F(StateKeeperTest, AStateTooBigForTheFileIsAStateFileError) {
  runtime::StateFile file(path_);
  // The keeper writes through the file directly here, with no failing store in between.
  StateKeeper keeper(file, file.read());
  // 40000 characters make the encoded state larger than the file accepts. The error comes back on
  // the second save as well, and the file keeps its old bytes.
  state_.programPath = std::string(40000, 'p');
  EXPECT_THROW(keeper.save(state_), runtime::StateFileError);
  EXPECT_THROW(keeper.save(state_), runtime::StateFileError);
  EXPECT_EQ(onDisk(), loaded_);
}

}  // namespace
}  // namespace poolsheets
