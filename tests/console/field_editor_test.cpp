/*
 * Tests the field editor in two ways. editField reads a field request and key flags from the
 * shared state, draws the field, edits it from scripted keys, and writes the text and a pressed
 * flag back. LineEdit applies the same editing rules alone, one key per handleKey call, and
 * returns an Outcome holding a state, a redraw request and an end key. setField fills the request
 * the way a caller would, and typeScript turns scripts such as "{Ins}x\r" into key presses. When
 * the script runs out before the field ends, editField throws KeyScriptEnded, which several tests
 * use to look at the screen mid-edit. askField wraps the whole request-and-answer cycle.
 */
#include "console/field_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "key_script.h"
#include "runtime/keys.h"
#include "runtime/text.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using runtime::CursorShape;
using runtime::KeyScriptEnded;
using testing::Harness;

// Fields set up by setField start at row 5, column 10, and the screen checks read the cells from
// kColumn onward.
constexpr int kRow = 5;
constexpr int kColumn = 10;

// Every end key, in the order pressedKey scans the pressed flags.
const std::vector<EndKey> kAllEndKeys{EndKey::Plus, EndKey::Enter, EndKey::Esc, EndKey::Down,
                                      EndKey::Up,   EndKey::PgUp,  EndKey::PgDn, EndKey::F1,
                                      EndKey::F2,   EndKey::F3,    EndKey::F4,  EndKey::F5,
                                      EndKey::F6,   EndKey::F7,    EndKey::F8,  EndKey::F9,
                                      EndKey::F10};

// type is the raw class number stored in the request (askField shows UpperText as 1 and WaitOnly
// as 9). length is stored as given, even when it is 0 or negative.
void setField(Harness& h, int type, int length, const std::string& text, const std::vector<EndKey>& keys,
              bool autoAccept = false, bool keepHighlight = false) {
  auto& request = h.state.fieldRequest;
  request.fieldRow = kRow;
  request.fieldColumn = kColumn;
  request.fieldType = static_cast<std::int16_t>(type);
  request.fieldLength = static_cast<std::int16_t>(length);
  // Resetting first matters because pressed flags otherwise carry over from an earlier field, as
  // PressedFlagsStayUntilReset shows.
  resetKeyFlags(h.state);
  for (const EndKey key : keys) enableKey(h.state.keyFlags, key);
  // Both options are set after the reset, because resetKeyFlags clears them too.
  request.autoAccept = autoAccept ? kSet : kClear;
  request.keepHighlight = keepHighlight ? kSet : kClear;
  request.fieldText = text;
}

void typeScript(Harness& h, const std::string& script) {
  for (const auto& key : testing::keyScript(script)) h.press(key);
}

// The key whose pressed flag is set, or nothing; fails when more than one is.
std::optional<EndKey> pressedKey(const KeyFlags& flags) {
  // Stays empty when no end key was pressed, for example when auto-accept ended the field.
  std::optional<EndKey> found;
  for (const EndKey key : kAllEndKeys) {
    // Plus is skipped because a "+" end sets the Enter flag. Among the rest, at most one flag may
    // be set.
    if (key == EndKey::Plus || !pressed(flags, key)) continue;  // "+" reports as Enter
    // A second hit fails the test, but the scan goes on and returns the last key found.
    EXPECT_FALSE(found.has_value()) << "two pressed flags set";
    found = key;
  }
  return found;
}

// ---------------------------------------------------------------------------
// The editing rules, one row per key script.

struct EditCase {
  const char* name;
  int type;
  int length;
  std::string text;
  std::string keys;
  std::string expected;
  // The expected end key, or nullopt when an auto-accepted character ended the field.
  std::optional<EndKey> ended = EndKey::Enter;
  // Refused keys that sound the tone. Keys refused silently are not counted.
  int tones = 0;
  // By default only Enter and Esc are enabled, so most scripts end with "\r".
  std::vector<EndKey> enabled = {EndKey::Enter, EndKey::Esc};
  bool autoAccept = false;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditRules : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditRules, GivesTextAndEndKey) {
  const EditCase& c = GetParam();
  Harness h;
  setField(h, c.type, c.length, c.text, c.enabled, c.autoAccept);
  typeScript(h, c.keys);
  // ASSERT, because a script that runs dry throws KeyScriptEnded and the checks after it would
  // mean nothing.
  ASSERT_NO_THROW(editField(h.program)) << "the field did not end";
  EXPECT_EQ(h.state.fieldRequest.fieldText, c.expected);
  EXPECT_EQ(pressedKey(h.state.keyFlags), c.ended);
  EXPECT_EQ(h.terminal.tones.size(), static_cast<std::size_t>(c.tones));
  // A key left over means the field ended before the script did.
  EXPECT_EQ(h.terminal.keysLeft(), 0u) << "the field ended before the last key";
}

// The same scripts on the bare LineEdit: no screen, no shared state.
TEST_P(EditRules, LineEditAloneGivesTheSame) {
  const EditCase& c = GetParam();
  EndKeys keys;
  for (const EndKey key : c.enabled) keys.add(key);
  // The same raw class number as in the shared request, cast to FieldClass.
  LineEdit edit(static_cast<FieldClass>(c.type), c.length, c.text, keys, c.autoAccept);
  const auto script = testing::keyScript(c.keys);
  std::size_t used = 0;
  int refused = 0;
  std::optional<LineEdit::Outcome> end;
  for (const auto& key : script) {
    // used counts the keys consumed, so an end that comes too early shows as used below the script
    // size.
    ++used;
    const LineEdit::Outcome outcome = edit.handleKey(key);
    // Each Refused outcome stands for one tone in the editField run, so the two counts must agree.
    if (outcome.state == LineEdit::State::Refused) ++refused;
    if (outcome.state == LineEdit::State::Ended) {
      end = outcome;
      break;
    }
  }
  ASSERT_TRUE(end.has_value()) << "the field did not end";
  EXPECT_EQ(used, script.size()) << "the field ended before the last key";
  EXPECT_EQ(edit.result(), c.expected);
  EXPECT_EQ(end->key, c.ended);
  EXPECT_EQ(refused, c.tones);
  // Every case here ends outside insert mode, even one that ends while insert was on.
  EXPECT_FALSE(edit.insertMode()) << "an accepted end leaves overwrite mode";
}

