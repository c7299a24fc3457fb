/*
 * Tests the player name lookup screen and the player chooser built on it. Keys are queued in a
 * Harness before the screen runs, and the tests then read back screen rows, attributes, shared
 * state and tones. rowOf, pageRows and expectPage build the expected 80-column rows of a page. A
 * page holds up to 40 entries in two columns of 20 rows. runUntilKeysEnd tells a screen that is
 * still waiting for a key (true) from one that returned by itself (false).
 */
#include "players/name_lookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "player_fixtures.h"
#include "state/player_table.h"
#include "console/key_script.h"
#include "runtime/keys.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using runtime::scan::PgDn;
using runtime::scan::PgUp;
using testing::addPlayer;
using testing::Harness;
using testing::runUntilKeysEnd;

// Starts from 80 blanks and overwrites each text at its 1-based column, so a later part wins where
// parts overlap. A text running past column 80 makes the row longer than 80, because
// std::string::replace then inserts the whole text.
std::string rowOf(const std::vector<std::pair<int, std::string>>& parts) {
  std::string row(80, ' ');
  for (const auto& [column, text] : parts) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

const std::string kBlankRow(80, ' ');

// count players whose names sort in the reverse order of their numbers: the
// i-th entry of the list is player count + 1 - i, named "Player" and i.
void addReversePlayers(SharedState& state, int count) {
  // With count 3, Player01 gets number 3, Player02 gets 2 and Player03 gets 1. Name order
  // therefore lists the numbers 3, 2, 1.
  for (int i = 1; i <= count; ++i) {
    char last[24];
    // Two digits keep the text order of the names equal to their numeric order, so Player09 comes
    // before Player10.
    std::snprintf(last, sizeof last, "Player%02d", i);
    addPlayer(state, count + 1 - i, last, "Ann");
  }
}

// The list line of the i-th entry of addReversePlayers.
std::string entry(int count, int i) {
  char text[40];
  // For entry(41, 41) the number is 41 + 1 - 41 = 1, giving " 1   Player41, Ann ". The trailing
  // blank is the default blank middle initial of addPlayer.
  std::snprintf(text, sizeof text, "%2d   Player%02d, Ann ", count + 1 - i, i);
  return text;
}

std::string statusRow(bool pageDown, bool pageUp) {
  // An empty label leaves its columns blank, while ESC=EXIT is always at column 71.
  return rowOf({{39, pageUp ? "PGUP=PAGE UP" : ""}, {54, pageDown ? "PGDN=PAGE DOWN" : ""}, {71, "ESC=EXIT"}});
}

// The rows 4..23 expected for entries first..first+k-1 of the list.
std::vector<std::string> pageRows(int count, int first) {
  std::vector<std::string> rows(20, kBlankRow);
  // k is the number of entries from first onward, capped at one page of 40. For count 41 and first
  // 41, k is 1; for count 21 and first 1, k is 21.
  const int k = std::min(40, count - first + 1);
  // The left column at column 4 holds first..first+19, and the right column at column 44 holds the
  // entry 20 further on. With k = 21, only row 0 gets a right entry, because 0 + 20 < 21.
  for (int r = 0; r < std::min(k, 20); ++r) {
    std::vector<std::pair<int, std::string>> parts{{4, entry(count, first + r)}};
    if (r + 20 < k) parts.emplace_back(44, entry(count, first + r + 20));
    rows[static_cast<std::size_t>(r)] = rowOf(parts);
  }
  return rows;
}

// Row 24 must stay blank on the list screen.
void expectPage(const Harness& h, int count, int first) {
  const auto rows = pageRows(count, first);
  for (int r = 0; r < 20; ++r) EXPECT_EQ(h.row(4 + r), rows[static_cast<std::size_t>(r)]) << "row " << 4 + r;
  EXPECT_EQ(h.row(24), kBlankRow);
}

class NameLookup : public ::testing::Test {
 protected:
  // Returns true when the lookup was still waiting for a key after the queued keys ran out.
  bool run() {
    return runUntilKeysEnd([this] { playerNameLookup(h.program); });
  }
  Harness h;
};

// The reverse span covers columns 30 to 49, exactly the 20 characters of the title, and the list
// window is rows 4 to 24.
TEST_F(NameLookup, FrameShowsTitleAndNumberHeadings) {
  addReversePlayers(h.state, 3);
  EXPECT_TRUE(run());
  EXPECT_EQ(h.row(1), rowOf({{1, " POOL 12 "}, {30, " PLAYER NAME LOOKUP "}, {72, "WEEK 5 "}}));
  EXPECT_EQ(h.attrAt(1, 29), h.normalAttr());
  EXPECT_EQ(h.attrAt(1, 30), h.reverseAttr());
  EXPECT_EQ(h.attrAt(1, 49), h.reverseAttr());
  EXPECT_EQ(h.attrAt(1, 50), h.normalAttr());
  EXPECT_EQ(h.row(2), kBlankRow);
  EXPECT_EQ(h.row(3), rowOf({{1, "    #"}, {45, "#"}}));
  EXPECT_EQ(h.screen().windowTop(), 4);
  EXPECT_EQ(h.screen().windowBottom(), 24);
}

struct PageCase {
  int players;
  bool pageDown;
};

class NameLookupPages : public NameLookup, public ::testing::WithParamInterface<PageCase> {};

// 15 entries: one column; 21: the 21st alone at the top of the right column;
// 40: both columns full, one page; 41: a second page.
TEST_P(NameLookupPages, FirstPageShowsUpToFortyEntriesInTwoColumns) {
  const auto& c = GetParam();
  addReversePlayers(h.state, c.players);
  EXPECT_TRUE(run());
  expectPage(h, c.players, 1);
  EXPECT_EQ(h.row(25), statusRow(c.pageDown, false));
  // Field type 9 is requested with ESC enabled. PgDn is enabled only when a second page exists,
  // and PgUp never on the first page.
  EXPECT_EQ(h.state.fieldRequest.fieldType, 9);
  EXPECT_NE(h.state.keyFlags.escEnabled, 0);
  EXPECT_EQ(h.state.keyFlags.pgDnEnabled != 0, c.pageDown);
  EXPECT_EQ(h.state.keyFlags.pgUpEnabled, 0);
}

// With 40 players one page is exactly full and no PgDn appears; with 41 it does.
INSTANTIATE_TEST_SUITE_P(Counts, NameLookupPages,
                         ::testing::Values(PageCase{1, false}, PageCase{15, false}, PageCase{21, false},
                                           PageCase{40, false}, PageCase{41, true}, PageCase{99, true}));

TEST_F(NameLookup, PageDownAndUpMoveBetweenPages) {
  addReversePlayers(h.state, 41);
  // Page 2 of 41 entries holds only entry 41, which is player 1.
  h.pressScan(PgDn);
  EXPECT_TRUE(run());
  expectPage(h, 41, 41);
  EXPECT_EQ(h.row(4), rowOf({{4, " 1   Player41, Ann "}}));
  EXPECT_EQ(h.row(25), statusRow(false, true));

  // A fresh Harness restarts from the first page with its own key queue.
  Harness back;
  addReversePlayers(back.state, 41);
  back.pressScan(PgDn);
  back.pressScan(PgUp);
  EXPECT_TRUE(runUntilKeysEnd([&] { playerNameLookup(back.program); }));
  expectPage(back, 41, 1);
  EXPECT_EQ(back.row(25), statusRow(true, false));
}

// Pages start at entries 1, 41 and 81, so two PgDn reach the third page, which holds 19 entries.
TEST_F(NameLookup, NinetyNinePlayersMakeThreePages) {
  addReversePlayers(h.state, 99);
  h.pressScan(PgDn);
  h.pressScan(PgDn);
  EXPECT_TRUE(run());
  expectPage(h, 99, 81);
  EXPECT_EQ(h.row(25), statusRow(false, true));
}

TEST_F(NameLookup, PageKeysAreIgnoredWhereTheirLabelsAreNotShown) {
  addReversePlayers(h.state, 15);
  h.pressScan(PgDn);
  h.pressScan(PgUp);
  // The x and the Enter must be consumed without effect, which keysLeft of 0 confirms.
  h.type("x\r");
  EXPECT_TRUE(run());
  expectPage(h, 15, 1);
  EXPECT_EQ(h.terminal.keysLeft(), 0u);

  Harness last;
  addReversePlayers(last.state, 41);
  // With 41 players the second PgDn falls on the last page and is ignored.
  last.pressScan(PgDn);
  last.pressScan(PgDn);  // no third page
  EXPECT_TRUE(runUntilKeysEnd([&] { playerNameLookup(last.program); }));
  expectPage(last, 41, 41);
}

TEST_F(NameLookup, EscReturnsWithTheWholeScreenAsWindowAndTheListStillShown) {
  addReversePlayers(h.state, 2);
  // These field values are set beforehand to show that the lookup leaves them as they were.
  h.state.fieldRequest.fieldRow = 22;
  h.state.fieldRequest.fieldColumn = 30;
  h.state.fieldRequest.fieldLength = 2;
  h.state.fieldRequest.fieldText = "12";
  // With 2 players PgDn is ignored, so row 4 still shows entry 1 after ESC.
  h.pressScan(PgDn);
  h.type("\x1b");
  EXPECT_FALSE(run());
  EXPECT_EQ(h.screen().windowTop(), 1);
  EXPECT_EQ(h.screen().windowBottom(), 25);
  EXPECT_EQ(h.row(4), rowOf({{4, entry(2, 1)}}));
  // Class 9 uses neither the field's place nor its text.
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 22);
  EXPECT_EQ(h.state.fieldRequest.fieldColumn, 30);
  EXPECT_EQ(h.state.fieldRequest.fieldLength, 2);
  EXPECT_EQ(h.state.fieldRequest.fieldText, "12");
  EXPECT_NE(h.state.keyFlags.escPressed, 0);
}

