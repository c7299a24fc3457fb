/*
 * Tests the player table, which is fixed-size records in state.playerTable read and written
 * through PlayerRecord, playerText and playerNumberField, and the helpers that find, start, free
 * and clear records. A hand-written layout is checked against the field constants and then used to
 * prove that each write touches only its own bytes. The later tests build states from sampleState
 * and the addPlayer fixture. The deletion tests compare whole states, so a stray write into picks
 * or entries shows.
 */
#include "state/player_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "players/player_fixtures.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using testing::addPlayer;
using testing::recordBytes;
using testing::sampleState;

// The record layout that the suite's other programs share, as the pool's
// documents give it.
struct Layout {
  const char* name;
  RecordField field;
  int offset;
  int width;
  RecordField::Kind kind;
};
// Each offset is the previous offset plus its width. For example, lastName at 12 with width 15
// puts addressLine1 at 27, and extraText at 216 with width 10 ends at 226.
const std::vector<Layout> kLayout{
    {"status", field::status, 0, 1, RecordField::Text},
    {"firstName", field::firstName, 1, 10, RecordField::Text},
    {"middleInitial", field::middleInitial, 11, 1, RecordField::Text},
    {"lastName", field::lastName, 12, 15, RecordField::Text},
    {"addressLine1", field::addressLine1, 27, 25, RecordField::Text},
    {"addressLine2", field::addressLine2, 52, 25, RecordField::Text},
    {"addressLine3", field::addressLine3, 77, 25, RecordField::Text},
    {"homePhone", field::homePhone, 102, 16, RecordField::Text},
    {"workPhone", field::workPhone, 118, 16, RecordField::Text},
    {"notes", field::notes, 134, 15, RecordField::Text},
    {"printIndividually", field::printIndividually, 149, 2, RecordField::Int16},
    {"ytdRight", field::ytdRight, 151, 2, RecordField::Int16},
    {"ytdWrong", field::ytdWrong, 153, 2, RecordField::Int16},
    {"ytdTotalPoints", field::ytdTotalPoints, 155, 2, RecordField::Int16},
    {"ytdRegular1stCount", field::ytdRegular1stCount, 157, 2, RecordField::Int16},
    {"ytdRegular1stAmount", field::ytdRegular1stAmount, 159, 4, RecordField::Int32},
    {"ytdRegular2ndCount", field::ytdRegular2ndCount, 163, 2, RecordField::Int16},
    {"ytdRegular2ndAmount", field::ytdRegular2ndAmount, 165, 4, RecordField::Int32},
    {"ytdRegular3rdCount", field::ytdRegular3rdCount, 169, 2, RecordField::Int16},
    {"ytdRightOptionWeeks", field::ytdRightOptionWeeks, 171, 2, RecordField::Int16},
    {"ytdRightOptionWins", field::ytdRightOptionWins, 173, 2, RecordField::Int16},
    {"ytdRightOptionWinnings", field::ytdRightOptionWinnings, 175, 4, RecordField::Int32},
    {"ytdMondayTieWeeks", field::ytdMondayTieWeeks, 179, 2, RecordField::Int16},
    {"ytdMondayTieWins", field::ytdMondayTieWins, 181, 2, RecordField::Int16},
    {"ytdMondayTieWinnings", field::ytdMondayTieWinnings, 183, 4, RecordField::Int32},
    {"extraLong1", field::extraLong1, 187, 4, RecordField::Int32},
    {"ytdWeeksPlayed", field::ytdWeeksPlayed, 191, 2, RecordField::Int16},
    {"lastWeekPlayed", field::lastWeekPlayed, 193, 2, RecordField::Int16},
    {"weekPrepaidThrough", field::weekPrepaidThrough, 195, 2, RecordField::Int16},
    {"deptCode", field::deptCode, 197, 5, RecordField::Text},
    {"yearsPlayed", field::yearsPlayed, 202, 2, RecordField::Int16},
    {"extraInt1", field::extraInt1, 204, 2, RecordField::Int16},
    {"extraInt2", field::extraInt2, 206, 2, RecordField::Int16},
    {"extraLong2", field::extraLong2, 208, 4, RecordField::Int32},
    {"extraLong3", field::extraLong3, 212, 4, RecordField::Int32},
    {"extraText", field::extraText, 216, 10, RecordField::Text},
};

// next holds where the previous field ended, so a gap or overlap shows as an offset mismatch, and
// the last end must equal kRecordSize.
TEST(PlayerRecordLayout, FieldsFollowOneAnotherWithoutGapsOver226Bytes) {
  int next = 0;
  for (const auto& l : kLayout) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(l.field.offset, l.offset);
    EXPECT_EQ(l.field.width, l.width);
    EXPECT_EQ(l.field.kind, l.kind);
    EXPECT_EQ(l.offset, next);
    next = l.offset + l.width;
  }
  EXPECT_EQ(next, kRecordSize);
}