// What each key asks the view to redraw, and where the cursor stands after it.
struct RedrawCase {
  const char* name;
  std::string text;
  std::string keys;  // the last key is the one looked at
  // Character redraws one cell, Field redraws the whole field, and Nothing is used for moves and
  // ignored keys.
  LineEdit::Draw draw;
  // A 1-based position within the field.
  int cursor;
  bool insert;
};

void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

class LineEditRedraw : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(LineEditRedraw, AsksForTheLeastRedraw) {
  const RedrawCase& c = GetParam();
  // Width 5 with only Enter enabled, so F3 in the last case is a disabled end key.
  LineEdit edit(FieldClass::AnyText, 5, c.text, {EndKey::Enter}, false);
  LineEdit::Outcome last;
  for (const auto& key : testing::keyScript(c.keys)) last = edit.handleKey(key);
  EXPECT_EQ(last.state, LineEdit::State::Editing);
  EXPECT_EQ(last.draw, c.draw);
  EXPECT_EQ(edit.cursor(), c.cursor);
  EXPECT_EQ(edit.insertMode(), c.insert);
}

// Worked example: "{Ins}x" on "ABC" inserts at position 1, giving "xABC". Every later cell shifts,
// so the whole field is redrawn and the cursor stands at 2. By contrast, "{Right}x" overwrites
// only cell 2 and moves to 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditRedraw,
    ::testing::Values(RedrawCase{"overwrite_draws_one_character", "ABC", "{Right}x", LineEdit::Draw::Character, 3, false},
                      RedrawCase{"insert_redraws_the_field", "ABC", "{Ins}x", LineEdit::Draw::Field, 2, true},
                      RedrawCase{"delete_redraws_the_field", "ABC", "{Del}", LineEdit::Draw::Field, 1, false},
                      RedrawCase{"backspace_redraws_the_field", "ABC", "{End}{BS}", LineEdit::Draw::Field, 3, false},
                      RedrawCase{"ctrl_end_redraws_the_field", "ABC", "{CEnd}", LineEdit::Draw::Field, 1, false},
                      RedrawCase{"moves_draw_nothing", "ABC", "{End}{Left}", LineEdit::Draw::Nothing, 3, false},
                      RedrawCase{"refused_character_draws_nothing", "ABC", "\x01", LineEdit::Draw::Nothing, 1, false},
                      RedrawCase{"disabled_end_key_draws_nothing", "ABC", "{Ins}{F3}", LineEdit::Draw::Nothing, 1,
                                 false}));

const std::vector<EndKey> kOnlyEnter{EndKey::Enter};
// Expected end key for auto-accepted fields.
constexpr std::optional<EndKey> kNoKey = std::nullopt;

// Class 2 drops leading zeros and blanks: "07" gives "7" and a lone "0" gives an empty text, while
// class 6 keeps "007". Class 3 takes the minus, class 4 the point, and class 5 both, anywhere.
// Class 7 takes no characters, but Del still works: "AB" gives "B". Class 8 takes only y or n and
// stores it in upper case.
INSTANTIATE_TEST_SUITE_P(
    Examples, EditRules,
    ::testing::Values(
        EditCase{"class2_zero_seven_loses_the_zero", 2, 2, "", "07\r", "7"},
        EditCase{"class2_single_zero_is_empty", 2, 2, "", "0\r", ""},
        EditCase{"class2_blank_five_is_five", 2, 2, "", " 5\r", "5"},
        EditCase{"class2_initial_blanks_only_is_empty", 2, 3, "   ", "\r", ""},
        EditCase{"class2_initial_zeros_are_empty", 2, 3, "000", "\r", ""},
        EditCase{"class6_keeps_leading_zeros", 6, 3, "", "007\r", "007"},
        EditCase{"class1_stores_upper_case", 1, 6, "", "abC1z~\r", "ABC1Z~"},
        EditCase{"class0_keeps_leading_blanks", 0, 6, "", "  ab\r", "  ab"},
        EditCase{"class0_takes_plus_as_text_when_not_enabled", 0, 3, "", "1+2\r", "1+2"},
        EditCase{"class2_refuses_letters_and_signs", 2, 3, "", "a1-.x2\r", "12"},
        EditCase{"class3_takes_minus", 3, 4, "", "0-05\r", "-05"},
        EditCase{"class4_takes_point_not_minus", 4, 4, "", "0-.5\r", ".5"},
        EditCase{"class5_minus_and_point_anywhere", 5, 5, "", "-.-.1\r", "-.-.1"},
        EditCase{"class6_refuses_letters", 6, 3, "", "1a2\r", "12"},
        EditCase{"class7_takes_no_characters", 7, 4, "AB", "xy1{Del}\r", "B"},
        EditCase{"class8_lower_y_stored_upper", 8, 1, "", "y\r", "Y"},
        EditCase{"class8_lower_n_stored_upper", 8, 1, "Y", "n\r", "N"},
        EditCase{"class8_refuses_other_letters", 8, 1, "N", "x1 \r", "N"},
        EditCase{"class8_delete_does_nothing", 8, 1, "Y", "{Del}\r", "Y"}));

