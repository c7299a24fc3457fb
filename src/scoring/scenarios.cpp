#include "scoring/scenarios.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <optional>
#include <span>
#include <utility>

#include "scoring/held_week.h"
#include "scoring/rules.h"
#include "scoring/week_score.h"
#include "state/schedule.h"

namespace poolsheets::scoring {

namespace {

// A sheet as the games left can still change it. Side 0 of a game left is
// the away team winning, side 1 the home team.
struct Contender {
  std::size_t player = 0;  // index into StillPossible::players
  int number = 0;
  std::int32_t score = 0;  // points already in
  std::optional<std::int64_t> guess;
  std::vector<std::array<std::int32_t, 2>> gains;  // by game left: the points each winner brings
  std::int32_t lowest = 0;
  std::int32_t highest = 0;
};

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The totals that stand for all of them. A total is a whole number of points
// from 0 up, and the ranking looks at it only through the guesses: two
// different guesses a < b change order at one total only. Under the closest
// rule a total up to (a + b) / 2 rounded down favours a (halfway, the guess
// under the total wins) and one above it b; under the not-over rule a wins
// until the total reaches b, when b is no longer over and closer. So the
// totals fall into finitely many intervals on which the whole order stands
// still, each starting at 0 or at one of those change points, and the first
// total of each interval stands for all of it.
std::int64_t changePoint(std::int64_t a, std::int64_t b, TieBreakerRule rule) {
  if (a > b) std::swap(a, b);
  return rule == TieBreakerRule::NotOver ? b : (a + b) / 2 + 1;
}

// 0 and the change points of every two different guesses, ascending.
std::vector<std::int64_t> representativeTotals(std::vector<std::int64_t> guesses, TieBreakerRule rule) {
  std::sort(guesses.begin(), guesses.end());
  guesses.erase(std::unique(guesses.begin(), guesses.end()), guesses.end());
  std::vector<std::int64_t> totals{0};
  for (std::size_t a = 0; a < guesses.size(); ++a)
    for (std::size_t b = a + 1; b < guesses.size(); ++b) totals.push_back(changePoint(guesses[a], guesses[b], rule));
  std::sort(totals.begin(), totals.end());
  totals.erase(std::unique(totals.begin(), totals.end()), totals.end());
  return totals;
}

// The totals to try for a group of equal scores: the one entered, or one
// from each interval of the group's own guesses.
std::vector<std::int64_t> totalsToTry(std::span<const Contender* const> group, std::optional<std::int64_t> total,
                                      TieBreakerRule rule) {
  if (total) return {*total};
  std::vector<std::int64_t> guesses;
  for (const Contender* c : group)
    if (c->guess) guesses.push_back(*c->guess);
  return representativeTotals(std::move(guesses), rule);
}

// The sheets that can still finish in the first three. A sheet that three
// others beat whatever happens (their lowest score above its highest) can
// never be 1st to 3rd, and any sheet it ranks before has those three before
// it as well: leaving it out changes no place that pays.
std::vector<Contender> contendersOf(std::vector<Contender> all) {
  std::vector<Contender> kept;
  for (const Contender& c : all) {
    int above = 0;
    for (const Contender& other : all) above += other.lowest > c.highest ? 1 : 0;
    if (above < kPrizePlaces) kept.push_back(c);
  }
  return kept;
}

// Counts, for every way the games left end, the places 1st to 3rd that some
// total gives each contender. Only the three best scores can hold those
// places; within one score the guesses decide. How the guesses order any
// group at each representative total is worked out once, by ranking all the
// contenders' guesses there: a group keeps that order among its members. A
// group then needs only the totals where two of its own members change
// order, and at each only its three best guesses.
static_assert(kMaxPlayers < 255, "a contender and its place in a group fit a byte");
class PlaceCounter {
 public:
  PlaceCounter(const std::vector<Contender>& contenders, std::optional<std::int64_t> total, TieBreakerRule rule)
      : n_(contenders.size()), in_(contenders.size()), group_(contenders.size()) {
    std::vector<std::int64_t> guesses;
    for (const Contender& c : contenders)
      if (c.guess) guesses.push_back(*c.guess);
    const std::vector<std::int64_t> totals =
        total ? std::vector<std::int64_t>{*total} : representativeTotals(guesses, rule);
    std::vector<Standing> standings;
    for (const Contender& c : contenders) standings.push_back({0, c.guess});
    for (const std::int64_t t : totals) {
      const std::vector<int> places = placesOf(standings, t, rule);
      order_.insert(order_.end(), places.begin(), places.end());
      std::vector<std::uint8_t> sorted(n_);
      for (std::size_t i = 0; i < n_; ++i) sorted[i] = static_cast<std::uint8_t>(i);
      std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint8_t a, std::uint8_t b) { return places[a] < places[b]; });
      sortedAt_.insert(sortedAt_.end(), sorted.begin(), sorted.end());
    }
    changeAt_.assign(n_ * n_, 0);
    if (!total) {
      for (std::size_t i = 0; i < n_; ++i)
        for (std::size_t j = 0; j < n_; ++j) {
          const auto &gi = contenders[i].guess, &gj = contenders[j].guess;
          if (!gi || !gj || *gi == *gj) continue;
          const auto at = std::lower_bound(totals.begin(), totals.end(), changePoint(*gi, *gj, rule));
          changeAt_[i * n_ + j] = static_cast<std::uint32_t>(at - totals.begin());
        }
    }
    seen_.assign(totals.size(), 0);
    for (std::size_t i = 0; i < n_; ++i)
      if (contenders[i].guess) byGuess_.push_back(i);
    std::stable_sort(byGuess_.begin(), byGuess_.end(),
                     [&](std::size_t a, std::size_t b) { return *contenders[a].guess < *contenders[b].guess; });
    guesses_.reserve(n_);
    for (const Contender& c : contenders) guesses_.push_back(c.guess);
    member_.assign(n_, 0);
  }

