#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "runtime/state_file.h"
#include "app/idle_save.h"
#include "state/state_codec.h"
#include "support/failing_store.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

namespace fs = std::filesystem;
using testing::Harness;

struct IdleSaveTest : ::testing::Test {
  IdleSaveTest() {
    dir = fs::temp_directory_path() / ("poolsheets-idle-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(dir);
    path = (dir / "pool.state").string();
    loaded = encodeState(h.state);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(loaded.data()),
                                                static_cast<std::streamsize>(loaded.size()));
    file = std::make_unique<runtime::StateFile>(path);
    store = std::make_unique<testing::FailingStateStore>(*file);
    keeper = std::make_unique<StateKeeper>(*store, loaded);
    idle = std::make_unique<IdleSave>(h.program, *keeper);
    h.console.setIdleHook([this] { (*idle)(); });
    h.console.setKeyHook([this] { idle->keyArrived(); });
  }
  ~IdleSaveTest() override {
    idle.reset();
    keeper.reset();
    store.reset();
    file.reset();
    fs::remove_all(dir);
  }

  SharedState onDisk() const { return decodeState(file->read()); }

  Harness h;
  fs::path dir;
  std::string path;
  std::vector<std::uint8_t> loaded;
  std::unique_ptr<runtime::StateFile> file;
  std::unique_ptr<testing::FailingStateStore> store;
  std::unique_ptr<StateKeeper> keeper;
  std::unique_ptr<IdleSave> idle;
};

TEST_F(IdleSaveTest, AChangeIsOnDiskBeforeTheNextKeyIsRead) {
  h.state.control(cv::currentWeek) = 9;
  h.type("x");
  EXPECT_EQ(h.console.waitKey(), runtime::Key::character('x'));
  EXPECT_EQ(onDisk().control(cv::currentWeek), 9);
}

TEST_F(IdleSaveTest, AFailedSaveIsToldUntilTheNextKeyWhichIsNotSwallowed) {
  auto& screen = h.screen();
  screen.setColours(14, 4);
  screen.printAt(25, 2, "F10=CONTINUE");
  screen.setColours(h.state.normalForeground, h.state.normalBackground);
  screen.locate(5, 7);
  screen.showCursor(true);
  std::string rowBefore = h.row(25);
  const auto attrBefore = h.attrAt(25, 2);

  h.state.control(cv::currentWeek) = 9;
  store->failNextSaves();
  std::string rowAtTheWait;
  h.console.setKeyHook([&] {
    rowAtTheWait = h.row(25);
    idle->keyArrived();
  });
  h.type("ab");
  // The key typed at the notice is the screen's own key.
  EXPECT_EQ(h.console.waitKey(), runtime::Key::character('a'));
  EXPECT_NE(rowAtTheWait.find("POOL DATA NOT SAVED"), std::string::npos);
  EXPECT_EQ(h.row(25), rowBefore);
  EXPECT_EQ(h.attrAt(25, 2), attrBefore);
  EXPECT_EQ(h.screen().cursorRow(), 5);
  EXPECT_EQ(h.screen().cursorColumn(), 7);
  EXPECT_TRUE(h.screen().cursorVisible());
  // The next wait tries again, and this time the file takes it.
  EXPECT_EQ(h.console.waitKey(), runtime::Key::character('b'));
  EXPECT_EQ(rowAtTheWait, rowBefore);
  EXPECT_EQ(onDisk().control(cv::currentWeek), 9);
}