TEST_F(NameLookup, NoActivePlayersShowsTheBoxedMessageAndOnlyEscLeaves) {
  // Only player 4 gets a status, and it is lower-case "a", so the list has no entries.
  PlayerRecord(h.state, 4).setText(field::status, "a");  // not active
  h.pressScan(PgDn);
  h.pressScan(PgUp);
  // PgDn, PgUp and Enter are all ignored here, so run still ends waiting.
  h.type("\r");
  EXPECT_TRUE(run());
  // The box is 31 characters wide, columns 24 to 54, two columns wider on each side than the
  // 27-character message placed at column 26.
  const std::string top = "\xC9" + std::string(29, '\xCD') + "\xBB";
  const std::string bottom = "\xC8" + std::string(29, '\xCD') + "\xBC";
  EXPECT_EQ(h.row(9), rowOf({{24, top}}));
  EXPECT_EQ(h.row(10), rowOf({{24, "\xBA"}, {54, "\xBA"}}));
  EXPECT_EQ(h.row(11), rowOf({{24, "\xBA"}, {26, "THERE ARE NO ACTIVE PLAYERS"}, {54, "\xBA"}}));
  EXPECT_EQ(h.row(13), rowOf({{24, bottom}}));
  EXPECT_EQ(h.row(25), statusRow(false, false));

  // Running again with only ESC queued shows that ESC alone makes the screen return.
  h.type("\x1b");
  EXPECT_FALSE(run());
  EXPECT_EQ(h.screen().windowTop(), 1);
}