  // One way the games end, standing for `ways` of them.
  void count(std::span<const std::int32_t> scores, std::int64_t ways) {
    int before = 0;
    std::int32_t above = INT32_MAX;
    while (before < kPrizePlaces) {
      std::int32_t best = INT32_MIN;
      for (const std::int32_t s : scores) best = s < above && s > best ? s : best;
      if (best == INT32_MIN) break;
      std::size_t size = 0;
      for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i] == best) group_[size++] = i;
      countGroup(std::span(group_.data(), size), before, ways);
      before += static_cast<int>(size);
      above = best;
    }
  }

  const std::vector<std::array<std::int64_t, kPrizePlaces>>& placesIn() const { return in_; }

 private:
  // A group of equal scores with `before` contenders above it.
  void countGroup(std::span<const std::size_t> group, int before, std::int64_t ways) {
    if (group.size() == 1) {
      in_[group[0]][static_cast<std::size_t>(before)] += ways;
      return;
    }
    // The totals to look at: 0 and where two members change order. Only the
    // first three places count, so of a large group only guesses at most
    // three apart among its different guesses: under the closest rule two
    // guesses change order at a total halfway between them, where every
    // guess lying between them is closer than both, so two that change
    // order among the first three places, or one that takes another's
    // third place, have at most two guesses between them; under the
    // not-over rule every change point is a guess, which its neighbour
    // below already gives.
    ++stamp_;
    candidates_.clear();
    const auto consider = [this](std::uint32_t t) {
      if (seen_[t] == stamp_) return;
      seen_[t] = stamp_;
      candidates_.push_back(t);
    };
    consider(0);
    constexpr std::size_t kApart = kPrizePlaces;
    const bool large = group.size() > kApart + 1;
    if (!large) {
      for (std::size_t a = 0; a < group.size(); ++a)
        for (std::size_t b = a + 1; b < group.size(); ++b) consider(changeAt_[group[a] * n_ + group[b]]);
    } else {
      // One member for each of the group's guesses, in ascending order.
      for (std::size_t k = 0; k < group.size(); ++k) member_[group[k]] = static_cast<std::uint8_t>(k + 1);
      distinct_.clear();
      for (const std::size_t i : byGuess_)
        if (member_[i] && (distinct_.empty() || *guesses_[distinct_.back()] != *guesses_[i])) distinct_.push_back(i);
      for (std::size_t a = 0; a < distinct_.size(); ++a)
        for (std::size_t b = a + 1; b < distinct_.size() && b <= a + kApart; ++b)
          consider(changeAt_[distinct_[a] * n_ + distinct_[b]]);
    }

    // Bit r of a member: some total puts r members before it.
    reach_.assign(group.size(), 0);
    if (large) {
      // The members as they come in the order of all the guesses at the
      // total, until three are before the next.
      for (const std::uint32_t t : candidates_) {
        const int* order = &order_[t * n_];
        const std::uint8_t* sorted = &sortedAt_[t * n_];
        int passed = 0, lastOrder = -1, lastAhead = 0;
        for (std::size_t k = 0; k < n_; ++k) {
          const std::size_t i = sorted[k];
          if (member_[i] == 0) continue;
          const int ahead = order[i] == lastOrder ? lastAhead : passed;
          if (ahead >= kPrizePlaces) break;
          reach_[member_[i] - 1u] = static_cast<std::uint8_t>(reach_[member_[i] - 1u] | (1u << ahead));
          lastOrder = order[i];
          lastAhead = ahead;
          ++passed;
        }
      }
      for (const std::size_t i : group) member_[i] = 0;
    } else {
      for (const std::uint32_t t : candidates_) {
        const int* order = &order_[t * n_];
        // The three best positions among the members, and how many hold each.
        std::array<int, kPrizePlaces> best;
        best.fill(INT32_MAX);
        std::array<int, kPrizePlaces> holding{};
        for (const std::size_t i : group) {
          const int o = order[i];
          for (std::size_t l = 0; l < best.size(); ++l) {
            if (o == best[l]) {
              ++holding[l];
              break;
            }
            if (o < best[l]) {
              for (std::size_t m = best.size() - 1; m > l; --m) {
                best[m] = best[m - 1];
                holding[m] = holding[m - 1];
              }
              best[l] = o;
              holding[l] = 1;
              break;
            }
          }
        }
        for (std::size_t k = 0; k < group.size(); ++k) {
          int ahead = 0;
          for (std::size_t l = 0; l < best.size(); ++l) {
            if (order[group[k]] == best[l]) {
              if (ahead < kPrizePlaces) reach_[k] = static_cast<std::uint8_t>(reach_[k] | (1u << ahead));
              break;
            }
            ahead += holding[l];
          }
        }
      }
    }
    for (std::size_t k = 0; k < group.size(); ++k)
      for (int r = 0; before + r < kPrizePlaces; ++r)
        if (reach_[k] & (1u << r)) in_[group[k]][static_cast<std::size_t>(before + r)] += ways;
  }

  std::size_t n_;
  std::vector<std::array<std::int64_t, kPrizePlaces>> in_;
  std::vector<int> order_;                // by total and contender: the place by guess alone
  std::vector<std::uint8_t> sortedAt_;    // by total: the contenders in that order
  std::vector<std::uint32_t> changeAt_;   // by two contenders: the total where they change order
  std::vector<std::size_t> group_;
  std::vector<std::uint32_t> candidates_;
  std::vector<std::uint32_t> seen_;       // by total: the group that looked at it last
  std::uint32_t stamp_ = 0;
  std::vector<std::uint8_t> reach_;
  std::vector<std::optional<std::int64_t>> guesses_;  // by contender
  std::vector<std::size_t> byGuess_;  // the contenders with a guess, ascending by it
  std::vector<std::uint8_t> member_;  // by contender: 1 + its place in the large group at hand, else 0
  std::vector<std::size_t> distinct_;
};