// Text fields take every character that has a code page 437 byte; the
// number classes stay digits; a character with no such byte sounds the tone.
INSTANTIATE_TEST_SUITE_P(
    Characters, EditRules,
    ::testing::Values(
        EditCase{"class0_takes_accented_letters", 0, 10, "", "Ren\x82" "e\r", "Ren\x82" "e"},
        EditCase{"class0_takes_symbols_and_lines", 0, 5, "", "\x9C\xAB\xE0\xC9\xFF\r", "\x9C\xAB\xE0\xC9\xFF"},
        EditCase{"class0_refuses_delete_byte", 0, 3, "", "a\x7F\r", "a"},
        EditCase{"class1_capitals_where_the_code_page_has_them", 1, 10, "",
                 "\x82\xA4\x81\x94\x87\x86\x91\x84\xA0z\r", "\x90\xA5\x9A\x99\x80\x8F\x92\x8E\xA0Z"},
        EditCase{"untypable_sounds_the_tone_and_changes_nothing", 0, 5, "AB", "{Untypable}x{Untypable}\r", "xB",
                 EndKey::Enter, 2},
        EditCase{"untypable_in_a_number_field_too", 2, 3, "", "1{Untypable}2\r", "12", EndKey::Enter, 1},
        EditCase{"number_classes_refuse_accented_digits_silently", 2, 3, "", "\x82" "4\xFD\r", "4"},
        EditCase{"yes_no_refuses_accented_letters", 8, 1, "N", "\x98\r", "N"}));

// Worked example for last_position_is_overwritten_again: in a 3-wide field, A, B and C fill
// positions 1 to 3. The cursor then stays on 3, so D overwrites C and the result is "ABD". A
// length of 0 or -3 is raised to 1, so "AB" leaves "B" and "XYZ" is cut to "X". Inserting into a
// full field is ignored without a tone.
INSTANTIATE_TEST_SUITE_P(
    Editing, EditRules,
    ::testing::Values(
        EditCase{"overwrite_replaces_from_first_position", 0, 5, "ABCDE", "xy\r", "xyCDE"},
        EditCase{"last_position_is_overwritten_again", 0, 3, "", "ABCD\r", "ABD"},
        EditCase{"insert_shifts_text_right", 0, 5, "ABC", "{Ins}XY\r", "XYABC"},
        EditCase{"insert_into_full_field_is_ignored", 0, 3, "ABC", "{Ins}X\r", "ABC"},
        EditCase{"insert_stops_when_field_fills", 0, 3, "AB", "{Ins}XY\r", "XAB"},
        EditCase{"insert_behind_the_text_does_nothing", 0, 5, "AB", "{End}{Ins}XY\r", "ABXY"},
        EditCase{"other_extended_key_ends_insert", 0, 5, "ABC", "{Ins}X{Home}Y\r", "YABC"},
        EditCase{"backspace_keeps_insert", 0, 5, "ABCD", "{Right}{Right}{Ins}{BS}X\r", "AXCD"},
        EditCase{"second_insert_returns_to_overwrite", 0, 5, "ABC", "{Ins}{Ins}X\r", "XBC"},
        EditCase{"right_in_insert_stays_on_text", 0, 5, "AB", "{Ins}{Right}{Right}{Right}X\r", "AXB"},
        EditCase{"right_in_overwrite_one_behind_text", 0, 5, "AB", "{Right}{Right}{Right}{Right}X\r", "ABX"},
        EditCase{"right_stops_at_field_end", 0, 3, "ABC", "{Right}{Right}{Right}{Right}X\r", "ABX"},
        EditCase{"left_at_first_position_stays", 0, 3, "AB", "{Left}X\r", "XB"},
        EditCase{"left_moves_back", 0, 4, "ABC", "{Right}{Right}{Left}X\r", "AXC"},
        EditCase{"delete_closes_gap", 0, 4, "ABCD", "{Right}{Del}\r", "ACD"},
        EditCase{"delete_behind_text_does_nothing", 0, 4, "AB", "{End}{Del}\r", "AB"},
        EditCase{"delete_then_type_overwrites", 0, 4, "ABCD", "{Del}{Del}x\r", "xD"},
        EditCase{"backspace_removes_left_character", 0, 4, "ABC", "{End}{BS}\r", "AB"},
        EditCase{"backspace_at_first_position_does_nothing", 0, 4, "ABC", "{BS}\r", "ABC"},
        EditCase{"backspace_moves_cursor_back", 0, 4, "ABCD", "{Right}{Right}{BS}x\r", "AxD"},
        EditCase{"home_and_end", 0, 5, "ABC", "{End}D{Home}x\r", "xBCD"},
        EditCase{"end_of_full_field_is_last_position", 0, 5, "ABCDE", "{End}x\r", "ABCDx"},
        EditCase{"end_of_empty_field_is_first_position", 0, 5, "", "{End}x\r", "x"},
        EditCase{"ctrl_end_blanks_rest", 0, 5, "ABCDE", "{Right}{Right}{CEnd}\r", "AB"},
        EditCase{"ctrl_end_moves_text_end", 0, 5, "ABCDE", "{Right}{CEnd}{End}x\r", "Ax"},
        EditCase{"ctrl_right_next_word", 0, 15, "ONE TWO THREE", "{CRight}x\r", "ONE xWO THREE"},
        EditCase{"ctrl_right_twice", 0, 15, "ONE TWO THREE", "{CRight}{CRight}x\r", "ONE TWO xHREE"},
        EditCase{"ctrl_right_skips_several_blanks", 0, 10, "A   B", "{CRight}x\r", "A   x"},
        EditCase{"ctrl_right_in_last_word_stays", 0, 10, "ONE TWO", "{CRight}{CRight}x\r", "ONE xWO"},
        EditCase{"ctrl_right_behind_text_stays", 0, 10, "AB CD", "{End}{CRight}x\r", "AB CDx"},
        EditCase{"ctrl_left_word_start", 0, 15, "ONE TWO THREE", "{End}{CLeft}x\r", "ONE TWO xHREE"},
        EditCase{"ctrl_left_from_inside_word", 0, 15, "ONE TWO", "{End}{Left}{Left}{CLeft}x\r", "ONE xWO"},
        EditCase{"ctrl_left_reaches_first_position", 0, 10, "ONE TWO", "{End}{CLeft}{CLeft}x\r", "xNE TWO"},
        EditCase{"ctrl_left_stops_behind_leading_blank", 0, 3, " AB", "{End}{CLeft}x\r", " xB"},
        EditCase{"ctrl_left_at_first_position_stays", 0, 5, "AB", "{CLeft}x\r", "xB"},
        EditCase{"ctrl_word_moves_end_insert", 0, 10, "AB CD", "{Ins}{CRight}x\r", "AB xD"},
        EditCase{"initial_text_is_cut", 0, 4, "ABCDEFG", "\r", "ABCD"},
        EditCase{"initial_trailing_blanks_dropped", 0, 6, "AB  ", "\r", "AB"},
        EditCase{"initial_inner_blanks_are_text", 0, 6, "A  B", "{End}x\r", "A  Bx"},
        EditCase{"typed_blanks_extend_the_text", 0, 6, "", "  {Home}{End}x\r", "  x"},
        EditCase{"length_zero_is_one", 0, 0, "", "AB\r", "B"},
        EditCase{"negative_length_is_one", 0, -3, "XYZ", "\r", "X"}));

