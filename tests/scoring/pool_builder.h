#pragma once
// A small pool for the scoring tests: one week of games with results, a few
// players with their sheets, and the money settings, written the way a pool
// manager reads them ("1 2T" for results, "12 1" for picks).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/player_table.h"
#include "state/schedule.h"
#include "state/shared_state.h"
#include "support/harness.h"

namespace poolsheets::testing {

class PoolBuilder {
 public:
  static constexpr int kWeek = 5;

  // Week 5 held, with `games` games on Sundays; week 5 of 17 is current.
  explicit PoolBuilder(int games = 4) : s_(sampleState()) {
    s_.control(cv::picksWeek) = kWeek;
    for (int t = 1; t <= 2 * kMaxGames; ++t) s_.teamNames[static_cast<std::size_t>(t)] = "TEAM" + std::to_string(t);
    for (int g = 1; g <= games; ++g) {
      s_.schedule(kWeek, g, sched::awayTeam) = 2 * g - 1;
      s_.schedule(kWeek, g, sched::homeTeam) = 2 * g;
      s_.schedule(kWeek, g, sched::dateCode) = dateCodeOf({7, 10, 4, 26});
    }
  }

  // Results by game: '1' away, '2' home, 'T' tie, 'X' no contest, anything else not in.
  PoolBuilder& results(const std::string& r) {
    for (std::size_t i = 0; i < r.size(); ++i) {
      const GameResult result = r[i] == '1'   ? GameResult::AwayWon
                                : r[i] == '2' ? GameResult::HomeWon
                                : r[i] == 'T' ? GameResult::Tie
                                : r[i] == 'X' ? GameResult::NoContest
                                              : GameResult::NotIn;
      setGameResult(s_, kWeek, static_cast<int>(i) + 1, result);
    }
    return *this;
  }
  PoolBuilder& total(std::int32_t points) {
    setTieBreakerTotal(s_, kWeek, points);
    return *this;
  }
  PoolBuilder& control(int index, std::int32_t value) {
    s_.control(index) = value;
    return *this;
  }
  // Weekly fee and the three prize percents.
  PoolBuilder& money(std::int32_t fee, std::int32_t first, std::int32_t second, std::int32_t third) {
    return control(cv::weeklyFee, fee)
        .control(cv::firstPrizePercent, first)
        .control(cv::secondPrizePercent, second)
        .control(cv::thirdPrizePercent, third);
  }
  // Both side options offered at these fees.
  PoolBuilder& options(std::int32_t gamesRightFee, std::int32_t mondayTieFee) {
    return control(cv::gamesRightOption, -1)
        .control(cv::mondayTieOption, -1)
        .control(cv::gamesRightOptionFee, gamesRightFee)
        .control(cv::mondayTieOptionFee, mondayTieFee);
  }

  PoolBuilder& player(int number, const std::string& first, const std::string& middle, const std::string& last) {
    PlayerRecord r(s_, number);
    r.setText(field::status, "A");
    r.setText(field::firstName, first);
    r.setText(field::middleInitial, middle);
    r.setText(field::lastName, last);
    return *this;
  }
  // Picks by game: '1' away, '2' home, anything else none; the guess as
  // typed; "X" marks for the options.
  PoolBuilder& sheet(int number, const std::string& picks, const std::string& guess = "",
                     const std::string& gamesRight = "", const std::string& mondayTie = "",
                     const std::vector<std::int16_t>& points = {}) {
    if (!isActivePlayer(s_, number)) player(number, "P" + std::to_string(number), "", "PLAYER");
    for (std::size_t i = 0; i < picks.size(); ++i)
      s_.pick(number, static_cast<int>(i) + 1, pickItem::choice) =
          static_cast<std::int16_t>(picks[i] == '1' ? 1 : picks[i] == '2' ? 2 : 0);
    for (std::size_t i = 0; i < points.size(); ++i)
      s_.pick(number, static_cast<int>(i) + 1, pickItem::points) = points[i];
    s_.playerEntry(number, sheetEntry::guess) = guess;
    s_.playerEntry(number, sheetEntry::gamesRightOption) = gamesRight;
    s_.playerEntry(number, sheetEntry::mondayTieOption) = mondayTie;
    return *this;
  }
  PoolBuilder& record(int number, const RecordField& f, std::int32_t value) {
    PlayerRecord(s_, number).setNumber(f, value);
    return *this;
  }

  const SharedState& state() const { return s_; }
  operator const SharedState&() const { return s_; }  // NOLINT: a builder stands for its state

 private:
  SharedState s_;
};

}  // namespace poolsheets::testing
