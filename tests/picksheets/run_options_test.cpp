/*
 * Tests the pick sheet options screen and its test line dialogue by queuing keys on a PickHarness
 * and calling printPickSheets. When the keys run out the harness throws KeyScriptEnded, so each
 * test inspects the screen, the field request, the tones and the device files exactly where the
 * program is waiting for input. runScreen sets the layout and replaces endOfReport with kEnd
 * before the run, so every closed report visibly ends with kEnd. Expected report bytes are built
 * from three parts: startStrings, then the sheets that sheetsOf writes by calling runPickSheets
 * directly, then kEnd.
 */
#include "picksheets/pick_sheet_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "picksheets/pick_harness.h"
#include "picksheets/sheet_layout.h"
#include "runtime/text.h"
#include "console/error_traps.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using runtime::Key;
using testing::PickHarness;
using testing::visible;

// Named keys for the scripts; Up and Down are built from scan codes, while Enter and Esc are the
// runtime's own constants.
const Key kEnter = runtime::kEnter;
const Key kEsc = runtime::kEsc;
const Key kUp = Key::scanCode(runtime::scan::Up);
const Key kDown = Key::scanCode(runtime::scan::Down);
const Key kF9 = runtime::functionKey(9);
const Key kF10 = runtime::functionKey(10);
// The cast through uint8_t keeps characters above 0x7F, such as code page letters, from reaching
// the key as negative values.
Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

// The report that printPickSheets writes for layout 1; other layouts use their own number in the
// name, as PKSHT2.RPT and PKSHT5.RPT in the tests below show.
const std::string kReportFile = "reports/PKSHT1.RPT";
const std::string kEnd = "\x1b@";  // a distinct endOfReport, so the close can be seen
// One alignment test line as the run writes it: 79 X's and a line end, then a form feed, so
// consecutive test lines are simply concatenated in the expected bytes.
const std::string kTestLine = std::string(79, 'X') + "\r\n\x0c";
// Row 25 of the options screen: F10=CONTINUE at column 2, ESC=EXIT at column 71.
const std::string kOptionsStatusLine = " F10=CONTINUE" + std::string(57, ' ') + "ESC=EXIT";

// Types the keys, runs the screen; true when it returned (ESC), false when it
// was still waiting for a key after the last one.
bool runScreen(PickHarness& h, int layoutNumber, const std::vector<Key>& keys) {
  // The layout must be set before the run because the screen takes its title and its set of fields
  // from it; layout 5 shows only the week fields.
  h.program.sheetLayout = static_cast<std::int16_t>(layoutNumber);
  // Set on every call, so even a run that opens the report and prints no sheet leaves kEnd as its
  // last bytes.
  h.state.printerStrings[ps::endOfReport] = kEnd;
  // Every key is queued before the screen starts, and the screen consumes them in order as it asks
  // for input.
  for (const Key& k : keys) h.press(k);
  try {
    printPickSheets(h.program);
    return true;
  } catch (const runtime::KeyScriptEnded&) {
    return false;
  }
}

// Each character becomes one key, spaces included, so "3 " fills both columns of a two-wide
// numeric field.
std::vector<Key> typed(const std::string& text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(ch(c));
  return keys;
}

// Takes the left vector by value, so it can append and return it without changing the caller's
// vector; scripts can therefore be joined like strings.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The bytes a run writes before its sheets, for printer type 1 strings.
std::string startStrings(const SharedState& s) {
  // The space between the first two strings is part of what the run writes; the laser test's
  // expected first 24 bytes show it as well.
  return s.printerString(ps::startOfReport) + " " + s.printerString(ps::letterPageSetup) +
         s.printerString(ps::letterLineSpacing);
}

// The sheets alone, printed straight through the run.
std::string sheetsOf(int layoutNumber, const PickSheetOptions& options) {
  // Uses a harness of its own, so the sheets come out with none of the start strings, test lines
  // or kEnd that the screen run adds.
  PickHarness h;
  ReportOutput out(h.program);
  out.openReport(pickSheetFileName(layoutNumber));
  out.setUnlimitedWidth();
  runPickSheets(h.program, options, layoutNumber, out);
  out.close();
  return h.devices.contents("reports/" + pickSheetFileName(layoutNumber));
}