// A numeric field with an inner blank refuses every end key with a tone and stays open. In
// numeric_blank_refused_then_fixed, "1 2" makes the first Esc sound the tone, "{Left}{Del}"
// removes the blank to give "12", and the second Esc ends the field. Auto-accept ends a
// one-position field on its first accepted character, with no end key, and letters or signs
// refused there make no tone.
INSTANTIATE_TEST_SUITE_P(
    EndKeys, EditRules,
    ::testing::Values(
        EditCase{"disabled_keys_are_ignored", 0, 4, "AB", "{F7}{Esc}{PgUp}{PgDn}{Up}{Down}{F1}{F10}x\r", "xB",
                 EndKey::Enter, 0, kOnlyEnter},
        EditCase{"disabled_end_key_leaves_cursor", 0, 4, "ABC", "{Right}{F7}x\r", "AxC", EndKey::Enter, 0,
                 kOnlyEnter},
        EditCase{"f7_when_enabled", 0, 4, "AB", "x{F7}", "xB", EndKey::F7, 0, {EndKey::F7}},
        EditCase{"enter_disabled_waits_for_esc", 0, 4, "AB", "\r\x1b", "AB", EndKey::Esc, 0, {EndKey::Esc}},
        EditCase{"plus_reports_as_enter", 2, 3, "", "12+", "12", EndKey::Enter, 0, {EndKey::Plus}},
        EditCase{"plus_enabled_in_text_field", 0, 3, "", "a+", "a", EndKey::Enter, 0, {EndKey::Plus}},
        EditCase{"auto_accept_one_character", 2, 1, "", "5", "5", kNoKey, 0, {EndKey::Esc}, true},
        EditCase{"auto_accept_ignores_refused_character", 2, 1, "", "a-5", "5", kNoKey, 0, {EndKey::Esc}, true},
        EditCase{"auto_accept_blank_gives_empty", 2, 1, "", " ", "", kNoKey, 0, {EndKey::Esc}, true},
        EditCase{"auto_accept_yes_no", 8, 1, "N", "zy", "Y", kNoKey, 0, {EndKey::Esc}, true},
        EditCase{"auto_accept_has_no_effect_on_longer_field", 2, 2, "", "57\r", "57", EndKey::Enter, 0,
                 kOnlyEnter, true},
        EditCase{"auto_accept_field_still_ends_by_key", 2, 1, "3", "{Right}\x1b", "3", EndKey::Esc, 0,
                 {EndKey::Esc}, true},
        EditCase{"numeric_blank_refused_then_fixed", 2, 3, "", "1 2\x1b{Left}{Del}\x1b", "12", EndKey::Esc, 1},
        EditCase{"numeric_blank_refused_for_each_end_key", 6, 3, "", "0 7\r\x1b{Left}{Del}\r", "07",
                 EndKey::Enter, 2},
        EditCase{"numeric_inner_blank_of_initial_text", 5, 5, "1 2", "{F9}{End}{BS}{BS}{F9}", "1", EndKey::F9, 1,
                 {EndKey::F9}},
        EditCase{"numeric_surrounding_blanks_are_fine", 2, 5, "  12", "\r", "12"}));

// Every end key sets its own pressed flag and no other.
class EndKeyFlagTest : public ::testing::TestWithParam<std::pair<const char*, EndKey>> {};

// Every end key is enabled, so each script ends the field on its first key and leaves "AB"
// untouched.
TEST_P(EndKeyFlagTest, SetsOnlyItsFlag) {
  const auto& [script, key] = GetParam();
  Harness h;
  setField(h, 0, 4, "AB", kAllEndKeys);
  typeScript(h, script);
  editField(h.program);
  // "+" is reported through the Enter flag.
  EXPECT_EQ(pressedKey(h.state.keyFlags), key == EndKey::Plus ? EndKey::Enter : key);
  EXPECT_EQ(h.state.fieldRequest.fieldText, "AB");
}

