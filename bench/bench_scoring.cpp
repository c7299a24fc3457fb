// A week of 99 players, 18 games with points and both side options: scoring
// it, closing it and reopening it, beside one decode and encode of the whole
// state file, which every scoring command pays as well.
#include <benchmark/benchmark.h>

#include <string>

#include "scoring/closing.h"
#include "scoring/week_score.h"
#include "state/player_table.h"
#include "state/schedule.h"
#include "state/state_codec.h"

namespace {

using namespace poolsheets;

// Every fixture below uses this week, and BM_ReopenWeek reopens the same week that closeWeek
// closed.
constexpr int kWeek = 7;

// Builds week kWeek in memory with the points column, both side options and the Monday-night
// tie-breaker turned on, and with fees for both options. Every game gets a result and a
// tie-breaker total of 47, so closeWeek has a complete week to close.
SharedState fullWeek() {
  SharedState s;
  s.stateReady = -1;
  s.control(cv::currentWeek) = kWeek;
  s.control(cv::weeksInSeason) = 17;
  s.control(cv::slotsPerWeek) = kMaxGames;
  s.control(cv::pointsColumn) = -1;
  s.control(cv::gamesRightOption) = -1;
  s.control(cv::mondayTieOption) = -1;
  s.control(cv::mondayNightTieBreaker) = -1;
  s.control(cv::picksWeek) = kWeek;
  s.control(cv::weeklyFee) = 5;
  s.control(cv::firstPrizePercent) = 50;
  s.control(cv::secondPrizePercent) = 25;
  s.control(cv::thirdPrizePercent) = 15;
  s.control(cv::gamesRightOptionFee) = 2;
  s.control(cv::mondayTieOptionFee) = 1;
  for (int t = 1; t <= 2 * kMaxGames; ++t) s.teamNames[static_cast<std::size_t>(t)] = "TEAM " + std::to_string(t);
  for (int g = 1; g <= kMaxGames; ++g) {
    s.schedule(kWeek, g, sched::awayTeam) = 2 * g - 1;
    s.schedule(kWeek, g, sched::homeTeam) = 2 * g;
    s.schedule(kWeek, g, sched::dateCode) = dateCodeOf({g == kMaxGames ? 1 : 7, 10, 18, 26});
    // Every seventh game is a tie; the other games go to the away team when odd and to the home
    // team when even (game 9 away, game 10 home).
    setGameResult(s, kWeek, g, g % 7 == 0 ? GameResult::Tie : g % 2 ? GameResult::AwayWon : GameResult::HomeWon);
  }
  setTieBreakerTotal(s, kWeek, 47);
  for (int p = 1; p <= kMaxPlayers; ++p) {
    PlayerRecord r(s, p);
    r.setText(field::status, "A");
    r.setText(field::firstName, "Player");
    r.setText(field::lastName, "Number " + std::to_string(p));
    for (int g = 1; g <= kMaxGames; ++g) {
      // The last term adds 1 only when (p + g) % 3 is 2, so choices run from 1 to 3; p = 1, g = 4
      // gives 1 + 1 + 1 = 3.
      s.pick(p, g, pickItem::choice) = static_cast<std::int16_t>(1 + (p * 7 + g * 3) % 2 + (p + g) % 3 / 2);
      // For one player, g over 1..kMaxGames covers every remainder once, so each sheet's points
      // are a shuffle of 1..kMaxGames.
      s.pick(p, g, pickItem::points) = static_cast<std::int16_t>(1 + (p + g) % kMaxGames);
    }
    // Guesses run from 20 to 69.
    s.playerEntry(p, sheetEntry::guess) = std::to_string(20 + p % 50);
    // Odd players take the games-right option, and players not divisible by 3 take the Monday-tie
    // option, so player 6 takes neither.
    s.playerEntry(p, sheetEntry::gamesRightOption) = p % 2 ? "X" : "";
    s.playerEntry(p, sheetEntry::mondayTieOption) = p % 3 ? "X" : "";
  }
  return s;
}

void BM_ScoreWeek(benchmark::State& st) {
  const SharedState s = fullWeek();
  for (auto _ : st) {
    auto score = scoring::scoreWeek(s, kWeek);
    benchmark::DoNotOptimize(score);
  }
}
BENCHMARK(BM_ScoreWeek)->Unit(benchmark::kMicrosecond);

void BM_CloseWeek(benchmark::State& st) {
  const SharedState s = fullWeek();
  for (auto _ : st) {
    // s is const, so every iteration closes the same open week.
    auto closed = scoring::closeWeek(s, kWeek);
    if (!closed) st.SkipWithError(closed.reason().c_str());
    benchmark::DoNotOptimize(closed);
  }
}
BENCHMARK(BM_CloseWeek)->Unit(benchmark::kMicrosecond);

void BM_ReopenWeek(benchmark::State& st) {
  // The week is closed once, outside the timed loop, so each iteration reopens the same closed
  // state.
  const SharedState closed = scoring::closeWeek(fullWeek(), kWeek).value();
  for (auto _ : st) {
    auto open = scoring::reopenWeek(closed, kWeek);
    if (!open) st.SkipWithError(open.reason().c_str());
    benchmark::DoNotOptimize(open);
  }
}
BENCHMARK(BM_ReopenWeek)->Unit(benchmark::kMicrosecond);

void BM_DecodeAndEncodeState(benchmark::State& st) {
  // The state is encoded once; the loop times a decode followed by a re-encode of those bytes.
  const std::vector<std::uint8_t> bytes = encodeState(fullWeek());
  for (auto _ : st) {
    auto again = encodeState(decodeState(bytes));
    benchmark::DoNotOptimize(again);
  }
  st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeAndEncodeState)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