// Layout 1, answered with Esc at once so the screen is drawn and then left. The title is 26
// columns wide starting at column 27, so columns 27 through 52 are reverse and column 53 is
// normal. Each numeric box is reverse on columns 25 and 26 only. Every row not listed must be
// blank.
TEST(RunOptionsScreen, ShowsEveryFieldForPickSheets) {
  PickHarness h;
  ASSERT_TRUE(runScreen(h, 1, {kEsc}));
  EXPECT_EQ(h.rowTrimmed(1), " POOL 12 " + std::string(17, ' ') + " PRINT PLAYER PICK SHEETS " + std::string(19, ' ') + "WEEK 4");
  EXPECT_EQ(h.textAt(1, 27, 26), " PRINT PLAYER PICK SHEETS ");
  EXPECT_EQ(h.attrAt(1, 27), h.reverseAttr());
  EXPECT_EQ(h.attrAt(1, 52), h.reverseAttr());
  EXPECT_EQ(h.attrAt(1, 53), h.normalAttr());
  EXPECT_EQ(h.rowTrimmed(4), "                  (Y/N) N   Generic Pick Sheets");
  EXPECT_EQ(h.rowTrimmed(5), "                             (Don't Print for Specific Player #'s)");
  EXPECT_EQ(h.rowTrimmed(7), "                        1   # of Pick Sheets Per Week");
  EXPECT_EQ(h.rowTrimmed(10), "                        1   Enter From Player #  (Press F9 to Lookup Player #)");
  EXPECT_EQ(h.rowTrimmed(12), "                        99  Enter To Player #    (Press F9 to Lookup Player #)");
  EXPECT_EQ(h.rowTrimmed(15), "                        4   Enter From Week #");
  EXPECT_EQ(h.rowTrimmed(17), "                        17  Enter To Week #");
  EXPECT_EQ(h.rowTrimmed(25), kOptionsStatusLine);
  for (int row : {7, 10, 12, 15, 17}) {
    EXPECT_EQ(h.attrAt(row, 25), h.reverseAttr()) << row;
    EXPECT_EQ(h.attrAt(row, 26), h.reverseAttr()) << row << ": the box is two columns wide";
    EXPECT_EQ(h.attrAt(row, 27), h.normalAttr()) << row;
    EXPECT_EQ(h.attrAt(row, 29), h.normalAttr()) << row;
  }
  for (int row : {2, 3, 6, 8, 9, 11, 13, 14, 16, 18, 19, 20, 21, 22, 23, 24}) EXPECT_EQ(h.rowTrimmed(row), "") << row;
}

TEST(RunOptionsScreen, ShowsOnlyTheWeeksForResultSheets) {
  PickHarness h;
  // With no keys, the screen draws itself and then waits at its first field; for result sheets
  // that is the from-week field.
  ASSERT_FALSE(runScreen(h, 5, {}));
  EXPECT_EQ(h.textAt(1, 27, 26), " PRINT GAME RESULT SHEETS ");
  EXPECT_EQ(h.attrAt(1, 27), h.reverseAttr());
  for (int row = 2; row <= 14; ++row) EXPECT_EQ(h.rowTrimmed(row), "") << row;
  EXPECT_EQ(h.rowTrimmed(15), "                        4   Enter From Week #");
  EXPECT_EQ(h.rowTrimmed(17), "                        17  Enter To Week #");
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 15) << "input starts in the from-week field";
  EXPECT_EQ(h.state.fieldRequest.fieldColumn, 25);
}