INSTANTIATE_TEST_SUITE_P(
    AllKeys, EndKeyFlagTest,
    ::testing::Values(std::pair{"+", EndKey::Plus}, std::pair{"\r", EndKey::Enter}, std::pair{"\x1b", EndKey::Esc},
                      std::pair{"{Down}", EndKey::Down}, std::pair{"{Up}", EndKey::Up},
                      std::pair{"{PgUp}", EndKey::PgUp}, std::pair{"{PgDn}", EndKey::PgDn},
                      std::pair{"{F1}", EndKey::F1}, std::pair{"{F2}", EndKey::F2}, std::pair{"{F3}", EndKey::F3},
                      std::pair{"{F4}", EndKey::F4}, std::pair{"{F5}", EndKey::F5}, std::pair{"{F6}", EndKey::F6},
                      std::pair{"{F7}", EndKey::F7}, std::pair{"{F8}", EndKey::F8}, std::pair{"{F9}", EndKey::F9},
                      std::pair{"{F10}", EndKey::F10}));

// ---------------------------------------------------------------------------
// Length correction, refused exits and the flags.

TEST(FieldEditor, RaisedLengthIsWrittenBack) {
  // After the edit, the raised length of 1 is written back into the request, for 0 and -3 alike.
  for (const int length : {0, -3}) {
    Harness h;
    setField(h, 0, length, "", kOnlyEnter);
    h.type("\r");
    editField(h.program);
    EXPECT_EQ(h.state.fieldRequest.fieldLength, 1) << "length " << length;
  }
  Harness h;
  // Class 9 gets the same correction, although it draws nothing.
  setField(h, 9, 0, "", {EndKey::Esc});
  h.type("\x1b");
  editField(h.program);
  EXPECT_EQ(h.state.fieldRequest.fieldLength, 1) << "class 9";
}

TEST(FieldEditor, RefusedNumberKeepsFieldOpenWithFlagCleared) {
  Harness h;
  setField(h, 2, 3, "9", {EndKey::Esc});
  // The inner blank makes Esc refused. The script then runs dry inside editField, which is why it
  // throws.
  h.type("1 2\x1b");
  EXPECT_THROW(editField(h.program), KeyScriptEnded);
  EXPECT_EQ(h.state.keyFlags.escPressed, kClear);
  // The request keeps its old text "9", because the edited text is written back only when the
  // field is accepted.
  EXPECT_EQ(h.state.fieldRequest.fieldText, "9") << "fieldText is only written on exit";
  ASSERT_EQ(h.terminal.tones.size(), 1u);
  // With the sample state the tone is 800 for 4. ToneUsesControlValues shows that both numbers
  // come from control values.
  EXPECT_EQ(h.terminal.tones[0], (runtime::Tone{800, 4}));
  EXPECT_EQ(h.textAt(kRow, kColumn, 3), "1 2");
  EXPECT_EQ(h.attrAt(kRow, kColumn + 1), h.reverseAttr()) << "the field stays in reverse colours";
  EXPECT_EQ(h.screen().cursorColumn(), kColumn + 2) << "cursor stays on the last position";
}

TEST(FieldEditor, ToneUsesControlValues) {
  SharedState state = testing::sampleState();
  state.control(cv::toneFrequency) = 440;
  state.control(cv::toneDuration) = 9;
  Harness h(state);
  // An offered text with an inner blank is refused on Enter as well, so the tone sounds before any
  // key is typed.
  setField(h, 2, 3, "1 2", {EndKey::Enter});
  h.type("\r");
  EXPECT_THROW(editField(h.program), KeyScriptEnded);
  ASSERT_EQ(h.terminal.tones.size(), 1u);
  EXPECT_EQ(h.terminal.tones[0], (runtime::Tone{440, 9}));
}

TEST(FieldEditor, ResetKeyFlagsLeavesTheFieldAlone) {
  Harness h;
  auto& request = h.state.fieldRequest;
  // resetKeyFlags clears every key flag and the request's two option flags, but keeps place,
  // class, length and text.
  request = FieldRequest{3, 4, 2, 7, kSet, "TEXT", kSet};
  for (const EndKey key : kAllEndKeys) enableKey(h.state.keyFlags, key);
  h.state.keyFlags.escPressed = kSet;
  h.state.keyFlags.f10Pressed = kSet;
  resetKeyFlags(h.state);
  EXPECT_EQ(h.state.keyFlags, KeyFlags{});
  EXPECT_EQ(request, (FieldRequest{3, 4, 2, 7, kClear, "TEXT", kClear}));
}

TEST(FieldEditor, EnableKeySetsOnlyItsFlag) {
  KeyFlags flags;
  enableKey(flags, EndKey::Plus);
  enableKey(flags, EndKey::F7);
  KeyFlags expected;
  expected.plusEnabled = kSet;
  expected.f7Enabled = kSet;
  EXPECT_EQ(flags, expected);
}

TEST(FieldEditor, PressedFlagsStayUntilReset) {
  Harness h;
  setField(h, 0, 3, "", {EndKey::Esc, EndKey::F2});
  h.type("\x1b");
  // Esc ends the first field and its pressed flag stays set.
  editField(h.program);
  // A second field without a reset: the old flag is still there.
  h.state.fieldRequest.fieldText = "";
  // F2 has no character, so it is pressed by scan code.
  h.pressScan(runtime::scan::F2);
  editField(h.program);
  // Without a reset between fields both flags are set, so pressedKey would fail here. Callers must
  // reset between fields.
  EXPECT_TRUE(pressed(h.state.keyFlags, EndKey::Esc));
  EXPECT_TRUE(pressed(h.state.keyFlags, EndKey::F2));
}

