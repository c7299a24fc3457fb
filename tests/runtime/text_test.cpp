/*
 * Checks the runtime text helpers against tables of inputs and expected outputs. The helpers print
 * numbers with a sign column, read a whole number from the front of a string, find the column that
 * centres a line, and build fixed-width fields, upper case, right-trimmed text and dates.
 */
#include <gtest/gtest.h>

#include "runtime/text.h"

namespace poolsheets::runtime {
namespace {

TEST(Text, NumberForms) {
  struct Case {
    std::int64_t value;
    const char* print;
    const char* text;
  };
  // Both forms put a space where a minus sign would go, as for 5 and 0. Only the print form adds a
  // trailing space, so -5 prints as "-5 " and as text is "-5".
  for (const Case& c : {Case{5, " 5 ", " 5"}, Case{-5, "-5 ", "-5"}, Case{0, " 0 ", " 0"},
                        Case{1234567, " 1234567 ", " 1234567"}}) {
    EXPECT_EQ(printNumber(c.value), c.print);
    EXPECT_EQ(numberText(c.value), c.text);
  }
}

TEST(Text, NumberFromTextAndRounding) {
  struct Case {
    const char* text;
    std::int64_t whole;
  };
  // Halves round to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Reading skips leading spaces
  // and stops at the first other character, so "12abc" gives 12. A string with no leading digits
  // gives 0, and ".5" gives 0.
  for (const Case& c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{"-", 0}, Case{"", 0}, Case{"  07", 7},
                        Case{"-5", -5}, Case{"-2.5", -2}, Case{"-3.5", -4}, Case{"12abc", 12},
                        Case{"abc", 0}, Case{".5", 0}, Case{"1.5", 2}, Case{"0.51", 1}}) {
    EXPECT_EQ(wholeNumberFromText(c.text), c.whole) << c.text;
  }
}

TEST(Text, CentreColumnHalvesToEven) {
  struct Case {
    int length;
    int column;
  };
  // Every row matches (80 - length) / 2 with halves going to even. 25 gives 27.5, so 28; 19 gives
  // 30.5, so 30; 81 gives -0.5, so 0; 83 gives -1.5, so -2.
  for (const Case& c : {Case{25, 28}, Case{30, 25}, Case{21, 30}, Case{19, 30}, Case{53, 14}, Case{70, 5},
                        Case{67, 6}, Case{69, 6}, Case{79, 0}, Case{80, 0}, Case{81, 0}, Case{83, -2}}) {
    EXPECT_EQ(centreColumn(c.length), c.column) << c.length;
  }
}

TEST(Text, FixedFieldsAndCase) {
  EXPECT_EQ(fixedField("Jones", 8), "Jones   ");
  EXPECT_EQ(fixedField("Montgomery-Smith", 10), "Montgomery");
  // Only ASCII letters change; the byte above 0x7F passes through unchanged.
  EXPECT_EQ(upperCase("McDonald \x81x"), "MCDONALD \x81X");
  EXPECT_EQ(trimRight("ab  "), "ab");
  // The date comes out month first, then day, then the four-digit year, each part zero-padded.
  EXPECT_EQ(dateText(Date{2026, 9, 3}), "09-03-2026");
}

}  // namespace
}  // namespace poolsheets::runtime