// Each case reaches one field and checks its request. The generic field is one column wide with
// type 8, and the numeric fields are two wide with type 2. F9 is enabled only on the two player
// fields. The week fields are reached with Up, because Up on the first field wraps to the last:
// one Up gives row 17, and two give row 15.
TEST(RunOptionsScreen, FieldsAreAskedWithTheirSettings) {
  struct Case {
    std::vector<Key> keys;
    int row;
    int length;
    int type;
    const char* text;
    bool f9;
  };
  for (const Case& c : {Case{{}, 4, 1, 8, "N", false}, Case{{kEnter}, 7, 2, 2, "1", false},
                        Case{{kEnter, kEnter}, 10, 2, 2, "1", true}, Case{{kEnter, kEnter, kEnter}, 12, 2, 2, "99", true},
                        Case{{kUp, kUp}, 15, 2, 2, "4", false}, Case{{kUp}, 17, 2, 2, "17", false}}) {
    PickHarness h;
    ASSERT_FALSE(runScreen(h, 1, c.keys));
    const FieldRequest& r = h.state.fieldRequest;
    const KeyFlags& f = h.state.keyFlags;
    EXPECT_EQ(r.fieldRow, c.row);
    EXPECT_EQ(r.fieldColumn, 25);
    EXPECT_EQ(r.fieldLength, c.length) << c.row;
    EXPECT_EQ(r.fieldType, c.type) << c.row;
    EXPECT_EQ(r.fieldText, c.text) << c.row;
    EXPECT_NE(r.keepHighlight, 0) << c.row;
    EXPECT_EQ(r.autoAccept, 0) << c.row;
    EXPECT_TRUE(f.enterEnabled && f.downEnabled && f.upEnabled && f.f10Enabled && f.escEnabled) << c.row;
    EXPECT_EQ(f.f9Enabled != 0, c.f9) << c.row;
  }
}

// Layout 1 moves through rows 4, 7, 10, 12, 15 and 17, and Enter or Down on row 17 wraps to row 4.
// After Y in the generic field, Enter goes from 4 to 7 and then straight to 15; Up from 15 goes
// back to 7. Layout 5 moves only between 15 and 17, wrapping both ways.
TEST(RunOptionsScreen, EnterDownAndUpFollowTheMoveTable) {
  struct Case {
    int layout;
    std::vector<Key> keys;
    int row;
  };
  const std::vector<Key> yes = {ch('Y')};
  for (const Case& c : {
           Case{1, {kEnter}, 7},
           Case{1, {kDown, kDown}, 10},
           Case{1, {kEnter, kEnter, kEnter}, 12},
           Case{1, {kEnter, kEnter, kEnter, kEnter}, 15},
           Case{1, {kEnter, kEnter, kEnter, kEnter, kEnter}, 17},
           Case{1, {kEnter, kEnter, kEnter, kEnter, kEnter, kEnter}, 4},  // Enter on the last field goes round
           Case{1, {kUp}, 17},
           Case{1, {kUp, kUp, kUp}, 12},
           Case{1, {kUp, kUp, kUp, kUp, kUp}, 7},
           Case{1, {kEnter, kEnter, kUp}, 7},
           // Generic sheets skip the player fields both ways.
           Case{1, yes + std::vector<Key>{kEnter, kEnter}, 15},
           Case{1, yes + std::vector<Key>{kEnter, kEnter, kUp}, 7},
           Case{1, yes + std::vector<Key>{kUp, kUp, kUp}, 7},
           // Switching back to per-player sheets brings them back.
           Case{1, yes + std::vector<Key>{kEnter, kUp, ch('N'), kEnter, kEnter}, 10},
           // Result sheets: only the two week fields.
           Case{5, {kEnter}, 17},
           Case{5, {kEnter, kEnter}, 15},
           Case{5, {kUp}, 17},
           Case{5, {kDown, kUp}, 15},
       }) {
    PickHarness h;
    ASSERT_FALSE(runScreen(h, c.layout, c.keys));
    EXPECT_EQ(h.state.fieldRequest.fieldRow, c.row) << "layout " << c.layout << ", " << c.keys.size() << " keys";
  }
}