TEST(FieldEditor, AskFieldRunsTheWholeProtocol) {
  Harness h;
  // askField resets the flags first, so this leftover Up flag is gone and only F3 remains.
  h.state.keyFlags.upPressed = kSet;  // left over from an earlier field
  typeScript(h, "ab{F3}");
  const FieldAnswer answer = askField(
      h.program, {.row = 7, .column = 20, .length = 4, .fieldClass = FieldClass::UpperText, .text = "wxyz",
                  .keys = {EndKey::F3}});
  EXPECT_EQ(answer.text, "AByz") << "only typed characters are made upper case";
  EXPECT_EQ(answer.endKey, EndKey::F3);
  EXPECT_EQ(h.state.fieldRequest.fieldText, "AByz");
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 7);
  EXPECT_EQ(h.state.fieldRequest.fieldColumn, 20);
  EXPECT_EQ(h.state.fieldRequest.fieldLength, 4);
  EXPECT_EQ(h.state.fieldRequest.fieldType, 1);
  // Exactly one pressed flag is set after askField, the F3 that ended the field.
  EXPECT_EQ(pressedKey(h.state.keyFlags), EndKey::F3);
  EXPECT_EQ(h.textAt(7, 20, 4), "AByz");
}

// A wait shows no field: the request keeps the last field's place and text.
TEST(FieldEditor, AskFieldWaitKeepsTheLastField) {
  Harness h;
  h.type("x\r");
  // The first field ends as "xb": x overwrites the a of "ab".
  askField(h.program, {.row = 3, .column = 9, .length = 2, .fieldClass = FieldClass::AnyText, .text = "ab",
                       .keys = {EndKey::Enter}});
  // q and Enter are not enabled for the wait, so they are passed over until PgDn ends it.
  h.type("q\r");
  h.pressScan(runtime::scan::PgDn);
  const FieldAnswer answer =
      askField(h.program, {.row = 20, .fieldClass = FieldClass::WaitOnly, .keys = {EndKey::Esc, EndKey::PgDn}});
  EXPECT_EQ(answer.endKey, EndKey::PgDn);
  EXPECT_EQ(answer.text, "xb");
  EXPECT_EQ(h.state.fieldRequest.fieldRow, 3);
  EXPECT_EQ(h.state.fieldRequest.fieldLength, 2);
  EXPECT_EQ(h.state.fieldRequest.fieldType, 9);
}

TEST(FieldEditor, AskFieldSetsOptions) {
  Harness h;
  h.type("y");
  // With autoAccept, the single y ends the field with no end key, and keepHighlight leaves the
  // cell in reverse colours afterwards.
  const FieldAnswer answer = askField(
      h.program, {.row = 25, .column = 60, .length = 1, .fieldClass = FieldClass::YesNo, .keys = {EndKey::Esc},
                  .autoAccept = true, .keepHighlight = true});
  EXPECT_EQ(answer.text, "Y");
  EXPECT_EQ(answer.endKey, std::nullopt) << "a typed character ended the field";
  EXPECT_EQ(h.state.fieldRequest.autoAccept, kSet);
  EXPECT_EQ(h.state.fieldRequest.keepHighlight, kSet);
  EXPECT_EQ(h.attrAt(25, 60), h.reverseAttr());
}

// ---------------------------------------------------------------------------
// An offered text: the first character typed replaces it whole; an editing
// key first takes it in hand, and typing overwrites from there. Without the
// option the same keys overwrite, as every field of the player and print
// screens always has.

struct OfferCase {
  const char* name;
  FieldClass fieldClass;
  int length;
  std::string offered;
  std::string keys;
  std::string replaced;     // with typingReplaces
  std::string overwritten;  // without it
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class OfferedText : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OfferedText, FirstCharacterReplacesOnlyWhenAsked) {
  const OfferCase& c = GetParam();
  // Each case runs twice, with and without typingReplaces, each time on a fresh harness.
  for (const bool replaces : {true, false}) {
    Harness h;
    typeScript(h, c.keys);
    const FieldAnswer answer =
        askField(h.program, {.row = kRow, .column = kColumn, .length = c.length, .fieldClass = c.fieldClass,
                             .text = c.offered, .keys = {EndKey::Enter, EndKey::F10}, .typingReplaces = replaces});
    const std::string& expected = replaces ? c.replaced : c.overwritten;
    EXPECT_EQ(answer.text, expected) << (replaces ? "replacing" : "overwriting");
    // The field's cells on screen must show the answer laid out at the field's width.
    EXPECT_EQ(h.textAt(kRow, kColumn, c.length), runtime::fixedField(expected, static_cast<std::size_t>(c.length)));
    EXPECT_EQ(h.terminal.keysLeft(), 0u);
  }
}

// Worked example for digit_over_ten: with "10" offered, typing 2 either replaces the offer whole,
// giving "2", or overwrites position 1, giving "20". A refused letter or a disabled key does not
// take the offer in hand, so the 7 after it still replaces. Right, backspace or insert take it in
// hand first, and both runs then agree.
INSTANTIATE_TEST_SUITE_P(
    Offers, OfferedText,
    ::testing::Values(OfferCase{"digit_over_ten", FieldClass::Digits, 2, "10", "2\r", "2", "20"},
                      OfferCase{"digit_over_fifteen", FieldClass::Digits, 2, "15", "9\r", "9", "95"},
                      OfferCase{"two_digits_over_three", FieldClass::Digits, 3, "120", "45\r", "45", "450"},
                      OfferCase{"enter_alone_takes_the_offer", FieldClass::Digits, 2, "15", "\r", "15", "15"},
                      OfferCase{"end_key_alone_takes_the_offer", FieldClass::Digits, 2, "15", "{F10}", "15", "15"},
                      OfferCase{"refused_letter_leaves_the_offer_standing", FieldClass::Digits, 2, "15", "a7\r",
                                "7", "75"},
                      OfferCase{"disabled_key_leaves_the_offer_standing", FieldClass::Digits, 2, "15",
                                "{F3}7\r", "7", "75"},
                      OfferCase{"right_takes_it_in_hand", FieldClass::Digits, 2, "15", "{Right}9\r", "19", "19"},
                      OfferCase{"backspace_takes_it_in_hand", FieldClass::Digits, 3, "15", "{End}{BS}3\r", "13",
                                "13"},
                      OfferCase{"insert_takes_it_in_hand", FieldClass::Digits, 3, "15", "{Ins}3\r", "315", "315"},
                      OfferCase{"only_the_first_character_replaces", FieldClass::UpperText, 4, "ABCD", "xy\r", "XY",
                                "XYCD"}));