// Upper-cased names decide, then the number: a blank sorts before a digit, so
// 9 comes before 10 and 5 before 12 when the names are the same.
TEST_F(NameLookup, SortsByUpperCasedNameThenNumber) {
  // Player 10 has the middle initial "a", which upper-cases to A and sorts after the blank
  // initials of 5, 9 and 12.
  addPlayer(h.state, 12, "SMITH", "JOHN");
  addPlayer(h.state, 5, "Smith", "John");
  addPlayer(h.state, 10, "smith", "john", "a");
  addPlayer(h.state, 9, "Smith", "John");
  addPlayer(h.state, 30, "de Vries", "Kim");
  addPlayer(h.state, 31, "DEAN", "Lee");
  addPlayer(h.state, 2, "Smithson", "Al");
  addPlayer(h.state, 3, "Smith", "Jo");
  EXPECT_TRUE(run());
  // Each expected string carries one extra leading blank, which substr(1) drops before the text is
  // placed at column 4.
  const std::vector<std::string> expected{
      " 30   de Vries, Kim ",  // "DE VRIES" before "DEAN": a blank sorts before letters
      " 31   DEAN, Lee ",
      "  3   Smith, Jo ",   // "JO" + blanks before "JOHN"
      "  5   Smith, John ",
      "  9   Smith, John ",
      " 12   SMITH, JOHN ",
      " 10   smith, john a",  // the middle initial comes after the first name
      "  2   Smithson, Al ",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(h.row(4 + static_cast<int>(i)), rowOf({{4, expected[i].substr(1)}})) << i;
  }
}