// A refused value gives exactly one tone (800, 4) and asks the same field again, with its text as
// the editor left it: blank or zero entries come back as "". Refusal happens on Enter, Down, Up or
// F10 alike, and an F10 that is refused opens no device.
TEST(RunOptionsScreen, OutOfRangeValuesSoundTheToneAndAreAskedAgain) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int row;
    const char* text;  // as the editor left it
  };
  const std::vector<Key> toCopies = {kEnter};
  const std::vector<Key> toFromPlayer = {kEnter, kEnter};
  const std::vector<Key> toToPlayer = {kEnter, kEnter, kEnter};
  // Up from the first field wraps to row 17, and a second Up reaches the from-week field on row
  // 15.
  const std::vector<Key> toFromWeek = {kUp, kUp};
  const std::vector<Key> toToWeek = {kUp};
  for (const Case& c : {
           Case{"no copies", toCopies + typed("0 ") + std::vector<Key>{kEnter}, 7, ""},
           Case{"empty copies", toCopies + typed("  ") + std::vector<Key>{kEnter}, 7, ""},
           Case{"player 0", toFromPlayer + typed("00") + std::vector<Key>{kDown}, 10, ""},
           Case{"to below from", toFromPlayer + typed("50") + std::vector<Key>{kEnter} + typed("49") +
                                     std::vector<Key>{kEnter},
                12, "49"},
           Case{"week 0", toFromWeek + typed("0 ") + std::vector<Key>{kEnter}, 15, ""},
           Case{"week after the season", toFromWeek + typed("18") + std::vector<Key>{kUp}, 15, "18"},
           Case{"to week before from week", toToWeek + typed("3 ") + std::vector<Key>{kF10}, 17, "3"},
       }) {
    PickHarness h;
    ASSERT_FALSE(runScreen(h, 1, c.keys)) << c.what;
    EXPECT_EQ(h.terminal.tones, (std::vector<runtime::Tone>{{800, 4}})) << c.what;
    EXPECT_EQ(h.state.fieldRequest.fieldRow, c.row) << c.what;
    EXPECT_EQ(h.state.fieldRequest.fieldText, c.text) << c.what;
    EXPECT_TRUE(h.devices.opened.empty()) << c.what << ": F10 with a refused value starts nothing";
  }
}

// With 30 weeks in the season, the default to-week is 21. On the result screen, Enter moves to the
// to-week field on row 17, where 22 is refused with one tone.
TEST(RunOptionsScreen, WeeksStayWithinTheSchedule) {
  // A season longer than the schedule's 21 weeks is cut to 21, for the default and the range.
  PickHarness h;
  h.state.control(cv::weeksInSeason) = 30;
  EXPECT_EQ(defaultPickSheetOptions(h.state).toWeek, 21);
  ASSERT_FALSE(runScreen(h, 5, std::vector<Key>{kEnter} + typed("22") + std::vector<Key>{kEnter}));
  EXPECT_EQ(h.textAt(17, 25, 2), "22") << "as the editor left it";
  EXPECT_EQ(h.terminal.tones.size(), 1u);
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 17);
}

// To-player is set to 10 first; Up then returns to from-player, where 20 is accepted because only
// the field being left is checked. F10 and then N print an empty run: the start strings followed
// directly by kEnd.
TEST(RunOptionsScreen, AcceptedValuesAreTestedOnlyInTheirOwnField) {
  // To-player 10 stays although from-player becomes 20 afterwards: the run then prints nothing.
  PickHarness h;
  std::vector<Key> keys = {kEnter, kEnter, kEnter};
  keys = keys + typed("10") + std::vector<Key>{kUp} + typed("20") + std::vector<Key>{kF10} + typed("N");
  ASSERT_FALSE(runScreen(h, 1, keys));
  EXPECT_TRUE(h.terminal.tones.empty());
  EXPECT_EQ(visible(h.devices.contents(kReportFile)), visible(startStrings(h.state) + kEnd))
      << "from-player above to-player: the output is opened and closed with no sheet";
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 4);
}