// Writing a field changes exactly its own bytes of its own record, numbers low
// byte first at odd and even offsets alike.
TEST(PlayerRecordLayout, WritesOnlyTheFieldsOwnBytesLittleEndian) {
  for (const auto& l : kLayout) {
    SCOPED_TRACE(l.name);
    SharedState state = sampleState();
    // Every byte starts as 0xEE, so any byte written outside the field no longer reads 0xEE.
    state.playerTable.fill(0xEE);
    PlayerRecord record(state, 7);
    std::string expected(static_cast<std::size_t>(l.width), '\0');
    if (l.kind == RecordField::Text) {
      // The 36-character text is longer than the widest text field (25), so every text write must
      // cut it to the field's width.
      record.setText(l.field, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
      expected = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").substr(0, static_cast<std::size_t>(l.width));
      EXPECT_EQ(record.text(l.field), expected);
    } else if (l.kind == RecordField::Int16) {
      // Stored low byte first, so the field's bytes are FE then FF.
      record.setNumber(l.field, -2);  // 0xFFFE
      expected = "\xFE\xFF";
      EXPECT_EQ(record.number(l.field), -2);
    } else {
      // Low byte first gives the bytes 78 56 34 12.
      record.setNumber(l.field, 0x12345678);
      expected = "\x78\x56\x34\x12";
      EXPECT_EQ(record.number(l.field), 0x12345678);
    }
    // Every byte of every record is checked, not only record 7. ASSERT stops at the first wrong
    // byte and reports its record and byte number.
    for (int n = 0; n < kPlayers; ++n) {
      const std::string bytes = recordBytes(state, n);
      for (int i = 0; i < kRecordSize; ++i) {
        const bool inField = n == 7 && i >= l.offset && i < l.offset + l.width;
        const auto want = inField ? static_cast<unsigned char>(expected[static_cast<std::size_t>(i - l.offset)]) : 0xEE;
        ASSERT_EQ(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]), want) << "record " << n << " byte " << i;
      }
    }
  }
}

TEST(PlayerRecordLayout, OddOffsetIntegersReadLowByteFirst) {
  SharedState state = sampleState();
  // Record 3 starts 3 × 226 = 678 bytes into the table. Poking bytes directly tests reading apart
  // from writing.
  auto* record = state.playerTable.data() + 3 * kRecordSize;
  record[149] = 0x34;
  record[150] = 0x12;
  // The bytes 01 00 00 80 form 0x80000001, which is INT32_MIN + 1 as a signed value. The sign
  // comes from the byte at the highest offset.
  record[175] = 0x01;
  record[176] = 0x00;
  record[177] = 0x00;
  record[178] = 0x80;
  EXPECT_EQ(playerNumberField(state, 3, field::printIndividually), 0x1234);
  EXPECT_EQ(playerNumberField(state, 3, field::ytdRightOptionWinnings), INT32_MIN + 1);
}

TEST(PlayerRecordLayout, TextsArePaddedOrCutToTheirWidth) {
  SharedState state = sampleState();
  PlayerRecord record(state, 12);
  // Shorter texts are padded with blanks: "Smith" becomes 15 characters. Longer ones are cut:
  // "Maximilianus", 12 characters, keeps its first 10.
  record.setText(field::lastName, "Smith");
  EXPECT_EQ(record.text(field::lastName), "Smith          ");
  record.setText(field::firstName, "Maximilianus");
  EXPECT_EQ(record.text(field::firstName), "Maximilian");
  // middleInitial at offset 11 directly follows firstName's ten bytes, so a write that ran past
  // the cut would overwrite it.
  EXPECT_EQ(playerText(state, 12, field::middleInitial), " ");  // the neighbour is untouched
}

TEST(PlayerTable, OnlyAnUpperCaseAMarksAnActiveRecord) {
  SharedState state = sampleState();
  // A lower-case "a" leaves record 1 free, so it is still the first number offered.
  PlayerRecord(state, 1).setText(field::status, "a");
  PlayerRecord(state, 2).setText(field::status, "A");
  EXPECT_FALSE(isActivePlayer(state, 1));
  EXPECT_TRUE(isActivePlayer(state, 2));
  EXPECT_EQ(firstFreePlayerNumber(state), 1);
}