// Every way the relevant games end, one game changed at a time (the
// reflected binary order), so that a way costs one addition per contender.
// A game left whose two winners move every contender's score alike cannot
// change an order: each way stands for both of its ends.
void countPlaces(const std::vector<Contender>& contenders, std::size_t gamesLeft, std::optional<std::int64_t> total,
                 TieBreakerRule rule, std::vector<std::array<std::int64_t, kPrizePlaces>>& in) {
  std::vector<std::size_t> relevant;
  for (std::size_t g = 0; g < gamesLeft; ++g) {
    bool alike = true;
    for (const Contender& c : contenders)
      alike = alike && c.gains[g][1] - c.gains[g][0] == contenders[0].gains[g][1] - contenders[0].gains[g][0];
    if (!alike) relevant.push_back(g);
  }
  const std::int64_t ways = std::int64_t{1} << (gamesLeft - relevant.size());

  std::vector<std::int32_t> scores;
  for (const Contender& c : contenders) {
    std::int32_t s = c.score;
    for (const auto& gain : c.gains) s += gain[0];
    scores.push_back(s);
  }
  std::vector<std::vector<std::int32_t>> change(relevant.size());
  for (std::size_t r = 0; r < relevant.size(); ++r)
    for (const Contender& c : contenders) change[r].push_back(c.gains[relevant[r]][1] - c.gains[relevant[r]][0]);

  PlaceCounter counter(contenders, total, rule);
  counter.count(scores, ways);
  const std::uint64_t all = std::uint64_t{1} << relevant.size();
  std::uint64_t home = 0;  // bit r: the home team won relevant game r
  for (std::uint64_t step = 1; step < all; ++step) {
    const auto r = static_cast<std::size_t>(std::countr_zero(step));
    home ^= std::uint64_t{1} << r;
    const std::vector<std::int32_t>& d = change[r];
    if (home & (std::uint64_t{1} << r)) {
      for (std::size_t i = 0; i < scores.size(); ++i) scores[i] += d[i];
    } else {
      for (std::size_t i = 0; i < scores.size(); ++i) scores[i] -= d[i];
    }
    counter.count(scores, ways);
  }
  in = counter.placesIn();
}