// F9 on from-player replaces the options screen with the player lookup, whose names come from the
// harness data.
TEST(RunOptionsScreen, F9ShowsTheLookupThenRedrawsTheScreen) {
  {
    PickHarness h;
    ASSERT_FALSE(runScreen(h, 1, {kEnter, kEnter, kF9}));
    const std::string all = [&] {
      std::string text;
      for (int r = 1; r <= 25; ++r) text += h.row(r) + "\n";
      return text;
    }();
    EXPECT_NE(all.find("Jones"), std::string::npos) << all;
    EXPECT_NE(all.find("Smith"), std::string::npos) << all;
    EXPECT_EQ(all.find("Enter From Player #"), std::string::npos) << all;
  }
  // For both player fields, Esc from the lookup redraws the whole options screen and resumes in
  // the same field, showing its previous value rather than the typed 42.
  for (bool fromPlayer : {true, false}) {
    PickHarness h;
    std::vector<Key> keys = {kEnter, kEnter};
    if (!fromPlayer) keys.push_back(kEnter);
    keys = keys + typed("42") + std::vector<Key>{kF9, kEsc};
    ASSERT_FALSE(runScreen(h, 1, keys));
    EXPECT_EQ(h.state.fieldRequest.fieldRow, fromPlayer ? 10 : 12) << "input resumes in the same field";
    EXPECT_EQ(h.state.fieldRequest.fieldText, fromPlayer ? "1" : "99") << "the typed text is dropped";
    EXPECT_EQ(h.textAt(1, 27, 26), " PRINT PLAYER PICK SHEETS ");
    EXPECT_EQ(h.rowTrimmed(4), "                  (Y/N) N   Generic Pick Sheets");
    EXPECT_EQ(h.rowTrimmed(12).substr(24), fromPlayer ? "99  Enter To Player #    (Press F9 to Lookup Player #)"
                                                      : "99  Enter To Player #    (Press F9 to Lookup Player #)");
    EXPECT_EQ(h.rowTrimmed(25), kOptionsStatusLine);
  }
  {
    // F9 means nothing in the other fields.
    PickHarness h;
    // In the copies field F9 is not enabled, so the key neither opens the lookup nor moves input.
    ASSERT_FALSE(runScreen(h, 1, {kEnter, kF9}));
    EXPECT_EQ(h.state.fieldRequest.fieldRow, 7);
    EXPECT_NE(h.rowTrimmed(7).find("# of Pick Sheets Per Week"), std::string::npos);
  }
}

// Esc returns from the first field, from the copies field holding an invalid 0, and from the
// to-player field reached by three Ups. In each case there is no tone and no device is opened.
TEST(RunOptionsScreen, EscLeavesFromAnyFieldWithoutChecking) {
  for (const std::vector<Key>& keys : {std::vector<Key>{kEsc}, std::vector<Key>{kEnter, ch('0'), kEsc},
                                       std::vector<Key>{kUp, kUp, kUp, kEsc}}) {
    PickHarness h;
    EXPECT_TRUE(runScreen(h, 1, keys));
    EXPECT_TRUE(h.terminal.tones.empty());
    EXPECT_TRUE(h.devices.opened.empty());
  }
}

// F10 replaces the options prompt with the test line question. Its field auto-accepts, so a single
// Y or N answers it without Enter, and it does not keep the highlight. Only Enter and Esc are
// enabled, and row 25 keeps only ESC=EXIT.
TEST(TestLineDialogue, AsksFirstWithTheQuestionOnRows20And21) {
  PickHarness h;
  ASSERT_FALSE(runScreen(h, 1, {kF10}));
  EXPECT_EQ(h.rowTrimmed(20), "                  (Y/N) Y  Print TEST LINE for Paper alignment") << "the field shows Y";
  EXPECT_EQ(h.attrAt(20, 25), h.reverseAttr());
  EXPECT_EQ(h.rowTrimmed(21), "                             (Recommended ONLY for Continuous Form Printers)");
  EXPECT_EQ(h.rowTrimmed(25), std::string(70, ' ') + "ESC=EXIT");
  const FieldRequest& r = h.state.fieldRequest;
  EXPECT_EQ(r.fieldRow, 20);
  EXPECT_EQ(r.fieldColumn, 25);
  EXPECT_EQ(r.fieldLength, 1);
  EXPECT_EQ(r.fieldType, 8);
  EXPECT_EQ(r.fieldText, "Y");
  EXPECT_NE(r.autoAccept, 0);
  EXPECT_EQ(r.keepHighlight, 0);
  EXPECT_TRUE(h.state.keyFlags.enterEnabled && h.state.keyFlags.escEnabled);
  EXPECT_FALSE(h.state.keyFlags.f10Enabled || h.state.keyFlags.upEnabled);
  EXPECT_TRUE(h.devices.opened.empty()) << "nothing is opened before the answer";
}

