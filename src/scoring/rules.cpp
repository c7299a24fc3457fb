/*
 * Implements the pool's scoring rules as functions that read only their arguments. countGame
 * judges one game, and tallySheet adds up a sheet from it, using countingPoints to keep only point
 * values written once. compareStandings orders two players, placesOf turns that order into
 * sport-style places, and sharePrizes splits a pot by those places. The usual path is to tally
 * each sheet, rank the standings, then share the pot.
 */
#include "scoring/rules.h"

#include <algorithm>

namespace poolsheets::scoring {

bool isPick(std::int16_t pick) { return pick == kPickAway || pick == kPickHome; }

GameCount countGame(GameResult result, std::int16_t pick) {
  // Only a won game can be right or wrong; every other result falls through to Neither.
  switch (result) {
    case GameResult::AwayWon:
      return pick == kPickAway ? GameCount::Right : GameCount::Wrong;
    case GameResult::HomeWon:
      return pick == kPickHome ? GameCount::Right : GameCount::Wrong;
    case GameResult::NotIn:
    case GameResult::Tie:
    case GameResult::NoContest:
      break;
  }
  return GameCount::Neither;
}

std::array<bool, kPickGames> countingPoints(const Sheet& sheet, int games) {
  // Clamping keeps every index g within the arrays; games beyond kMaxGames are ignored.
  games = std::clamp(games, 0, kMaxGames);
  // Points are stored as written (0..99); how often each value appears on the sheet.
  std::array<int, kPickGames> seen{};
  for (int g = 1; g <= games; ++g) {
    const int v = sheet.points[static_cast<std::size_t>(g)];
    // Values outside 1..games are never counted, so they neither score nor block a duplicate.
    if (v >= 1 && v <= games) ++seen[static_cast<std::size_t>(v)];
  }
  std::array<bool, kPickGames> counts{};
  for (int g = 1; g <= games; ++g) {
    const int v = sheet.points[static_cast<std::size_t>(g)];
    // Example with 3 games and points {3, 3, 1}: seen[3] is 2 and seen[1] is 1, so only game 3
    // counts.
    counts[static_cast<std::size_t>(g)] = v >= 1 && v <= games && seen[static_cast<std::size_t>(v)] == 1;
  }
  return counts;
}

SheetTally tallySheet(const Sheet& sheet, const WeekGames& week, bool pointsColumn) {
  const int games = std::clamp(week.games, 0, kMaxGames);
  const auto counting = countingPoints(sheet, games);
  SheetTally t;
  for (int g = 1; g <= games; ++g) {
    const auto i = static_cast<std::size_t>(g);
    switch (countGame(week.results[i], sheet.picks[i])) {
      case GameCount::Right:
        ++t.right;
        // Without a points column each right game is worth one point; with one, a right game adds
        // its points only when they count.
        if (!pointsColumn)
          ++t.score;
        else if (counting[i])
          t.score += sheet.points[i];
        break;
      case GameCount::Wrong:
        ++t.wrong;
        break;
      case GameCount::Neither:
        break;
    }
  }
  return t;
}

int compareStandings(const Standing& a, const Standing& b, std::optional<std::int64_t> total, TieBreakerRule rule) {
  if (a.score != b.score) return a.score > b.score ? -1 : 1;
  if (a.guess.has_value() != b.guess.has_value()) return a.guess ? -1 : 1;
  if (!a.guess || !total) return 0;
  const std::int64_t ga = *a.guess, gb = *b.guess, t = *total;
  // Example with a total of 45 and guesses 42 and 48: NotOver puts 42 first because 48 is over.
  // Closest finds both 3 away and also puts 42 first, since it is the lower guess.
  if (rule == TieBreakerRule::NotOver && (ga > t) != (gb > t)) return ga > t ? 1 : -1;
  const std::int64_t da = ga > t ? ga - t : t - ga;
  const std::int64_t db = gb > t ? gb - t : t - gb;
  if (da != db) return da < db ? -1 : 1;
  if (ga != gb) return ga < gb ? -1 : 1;  // same distance: the one under the total
  return 0;
}

std::vector<int> placesOf(std::span<const Standing> standings, std::optional<std::int64_t> total,
                          TieBreakerRule rule) {
  // Sorted once, a place is 1 + the entries before it, shared with the entry
  // before when the two rank equal: a pool of 99 sheets ranks without
  // comparing every sheet with every other.
  std::vector<std::size_t> order(standings.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // stable_sort keeps entries that compare equal in their input order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return compareStandings(standings[a], standings[b], total, rule) < 0;
  });
  std::vector<int> places(standings.size(), 1);
  for (std::size_t k = 1; k < order.size(); ++k) {
    const bool shared = compareStandings(standings[order[k - 1]], standings[order[k]], total, rule) == 0;
    // Example with scores 30, 28, 28, 25: the places are 1, 2, 2, 4.
    places[order[k]] = shared ? places[order[k - 1]] : static_cast<int>(k) + 1;
  }
  return places;
}

PotShares sharePrizes(std::int64_t pot, const std::array<std::int64_t, kPrizePlaces>& percents,
                      std::span<const int> places) {
  PotShares out;
  out.shares.assign(places.size(), 0);
  for (int k = 0; k < kPrizePlaces; ++k)
    out.prizes[static_cast<std::size_t>(k)] = pot * percents[static_cast<std::size_t>(k)] / 100;
  std::int64_t paid = 0;
  for (int place = 1; place <= kPrizePlaces; ++place) {
    const auto sharing = static_cast<int>(std::count(places.begin(), places.end(), place));
    if (sharing == 0) continue;
    std::int64_t sum = 0;
    // A tie that runs past 3rd sums only the prizes that exist.
    for (int k = place; k < place + sharing && k <= kPrizePlaces; ++k) sum += out.prizes[static_cast<std::size_t>(k - 1)];
    // Example with a pot of 100 at 50/30/20 and two sharing 1st: each gets (50 + 30) / 2 = 40, and
    // 3rd gets 20.
    const std::int64_t each = sum / sharing;
    for (std::size_t i = 0; i < places.size(); ++i)
      if (places[i] == place) out.shares[i] = each;
    paid += each * sharing;
  }
  out.remainder = pot - paid;
  return out;
}

PotShares shareOptionPot(std::int64_t pot, std::span<const int> places) {
  return sharePrizes(pot, {100, 0, 0}, places);
}

}  // namespace poolsheets::scoring
