/*
 * Tests the table of named settings over the control values. Each entry has a name, a control
 * index, a low–high range and a scoringOnly flag, and is found through settingNamed or settingAt.
 * scoringSettingsProblem checks a state's money settings and returns a message, or an empty string
 * when they are acceptable.
 */
#include "state/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/harness.h"

namespace poolsheets {
namespace {

TEST(Settings, EachNameAndIndexIsListedOnce) {
  std::set<int> indexes;
  std::set<std::string> names;
  for (const Setting& s : namedSettings()) {
    EXPECT_TRUE(indexes.insert(s.index).second) << s.index;
    EXPECT_TRUE(names.insert(s.name).second) << s.name;
    // Both lookups return pointers into the same table, so equal addresses show that each finds
    // this very entry.
    EXPECT_EQ(settingNamed(s.name), &s);
    EXPECT_EQ(settingAt(s.index), &s);
    EXPECT_LE(s.low, s.high) << s.name;
  }
  // A name or index not in the table gives nullptr.
  EXPECT_EQ(settingNamed("week"), nullptr);
  EXPECT_EQ(settingAt(58), nullptr);
}

TEST(Settings, OnlyTheScoringMovesTheHeldAndClosedWeeks) {
  struct Case {
    const char* name;
    int index;
    std::int64_t low, high;
    bool scoringOnly;
  };
  const Case cases[] = {
      {"picksWeek", 50, 0, 21, true},          {"lastClosedWeek", 51, 0, 21, true},
      {"weeklyFee", 52, 0, 9999, false},       {"firstPrizePercent", 53, 0, 100, false},
      {"secondPrizePercent", 54, 0, 100, false}, {"thirdPrizePercent", 55, 0, 100, false},
      {"gamesRightOptionFee", 56, 0, 9999, false}, {"mondayTieOptionFee", 57, 0, 9999, false},
      {"tieBreakerRule", 59, 0, 1, false},     {"seasonPot", 60, 0, 999'999'999, false},
      {"currentWeek", 2, 1, 21, false},        {"labelLines", 41, 4, 14, false},
  };
  for (const Case& c : cases) {
    const Setting* s = settingNamed(c.name);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->index, c.index) << c.name;
    EXPECT_EQ(s->low, c.low) << c.name;
    EXPECT_EQ(s->high, c.high) << c.name;
    EXPECT_EQ(s->scoringOnly, c.scoringOnly) << c.name;
  }
  int scoringOnly = 0;
  for (const Setting& s : namedSettings()) scoringOnly += s.scoringOnly ? 1 : 0;
  // Besides picksWeek and lastClosedWeek, no entry is marked scoringOnly.
  EXPECT_EQ(scoringOnly, 2);
}

TEST(Settings, TheMoneyMustBeCountable) {
  struct Case {
    int index;
    std::int32_t value;
    const char* problem;
  };
  // A value out of range gives "THE SETTING name IS value, NOT low TO high". With first 50 and
  // third 20, a second of 31 sums to 101 and is refused, while 30 sums to exactly 100 and passes.
  const Case cases[] = {
      {cv::weeklyFee, 5, ""},
      {cv::weeklyFee, -5, "THE SETTING weeklyFee IS -5, NOT 0 TO 9999"},
      {cv::tieBreakerRule, 2, "THE SETTING tieBreakerRule IS 2, NOT 0 TO 1"},
      {cv::secondPrizePercent, 31, "THE PRIZE PERCENTS ADD UP TO 101, MORE THAN 100"},
      {cv::secondPrizePercent, 30, ""},
  };
  for (const Case& c : cases) {
    SharedState s = testing::sampleState();
    s.control(cv::firstPrizePercent) = 50;
    s.control(cv::thirdPrizePercent) = 20;
    s.control(c.index) = c.value;
    EXPECT_EQ(scoringSettingsProblem(s), c.problem);
  }
}

}  // namespace
}  // namespace poolsheets