// Esc at the question clears rows 20 and 21, restores the options status line and returns to the
// first field without opening the report.
TEST(TestLineDialogue, EscAtTheFirstQuestionOpensNothing) {
  PickHarness h;
  ASSERT_FALSE(runScreen(h, 1, {kF10, kEsc}));
  EXPECT_TRUE(h.devices.opened.empty());
  EXPECT_EQ(h.rowTrimmed(20), "");
  EXPECT_EQ(h.rowTrimmed(21), "");
  EXPECT_EQ(h.rowTrimmed(25), kOptionsStatusLine);
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 4);
}

// Y on row 4, then Enter goes to row 7 and a second Enter skips the player fields to row 15. Weeks
// 3 and 4 are entered, and F10 then N prints the run straight away with no test line.
TEST(TestLineDialogue, AnswerNPrintsTheRunAndComesBackToTheFirstField) {
  PickHarness h;
  // Generic sheets for weeks 3 and 4, layout 2.
  std::vector<Key> keys = typed("Y") + std::vector<Key>{kEnter, kEnter} + typed("3 ") + std::vector<Key>{kEnter} +
                          typed("4 ") + std::vector<Key>{kF10} + typed("N");
  ASSERT_FALSE(runScreen(h, 2, keys));
  PickSheetOptions o;
  o.generic = "Y";
  o.fromWeek = 3;
  o.toWeek = 4;
  EXPECT_EQ(h.devices.opened, std::vector<std::string>{"reports/PKSHT2.RPT"});
  EXPECT_EQ(visible(h.devices.contents("reports/PKSHT2.RPT")), visible(startStrings(h.state) + sheetsOf(2, o) + kEnd));
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 4);
  EXPECT_EQ(h.rowTrimmed(25), kOptionsStatusLine);
  EXPECT_EQ(h.rowTrimmed(20), "");
  // Rows 1 through 19 are not redrawn after a run, so the typed from-week of 3 is still shown.
  EXPECT_EQ(h.rowTrimmed(15), "                        3   Enter From Week #") << "the values stay, no redraw";
}

// After moving to from-week 3 and pressing F10, the first Y prints one test line and asks on row
// 25 whether to print another, showing Y. Enter accepts that shown Y and prints the second line,
// and the last Y prints the third, so the script stops at the third question.
TEST(TestLineDialogue, TestLinesRepeatUntilN) {
  PickHarness h;
  std::vector<Key> keys = {kUp, kUp};
  keys = keys + typed("3 ") + std::vector<Key>{kF10, ch('Y'), kEnter, ch('Y')};
  ASSERT_FALSE(runScreen(h, 5, keys));
  // Waiting at the third alignment question.
  EXPECT_EQ(h.rowTrimmed(20), "______________________________  < Represents Perforation in paper");
  EXPECT_EQ(h.rowTrimmed(21), "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX  < Position TEST LINE Just Below Perforation");
  EXPECT_EQ(h.row(25), std::string(18, ' ') + " PRINT ANOTHER LINE FOR ALIGNMENT Y (Y/N) " + std::string(10, ' ') + "ESC=EXIT" +
                           "  ")
      << "the answer field shows Y at column 53";
  EXPECT_EQ(h.attrAt(25, 19), h.normalAttr());
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 25);
  EXPECT_EQ(h.state.fieldRequest.fieldColumn, 53);
  EXPECT_EQ(h.state.fieldRequest.fieldText, "Y");

  // N at the third question: the sheets follow three test lines.
  PickHarness fresh;
  // The same script with N added produces three test lines before the sheets; the to-week stays at
  // its default of 17.
  ASSERT_FALSE(runScreen(fresh, 5, keys + std::vector<Key>{ch('N')}));
  PickSheetOptions o;
  o.fromWeek = 3;
  o.toWeek = 17;
  EXPECT_EQ(visible(fresh.devices.contents("reports/PKSHT5.RPT")),
            visible(startStrings(fresh.state) + kTestLine + kTestLine + kTestLine + sheetsOf(5, o) + kEnd));
}