// The key is the last name padded to 15, the first name to 10, one initial, then the number
// right-aligned in 2. So 7 ends in " 7" and 42 ends in "42". sortedLookupKeys puts JONES before
// O'NEIL.
TEST(LookupKey, IsUpperCasedNamesThenTheNumberInTwoCharacters) {
  SharedState state = testing::sampleState();
  addPlayer(state, 7, "Jones", "Mary", "k");
  addPlayer(state, 42, "O'Neil-Ray", "Ann");
  EXPECT_EQ(nameSortKey(state, 7), "JONES          MARY      K 7");
  EXPECT_EQ(nameSortKey(state, 42), "O'NEIL-RAY     ANN        42");
  EXPECT_EQ(playerNumberInKey(nameSortKey(state, 7)), 7);
  EXPECT_EQ(sortedLookupKeys(state), (std::vector<std::string>{nameSortKey(state, 7), nameSortKey(state, 42)}));
}

// Names keep their stored case, and a blank initial shows as a blank.
TEST_F(NameLookup, EntryShowsTheNamesAsStoredWithTheInitialOnlyWhenThere) {
  addPlayer(h.state, 7, "Jones", "Mary", "K");
  addPlayer(h.state, 8, "Jones", "Nora");
  EXPECT_TRUE(run());
  EXPECT_EQ(h.row(4), rowOf({{4, " 7   Jones, Mary K"}}));
  EXPECT_EQ(h.row(5), rowOf({{4, " 8   Jones, Nora "}}));
}

// ---------------------------------------------------------------------------
// The list as a way to pick a player: a bar, marks, letters that find a name.

class PlayerChooser : public ::testing::Test {
 protected:
  // In name order these are Adams 40, Jones Mary 7, Jones Nora 8, Smith 21 and Smithson 3.
  PlayerChooser() {
    addPlayer(h.state, 7, "Jones", "Mary", "K");
    addPlayer(h.state, 8, "Jones", "Nora");
    addPlayer(h.state, 21, "Smith", "Al");
    addPlayer(h.state, 3, "Smithson", "Bo");
    addPlayer(h.state, 40, "Adams", "Cy");
  }
  // Runs the chooser to its end; fails when it still waits for a key.
  std::optional<int> choose(const PlayerChoice& choice) {
    std::optional<int> taken;
    // A chooser still waiting for a key fails the test, and taken is then still nullopt.
    EXPECT_FALSE(runUntilKeysEnd([&] { taken = choosePlayer(h.program, choice); })) << "still waiting for a key";
    return taken;
  }
  // Marks the even numbers, so 40 and 8 show a '*' beside their number.
  PlayerChoice marksEven() const {
    return {.title = " PLAYER NAME LOOKUP ",
            .marked = [](int n) { return n % 2 == 0; },
            .legend = "* HAS A SHEET",
            .nobody = "THERE ARE NO ACTIVE PLAYERS"};
  }
  Harness h;
};

