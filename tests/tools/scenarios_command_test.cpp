// poolstate scenarios through the built program: the JSON, the text with the
// ways to 1st in words, the same object in `results --json` while the week
// is open and not once it is closed.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "tools/tool_test_support.h"

namespace poolsheets::testing {
namespace {

std::string fixturePath(const std::string& name) { return std::string(TEST_FIXTURES) + "/" + name; }

std::string fixture(const std::string& name) {
  std::ifstream in(fixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScenariosCommand : public ScratchDirectory {};

// Week 1 of the scoring pool: game 3, Bears at Lions, is not in. Ann (44)
// has 2 and the Lions, Bob (50) 1 and the Bears, Cy (no guess) 0 and the
// Lions.
TEST_F(ScenariosCommand, SaysWhoCanStillWinInJsonAndInWords) {
  const std::string file = path("pool.state");
  const auto noPicks = [&] {
    ASSERT_EQ(poolstate({"new", file}).status, 0);
    auto refused = poolstate({"scenarios", file});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "poolstate: " + file + ": NO PICKS ARE HELD\n");
  };
  noPicks();
  ASSERT_EQ(poolstate({"import-schedule", file, fixturePath("scoring_schedule.csv")}).status, 0);
  ASSERT_EQ(poolstate({"import-players", file, fixturePath("scoring_players.csv")}).status, 0);
  ASSERT_EQ(poolstate({"import-picks", file, fixturePath("picks_week1.csv")}).status, 0);
  ASSERT_EQ(poolstate({"import-results", file, fixturePath("games_published.csv"), "--week", "1", "--teams",
                       fixturePath("scoring_teams.csv")})
                .status,
            0);

  // The total is in (45): Ann wins whichever way game 3 goes.
  auto json = poolstate({"scenarios", file, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out,
            "{\"week\":1,\"gamesLeft\":[3],\"totalIn\":true,\"players\":["
            "{\"number\":1,\"first\":true,\"second\":false,\"third\":false,\"outcomes\":2,\"firstIn\":2},"
            "{\"number\":2,\"first\":false,\"second\":true,\"third\":false,\"outcomes\":2,\"firstIn\":0},"
            "{\"number\":3,\"first\":false,\"second\":false,\"third\":true,\"outcomes\":2,\"firstIn\":0}]}\n");
  auto results = poolstate({"results", file, "--json"});
  ASSERT_EQ(results.status, 0) << results.err;
  EXPECT_EQ(nlohmann::json::parse(results.out)["stillPossible"], nlohmann::json::parse(json.out));

  // Without the total, Bob wins with the Bears and a total from 48, halfway
  // between the guesses going to Ann's, under it.
  ASSERT_EQ(poolstate({"set-result", file, "1", "total", "none"}).status, 0);
  auto text = poolstate({"scenarios", file});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, fixture("scenarios_week1.txt"));

  // Closed, the week has nothing left to happen.
  ASSERT_EQ(poolstate({"set-result", file, "1", "3", "2"}).status, 0);
  ASSERT_EQ(poolstate({"set-result", file, "1", "total", "45"}).status, 0);
  ASSERT_EQ(poolstate({"close-week", file}).status, 0);
  const auto closed = nlohmann::json::parse(poolstate({"results", file, "--json"}).out);
  EXPECT_FALSE(closed.contains("stillPossible"));
}

}  // namespace
}  // namespace poolsheets::testing