// One Y prints one test line; the following N prints the sheets. Result sheets then resume at row
// 15, their first field.
TEST(TestLineDialogue, NAfterTestLinesPrintsTheSheets) {
  PickHarness h;
  std::vector<Key> keys = {kUp, kUp};
  keys = keys + typed("3 ") + std::vector<Key>{kEnter} + typed("3 ") + std::vector<Key>{kF10, ch('Y'), ch('N')};
  ASSERT_FALSE(runScreen(h, 5, keys));
  PickSheetOptions o;
  o.fromWeek = 3;
  o.toWeek = 3;
  EXPECT_EQ(visible(h.devices.contents("reports/PKSHT5.RPT")),
            visible(startStrings(h.state) + kTestLine + sheetsOf(5, o) + kEnd));
  EXPECT_EQ(h.rowTrimmed(20), "");
  EXPECT_EQ(h.rowTrimmed(21), "");
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 15) << "result sheets resume at the from-week field";
}

// Two test lines, then Esc: the report is closed with kEnd and without sheets, and the screen
// returns to the first field.
TEST(TestLineDialogue, EscAtTheAlignmentQuestionClosesWithoutSheets) {
  PickHarness h;
  ASSERT_FALSE(runScreen(h, 1, {kF10, ch('Y'), ch('Y'), kEsc}));
  EXPECT_EQ(visible(h.devices.contents(kReportFile)), visible(startStrings(h.state) + kTestLine + kTestLine + kEnd));
  EXPECT_EQ(h.rowTrimmed(20), "");
  EXPECT_EQ(h.rowTrimmed(21), "");
  EXPECT_EQ(h.rowTrimmed(25), kOptionsStatusLine);
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 4);
}