// ------------------------------------------------------------------ the words

// Totals from..to (no `to`: and above) in which a contender takes 1st with
// these partners (none: alone).
struct Segment {
  std::int64_t from = 0;
  std::optional<std::int64_t> to;
  std::vector<int> partners;
  bool operator==(const Segment&) const = default;
};
using Profile = std::vector<Segment>;

// For one way the games end, each contender's 1st place over the totals.
std::vector<Profile> firstPlaceOver(const std::vector<Contender>& contenders, std::span<const std::int32_t> scores,
                                    std::optional<std::int64_t> total, TieBreakerRule rule) {
  std::vector<Profile> profiles(contenders.size());
  const std::int32_t top = *std::max_element(scores.begin(), scores.end());
  std::vector<std::size_t> group;
  std::vector<const Contender*> members;
  std::vector<Standing> standings;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    if (scores[i] != top) continue;
    group.push_back(i);
    members.push_back(&contenders[i]);
    standings.push_back({0, contenders[i].guess});
  }
  const std::vector<std::int64_t> totals = totalsToTry(members, total, rule);
  for (std::size_t t = 0; t < totals.size(); ++t) {
    const std::vector<int> places = placesOf(standings, totals[t], rule);
    std::optional<std::int64_t> to;
    if (total) to = *total;
    else if (t + 1 < totals.size()) to = totals[t + 1] - 1;
    for (std::size_t k = 0; k < group.size(); ++k) {
      if (places[k] != 1) continue;
      std::vector<int> partners;
      for (std::size_t m = 0; m < group.size(); ++m)
        if (m != k && places[m] == 1) partners.push_back(contenders[group[m]].number);
      Profile& p = profiles[group[k]];
      if (!p.empty() && p.back().partners == partners && p.back().to && *p.back().to + 1 == totals[t]) {
        p.back().to = to;
      } else {
        p.push_back({totals[t], to, std::move(partners)});
      }
    }
  }
  return profiles;
}

// A set of ways the games end that fixes some games and leaves the others
// open: those with (way & fixed) == winners.
struct Cube {
  unsigned fixed = 0;
  unsigned winners = 0;
};