TEST(PlayerTable, FirstFreeNumberIsTheLowestFreeOneAndNoneWhenAll99AreActive) {
  SharedState state = sampleState();
  // Players 1 to 4 and 6 are active, which leaves 5 as the lowest free number.
  for (int n = 1; n <= 4; ++n) addPlayer(state, n, "Last", "First");
  addPlayer(state, 6, "Last", "First");
  EXPECT_EQ(firstFreePlayerNumber(state), 5);

  // Once 1 to 99 are active, nothing is offered, even though record 0 is not active.
  for (int n = 1; n <= 99; ++n) addPlayer(state, n, "Last", "First");
  // Record 0 stays free and is never offered.
  EXPECT_FALSE(isActivePlayer(state, 0));
  EXPECT_EQ(firstFreePlayerNumber(state), std::nullopt);
}

TEST(PlayerTable, FirstFreeNumberPassesOverNumbersHeldBack) {
  SharedState state = sampleState();
  addPlayer(state, 1, "Last", "First");
  // The predicate holds numbers back. With 1 active and 2 and 3 held, 4 is offered. Holding every
  // number gives nullopt.
  EXPECT_EQ(firstFreePlayerNumber(state, [](int n) { return n == 2 || n == 3; }), 4);
  EXPECT_EQ(firstFreePlayerNumber(state, [](int) { return true; }), std::nullopt);
}

TEST(PlayerTable, AFreeRecordIsBlankTextsPrintYesAndZeros) {
  SharedState state = sampleState();
  // The whole table holds 0x5A, so a field that freePlayerRecord misses reads 0x5A instead of
  // blanks or zero, and the neighbour checks below have a known value.
  std::fill(state.playerTable.begin(), state.playerTable.end(), std::uint8_t{0x5A});
  state.pick(7, 1, pickItem::choice) = 2;
  freePlayerRecord(state, 7);
  const PlayerRecord record(state, 7);
  // Each text field must be all blanks, and each number 0 except printIndividually, which must be
  // kSet.
  for (const PlayerField& f : playerFields()) {
    SCOPED_TRACE(std::string(f.name));
    if (f.member.kind == RecordField::Text) EXPECT_EQ(record.text(f.member), std::string(static_cast<std::size_t>(f.member.width), ' '));
    else EXPECT_EQ(record.number(f.member), f.member.offset == field::printIndividually.offset ? kSet : 0);
  }
  // Only the record: the neighbours and the week's picks are untouched.
  EXPECT_EQ(state.playerTable[6 * kRecordSize + kRecordSize - 1], 0x5A);
  // 6 × 226 + 225 is the last byte of record 6 and 8 × 226 the first byte of record 8, the bytes
  // on either side of record 7.
  EXPECT_EQ(state.playerTable[8 * kRecordSize], 0x5A);
  EXPECT_EQ(state.pick(7, 1, pickItem::choice), 2);
}

TEST(PlayerTable, ANameMayNotBeEmptyNorStartWithABlank) {
  // Only a leading blank is refused, so a trailing blank passes.
  EXPECT_TRUE(isAcceptableName("Ann"));
  EXPECT_TRUE(isAcceptableName("A "));
  EXPECT_FALSE(isAcceptableName(""));
  EXPECT_FALSE(isAcceptableName(" Ann"));
}

TEST(PlayerTable, HighestActiveNumberIsOneWhenNoneIsActive) {
  SharedState state = sampleState();
  // With no active player the result is 1, not 0.
  EXPECT_EQ(highestActivePlayerNumber(state), 1);
  PlayerRecord(state, 0).setText(field::status, "A");  // record 0 does not count
  EXPECT_EQ(highestActivePlayerNumber(state), 1);
  addPlayer(state, 3, "Last", "First");
  addPlayer(state, 17, "Last", "First");
  EXPECT_EQ(highestActivePlayerNumber(state), 17);
  addPlayer(state, 99, "Last", "First");
  // The highest player number, 99, is found too.
  EXPECT_EQ(highestActivePlayerNumber(state), 99);
}

// A free record that another program of the suite left with statistics.
SharedState stateWithUsedFreeRecord(int n) {
  SharedState state = sampleState();
  auto* record = state.playerTable.data() + static_cast<std::size_t>(n) * kRecordSize;
  // The bytes cycle through the letters A to Z, so every number field holds something other than
  // zero.
  for (int i = 0; i < kRecordSize; ++i) record[i] = static_cast<std::uint8_t>(0x41 + i % 26);
  // A lower-case status leaves the record inactive while it keeps those bytes.
  record[0] = 'a';
  return state;
}

