// Who can still win a week of 99 sheets and 18 games on a Sunday night: with
// 4 games left (counts and words) and with every game still to play, the
// total not in, under both tie-breaker rules, with and without a points
// column. The targets: under 10 ms of CPU with 4 games left, under 1 s with
// all 18. The time doubles with each game left that can still change an
// order and grows with the sheets still in the running; ties at the top cost
// a little more without a points column, where scores are close.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "state/player_table.h"
#include "scoring/scenarios.h"
#include "state/schedule.h"

namespace {

using namespace poolsheets;

constexpr int kWeek = 7;

// Picks drawn at random (the same every run): the sheets rarely agree, so
// hardly any sheet falls out of the running and every game matters. With
// `favourites` most sheets pick the same team in most games, as an office
// pool does: many sheets share the top score.
SharedState sundayNight(int gamesLeft, bool points, int rule, bool favourites = false) {
  SharedState s;
  s.stateReady = -1;
  s.control(cv::currentWeek) = kWeek;
  s.control(cv::weeksInSeason) = 17;
  s.control(cv::slotsPerWeek) = kMaxGames;
  s.control(cv::pointsColumn) = points ? -1 : 0;
  s.control(cv::tieBreakerRule) = rule;
  s.control(cv::picksWeek) = kWeek;
  s.control(cv::weeklyFee) = 5;
  s.control(cv::firstPrizePercent) = 50;
  s.control(cv::secondPrizePercent) = 30;
  s.control(cv::thirdPrizePercent) = 20;
  for (int t = 1; t <= 2 * kMaxGames; ++t) s.teamNames[static_cast<std::size_t>(t)] = "TEAM " + std::to_string(t);
  std::mt19937 draw(7);
  for (int g = 1; g <= kMaxGames; ++g) {
    s.schedule(kWeek, g, sched::awayTeam) = 2 * g - 1;
    s.schedule(kWeek, g, sched::homeTeam) = 2 * g;
    s.schedule(kWeek, g, sched::dateCode) = dateCodeOf({7, 10, 18, 26});
    if (g <= kMaxGames - gamesLeft) setGameResult(s, kWeek, g, draw() % 2 ? GameResult::AwayWon : GameResult::HomeWon);
  }
  for (int p = 1; p <= kMaxPlayers; ++p) {
    PlayerRecord r(s, p);
    r.setText(field::status, "A");
    r.setText(field::firstName, "Player");
    r.setText(field::lastName, "Number " + std::to_string(p));
    std::vector<std::int16_t> order;
    for (int v = 1; v <= kMaxGames; ++v) order.push_back(static_cast<std::int16_t>(v));
    std::shuffle(order.begin(), order.end(), draw);
    for (int g = 1; g <= kMaxGames; ++g) {
      const bool favourite = favourites && draw() % 100 < 85;
      s.pick(p, g, pickItem::choice) = static_cast<std::int16_t>(favourite ? 1 + g % 2 : 1 + draw() % 2);
      s.pick(p, g, pickItem::points) = order[static_cast<std::size_t>(g - 1)];
    }
    s.playerEntry(p, sheetEntry::guess) = std::to_string(20 + draw() % 50);
  }
  return s;
}

void BM_StillPossible(benchmark::State& st) {
  const auto gamesLeft = static_cast<int>(st.range(0));
  const SharedState s =
      sundayNight(gamesLeft, st.range(1) != 0, static_cast<int>(st.range(2)), st.range(3) != 0);
  for (auto _ : st) {
    auto still = scoring::stillPossible(s, kWeek);
    if (!still) st.SkipWithError(still.reason().c_str());
    benchmark::DoNotOptimize(still);
  }
  const auto still = scoring::stillPossible(s, kWeek);
  int contenders = 0;
  for (const auto& p : still->players) contenders += p.first ? 1 : 0;
  st.counters["canWin"] = contenders;
}
// Games left, points column, tie-breaker rule, favourites.
BENCHMARK(BM_StillPossible)
    ->ArgNames({"left", "points", "rule", "fav"})
    ->Args({4, 0, 0, 0})
    ->Args({4, 1, 1, 0})
    ->Args({4, 0, 0, 1})
    ->Args({10, 0, 0, 0})
    ->Args({14, 1, 0, 0})
    ->Args({18, 0, 0, 0})
    ->Args({18, 1, 0, 0})
    ->Args({18, 1, 1, 0})
    ->Args({18, 0, 0, 1})
    ->Args({18, 0, 1, 1})
    ->Args({18, 1, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
