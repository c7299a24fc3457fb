/*
 * Tests maintainPlayerRecords, the screen that adds, changes and deletes player records. A number
 * prompt on row 22 opens a record screen of 29 fields in two blocks; F10 goes back to the prompt,
 * ESC in a field asks the delete question, ESC at the prompt leaves the screen. The MaintainPlayer
 * fixture keeps its Harness behind a unique_ptr so reset() can give each case in a loop a fresh
 * state and key queue. Keys are queued with type() and press() before run(), which reports whether
 * the screen was still waiting when the keys ran out. The last test compares whole states after
 * masking what the screen may change.
 */
#include "players/maintain_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "player_fixtures.h"
#include "runtime/keys.h"
#include "state/player_table.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using runtime::scan::CtrlEnd;
using runtime::scan::Down;
using runtime::scan::F9;
using runtime::scan::F10;
using runtime::scan::Up;
using testing::addPlayer;
using testing::Harness;
using testing::recordBytes;
using testing::runUntilKeysEnd;

constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";

// An 80-column row built from texts at their columns.
std::string rowOf(const std::vector<std::pair<int, std::string>>& parts) {
  // Columns are 1-based, so a text at column c starts at index c - 1; replace overwrites
  // text.size() characters, so later parts overwrite earlier ones and every part must end by
  // column 80.
  std::string row(80, ' ');
  for (const auto& [column, text] : parts) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

class MaintainPlayer : public ::testing::Test {
 protected:
  // Runs the screen; true when it was still waiting when the keys ran out.
  bool run() {
    // True means the screen was still waiting for a key; false means it returned, which only
    // happens after ESC at the number prompt.
    return runUntilKeysEnd([this] { maintainPlayerRecords(h().program); });
  }
  void type(const std::string& text) { h().type(text); }
  void press(std::uint8_t scanCode) { h().pressScan(scanCode); }
  // The field the editor is waiting in, as (row, column).
  std::pair<int, int> currentField() const {
    // fieldRequest is the editor's request in the shared state, so its row and column locate the
    // field the screen stopped in.
    return {h().state.fieldRequest.fieldRow, h().state.fieldRequest.fieldColumn};
  }
  PlayerRecord record(int n) { return PlayerRecord(h().state, n); }
  std::size_t tones() const { return h().terminal.tones.size(); }

  // Player 3 with a few values in every block.
  void addMaryJones() {
    // Mary Jones gets a value in both blocks: print choice 0 shows as N, a negative YTD Right of
    // -5, and a 1234567 that fills the 7-wide amount field.
    addPlayer(h().state, 3, "Jones", "Mary", "K");
    auto r = record(3);
    r.setText(field::addressLine1, "12 Main St");
    r.setNumber(field::printIndividually, 0);
    r.setNumber(field::weekPrepaidThrough, 4);
    r.setNumber(field::ytdRight, -5);
    r.setNumber(field::ytdRegular1stAmount, 1234567);
    r.setNumber(field::yearsPlayed, 6);
  }

  Harness& h() { return *harness_; }
  const Harness& h() const { return *harness_; }
  // Drops the old harness with its state, screen and any keys still queued, so a loop case cannot
  // see what an earlier case left.
  void reset() { harness_ = std::make_unique<Harness>(); }

 private:
  std::unique_ptr<Harness> harness_ = std::make_unique<Harness>();
};

// Positions as (row, column): both names are entered at column 16, and the number prompt's field
// is at row 22, column 30.
constexpr std::pair<int, int> kFirstNameField{3, 16};
constexpr std::pair<int, int> kLastNameField{5, 16};
constexpr std::pair<int, int> kNumberPromptField{22, 30};

TEST_F(MaintainPlayer, NumberEntryScreenShowsFrameHelpBoxPromptAndLabels) {
  EXPECT_TRUE(run());
  // The title " MAINTAIN PLAYER RECORD " is 24 characters from column 28, so it is reversed
  // through column 51 and normal from 52.
  EXPECT_EQ(h().row(1), rowOf({{1, " POOL 12 "}, {28, " MAINTAIN PLAYER RECORD "}, {72, "WEEK 5 "}}));
  EXPECT_EQ(h().attrAt(1, 28), h().reverseAttr());
  EXPECT_EQ(h().attrAt(1, 51), h().reverseAttr());
  EXPECT_EQ(h().attrAt(1, 52), h().normalAttr());
  EXPECT_EQ(h().attrAt(1, 72), h().normalAttr());

  // Each border line is 1 + 74 + 1 = 76 characters from column 3, so it ends at column 78, where
  // the side border characters of rows 7 to 16 are placed.
  const std::string top = "\xC9" + std::string(74, '\xCD') + "\xBB";
  const std::string bottom = "\xC8" + std::string(74, '\xCD') + "\xBC";
  EXPECT_EQ(h().row(5), rowOf({{3, top}}));
  EXPECT_EQ(h().row(7), rowOf({{3, "\xBA"}, {10, "ADD Player:"}, {78, "\xBA"}}));
  EXPECT_EQ(h().row(8), rowOf({{3, "\xBA"}, {10, "    1. You can assign Player # by entering desired #"}, {78, "\xBA"}}));
  EXPECT_EQ(h().row(9),
            rowOf({{3, "\xBA"}, {10, "    2. You can let Program assign Player # by pressing ENTER"}, {78, "\xBA"}}));
  EXPECT_EQ(h().row(10), rowOf({{3, "\xBA"}, {78, "\xBA"}}));
  EXPECT_EQ(h().row(11), rowOf({{3, "\xBA"}, {10, "CHANGE Player:"}, {78, "\xBA"}}));
  EXPECT_EQ(h().row(12), rowOf({{3, "\xBA"}, {10, "    1. Enter Player # (Press F9 to Lookup Player #)"}, {78, "\xBA"}}));
  EXPECT_EQ(h().row(14), rowOf({{3, "\xBA"}, {10, "DELETE Player:"}, {78, "\xBA"}}));
  EXPECT_EQ(h().row(15), rowOf({{3, "\xBA"}, {10, "    1. Enter Player # (Press F9 to Lookup Player #)"}, {78, "\xBA"}}));
  EXPECT_EQ(h().row(16), rowOf({{3, "\xBA"}, {10, "    2. Press ESC to DELETE"}, {78, "\xBA"}}));
  EXPECT_EQ(h().row(18), rowOf({{3, bottom}}));
  EXPECT_EQ(h().row(22), rowOf({{15, "Enter PLAYER #     < 1 TO 99"}}));
  // The number field is two columns wide, reversed at 30 and 31, while the "< 1 TO 99" hint from
  // column 34 is normal.
  EXPECT_EQ(h().attrAt(22, 30), h().reverseAttr());
  EXPECT_EQ(h().attrAt(22, 31), h().reverseAttr());
  EXPECT_EQ(h().attrAt(22, 34), h().normalAttr());
  EXPECT_EQ(h().row(25), rowOf({{2, "F9=NAME LOOKUP"}, {71, "ESC=EXIT"}}));
  EXPECT_EQ(currentField(), kNumberPromptField);
  // The window covers rows 2 to 24, leaving the title row and the key help on row 25 outside it.
  EXPECT_EQ(h().screen().windowTop(), 2);
  EXPECT_EQ(h().screen().windowBottom(), 24);
}

TEST_F(MaintainPlayer, RecordScreenShowsEveryFieldWithItsLabel) {
  addMaryJones();
  type("3\r");
  EXPECT_TRUE(run());
  // Left-block values start at column 16 after a 15-character label, required names carry
  // "<REQUIRED" at column 32, and right-block labels start at column 43 with their values at
  // column 73.
  EXPECT_EQ(h().row(3), rowOf({{1, " First Name... Mary"}, {32, "<REQUIRED"}, {43, "Week Prepaid Thru............ 4 "}}));
  EXPECT_EQ(h().row(4), rowOf({{1, " Middle Init.. K"}, {43, "YTD Right....................-5 "}}));
  EXPECT_EQ(h().row(5), rowOf({{1, " Last Name.... Jones"}, {32, "<REQUIRED"}, {43, "YTD Wrong.................... 0 "}}));
  EXPECT_EQ(h().row(6), rowOf({{1, " Addr Line 1.. 12 Main St"}, {43, "YTD Total Points............. 0 "}}));
  EXPECT_EQ(h().row(8), rowOf({{1, " Addr Line 3.. "}, {43, "YTD Reg 1st Amount........... 1234567 "}}));
  EXPECT_EQ(h().row(11), rowOf({{1, " Dept Code.... "}, {43, "YTD Reg 3rd Count............ 0 "}}));
  EXPECT_EQ(h().row(12), rowOf({{1, " Notes........ "}, {43, "YTD Right Optn Weeks Played.. 0 "}}));
  EXPECT_EQ(h().row(13), rowOf({{1, " Print Indivl. N (Y/N)"}, {43, "YTD Won Right Option......... 0 "}}));
  EXPECT_EQ(h().row(14), rowOf({{43, "YTD Winnings Right Option.... 0 "}}));
  EXPECT_EQ(h().row(15), rowOf({{43, "YTD Tie Brkr Optn Wks Played. 0 "}}));
  EXPECT_EQ(h().row(16), rowOf({{43, "YTD Won Tie Breaker Option... 0 "}}));
  EXPECT_EQ(h().row(17), rowOf({{43, "YTD Winnings Tie Brkr Optn... 0 "}}));
  EXPECT_EQ(h().row(18), rowOf({{43, "YTD Weeks Played............. 0 "}}));
  EXPECT_EQ(h().row(19), rowOf({{43, "Last Week # Played........... 0 "}}));
  EXPECT_EQ(h().row(20), rowOf({{43, "Years Played................. 6 "}}));
  EXPECT_EQ(h().row(21), std::string(80, ' '));
  // The prompt on row 22 is replaced by the number of the record being edited.
  EXPECT_EQ(h().row(22), rowOf({{15, "      PLAYER # 3"}}));
  // Row 25 was cleared first: nothing of the number screen's labels is left.
  EXPECT_EQ(h().row(25), rowOf({{2, "F10=CONTINUE"}, {57, "ESC=DELETE this Player"}}));
  EXPECT_EQ(h().attrAt(25, 2), h().normalAttr());
  EXPECT_EQ(currentField(), kFirstNameField);
  // The first name is offered padded to its width of 10.
  EXPECT_EQ(h().state.fieldRequest.fieldText, "Mary      ");
}

TEST_F(MaintainPlayer, MondayNightPoolsLabelTheSecondOptionMonday) {
  // A nonzero mondayNightTieBreaker control value changes only the labels of rows 15 to 17.
  h().state.control(cv::mondayNightTieBreaker) = 1;
  addMaryJones();
  type("3\r");
  EXPECT_TRUE(run());
  EXPECT_EQ(h().textAt(15, 43, 29), "YTD Monday Optn Weeks Played.");
  EXPECT_EQ(h().textAt(16, 43, 29), "YTD Won Monday Option........");
  EXPECT_EQ(h().textAt(17, 43, 29), "YTD Winnings Monday Option...");
}

TEST_F(MaintainPlayer, EnterAloneOpensTheLowestFreeNumberAsANewRecord) {
  // Players 1 to 4 and 6 are active and 5 is free, so Enter alone must choose 5, not 7.
  for (int n = 1; n <= 4; ++n) addPlayer(h().state, n, "Last", "First");
  addPlayer(h().state, 6, "Last", "First");
  // A free record with statistics left by another program of the suite.
  record(5).setText(field::extraText, "OLD");
  record(5).setNumber(field::ytdRight, 9);
  type(kEnter);
  EXPECT_TRUE(run());
  // An assigned number shows with a blank before it, unlike a typed one (see the leading-zero
  // test).
  EXPECT_EQ(h().textAt(22, 15, 18), "      PLAYER #  5 ");
  EXPECT_EQ(h().program.currentPlayerNumber, 5);
  // The chosen record is not made active until its names are accepted.
  EXPECT_FALSE(isActivePlayer(h().state, 5));
  // The leftover extra text is blanked to its 10 columns, while the leftover YTD Right of 9 is
  // kept and shown, and the print choice is offered as Y.
  EXPECT_EQ(record(5).text(field::extraText), std::string(10, ' '));
  EXPECT_EQ(h().textAt(4, 43, 32), "YTD Right.................... 9 ");
  EXPECT_EQ(h().textAt(13, 1, 22), " Print Indivl. Y (Y/N)");
  EXPECT_EQ(currentField(), kFirstNameField);
}

TEST_F(MaintainPlayer, ZeroAtThePromptAlsoPicksTheLowestFreeNumber) {
  addPlayer(h().state, 1, "Last", "First");
  // "00" is read as zero, which is handled like Enter alone: with player 1 taken, number 2 is
  // chosen.
  type("00\r");
  EXPECT_TRUE(run());
  EXPECT_EQ(h().textAt(22, 15, 18), "      PLAYER #  2 ");
}

TEST_F(MaintainPlayer, ATypedNumberShowsWithoutItsLeadingZero) {
  type("07\r");
  EXPECT_TRUE(run());
  EXPECT_EQ(h().textAt(22, 15, 17), "      PLAYER # 7 ");
  EXPECT_EQ(h().program.currentPlayerNumber, 7);
}

TEST_F(MaintainPlayer, AddingAPlayerStoresTheNamesAndMakesTheRecordActive) {
  addPlayer(h().state, 1, "Adams", "Al");
  // Enter assigns number 2, then first name, Enter, a lower-case k stored as "K", Enter, and the
  // last name; F10 accepts the last name and returns to the prompt, where ESC leaves.
  type("\rMary\rk\rJones");
  press(F10);
  type(kEsc);
  EXPECT_FALSE(run());
  EXPECT_TRUE(isActivePlayer(h().state, 2));
  EXPECT_EQ(record(2).text(field::firstName), "Mary      ");
  EXPECT_EQ(record(2).text(field::middleInitial), "K");
  EXPECT_EQ(record(2).text(field::lastName), "Jones          ");
  // -1 is what the test expects stored for the print choice Y offered to a new record.
  EXPECT_EQ(record(2).number(field::printIndividually), -1);
  // On leaving, the highest active number, here 2, is written into the control values.
  EXPECT_EQ(h().state.control(cv::highestPlayerNumber), 2);
  EXPECT_TRUE(h().terminal.tones.empty());
}

TEST_F(MaintainPlayer, F10BringsBackTheNumberScreenWithACleanStatusLine) {
  addMaryJones();
  type("3\r");
  press(F10);
  EXPECT_TRUE(run());
  EXPECT_EQ(currentField(), kNumberPromptField);
  EXPECT_EQ(h().row(25), rowOf({{2, "F9=NAME LOOKUP"}, {71, "ESC=EXIT"}}));
  EXPECT_EQ(h().textAt(7, 10, 11), "ADD Player:");
  // The record screen's rows are cleared when the prompt comes back.
  EXPECT_EQ(h().row(3), std::string(80, ' '));
}

TEST_F(MaintainPlayer, ChangingFieldsOfAnActiveRecordStoresEachAcceptedField) {
  addMaryJones();
  // First name, middle initial, last name accepted unchanged; a new address;
  // Down through the rest of the left block; a department code in upper case.
  type("3\r\r\r\r");
  type("9 Elm Road");
  press(CtrlEnd);  // Ctrl+End cuts what is left of the old address
  type("\r\r\r\r\r");
  type("acct");
  // Down also accepts the typed text, then Enter passes the notes and y answers the print choice.
  press(Down);
  type("\ry");
  press(F10);
  EXPECT_TRUE(run());
  EXPECT_EQ(record(3).text(field::addressLine1), runtime::fixedField("9 Elm Road", 25));
  // The department code is stored upper-cased and padded to 5.
  EXPECT_EQ(record(3).text(field::deptCode), "ACCT ");
  EXPECT_EQ(record(3).number(field::printIndividually), -1);
  EXPECT_EQ(record(3).text(field::firstName), "Mary      ");
  EXPECT_EQ(record(3).number(field::ytdRight), -5);
  EXPECT_EQ(currentField(), kNumberPromptField);
}

TEST_F(MaintainPlayer, PrintChoiceNStoresNo) {
  addPlayer(h().state, 3, "Jones", "Mary");
  type("3\r");
  // Ten Downs from the first name reach the print choice on row 13: middle, last, three address
  // lines, rows 9 and 10, dept, notes, print.
  for (int i = 0; i < 10; ++i) press(Down);
  type("n");
  press(F10);
  EXPECT_TRUE(run());
  EXPECT_EQ(record(3).number(field::printIndividually), 0);
}

// Up and Down move through the 29 fields in a ring.
struct RingCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  std::pair<int, int> field;
};