// The report starts with 24 bytes: 2 for startOfReport, 1 for the space, 11 for the page setup and
// 8 for the line spacing, followed by CRLF. The last 7 bytes are the 5-byte form feed string and
// kEnd. With printer type 2, F10 prints at once without asking the test line question.
TEST(TestLineDialogue, LaserPrintersAreNotAsked) {
  PickHarness h;
  h.state.printerType = 2;
  h.state.printerStrings[ps::startOfReport] = "\x1b" "E";
  h.state.printerStrings[ps::letterPageSetup] = "\x1b&l66P\x1b&l2A";
  h.state.printerStrings[ps::letterLineSpacing] = "\x1b&l7.27C";
  h.state.printerStrings[ps::formFeed] = "\x1b&l0H";
  // Player 12 only, week 9.
  std::vector<Key> keys = {kEnter, kEnter};
  keys = keys + typed("12") + std::vector<Key>{kEnter} + typed("12") + std::vector<Key>{kEnter} + typed("9 ") +
         std::vector<Key>{kEnter} + typed("9 ") + std::vector<Key>{kF10};
  ASSERT_FALSE(runScreen(h, 1, keys));
  const std::string bytes = h.devices.contents(kReportFile);
  EXPECT_EQ(bytes.substr(0, 24), "\x1b" "E \x1b&l66P\x1b&l2A\x1b&l7.27C\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "\x1b&l0H" + kEnd) << visible(bytes);
  EXPECT_NE(bytes.find("CHRISTOPHE Q VANDERBILT-SMYT"), std::string::npos);
}

// Layout 3 for players 3 to 7 in week 7. The second harness presses F10 and N once more from the
// first field.
TEST(RunOptionsScreen, AfterARunF10PrintsTheSameRunAgain) {
  // Players 3..7 for week 7, then F10 again at the first field with the values kept.
  std::vector<Key> keys = {kEnter};
  keys = keys + std::vector<Key>{kEnter} + typed("3 ") + std::vector<Key>{kEnter} + typed("7 ") +
         std::vector<Key>{kEnter} + typed("7 ") + std::vector<Key>{kEnter} + typed("7 ") +
         std::vector<Key>{kF10, ch('N')};
  PickHarness once;
  ASSERT_FALSE(runScreen(once, 3, keys));
  const std::string first = once.devices.contents("reports/PKSHT3.RPT");
  EXPECT_NE(first.find("BOB SMITH"), std::string::npos);
  EXPECT_EQ(first.find("VANDERBILT"), std::string::npos);

  PickHarness twice;
  ASSERT_FALSE(runScreen(twice, 3, keys + std::vector<Key>{kF10, ch('N')}));
  EXPECT_EQ(twice.devices.opened, (std::vector<std::string>{"reports/PKSHT3.RPT", "reports/PKSHT3.RPT"}));
  // Both runs opened the same file, and its contents equal a single run's, so the second run
  // replaces the bytes instead of adding to them.
  EXPECT_EQ(twice.devices.contents("reports/PKSHT3.RPT"), first) << "the file is emptied and written the same";
  EXPECT_EQ(twice.state.fieldRequest.fieldRow, 4);
}

// Remembers what the run's trap saw and whether the previous trap was asked.
struct CountingTrap : runtime::ErrorTrap {
  int calls = 0;
  runtime::TrapAction handle(const runtime::RuntimeError&) override {
    ++calls;
    return runtime::TrapAction::NotHandled;
  }
};

// The first write to the report fails with a device fault, and the space key answers the retry.
// The run's own trap handles this without calling the trap armed before it, and that trap is armed
// again after the run. The report still starts with the start strings and ends with kEnd.
TEST(RunOptionsScreen, ThePrintingTrapIsInForceDuringTheRunOnly) {
  PickHarness h;
  CountingTrap mainTrap;
  h.traps.arm(&mainTrap);
  // The first write (startOfReport) meets a printer that is off; a key retries it.
  h.devices.failWrite(kReportFile, runtime::error::DeviceFault);
  ASSERT_FALSE(runScreen(h, 1, {kF10, ch('N'), ch(' ')}));
  EXPECT_EQ(mainTrap.calls, 0);
  EXPECT_EQ(h.traps.armed(), &mainTrap) << "the trap in force before the run is armed again";
  const std::string bytes = h.devices.contents(kReportFile);
  EXPECT_EQ(bytes.substr(0, startStrings(h.state).size()), startStrings(h.state)) << visible(bytes);
  EXPECT_EQ(bytes.substr(bytes.size() - kEnd.size()), kEnd);
}

// Generic sheets for the default weeks 4 to 17, but Esc is polled after the first sheet. Only week
// 4's sheet is written, the report is still closed with kEnd, and the screen returns to its first
// field.
TEST(RunOptionsScreen, EscDuringTheRunCancelsAndComesBack) {
  PickHarness h;
  h.escAfterSheet(1);
  ASSERT_FALSE(runScreen(h, 1, typed("Y") + std::vector<Key>{kF10, ch('N')}));
  PickSheetOptions o;
  o.generic = "Y";
  o.fromWeek = 4;
  o.toWeek = 4;
  const std::string oneSheet = sheetsOf(1, o);  // one half-page sheet: cut line and form feed
  EXPECT_EQ(visible(h.devices.contents(kReportFile)), visible(startStrings(h.state) + oneSheet + kEnd));
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 4);
  EXPECT_EQ(h.rowTrimmed(25), kOptionsStatusLine);
}

// shownStatusLines records every row 25 that was drawn, so the test can check the order: the
// printer attention line appears first, and the cancel line (24 + 30 + 26 = 80 columns) appears
// somewhere after it.
TEST(RunOptionsScreen, Row25AnnouncesThePrinterThenTheCancelKey) {
  PickHarness h;
  ASSERT_FALSE(runScreen(h, 2, typed("Y") + std::vector<Key>{kF10, ch('N')}));
  const std::string cancel = std::string(24, ' ') + " Press ESC To Cancel Printing " + std::string(26, ' ');
  const auto& shown = h.terminal.shownStatusLines;
  const auto at = std::find_if(shown.begin(), shown.end(), [](const std::string& row) {
    return row.substr(0, 52) == std::string(27, ' ') + " PRINTER NEEDS ATTENTION ";
  });
  ASSERT_NE(at, shown.end()) << "shown while the start strings are written";
  EXPECT_NE(std::find(at, shown.end(), cancel), shown.end()) << "shown while the sheets print";
}

}  // namespace
}  // namespace poolsheets