// With the file unwritable from the start: nothing shows until a change is
// accepted, then after each accepted change, but not again for field moves.
TEST_F(IdleSaveTest, AnUnwritableFileIsToldAfterEveryChangeAndOnlyThen) {
  std::vector<bool> told;
  h.console.setKeyHook([&] {
    told.push_back(h.row(25).find("POOL DATA NOT SAVED") != std::string::npos);
    idle->keyArrived();
  });
  const auto waitWithFailingFile = [&] {
    store->failNextSaves();
    h.type("k");
    h.console.waitKey();
  };
  const auto moveField = [&](int row) {
    h.state.fieldRequest.fieldRow = static_cast<std::int16_t>(row);
    h.state.keyFlags.downPressed = h.state.keyFlags.downPressed != 0 ? 0 : -1;
  };
  moveField(3);
  waitWithFailingFile();  // start-up: only the editor's request changed
  h.state.control(cv::currentWeek) = 9;
  waitWithFailingFile();  // a change
  moveField(4);
  waitWithFailingFile();  // a move: the same change is still not on disk
  h.state.control(cv::currentWeek) = 10;
  waitWithFailingFile();  // another change
  EXPECT_EQ(told, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(onDisk().control(cv::currentWeek), decodeState(loaded).control(cv::currentWeek));
}

// Moving between fields and messages on row 25 are working space: they
// reach the file with the next data change, and at hand-back or an ending.
TEST_F(IdleSaveTest, WorkingSpaceAloneIsNotWrittenButTravelsWithTheNextSave) {
  const auto before = fs::last_write_time(path);
  h.state.fieldRequest.fieldRow = 12;
  h.state.fieldRequest.fieldText = "TYPED";
  h.state.keyFlags.enterPressed = -1;
  h.state.promptStatusSave.characters[3] = "X";
  store->failNextSaves();  // any save would fail loudly
  h.type("xy");
  EXPECT_EQ(h.console.waitKey(), runtime::Key::character('x'));
  EXPECT_EQ(fs::last_write_time(path), before);
  EXPECT_EQ(h.rowTrimmed(25), "");

  // Hand-back or an ending writes it: the failure armed above is still there
  // to fire, so nothing was tried before.
  EXPECT_THROW(keeper->save(h.state), runtime::StateFileError);
  keeper->save(h.state);
  EXPECT_EQ(onDisk().fieldRequest, h.state.fieldRequest);
  EXPECT_EQ(onDisk().promptStatusSave, h.state.promptStatusSave);
}

TEST_F(IdleSaveTest, TheNoticeNamesTheReasonCentredInReverseColours) {
  h.state.control(cv::currentWeek) = 9;
  store->failNextSaves(1, EACCES);
  // No key at all: the script ends while the notice waits, so it is still on row 25.
  EXPECT_THROW(h.console.waitKey(), runtime::KeyScriptEnded);
  const std::string message = std::string(4, '\x10') + " POOL DATA NOT SAVED - NO WRITE PERMISSION - PRESS ANY KEY TO CONTINUE " +
                              std::string(4, '\x11');
  ASSERT_EQ(message.size(), 79u);
  // (80 - 79) / 2 = 0.5 halves to 0, and no bar starts before column 1.
  EXPECT_EQ(h.textAt(25, 1, 80), message + " ");
  EXPECT_EQ(h.attrAt(25, 1), h.reverseAttr());
  EXPECT_EQ(h.attrAt(25, 80), h.reverseAttr());
}

// Every reason fits between the arrows; one the table does not name comes in
// the system's own words, cut to fit; none at all leaves the plain notice.
TEST(NotSavedNotice, NamesTheReasonInAFewWords) {
  const std::pair<int, std::string> cases[] = {
      {ENOSPC, " POOL DATA NOT SAVED - DISK FULL - PRESS ANY KEY TO CONTINUE "},
      {EROFS, " POOL DATA NOT SAVED - READ-ONLY DISK - PRESS ANY KEY TO CONTINUE "},
      {EDQUOT, " POOL DATA NOT SAVED - DISK QUOTA FULL - PRESS ANY KEY TO CONTINUE "},
      {EIO, " POOL DATA NOT SAVED - DISK I/O ERROR - PRESS ANY KEY TO CONTINUE "},
      {EXDEV, " POOL DATA NOT SAVED - INVALID CROSS-DEVICE - PRESS ANY KEY TO CONTINUE "},
      {0, " POOL DATA NOT SAVED - PRESS ANY KEY TO CONTINUE "},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(notSavedNotice(error), text) << error;
  for (int error = 1; error < 134; ++error) {
    EXPECT_LE(notSavedNotice(error).size(), 72u) << "error " << error << ": " << notSavedNotice(error);
  }
}

TEST_F(IdleSaveTest, AnUnchangedStateIsNotWrittenAndTellsNothing) {
  const auto before = fs::last_write_time(path);
  h.type("x");
  EXPECT_EQ(h.console.waitKey(), runtime::Key::character('x'));
  EXPECT_EQ(fs::last_write_time(path), before);
  EXPECT_EQ(h.rowTrimmed(25), "");
}

}  // namespace
}  // namespace poolsheets