// ---------------------------------------------------------------------------
// What the field looks like on the screen.

// An accented letter is one cell holding its code page 437 byte, drawn in the
// field's colours like any other character.
TEST(FieldEditor, AccentedLettersShowAsTheirCodePageByte) {
  Harness h;
  setField(h, 0, 8, "", kOnlyEnter);
  // No Enter follows, so editField throws KeyScriptEnded and the field is examined while still
  // open.
  h.type("Ren\x82" "e");
  EXPECT_THROW(editField(h.program), KeyScriptEnded);
  EXPECT_EQ(h.textAt(kRow, kColumn, 6), "Ren\x82" "e ");
  EXPECT_EQ(h.attrAt(kRow, kColumn + 3), h.reverseAttr());
  // No tone, so every byte typed was accepted.
  EXPECT_TRUE(h.terminal.tones.empty());
}

TEST(FieldScreen, DrawnInReverseWithUnderlineCursorAtFirstPosition) {
  Harness h;
  h.screen().printAt(kRow, 1, std::string(30, '.'));
  setField(h, 0, 5, "AB", kOnlyEnter);
  EXPECT_THROW(editField(h.program), KeyScriptEnded);
  // The dot at column 9 and the dot at column 15 frame the five field cells at columns 10 to 14.
  // The three cells after "AB" are drawn blank over the dots.
  EXPECT_EQ(h.textAt(kRow, kColumn - 1, 7), ".AB   .");
  for (int c = kColumn; c < kColumn + 5; ++c) EXPECT_EQ(h.attrAt(kRow, c), h.reverseAttr()) << "column " << c;
  // Cells just outside the field keep normal colours.
  EXPECT_EQ(h.attrAt(kRow, kColumn - 1), h.normalAttr());
  EXPECT_EQ(h.attrAt(kRow, kColumn + 5), h.normalAttr());
  EXPECT_EQ(h.screen().cursorRow(), kRow);
  EXPECT_EQ(h.screen().cursorColumn(), kColumn);
  EXPECT_TRUE(h.screen().cursorVisible());
  EXPECT_EQ(h.screen().cursorShape(), CursorShape::Underline);
}

