#include "state/team_abbreviations.h"

#include <gtest/gtest.h>

#include <set>

#include "state/schedule.h"

namespace poolsheets {
namespace {

struct AbbreviationCase {
  std::vector<std::string> names;
  std::size_t width;
  std::vector<std::string> expected;
};

class TeamAbbreviations : public ::testing::TestWithParam<AbbreviationCase> {};

TEST_P(TeamAbbreviations, ComeFromTheNamesWordsAndDifferWithinTheWeek) {
  EXPECT_EQ(teamAbbreviations(GetParam().names, GetParam().width), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeamAbbreviations,
    ::testing::Values(
        // Words: short ones whole, long ones their first letter; one word its first letters.
        AbbreviationCase{{"NEW ENGLAND", "NEW ORLEANS", "NY GIANTS", "NY JETS", "LA RAMS", "ST. LOUIS", "DALLAS",
                          "Kansas City", "New York Giants"},
                         3,
                         {"NE", "NO", "NYG", "NYJ", "LAR", "STL", "DAL", "KC", "NEW"}},
        // The same name twice is one team; no name is no team.
        AbbreviationCase{{"MIAMI", "", "MIAMI"}, 3, {"MIA", "", "MIA"}},
        // Two names with one usual abbreviation: the first keeps it, the
        // second takes the next free one, never another team's usual one.
        AbbreviationCase{{"CAROLINA", "CARDINALS", "CRD"}, 3, {"CAR", "CAD", "CRD"}},
        // Two letters where three do not fit: still one each.
        AbbreviationCase{{"NEW ENGLAND", "NEW ORLEANS", "NY GIANTS", "NY JETS", "DENVER", "DETROIT"},
                         2,
                         {"NE", "NO", "NY", "NJ", "DE", "DT"}},
        // Accented letters are capitals of code page 437 (é 0x82, É 0x90).
        AbbreviationCase{{"Qu\x82" "bec"}, 3, {"QU\x90"}}),
    [](const auto& testCase) { return "Case" + std::to_string(testCase.index); });

TEST(TeamAbbreviations, AFullWeekOfLookAlikeNamesGetsOneEach) {
  for (const std::size_t width : {std::size_t{2}, std::size_t{3}}) {
    std::vector<std::string> names;
    for (int t = 0; t < 35; ++t) names.push_back("NEW TEAM " + std::to_string(t));
    names.push_back("NEW TEAM 0");
    const std::vector<std::string> shortNames = teamAbbreviations(names, width);
    std::set<std::string> distinct;
    for (const std::string& s : shortNames) {
      EXPECT_FALSE(s.empty());
      EXPECT_LE(s.size(), width) << s;
      distinct.insert(s);
    }
    EXPECT_EQ(distinct.size(), 35u) << "width " << width;
    EXPECT_EQ(shortNames.front(), shortNames.back()) << "one team, one abbreviation";
  }
}

TEST(TeamAbbreviations, AWeeksGamesInSlotOrder) {
  SharedState s{};
  s.control(cv::weeksInSeason) = 2;
  s.control(cv::slotsPerWeek) = 18;
  s.teamNames[1] = "NEW ENGLAND";
  s.teamNames[2] = "NEW ORLEANS";
  s.teamNames[3] = "BUFFALO";
  s.teamNames[4] = "BUFFALO BILLS";
  setGame(s, 2, 1, 1, 2, 1091326);
  setGame(s, 2, 2, 3, 4, 1091326);
  const std::vector<GameAbbreviations> games = weekTeamAbbreviations(s, 2);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].away, "NE");
  EXPECT_EQ(games[0].home, "NO");
  EXPECT_EQ(games[1].away, "BUF");
  EXPECT_EQ(games[1].home, "BB");
  EXPECT_TRUE(weekTeamAbbreviations(s, 1).empty());
}

}  // namespace
}  // namespace poolsheets