// The left block has 11 fields on rows 3 to 13 and the right block 18 on rows 3 to 20, 29 in all;
// 11 Downs wrap from the print choice to week prepaid, and 19 Ups go first name, years played, 17
// more up to week prepaid, then the print choice.
TEST_F(MaintainPlayer, UpAndDownMoveThroughAllFieldsInARing) {
  const std::vector<RingCase> cases{
      {"Up from the first name goes to years played", {Up}, {20, 73}},
      {"Down from years played goes to the first name", {Up, Down}, {3, 16}},
      {"Up from the middle initial goes to the first name", {Down, Up}, {3, 16}},
      {"Down from the print choice goes to week prepaid", std::vector<std::uint8_t>(11, Down), {3, 73}},
      {"Up from week prepaid goes to the print choice", {Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Up, Up,
                                                         Up, Up, Up, Up, Up}, {13, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh screen, since the cursor position depends on every key before
    // it.
    reset();
    addMaryJones();
    type("3\r");
    for (auto k : c.keys) press(k);
    EXPECT_TRUE(run());
    EXPECT_EQ(currentField(), c.field);
    EXPECT_EQ(tones(), 0u);
  }
}

// A new record cannot be left before its last name is accepted.
TEST_F(MaintainPlayer, NewRecordLeadsToTheLastNameWhileItIsBlank) {
  // A new record's first name is typed but its last name is blank, so leaving the record by F10 or
  // by Up from the first name must be refused.
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases{
      {"F10 in the first name", {F10}},
      {"Up in the first name", {Up}},
      {"F10 in the middle initial", {Down, F10}},
  };
  for (const auto& [name, keys] : cases) {
    SCOPED_TRACE(name);
    reset();
    type("\rMary");
    for (auto k : keys) press(k);
    EXPECT_TRUE(run());
    EXPECT_EQ(tones(), 1u);
    // A refusal gives exactly one tone and moves the editor to the last name field.
    EXPECT_EQ(h().terminal.tones.front(), (runtime::Tone{800, 4}));
    EXPECT_EQ(currentField(), kLastNameField);
    EXPECT_FALSE(isActivePlayer(h().state, 1));
    EXPECT_EQ(record(1).text(field::firstName), "Mary      ");  // stored before the test
  }
}

TEST_F(MaintainPlayer, UpInTheMiddleInitialOfANewRecordGoesToTheFirstName) {
  // Up from the middle initial stays inside the record, so it is allowed with the last name still
  // blank.
  type("\rMary\r");
  press(Up);
  EXPECT_TRUE(run());
  EXPECT_EQ(currentField(), kFirstNameField);
  EXPECT_EQ(tones(), 0u);
}

TEST_F(MaintainPlayer, NamesMustNotBeEmptyOrStartWithABlank) {
  const std::vector<std::pair<const char*, std::string>> cases{
      {"empty first name", "\r\r"},
      {"first name with a leading blank", "\r Bob\r"},
      {"empty last name", "\rBob\r\r\r"},
      {"last name with a leading blank", "\rBob\r\r Smith\r"},
  };
  for (const auto& [name, keys] : cases) {
    SCOPED_TRACE(name);
    reset();
    type(keys);
    EXPECT_TRUE(run());
    EXPECT_EQ(tones(), 1u);
    EXPECT_FALSE(isActivePlayer(h().state, 1));
    // The case name tells which field the refusal must return to and which stored name must still
    // be blank.
    const bool lastName = std::string(name).find("last") != std::string::npos;
    EXPECT_EQ(currentField(), lastName ? kLastNameField : kFirstNameField);
    // The refused name was not stored, so the record's field still begins with a blank.
    EXPECT_EQ(record(1).text(lastName ? field::lastName : field::firstName).front(), ' ');
  }
}

TEST_F(MaintainPlayer, ABlankedNameOfAnActiveRecordIsRefusedAndKept) {
  addMaryJones();
  type("3\r");
  // For an active record, the blanked name is refused and the old "Mary" is offered again and kept
  // in the record.
  press(CtrlEnd);  // Ctrl+End blanks the whole first name
  type(kEnter);
  EXPECT_TRUE(run());
  EXPECT_EQ(tones(), 1u);
  EXPECT_EQ(record(3).text(field::firstName), "Mary      ");
  EXPECT_EQ(currentField(), kFirstNameField);
  EXPECT_EQ(h().state.fieldRequest.fieldText, "Mary      ");
}

// Typed numbers are stored rounded to the nearest whole number, halves to even.
TEST_F(MaintainPlayer, NumberFieldsStoreTheRoundedNumberTheTextBeginsWith) {
  struct Case {
    std::string typed;
    std::int32_t stored;
  };
  // The value is taken from the number the text begins with: 2.5 rounds to 2 and 3.5 to 4, and a
  // lone "-" or nothing stores 0.
  const std::vector<Case> cases{{"2.5", 2}, {"3.5", 4}, {"-", 0}, {"", 0}, {"12", 12}, {"-7", -7}, {"1.4", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    reset();
    addMaryJones();
    record(3).setNumber(field::ytdWrong, 99);
    type("3\r");
    // 11 Downs reach week prepaid on row 3, 12 YTD Right on row 4 and 13 YTD Wrong on row 5.
    for (int i = 0; i < 13; ++i) press(Down);  // to ytdWrong, 3 wide
    // Emptying the field first leaves only the typed case text, so the 99 stored before cannot
    // show through.
    press(CtrlEnd);                                // Ctrl+End: empty field
    type(c.typed);
    press(F10);
    EXPECT_TRUE(run());
    EXPECT_EQ(record(3).number(field::ytdWrong), c.stored);
  }
}

TEST_F(MaintainPlayer, ANegativeNumberIsOfferedWithItsSignAndKeptWhenAccepted) {
  addMaryJones();
  type("3\r");
  for (int i = 0; i < 12; ++i) press(Down);  // to ytdRight, holding -5
  EXPECT_TRUE(run());
  // YTD Right is offered at (4, 73) as the text "-5", sign included, in reverse.
  EXPECT_EQ(currentField(), (std::pair<int, int>{4, 73}));
  EXPECT_EQ(h().state.fieldRequest.fieldText, "-5");
  EXPECT_EQ(h().textAt(4, 73, 3), "-5 ");
  EXPECT_EQ(h().attrAt(4, 73), h().reverseAttr());

  reset();
  addMaryJones();
  type("3\r");
  // One more Down accepts the offered "-5" unchanged, and the stored -5 must survive.
  for (int i = 0; i < 13; ++i) press(Down);
  press(F10);
  EXPECT_TRUE(run());
  EXPECT_EQ(record(3).number(field::ytdRight), -5);
}

// Numbers that another program stored wider than their fields are offered
// cut; passing over them must not store the cut number.
TEST_F(MaintainPlayer, PassingOverANumberWiderThanItsFieldKeepsIt) {
  addMaryJones();
  // Each value has more digits than its field: -1234 in 3 columns, nine digits in 7 and 123 in 2.
  record(3).setNumber(field::ytdRight, -1234);                 // 3 wide: offered as -12
  record(3).setNumber(field::ytdRegular1stAmount, 123456789);  // 7 wide
  record(3).setNumber(field::yearsPlayed, 123);                // 2 wide
  type("3\r");
  // 29 Downs pass every field once and end back on the first name, so each cut value is accepted
  // without being typed over.
  for (int i = 0; i < 29; ++i) press(Down);  // once round the ring
  press(F10);
  EXPECT_TRUE(run());
  EXPECT_EQ(record(3).number(field::ytdRight), -1234);
  EXPECT_EQ(record(3).number(field::ytdRegular1stAmount), 123456789);
  EXPECT_EQ(record(3).number(field::yearsPlayed), 123);

  reset();
  addMaryJones();
  record(3).setNumber(field::yearsPlayed, 123);
  type("3\r");
  // Up from the first name wraps to years played; a typed value replaces the wide one.
  press(Up);  // to years played
  type("45");
  press(F10);
  EXPECT_TRUE(run());
  EXPECT_EQ(record(3).number(field::yearsPlayed), 45);
}

TEST_F(MaintainPlayer, LongAmountsFillTheir32Bits) {
  addMaryJones();
  type("3\r");
  // 18 Downs reach row 10 of the right block; 9876543 is above the 16-bit range, so it is stored
  // only if the amount is kept as 32 bits.
  for (int i = 0; i < 18; ++i) press(Down);  // to ytdRegular2ndAmount, 7 wide
  type("9876543");
  press(F10);
  EXPECT_TRUE(run());
  EXPECT_EQ(record(3).number(field::ytdRegular2ndAmount), 9876543);
}

TEST_F(MaintainPlayer, EscInAFieldAsksWhetherToDeleteThePlayer) {
  addMaryJones();
  type("3\r\x1b");
  EXPECT_TRUE(run());
  // ESC in the first name shows the delete question on row 25, reversed from column 14 to 66, and
  // waits in its answer at column 59 after one tone.
  EXPECT_EQ(h().row(25), rowOf({{14, " Are you SURE you want to DELETE this Player N (Y/N) "}}));
  EXPECT_EQ(h().attrAt(25, 14), h().reverseAttr());
  EXPECT_EQ(h().attrAt(25, 66), h().reverseAttr());
  EXPECT_EQ(h().attrAt(25, 67), h().normalAttr());
  EXPECT_EQ(currentField(), (std::pair<int, int>{25, 59}));
  EXPECT_EQ(tones(), 1u);
}

TEST_F(MaintainPlayer, YesDeletesThePlayerAndBringsBackTheNumberScreen) {
  addMaryJones();
  // Every pick is 5, so after the deletion a 0 marks a cleared pick and a 5 one that was kept.
  h().state.playerPicks.fill(5);
  type("3\r");
  press(Down);
  type("\x1by");
  EXPECT_TRUE(run());
  EXPECT_FALSE(isActivePlayer(h().state, 3));
  EXPECT_EQ(recordBytes(h().state, 3), recordBytes(testing::sampleState(), 3));
  EXPECT_EQ(h().state.pick(3, 1, 1), 0);
  // The test expects game 16's pick cleared while game 17's keeps its 5.
  EXPECT_EQ(h().state.pick(3, 16, 2), 0);
  EXPECT_EQ(h().state.pick(3, 17, 2), 5);
  EXPECT_EQ(currentField(), kNumberPromptField);
  // No piece of the question stays between the labels.
  EXPECT_EQ(h().row(25), rowOf({{2, "F9=NAME LOOKUP"}, {71, "ESC=EXIT"}}));
  EXPECT_EQ(h().textAt(22, 15, 14), "Enter PLAYER #");
}

TEST_F(MaintainPlayer, ANewRecordLeftWithEscIsClearedInFullOnYes) {
  h().state.playerPicks.fill(5);
  // An entry is set so the deletion can be seen to clear the player's entries too.
  h().state.playerEntry(1, 1) = "X";
  // A new record gets number 1, two letters of its first name, then ESC and Y, which wipes it back
  // to the sample state's record.
  type("\rMa\x1bY");
  EXPECT_TRUE(run());
  EXPECT_EQ(recordBytes(h().state, 1), recordBytes(testing::sampleState(), 1));
  EXPECT_EQ(h().state.pick(1, 1, 2), 0);
  EXPECT_EQ(h().state.playerEntry(1, 1), "");
  EXPECT_EQ(currentField(), kNumberPromptField);
}

// No (N, or Enter) puts row 25 back exactly and re-opens the field with its
// stored value; ESC while the question is shown changes nothing.
TEST_F(MaintainPlayer, RefusedDeletionRestoresTheStatusLineAndReopensTheField) {
  addMaryJones();
  type("3\r");
  press(Down);
  EXPECT_TRUE(run());
  // Row 25 as it is while the editor waits in the middle initial, before any question was asked.
  std::vector<runtime::Cell> expectedRow;
  for (int c = 1; c <= 80; ++c) expectedRow.push_back(h().screen().cell(25, c));

  for (const std::string answer : {"N", "n", "\r", "\x1bN"}) {
    SCOPED_TRACE(testing::visible(answer));
    reset();
    addMaryJones();
    type("3\r");
    press(Down);
    // Z is typed over the middle initial before ESC; "\x1bN" checks that an ESC during the
    // question is ignored before the N.
    type("Z\x1b" + answer);
    EXPECT_TRUE(run());
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(h().screen().cell(25, c), expectedRow[static_cast<std::size_t>(c - 1)]) << c;
    EXPECT_TRUE(isActivePlayer(h().state, 3));
    EXPECT_EQ(record(3).text(field::middleInitial), "K");  // the typed Z is dropped
    EXPECT_EQ(currentField(), (std::pair<int, int>{4, 16}));
    EXPECT_EQ(h().state.fieldRequest.fieldText, "K");
    // Equal foreground and normal background means the reopened field is drawn reversed.
    EXPECT_EQ(h().screen().foreground(), h().state.normalBackground);  // the field is shown reversed
  }
}

TEST_F(MaintainPlayer, EscAtThePromptRecordsTheHighestActiveNumber) {
  addPlayer(h().state, 3, "A", "B");
  addPlayer(h().state, 17, "C", "D");
  type(kEsc);
  // ESC at the prompt leaves the screen, and the highest active number, 17, is stored.
  EXPECT_FALSE(run());
  EXPECT_EQ(h().state.control(cv::highestPlayerNumber), 17);
  EXPECT_EQ(h().screen().windowTop(), 2);

  reset();
  h().state.control(cv::highestPlayerNumber) = 40;
  type(kEsc);
  EXPECT_FALSE(run());
  // With no active player, the stale 40 is replaced by 1.
  EXPECT_EQ(h().state.control(cv::highestPlayerNumber), 1);
}

TEST_F(MaintainPlayer, WithAll99AssignedEnterAloneExplainsWhyAndATypedNumberStillWorks) {
  for (int n = 1; n <= 99; ++n) addPlayer(h().state, n, "Last" + std::to_string(n), "First");
  type(kEnter);
  EXPECT_TRUE(run());
  // The message is 40 characters from column 15, so it is reversed through column 54 and normal
  // from 55.
  EXPECT_EQ(h().row(23), rowOf({{15, " ALL 99 PLAYER #'S ARE ASSIGNED ALREADY "}}));
  EXPECT_EQ(h().attrAt(23, 15), h().reverseAttr());
  EXPECT_EQ(h().attrAt(23, 54), h().reverseAttr());
  EXPECT_EQ(h().attrAt(23, 55), h().normalAttr());
  EXPECT_EQ(tones(), 1u);
  EXPECT_EQ(currentField(), kNumberPromptField);

  // The screen again from the start, now typing 42 after the refused Enter.
  reset();
  for (int n = 1; n <= 99; ++n) addPlayer(h().state, n, "Last" + std::to_string(n), "First");
  // The refused Enter leaves the prompt waiting, and the typed 42 still opens player 42's record;
  // the one tone is from the refusal.
  type("\r42\r");
  EXPECT_TRUE(run());
  EXPECT_EQ(tones(), 1u);
  EXPECT_EQ(h().textAt(22, 15, 17), "      PLAYER # 42");
  EXPECT_EQ(h().textAt(5, 16, 15), "Last42         ");
  EXPECT_TRUE(isActivePlayer(h().state, 42));
}

TEST_F(MaintainPlayer, F9ShowsTheLookupAndEscRedrawsTheWholeScreen) {
  addMaryJones();
  press(F9);
  EXPECT_TRUE(run());
  // F9 shows the lookup screen listing each active player by number and name.
  EXPECT_EQ(h().textAt(1, 30, 20), " PLAYER NAME LOOKUP ");
  EXPECT_EQ(h().textAt(4, 4, 17), " 3   Jones, Mary ");

  reset();
  addMaryJones();
  press(F9);
  type(kEsc);
  EXPECT_TRUE(run());
  EXPECT_EQ(h().textAt(1, 28, 24), " MAINTAIN PLAYER RECORD ");
  // Row 4 is blank again, so none of the lookup's lines survive the redraw.
  EXPECT_EQ(h().row(4), std::string(80, ' '));
  EXPECT_EQ(h().textAt(22, 15, 14), "Enter PLAYER #");
  EXPECT_EQ(h().row(25), rowOf({{2, "F9=NAME LOOKUP"}, {71, "ESC=EXIT"}}));
  EXPECT_EQ(currentField(), kNumberPromptField);
  EXPECT_EQ(h().screen().windowTop(), 2);
}

// The state handed back differs only in the player's record (and on deletion
// the player's picks and entries), control value 3, the field editor's
// request and flags, and the row-25 saves.
SharedState withoutAllowedChanges(SharedState s, int player) {
  // Record n starts at byte n * kRecordSize; zeroing it, the player's picks and entries, control
  // value 3 and the editor's request, flags and saves in both states leaves only what the screen
  // must not touch. The state is taken by value, so the caller's copy stays as it was.
  std::fill_n(s.playerTable.begin() + player * kRecordSize, kRecordSize, std::uint8_t{0});
  for (int g = 0; g < kPickGames; ++g) {
    for (int e = 0; e < kPickEntries; ++e) s.pick(player, g, e) = 0;
  }
  for (int e = 0; e < kPlayerEntries; ++e) s.playerEntry(player, e).clear();
  s.control(cv::highestPlayerNumber) = 0;
  s.fieldRequest = {};
  s.keyFlags = {};
  s.errorStatusSave = {};
  s.promptStatusSave = {};
  return s;
}

SharedState busyState() {
  SharedState s = testing::sampleState();
  addPlayer(s, 2, "Brown", "Bob", "B");
  addPlayer(s, 3, "Jones", "Mary", "K");
  addPlayer(s, 40, "Zed", "Zoe");
  // Every pick gets i % 7 + 1, from 1 to 7, so no pick starts at zero and a cleared one stands
  // out.
  for (std::size_t i = 0; i < s.playerPicks.size(); ++i) s.playerPicks[i] = static_cast<std::int16_t>(i % 7 + 1);
  // The entries, shared texts, team names, schedule and tail all get values so that a stray write
  // to them changes the state.
  for (auto& e : s.playerEntries) e = "ENTRY";
  s.sharedTexts[2] = "OFFICE POOL";
  s.teamNames[1] = "Bears";
  s.schedule(1, 1, 1) = 1;
  s.tail = {1, 2, 3};
  s.fieldRequest.fieldText = "old";
  return s;
}

TEST(MaintainPlayerState, OnlyTheMaintainedPlayerChangesInTheHandedBackState) {
  struct Case {
    const char* name;
    int player;
    std::vector<runtime::Key> keys;
    bool picksCleared;
  };
  using runtime::Key;
  auto text = [](const std::string& t) {
    std::vector<Key> keys;
    for (char c : t) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    return keys;
  };
  auto join = [](std::vector<std::vector<Key>> parts) {
    std::vector<Key> keys;
    for (auto& p : parts) keys.insert(keys.end(), p.begin(), p.end());
    return keys;
  };
  const Key f10 = Key::scanCode(F10);
  // Adding takes number 1 by Enter, changing renames player 3 and types a number after a Down, and
  // deleting answers Y for player 2; each ends with ESC at the prompt so the screen returns.
  const std::vector<Case> cases{
      {"adding", 1, join({text("\rAnn\rC\rDoe"), {f10}, text("\x1b")}), false},
      {"changing", 3, join({text("3\r\r\rSmith\r"), {Key::scanCode(Down)}, text("5"), {f10}, text("\x1b")}), false},
      {"deleting", 2, text("2\r\x1bY\x1b"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness harness(busyState());
    const SharedState before = harness.state;
    for (const auto& k : c.keys) harness.press(k);
    // ASSERT stops the case if the screen is still waiting, as the checks below need the finished
    // state.
    ASSERT_FALSE(runUntilKeysEnd([&] { maintainPlayerRecords(harness.program); }));
    EXPECT_NE(recordBytes(harness.state, c.player), recordBytes(before, c.player));
    // Only the deletion may clear the player's picks; adding and changing must keep the pick as it
    // was.
    EXPECT_EQ(harness.state.pick(c.player, 1, 1) == 0, c.picksCleared);
    EXPECT_TRUE(withoutAllowedChanges(harness.state, c.player) == withoutAllowedChanges(before, c.player));
  }
}

}  // namespace
}  // namespace poolsheets