struct CursorCase {
  const char* name;
  std::string text;
  std::string keys;
  // The 1-based position the cursor must stand on once the script runs out.
  int position;
  CursorShape shape;
  std::string shown;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class FieldCursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(FieldCursor, StandsOnPosition) {
  const CursorCase& c = GetParam();
  Harness h;
  setField(h, 0, 5, c.text, kOnlyEnter);
  typeScript(h, c.keys);
  EXPECT_THROW(editField(h.program), KeyScriptEnded);
  EXPECT_EQ(h.screen().cursorRow(), kRow);
  EXPECT_EQ(h.screen().cursorColumn(), kColumn + c.position - 1);
  EXPECT_EQ(h.screen().cursorShape(), c.shape);
  EXPECT_TRUE(h.screen().cursorVisible());
  EXPECT_EQ(h.textAt(kRow, kColumn, 5), c.shown);
  for (int col = kColumn; col < kColumn + 5; ++col) EXPECT_EQ(h.attrAt(kRow, col), h.reverseAttr());
}

// Worked example for typing_last_position_stays: six letters go into five cells. The fifth and the
// sixth both land on position 5, so the field shows "abcdf" and the cursor stays at 5. Insert
// shows a block cursor only while on text: after {End} on "AB" the cursor stays an underline at
// position 3. Del ends insert and redraws the shifted text.
INSTANTIATE_TEST_SUITE_P(
    Moves, FieldCursor,
    ::testing::Values(CursorCase{"typing_advances", "", "ab", 3, CursorShape::Underline, "ab   "},
                      CursorCase{"typing_last_position_stays", "", "abcdef", 5, CursorShape::Underline, "abcdf"},
                      CursorCase{"insert_shows_block", "ABC", "{Right}{Ins}", 2, CursorShape::Block, "ABC  "},
                      CursorCase{"insert_redraws_shifted_text", "ABC", "{Ins}x", 2, CursorShape::Block, "xABC "},
                      CursorCase{"insert_beyond_text_keeps_underline", "AB", "{End}{Ins}", 3,
                                 CursorShape::Underline, "AB   "},
                      CursorCase{"delete_ends_insert_and_redraws", "ABC", "{Ins}{Del}", 1, CursorShape::Underline,
                                 "BC   "},
                      CursorCase{"backspace_redraws", "ABC", "{End}{BS}", 3, CursorShape::Underline, "AB   "},
                      CursorCase{"ctrl_end_redraws", "ABCDE", "{Right}{CEnd}", 2, CursorShape::Underline, "A    "},
                      CursorCase{"end_behind_text", "ABC", "{End}", 4, CursorShape::Underline, "ABC  "},
                      CursorCase{"disabled_end_key_keeps_place", "ABC", "{Right}{F5}", 2,
                                 CursorShape::Underline, "ABC  "}));

struct ExitCase {
  const char* name;
  int type;
  std::string keys;
  bool keepHighlight;
  std::string shown;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class FieldExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(FieldExit, RedrawsTextAndLeavesNormalColours) {
  const ExitCase& c = GetParam();
  Harness h;
  // Width 4 with no auto-accept. Only keepHighlight varies between the cases.
  setField(h, c.type, 4, "", kOnlyEnter, false, c.keepHighlight);
  typeScript(h, c.keys);
  editField(h.program);
  EXPECT_EQ(h.textAt(kRow, kColumn, 4), c.shown);
  const auto fieldAttr = c.keepHighlight ? h.reverseAttr() : h.normalAttr();
  for (int col = kColumn; col < kColumn + 4; ++col) EXPECT_EQ(h.attrAt(kRow, col), fieldAttr) << "column " << col;
  // Normal colours are in force afterwards, even when the field's own cells stay reverse.
  EXPECT_EQ(h.screen().currentAttr(), h.normalAttr()) << "normal colours in force afterwards";
  EXPECT_FALSE(h.screen().cursorVisible());
  EXPECT_EQ(h.screen().cursorShape(), CursorShape::Underline);
}

// Worked example for normalised_and_highlighted: after "0 5" the cursor is at 4. Two Lefts put it
// on the blank at 2, Del gives "05", and Enter normalises this to "5", redrawn from position 1.
INSTANTIATE_TEST_SUITE_P(
    Colours, FieldExit,
    ::testing::Values(ExitCase{"text_in_normal_colours", 0, "ab\r", false, "ab  "},
                      ExitCase{"text_kept_highlighted", 0, "ab\r", true, "ab  "},
                      ExitCase{"number_shown_normalised", 2, " 07\r", false, "7   "},
                      ExitCase{"normalised_and_highlighted", 2, "0 5{Left}{Left}{Del}\r", true, "5   "},
                      ExitCase{"exit_from_insert_mode", 0, "ab{Home}{Ins}\r", false, "ab  "}));

TEST(FieldScreen, ClassNineDrawsNothing) {
  Harness h;
  h.screen().printAt(kRow, 1, "SCREEN AS IT WAS");
  h.screen().setColours(4, 2);
  h.screen().locate(20, 33);
  h.screen().showCursor(false);
  const runtime::Screen before = h.screen();
  // The offered text is longer than the length. Class 9 neither cuts nor draws it.
  setField(h, 9, 5, "KEEP THIS TEXT", {EndKey::PgUp, EndKey::PgDn});
  // Characters, Enter, Esc and the editing keys are all passed over because only PgUp and PgDn are
  // enabled. PgDn ends the wait.
  h.type("abc\r\x1b");
  typeScript(h, "{Del}{Ins}{Home}{BS}{Down}{F10}{PgDn}");
  editField(h.program);
  EXPECT_TRUE(pressed(h.state.keyFlags, EndKey::PgDn));
  EXPECT_EQ(h.state.fieldRequest.fieldText, "KEEP THIS TEXT");
  for (int r = 1; r <= runtime::kRows; ++r) {
    for (int c = 1; c <= runtime::kColumns; ++c) ASSERT_EQ(h.screen().cell(r, c), before.cell(r, c));
  }
  EXPECT_EQ(h.screen().currentAttr(), before.currentAttr());
  EXPECT_EQ(h.screen().cursorRow(), 20);
  EXPECT_EQ(h.screen().cursorColumn(), 33);
  EXPECT_FALSE(h.screen().cursorVisible());
}

TEST(FieldScreen, ClassNineWaitsForEsc) {
  Harness h;
  setField(h, 9, 1, "", {EndKey::Esc});
  // Only Esc is enabled, so Enter, "+", blank, PgUp and F1 are passed over until the script runs
  // dry. The later Esc ends the wait.
  h.type("\r+ ");
  typeScript(h, "{PgUp}{F1}");
  EXPECT_THROW(editField(h.program), KeyScriptEnded);
  h.type("\x1b");
  editField(h.program);
  EXPECT_EQ(pressedKey(h.state.keyFlags), EndKey::Esc);
}

TEST(FieldScreen, FieldOnLastRowDoesNotScroll) {
  Harness h;
  h.screen().printAt(1, 1, "TOP LINE");
  h.screen().printAt(24, 1, "ROW 24");
  setField(h, 0, 10, "0123456789", kOnlyEnter);
  h.state.fieldRequest.fieldRow = 25;
  h.state.fieldRequest.fieldColumn = 71;
  // The field covers columns 71 to 80 of the last row. a to j fill it, and the cursor stays on
  // position 10, so k overwrites j, giving "abcdefghik". Rows 1 and 24 keep their text, so nothing
  // scrolled.
  h.type("abcdefghijk\r");
  editField(h.program);
  EXPECT_EQ(h.state.fieldRequest.fieldText, "abcdefghik");
  EXPECT_EQ(h.textAt(25, 71, 10), "abcdefghik");
  EXPECT_EQ(h.rowTrimmed(1), "TOP LINE");
  EXPECT_EQ(h.rowTrimmed(24), "ROW 24");
}

TEST(FieldScreen, FieldPastTheRightEdgeIsCutOnScreen) {
  Harness h;
  h.screen().printAt(1, 1, "TOP LINE");
  setField(h, 0, 10, "", kOnlyEnter);
  h.state.fieldRequest.fieldRow = 25;
  h.state.fieldRequest.fieldColumn = 75;
  // From column 75 only six cells fit on the row, so the screen shows "abcdef" while the text
  // keeps all eight letters.
  h.type("abcdefgh\r");
  editField(h.program);
  EXPECT_EQ(h.state.fieldRequest.fieldText, "abcdefgh");
  EXPECT_EQ(h.textAt(25, 75, 6), "abcdef");
  EXPECT_EQ(h.rowTrimmed(1), "TOP LINE");
}

}  // namespace
}  // namespace poolsheets