TEST_F(PlayerChooser, MarksTheNamedPlayersAndEnterTakesTheOneUnderTheBar) {
  // Down moves the bar from Adams to Mary Jones, and Enter takes 7.
  h.pressScan(runtime::scan::Down);
  h.type("\r");
  EXPECT_EQ(choose(marksEven()), 7);
  EXPECT_EQ(h.row(1), rowOf({{1, " POOL 12 "}, {30, " PLAYER NAME LOOKUP "}, {72, "WEEK 5 "}}));
  EXPECT_EQ(h.row(2), rowOf({{4, "* HAS A SHEET"}}));
  EXPECT_EQ(h.row(4), rowOf({{4, "40 * Adams, Cy "}}));
  EXPECT_EQ(h.row(5), rowOf({{4, " 7   Jones, Mary K"}}));
  EXPECT_EQ(h.row(6), rowOf({{4, " 8 * Jones, Nora "}}));
  // The bar: the whole width of the entry's column, on the second entry.
  EXPECT_EQ(h.attrAt(4, 4), h.normalAttr());
  EXPECT_EQ(h.attrAt(5, 3), h.normalAttr());
  EXPECT_EQ(h.attrAt(5, 4), h.reverseAttr());
  EXPECT_EQ(h.attrAt(5, 39), h.reverseAttr());
  EXPECT_EQ(h.attrAt(5, 40), h.normalAttr());
  EXPECT_EQ(h.row(25), rowOf({{2, "ENTER=TAKE PLAYER"}, {71, "ESC=EXIT"}}));
  EXPECT_EQ(h.screen().windowTop(), 1);
  EXPECT_EQ(h.screen().windowBottom(), 25);
}

struct FindCase {
  const char* name;
  std::string keys;  // ends before Enter
  int taken;
  std::string shown;  // the letters on row 24
  // tones is the number of beeps expected while typing the letters.
  int tones;
};

// Names each case by its name field in the test output.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class ChooserFinds : public PlayerChooser, public ::testing::WithParamInterface<FindCase> {};

TEST_P(ChooserFinds, TheFirstNameThatBeginsWithTheLettersTyped) {
  const FindCase& c = GetParam();
  for (const auto& key : testing::keyScript(c.keys)) h.press(key);
  h.type("\r");
  EXPECT_EQ(choose(marksEven()), c.taken);
  EXPECT_EQ(h.rowTrimmed(24), "   TYPE THE FIRST LETTERS OF A NAME TO FIND IT: " + c.shown);
  EXPECT_EQ(h.terminal.tones.size(), static_cast<std::size_t>(c.tones));
}

// In "jx", the x matches nothing and is dropped with one tone, so J stays on Jones Mary (7). In
// "smiths{BS}{BS}", SMIT finds Smith (21). In "j{Down}a", Down clears the letters, so A alone
// finds Adams (40).
INSTANTIATE_TEST_SUITE_P(
    Letters, ChooserFinds,
    ::testing::Values(FindCase{"one_letter", "s", 21, "S", 0}, FindCase{"lower_case_finds_capitals", "smiths", 3, "SMITHS", 0},
                      FindCase{"last_name_blank_first_name", "jones n", 8, "JONES N", 0},
                      FindCase{"a_letter_that_finds_none_is_dropped", "jx", 7, "J", 1},
                      FindCase{"backspace_takes_a_letter_back", "smiths{BS}{BS}", 21, "SMIT", 0},
                      FindCase{"a_move_starts_the_letters_again", "j{Down}a", 40, "A", 0}));

