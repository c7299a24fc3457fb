/*
 * Tests confirmPlayerDelete, the yes/no question on row 25 that decides whether the current
 * player's record is wiped. The fixture adds player 6, makes it current, paints row 25 with a
 * different character and attribute in each column and snapshots the row into `before`, so each
 * test can compare the row after the question with that snapshot. ask() runs the question on keys
 * queued beforehand and returns its answer. A No must leave row 25, the record and the current
 * attribute as they were; a Y wipes player 6's record and picks and leaves the question on screen.
 */
#include "players/delete_confirmation.h"

#include <gtest/gtest.h>

#include <vector>

#include "player_fixtures.h"
#include "runtime/keys.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using testing::addPlayer;
using testing::Harness;
using testing::recordBytes;
using testing::runUntilKeysEnd;

// The question is 53 characters; centred on row 25 it has 13 blanks before and 14 after (13 + 53 +
// 14 = 80). Its N, the offered answer, sits at offset 45, which is column 14 + 45 = 59.
constexpr const char* kQuestion = " Are you SURE you want to DELETE this Player N (Y/N) ";

class DeleteConfirmation : public ::testing::Test {
 protected:
  DeleteConfirmation() {
    addPlayer(h.state, 6, "Jones", "Mary");
    h.program.currentPlayerNumber = 6;
    // Row 25 in several colours, one cell blinking.
    for (int c = 1; c <= 80; ++c) {
      // Column 40 gets the blinking 0x9E and its character is 'A' + 40 % 26 = 'O'; the other
      // columns get (c % 8) << 4 | (15 - c % 16), e.g. c = 1 gives 0x1E. This lets a restore that
      // drops any column's colour or character be caught.
      const auto attr = static_cast<std::uint8_t>(c == 40 ? 0x9E : (c % 8) << 4 | (15 - c % 16));
      h.screen().setCell(25, c, runtime::Cell{static_cast<std::uint8_t>('A' + c % 26), attr});
    }
    for (int c = 1; c <= 80; ++c) before.push_back(h.screen().cell(25, c));
    // Seeded so the No test can prove that the question does not write into the error traps' save.
    h.state.errorStatusSave.characters[1] = "E";
  }

  bool ask() {
    bool deleted = false;
    // runUntilKeysEnd is true when the code was still waiting when the keys ran out, so false here
    // means the queued keys answered the question.
    EXPECT_FALSE(runUntilKeysEnd([&] { deleted = confirmPlayerDelete(h.program); }));
    return deleted;
  }

  std::vector<runtime::Cell> row25() {
    std::vector<runtime::Cell> cells;
    for (int c = 1; c <= 80; ++c) cells.push_back(h.screen().cell(25, c));
    return cells;
  }

  Harness h;
  std::vector<runtime::Cell> before;
};

TEST_F(DeleteConfirmation, AsksOnRow25WithATone) {
  // No keys are queued, so the question is left waiting and the screen, tone and field request can
  // be checked at that moment.
  EXPECT_TRUE(runUntilKeysEnd([&] { confirmPlayerDelete(h.program); }));
  EXPECT_EQ(h.row(25), std::string(13, ' ') + kQuestion + std::string(14, ' '));
  EXPECT_EQ(h.attrAt(25, 13), h.normalAttr());
  EXPECT_EQ(h.attrAt(25, 14), h.reverseAttr());
  EXPECT_EQ(h.attrAt(25, 66), h.reverseAttr());
  EXPECT_EQ(h.attrAt(25, 67), h.normalAttr());
  EXPECT_EQ(h.terminal.tones, (std::vector<runtime::Tone>{{800, 4}}));
  // The answer field is the N at column 59 and ESC is disabled while the question waits.
  EXPECT_EQ(h.state.fieldRequest.fieldColumn, 59);
  EXPECT_EQ(h.state.fieldRequest.fieldType, 8);
  EXPECT_EQ(h.state.keyFlags.escEnabled, 0);
}

TEST_F(DeleteConfirmation, NoRestoresRow25ExactlyAndKeepsTheRecord) {
  // Each answer runs on the same harness in turn: upper and lower n, Enter alone, and two ESCs
  // before an n, which must be ignored.
  for (const std::string answer : {"N", "n", "\r", "\x1b\x1bn"}) {
    SCOPED_TRACE(testing::visible(answer));
    // Taken inside the loop so each pass compares against the record as it stood before that pass.
    const std::string record = recordBytes(h.state, 6);
    h.type(answer);
    EXPECT_FALSE(ask());
    EXPECT_EQ(row25(), before);
    EXPECT_EQ(recordBytes(h.state, 6), record);
    EXPECT_EQ(h.screen().currentAttr(), h.normalAttr());
    // promptStatusSave is indexed by column and holds row 25 as it was before the question,
    // including the blinking cell's colour.
    EXPECT_EQ(h.state.promptStatusSave.characters[40], std::string(1, static_cast<char>('A' + 40 % 26)));
    EXPECT_EQ(h.state.promptStatusSave.colours[40], 0x9E);
    EXPECT_EQ(h.state.errorStatusSave.characters[1], "E");  // the error traps' save is not used
  }
}

// Ctrl+End blanks the answer; Enter then returns an empty text, which must not
// count as a yes: only a typed Y deletes.
TEST_F(DeleteConfirmation, ABlankedAnswerKeepsThePlayer) {
  const std::string record = recordBytes(h.state, 6);
  h.pressScan(runtime::scan::CtrlEnd);
  h.type("\r");
  EXPECT_FALSE(ask());
  EXPECT_TRUE(isActivePlayer(h.state, 6));
  EXPECT_EQ(recordBytes(h.state, 6), record);
  EXPECT_EQ(row25(), before);
}

TEST_F(DeleteConfirmation, YesClearsTheRecordAndLeavesTheQuestionShown) {
  // Every pick is set to 3, so a zero afterwards shows a pick that the deletion cleared.
  h.state.playerPicks.fill(3);
  h.type("y");
  EXPECT_TRUE(ask());
  EXPECT_FALSE(isActivePlayer(h.state, 6));
  // The deleted record must equal record 6 of the sample state, the one the fixture started from
  // before player 6 was added.
  EXPECT_EQ(recordBytes(h.state, 6), recordBytes(testing::sampleState(), 6));
  EXPECT_EQ(h.state.pick(6, 1, 1), 0);
  // Player 5's pick keeps its 3, so only the deleted player's picks are cleared.
  EXPECT_EQ(h.state.pick(5, 1, 1), 3);
  // The typed Y replaces the N at offset 45 and the question stays on row 25 after the answer.
  EXPECT_EQ(h.textAt(25, 14, 53), std::string(kQuestion).replace(45, 1, "Y"));
}

}  // namespace
}  // namespace poolsheets
