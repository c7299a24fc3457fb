/*
 * Checks how askNumber handles a two-digit week field limited to 1 through 17, and how
 * nextFieldIndex moves between fields. Each test queues keystrokes in a Harness before the call.
 * It then inspects the returned value and end key, the tones the terminal recorded, or the text
 * left on screen.
 */
#include <gtest/gtest.h>

#include "console/form.h"
#include "runtime/keys.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using testing::Harness;

// Builds the field every test uses: offered text 7, range 1 to 17, and Esc and F9 listed as
// unchecked. The tone and the after-refusal display can be varied per test.
NumberField weekField(AfterRefusal after = AfterRefusal::ShowOffered, bool tone = true) {
  return {.setup = {.row = 5, .column = 30, .length = 2, .fieldClass = FieldClass::Digits, .text = "7",
                    .keys = {EndKey::Enter, EndKey::Esc, EndKey::F9}},
          .low = 1,
          .high = 17,
          .unchecked = {EndKey::Esc, EndKey::F9},
          .tone = tone,
          .afterRefusal = after};
}

TEST(AskNumber, RefusesOutOfRangeWithTheToneUntilAValueFits) {
  Harness h;
  // 0 (empty after the zero is dropped), 18 and 99 are refused; 12 is taken.
  h.type("0\r");
  h.type("18\r");
  h.type("99\r");
  h.type("12\r");
  const NumberAnswer answer = askNumber(h.program, weekField());
  EXPECT_EQ(answer.value, 12);
  EXPECT_EQ(answer.endKey, EndKey::Enter);
  // Each refused entry sounds one tone, so the three refusals before 12 leave exactly three.
  EXPECT_EQ(h.terminal.tones.size(), 3u);
}

TEST(AskNumber, ShowsTheOfferedOrTheTypedTextAgainAfterARefusal) {
  struct Case {
    AfterRefusal after;
    const char* shown;
  };
  // After 25 is refused, ShowOffered pads the offered 7 to the field length of 2, while ShowTyped
  // leaves the refused 25 on screen. Esc then ends the field.
  for (const Case c : {Case{AfterRefusal::ShowOffered, "7 "}, Case{AfterRefusal::ShowTyped, "25"}}) {
    Harness h;
    h.type("25\r");
    h.press(runtime::kEsc);
    const NumberAnswer answer = askNumber(h.program, weekField(c.after));
    EXPECT_EQ(h.textAt(5, 30, 2), c.shown);
    EXPECT_EQ(answer.endKey, EndKey::Esc);
  }
}

TEST(AskNumber, UncheckedKeysLeaveWithoutAValueOrATone) {
  // Even with an out-of-range 99 typed, Esc or F9 returns no value and sounds nothing.
  for (const runtime::Key key : {runtime::kEsc, runtime::functionKey(9)}) {
    Harness h;
    h.type("99");
    h.press(key);
    const NumberAnswer answer = askNumber(h.program, weekField());
    EXPECT_FALSE(answer.value.has_value());
    EXPECT_TRUE(h.terminal.tones.empty());
  }
}

TEST(AskNumber, SilentRefusalForTheMenusOwnFields) {
  Harness h;
  // With the tone off, 30 is still refused, only silently, and the following 5 is accepted.
  h.type("30\r5\r");
  const NumberAnswer answer = askNumber(h.program, weekField(AfterRefusal::ShowOffered, false));
  EXPECT_EQ(answer.value, 5);
  EXPECT_TRUE(h.terminal.tones.empty());
}

TEST(NextFieldIndex, UpGoesBackAndEverythingElseOnRoundTheEnds) {
  struct Case {
    std::size_t index;
    std::optional<EndKey> key;
    std::size_t expected;
  };
  // With four fields, Up from 0 wraps to 3 and Down from 3 wraps to 0. Enter, F9 and no key at all
  // advance like Down.
  const Case cases[] = {
      {0, EndKey::Up, 3},    {2, EndKey::Up, 1},    {3, EndKey::Down, 0}, {1, EndKey::Down, 2},
      {1, EndKey::Enter, 2}, {3, std::nullopt, 0},  {0, EndKey::F9, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(nextFieldIndex(c.index, 4, c.key), c.expected) << c.index;
  // A single field stays at index 0 whichever way it wraps.
  EXPECT_EQ(nextFieldIndex(0, 1, EndKey::Up), 0u);
}

}  // namespace
}  // namespace poolsheets