TEST(PlayerChooserMoves, TheBarMovesAcrossColumnsAndPages) {
  SharedState many = testing::sampleState();
  // The names P01 to P45 sort like their numbers, so entry i is player i.
  for (int n = 1; n <= 45; ++n) addPlayer(many, n, (n < 10 ? "P0" : "P") + std::to_string(n), "A");
  const PlayerChoice choice{.title = " PLAYER NAME LOOKUP ", .nobody = "THERE ARE NO ACTIVE PLAYERS"};
  // Entry i is player i: Right and Left go 20 entries across the columns of
  // a page, PgDn stops on the last entry when a whole page is not left.
  const std::vector<std::pair<const char*, int>> cases{
      {"{Right}", 21},       {"{Right}{PgDn}", 45}, {"{End}{Up}", 44},         {"{End}{Home}", 1},
      {"{PgDn}{Left}", 41},  {"{PgDn}{PgUp}", 1},   {"{Right}{Left}{Down}", 2}, {"{Up}", 1},
      {"{End}{Down}", 45}};
  for (const auto& [script, expected] : cases) {
    // Each script gets its own Harness built from the same players.
    Harness h(many);
    for (const auto& key : testing::keyScript(script)) h.press(key);
    h.type("\r");
    std::optional<int> taken;
    EXPECT_FALSE(runUntilKeysEnd([&] { taken = choosePlayer(h.program, choice); })) << script;
    EXPECT_EQ(taken, expected) << script;
    // Taking a player above 40 leaves page 2 shown, with entry 41 alone on row 4 and only the PgUp
    // label.
    if (expected > 40) {
      EXPECT_EQ(h.row(4), rowOf({{4, "41   P41, A "}, {44, ""}})) << script;
      EXPECT_EQ(h.row(25), rowOf({{2, "ENTER=TAKE PLAYER"}, {39, "PGUP=PAGE UP"}, {71, "ESC=EXIT"}})) << script;
    } else {
      EXPECT_EQ(h.row(25), rowOf({{2, "ENTER=TAKE PLAYER"}, {54, "PGDN=PAGE DOWN"}, {71, "ESC=EXIT"}})) << script;
    }
  }
}

// Only 40 and 21 pass the filter, listed as Adams then Smith, so Down and Enter take 21.
TEST_F(PlayerChooser, ListsOnlyThePlayersAskedForAndSaysSoWhenNobodyIs) {
  h.pressScan(runtime::scan::Down);
  h.type("\r");
  EXPECT_EQ(choose({.title = " PLAYERS WITHOUT A SHEET ",
                    .listed = [](int n) { return n > 10; },
                    .legend = "2 ACTIVE PLAYERS",
                    .nobody = "EVERY ACTIVE PLAYER HAS A SHEET"}),
            21);
  EXPECT_EQ(h.row(1).substr(27, 25), " PLAYERS WITHOUT A SHEET ");
  EXPECT_EQ(h.row(4), rowOf({{4, "40   Adams, Cy "}}));
  EXPECT_EQ(h.row(5), rowOf({{4, "21   Smith, Al "}}));
  EXPECT_EQ(h.row(6), kBlankRow);

  // Nobody listed: the message boxed, Enter does nothing, ESC takes none.
  Harness none(h.state);
  none.type("\r\x1b");
  // taken starts at 1, so ending at nullopt proves choosePlayer returned nothing.
  std::optional<int> taken = 1;
  EXPECT_FALSE(runUntilKeysEnd([&] {
    taken = choosePlayer(none.program, {.title = " PLAYERS WITHOUT A SHEET ",
                                        .listed = [](int) { return false; },
                                        .nobody = "EVERY ACTIVE PLAYER HAS A SHEET"});
  }));
  EXPECT_EQ(taken, std::nullopt);
  EXPECT_EQ(none.row(11), rowOf({{22, "\xBA"}, {24, "EVERY ACTIVE PLAYER HAS A SHEET"}, {56, "\xBA"}}));
  // The box follows the message length. For the 31-character message at column 24, the box spans
  // columns 22 to 56, 35 wide.
  EXPECT_EQ(none.row(9).substr(21, 35), "\xC9" + std::string(33, '\xCD') + "\xBB");
  EXPECT_EQ(none.row(25), statusRow(false, false));
}

TEST_F(PlayerChooser, EscTakesNobody) {
  // The letter s moves the bar to Smith, yet ESC still takes nobody.
  h.type("s\x1b");
  EXPECT_EQ(choose(marksEven()), std::nullopt);
  EXPECT_EQ(h.screen().windowBottom(), 25);
}

}  // namespace
}  // namespace poolsheets