TEST(PlayerTable, StartingANewRecordBlanksTextsKeepsNumbersAndSetsPrintYes) {
  SharedState state = stateWithUsedFreeRecord(8);
  const std::string before = recordBytes(state, 8);
  startNewPlayerRecord(state, 8);
  // The expected record starts from the old bytes. Only the text ranges become blanks, and the
  // number fields keep what they held.
  std::string expected = before;
  for (const auto& l : kLayout) {
    if (l.kind == RecordField::Text) {
      expected.replace(static_cast<std::size_t>(l.offset), static_cast<std::size_t>(l.width),
                       static_cast<std::size_t>(l.width), ' ');
    }
  }
  // printIndividually, at bytes 149 and 150, becomes FF FF, which is -1 as a 16-bit value.
  expected[149] = '\xFF';
  expected[150] = '\xFF';
  EXPECT_EQ(recordBytes(state, 8), expected);
  EXPECT_EQ(playerText(state, 8, field::extraText), std::string(10, ' '));
  EXPECT_EQ(playerNumberField(state, 8, field::printIndividually), -1);
}

// Every player's picks and entries filled, so that any stray write shows.
SharedState stateForDeletion(std::int32_t games) {
  // Record 9 is made active, every pick set to 7 and every entry to "ENTRY", and cv::slotsPerWeek
  // set to games.
  SharedState state = stateWithUsedFreeRecord(9);
  PlayerRecord(state, 9).setText(field::status, "A");
  state.playerPicks.fill(7);
  for (auto& entry : state.playerEntries) entry = "ENTRY";
  state.control(cv::slotsPerWeek) = games;
  return state;
}

// controlValue5 is put into cv::slotsPerWeek. The other two members are how many games' picks and
// how many entries clearing must reset.
struct DeletionCase {
  std::int32_t controlValue5;
  int gamesCleared;
  int entriesCleared;
};

class ClearPlayerRecord : public ::testing::TestWithParam<DeletionCase> {};

TEST_P(ClearPlayerRecord, FreesTheRecordAndClearsOnlyThePlayersPicksAndEntriesOfTheWeeksGames) {
  const auto& c = GetParam();
  SharedState state = stateForDeletion(c.controlValue5);
  // A copy taken before the clearing, edited by hand into the state that clearing must produce.
  SharedState expected = state;
  // The freed record: blank texts, print yes, every number 0 (as a never used record).
  const SharedState fresh = sampleState();
  // The freed record must match record 9 of a fresh sampleState byte for byte.
  std::copy_n(fresh.playerTable.begin() + 9 * kRecordSize, kRecordSize, expected.playerTable.begin() + 9 * kRecordSize);
  // Items 1 and 2 of games 1 to gamesCleared are reset; item 0 keeps its 7.
  for (int g = 1; g <= c.gamesCleared; ++g) {
    expected.pick(9, g, 1) = 0;
    expected.pick(9, g, 2) = 0;
  }
  // The cases show that entries stop at 3 even when more games are cleared.
  for (int e = 1; e <= c.entriesCleared; ++e) expected.playerEntry(9, e).clear();
  // The sheet's verified mark goes whatever control value 5 says.
  expected.pick(9, 0, pickItem::verified) = 0;

  clearPlayerRecord(state, 9);

  EXPECT_EQ(state.playerTable, expected.playerTable);
  EXPECT_EQ(state.playerPicks, expected.playerPicks);
  EXPECT_EQ(state.playerEntries, expected.playerEntries);
  // Comparing the whole state catches writes into any other member as well.
  EXPECT_TRUE(state == expected);
}

// From the cases: n games clears picks of games 1 to n, capped at 18, and entries 1 to n, capped
// at 3. Zero or a negative count clears neither.
INSTANTIATE_TEST_SUITE_P(GameLimits, ClearPlayerRecord,
                         ::testing::Values(DeletionCase{2, 2, 2}, DeletionCase{0, 0, 0}, DeletionCase{16, 16, 3},
                                           DeletionCase{18, 18, 3},
                                           // Beyond the table's games 0..18: capped, never into player 10's picks.
                                           DeletionCase{40, 18, 3},
                                           // A negative count clears no picks or entries.
                                           DeletionCase{-3, 0, 0}));

// Player 99's picks are the last in the table, so clearing 1000 games without the cap would run
// past its end.
TEST(PlayerTable, ClearingTheLastPlayerWithAHugeGameCountStaysInsideTheTables) {
  SharedState state = sampleState();
  state.playerPicks.fill(7);
  state.control(cv::slotsPerWeek) = 1000;
  addPlayer(state, 99, "Last", "First");
  clearPlayerRecord(state, 99);
  // The cap still clears the last game, 18.
  EXPECT_EQ(state.pick(99, 18, 2), 0);
  EXPECT_EQ(state.pick(99, 0, 0), 7);  // game 0's kept lastWeekPlayed is never cleared
  EXPECT_EQ(state.pick(99, 0, 1), 0);  // its verified mark is
  EXPECT_EQ(state.pick(99, 18, 0), 7);  // entry 0 neither
  // Player 98's last pick keeps its 7.
  EXPECT_EQ(state.pick(98, 18, 2), 7);
}

}  // namespace
}  // namespace poolsheets