// Covers a set of ways (bit w for way w) with few cubes, the largest first
// for the lowest way not yet covered.
std::vector<Cube> coverOf(std::uint32_t ways, int games) {
  const unsigned all = 1u << games;
  const auto waysOf = [all](Cube c) {
    std::uint32_t set = 0;
    for (unsigned w = 0; w < all; ++w)
      if ((w & c.fixed) == c.winners) set |= 1u << w;
    return set;
  };
  std::vector<Cube> cubes;
  std::uint32_t covered = 0;
  for (unsigned w = 0; w < all; ++w) {
    if (!(ways & (1u << w)) || (covered & (1u << w))) continue;
    std::optional<Cube> best;
    std::uint32_t bestSet = 0;
    for (unsigned fixed = 0; fixed < all; ++fixed) {
      const Cube c{fixed, w & fixed};
      const std::uint32_t set = waysOf(c);
      if ((set & ~ways) != 0) continue;
      const auto size = std::popcount(set), bestSize = std::popcount(bestSet);
      if (!best || size > bestSize ||
          (size == bestSize && std::popcount(set & ~covered) > std::popcount(bestSet & ~covered))) {
        best = c;
        bestSet = set;
      }
    }
    cubes.push_back(*best);
    covered |= bestSet;
  }
  return cubes;
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

// "49 or less", "50", "50 to 55", "56 or more"; empty for every total.
std::string totalsText(const Segment& s) {
  if (!s.to) return s.from == 0 ? std::string{} : std::to_string(s.from) + " or more";
  if (*s.to == s.from) return std::to_string(s.from);
  if (s.from == 0) return std::to_string(*s.to) + " or less";
  return std::to_string(s.from) + " to " + std::to_string(*s.to);
}

class Wording {
 public:
  Wording(const SharedState& state, int week, const std::vector<int>& gamesLeft, bool totalIn)
      : gamesLeft_(gamesLeft), totalIn_(totalIn) {
    for (const int g : gamesLeft)
      teams_.push_back({trimmed(awayTeamName(state, week, g)), trimmed(homeTeamName(state, week, g))});
  }

  // One clause for one cube of ways that share a profile.
  std::string clause(const Cube& cube, const Profile& profile) const {
    std::vector<std::string> teams;
    for (std::size_t g = 0; g < gamesLeft_.size(); ++g) {
      if (!(cube.fixed & (1u << g))) continue;
      const bool home = cube.winners & (1u << g);
      teams.push_back(teams_[g][home ? 1 : 0] + " (game " + std::to_string(gamesLeft_[g]) + ")");
    }
    // The clause leads with the first total range the player wins alone,
    // when there is one; the other ranges follow in order.
    std::size_t lead = 0;
    for (std::size_t i = 0; i < profile.size(); ++i)
      if (profile[i].partners.empty()) {
        lead = i;
        break;
      }
    std::string out;
    const Segment& first = profile[lead];
    if (first.partners.empty()) {
      std::vector<std::string> parts = teams;
      if (!totalIn_) {
        const std::string range = totalsText(first);
        parts.push_back(range.empty() ? "any total" : "a total of " + range);
      }
      out = "wins" + (parts.empty() ? std::string(" whatever happens") : " with " + listed(parts));
    } else {
      std::vector<std::string> parts;
      if (!teams.empty()) parts.push_back(listed(teams) + (teams.size() == 1 ? " wins" : " win"));
      if (!totalIn_ && !totalsText(first).empty()) parts.push_back("the total is " + totalsText(first));
      out = verb(first) + (parts.empty() ? std::string(" whatever happens") : " if " + listed(parts));
    }
    for (std::size_t i = 0; i < profile.size(); ++i)
      if (i != lead) out += "; " + verb(profile[i]) + " if the total is " + totalsText(profile[i]);
    return out;
  }

 private:
  // "wins", "shares 1st with #15", "shares 1st with #15 and #3".
  static std::string verb(const Segment& s) {
    if (s.partners.empty()) return "wins";
    std::vector<std::string> numbers;
    for (const int n : s.partners) numbers.push_back("#" + std::to_string(n));
    return "shares 1st with " + listed(numbers);
  }

  std::vector<int> gamesLeft_;
  bool totalIn_;
  std::vector<std::array<std::string, 2>> teams_;  // by game left: away, home
};

// The ways to 1st of each contender, over every way the games left end.
void putInWords(const std::vector<Contender>& contenders, const Wording& wording, int gamesLeft,
                std::optional<std::int64_t> total, TieBreakerRule rule, std::vector<ScenarioPlayer>& players) {
  const unsigned all = 1u << gamesLeft;
  // By contender: each profile met, with the ways that give it.
  std::vector<std::vector<std::pair<Profile, std::uint32_t>>> met(contenders.size());
  std::vector<std::int32_t> scores(contenders.size());
  for (unsigned way = 0; way < all; ++way) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      scores[i] = contenders[i].score;
      for (int g = 0; g < gamesLeft; ++g)
        scores[i] += contenders[i].gains[static_cast<std::size_t>(g)][(way >> g) & 1u];
    }
    std::vector<Profile> profiles = firstPlaceOver(contenders, scores, total, rule);
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      if (profiles[i].empty()) continue;
      auto& list = met[i];
      auto same = std::find_if(list.begin(), list.end(), [&](const auto& m) { return m.first == profiles[i]; });
      if (same == list.end()) list.emplace_back(std::move(profiles[i]), 1u << way);
      else same->second |= 1u << way;
    }
  }
  for (std::size_t i = 0; i < contenders.size(); ++i) {
    std::vector<std::pair<unsigned, std::string>> clauses;  // by the lowest way they cover
    for (const auto& [profile, ways] : met[i])
      for (const Cube& cube : coverOf(ways, gamesLeft))
        clauses.emplace_back(cube.winners, wording.clause(cube, profile));
    std::stable_sort(clauses.begin(), clauses.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& c : clauses) players[contenders[i].player].words.push_back(std::move(c.second));
  }
}

