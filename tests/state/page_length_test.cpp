/*
 * Tests derivePageLength, which picks a page length from the printer type, the paper size and
 * heading method control values, and the length passed in. It also tests isLegalPageLength. The
 * table test starts from a fresh state in each case. The second test feeds results back in to show
 * that running the rule again changes nothing.
 */
#include "state/page_length.h"

#include <gtest/gtest.h>

namespace poolsheets {
namespace {

TEST(DerivePageLength, FollowsPrinterTypePaperSizeAndHeadingMethod) {
  struct Case {
    int printerType;
    int paperSize;
    int headingMethod;
    int expected;
  };
  // Read from the table: printer types 1 and 3 give 60 on any paper. Type 2 gives 62 on paper 1
  // and 81 on any other paper, 0 included. Heading method 2 adds 200, and any other method adds
  // nothing. Types 0, 4 and -1 keep the length passed in (0 here), so only the allowance shows: 0
  // or 200.
  const Case cases[] = {
      {1, 1, 1, 60},  {1, 2, 1, 60},  {1, 1, 2, 260}, {1, 2, 2, 260},
      {2, 1, 1, 62},  {2, 2, 1, 81},  {2, 1, 2, 262}, {2, 2, 2, 281},
      {2, 0, 1, 81},  {3, 1, 1, 60},  {3, 2, 1, 60},  {3, 2, 2, 260},
      {0, 1, 1, 0},   {0, 2, 2, 200}, {4, 1, 1, 0},   {-1, 1, 2, 200},
      {1, 1, 0, 60},  {1, 1, 3, 60},
  };
  for (const Case& c : cases) {
    SharedState state;
    state.printerType = static_cast<std::int16_t>(c.printerType);
    state.control(cv::paperSize) = c.paperSize;
    state.control(cv::headingMethod) = c.headingMethod;
    EXPECT_EQ(derivePageLength(state, 0), c.expected)
        << "type " << c.printerType << ", paper " << c.paperSize << ", heading " << c.headingMethod;
  }
}

// The print options apply the rule after every choice: it must not pile up
// the heading allowance, and an unknown printer keeps its page length.
TEST(DerivePageLength, GivesTheSameResultHoweverOftenItRuns) {
  SharedState state;
  state.printerType = 0;
  state.control(cv::headingMethod) = 2;
  // Traced: type 0 with heading 2 turns 66 into 266, and running the rule on 266 still gives 266.
  // With heading 1, 266 goes back to 66.
  EXPECT_EQ(derivePageLength(state, derivePageLength(state, 66)), 266);
  state.control(cv::headingMethod) = 1;
  EXPECT_EQ(derivePageLength(state, 266), 66);

  state.printerType = 2;
  state.control(cv::paperSize) = kLetterPaper;
  state.control(cv::headingMethod) = 2;
  // A known type ignores the length passed in, so 66 and then 262 both give 262, the same as paper
  // 1 with heading 2 in the table.
  EXPECT_EQ(derivePageLength(state, derivePageLength(state, 66)), 262);
}

TEST(IsLegalPageLength, KnowsTheLegalLengthWithAndWithoutTheHeadingAllowance) {
  for (int length : {81, 281}) EXPECT_TRUE(isLegalPageLength(length)) << length;
  for (int length : {0, 60, 62, 66, 260, 262}) EXPECT_FALSE(isLegalPageLength(length)) << length;
}

}  // namespace
}  // namespace poolsheets