// The week with one game's result and no other: what that result alone brings a sheet.
WeekGames onlyResult(int games, int game, GameResult result) {
  WeekGames w;
  w.games = games;
  w.results[static_cast<std::size_t>(game)] = result;
  return w;
}

}  // namespace

Refusable<StillPossible> stillPossible(const SharedState& state, int week) {
  const Refusable<WeekScore> score = scoreWeek(state, week);
  if (!score) return Refusal{score.reason()};
  const WeekRules rules = readRules(state);
  const WeekGames games = readGames(state, week);

  StillPossible out;
  out.week = week;
  for (int g = 1; g <= games.games; ++g)
    if (games.results[static_cast<std::size_t>(g)] == GameResult::NotIn) out.gamesLeft.push_back(g);
  out.totalIn = score->total.has_value();
  out.outcomes = std::int64_t{1} << out.gamesLeft.size();
  const std::optional<std::int64_t> total = score->total;

  std::vector<Contender> all;
  for (const PlayerWeek& p : score->players) {
    ScenarioPlayer player;
    player.number = p.number;
    player.name = p.name;
    out.players.push_back(std::move(player));
    const Sheet sheet = readSheet(state, p.number);
    Contender c;
    c.player = out.players.size() - 1;
    c.number = p.number;
    c.score = p.score;
    c.guess = p.guess;
    c.lowest = c.highest = c.score;
    for (const int g : out.gamesLeft) {
      const std::array<std::int32_t, 2> gain{
          tallySheet(sheet, onlyResult(games.games, g, GameResult::AwayWon), rules.pointsColumn).score,
          tallySheet(sheet, onlyResult(games.games, g, GameResult::HomeWon), rules.pointsColumn).score};
      c.gains.push_back(gain);
      c.lowest += std::min(gain[0], gain[1]);
      c.highest += std::max(gain[0], gain[1]);
    }
    all.push_back(std::move(c));
  }
  const std::vector<Contender> contenders = contendersOf(std::move(all));
  if (contenders.empty()) return out;

  std::vector<std::array<std::int64_t, kPrizePlaces>> in;
  countPlaces(contenders, out.gamesLeft.size(), total, rules.tieBreakerRule, in);
  for (std::size_t i = 0; i < contenders.size(); ++i) {
    ScenarioPlayer& p = out.players[contenders[i].player];
    p.firstIn = in[i][0];
    p.secondIn = in[i][1];
    p.thirdIn = in[i][2];
    p.first = p.firstIn > 0;
    p.second = p.secondIn > 0;
    p.third = p.thirdIn > 0;
  }
  if (out.gamesLeft.size() <= static_cast<std::size_t>(kWordsGamesLeft)) {
    const Wording wording(state, week, out.gamesLeft, out.totalIn);
    putInWords(contenders, wording, static_cast<int>(out.gamesLeft.size()), total, rules.tieBreakerRule, out.players);
  }
  return out;
}

bool everythingIn(const StillPossible& still) { return still.gamesLeft.empty() && still.totalIn; }

std::string scenarioSentence(const ScenarioPlayer& player) {
  std::string out = "#" + std::to_string(player.number) + " " + player.name + " ";
  if (player.words.empty()) return out + "cannot finish 1st";
  for (std::size_t i = 0; i < player.words.size(); ++i) out += (i > 0 ? "; or " : "") + player.words[i];
  return out;
}

std::vector<std::string> wrappedLines(std::string_view text, int width, int indent) {
  std::vector<std::string> lines;
  std::string line;
  const auto room = [&] { return static_cast<std::size_t>(std::max(1, lines.empty() ? width : width - indent)); };
  const auto flush = [&] {
    lines.push_back((lines.empty() ? std::string{} : std::string(static_cast<std::size_t>(indent), ' ')) + line);
    line.clear();
  };
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end;
    if (!line.empty() && line.size() + 1 + word.size() > room()) flush();
    if (!line.empty()) line += ' ';
    line += word.substr(0, room() - line.size());
  }
  if (!line.empty()) flush();
  return lines;
}

}  // namespace poolsheets::scoring
