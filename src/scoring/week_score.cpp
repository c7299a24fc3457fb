/*
 * Scores one held week into plain data. After refusing a week that is not held or money settings
 * that cannot be counted with, scoreWeek reads the rules and games and tallies every active
 * player's sheet. It ranks the sheets for the weekly pot, then ranks each offered side option's
 * entrants separately for that option's pot, and gathers all undivided remainders into one total.
 * Players stay in player-number order, with their sheets at matching positions, until every pot is
 * settled; only then are they sorted by place.
 */
#include "scoring/week_score.h"

#include <algorithm>
#include <cstdlib>

#include "scoring/held_week.h"
#include "scoring/messages.h"
#include "state/player_table.h"
#include "state/settings.h"

namespace poolsheets::scoring {

// NotIn breaks out of the switch, so it and any value the switch does not name end at the one "not
// in" return.
const char* resultWord(GameResult result) {
  switch (result) {
    case GameResult::AwayWon:
      return "away";
    case GameResult::HomeWon:
      return "home";
    case GameResult::Tie:
      return "tie";
    case GameResult::NoContest:
      return "no contest";
    case GameResult::NotIn:
      break;
  }
  return "not in";
}

const char* optionWord(OptionStatus status) {
  switch (status) {
    case OptionStatus::In:
      return "in";
    case OptionStatus::Won:
      return "won";
    case OptionStatus::Out:
      break;
  }
  return "out";
}

namespace {

// One side option: its entrants, ranked by their own standings, share its pot.
struct OptionRound {
  std::vector<std::size_t> entrants;  // indexes into the week's players
  std::vector<Standing> standings;
};

// Pays an option and marks its entrants; returns the option's pot.
std::int64_t settleOption(const OptionRound& round, std::int64_t fee, std::optional<std::int64_t> total,
                          TieBreakerRule rule, std::vector<PlayerWeek>& players, std::int64_t& remainder,
                          OptionStatus PlayerWeek::*status, std::int64_t PlayerWeek::*prize) {
  // With no entrants the option pays nothing, and every player's status and prize for it keep
  // their defaults, Out and 0.
  if (round.entrants.empty()) return 0;
  // Each entrant pays the fee once: 4 entrants at a fee of 2 make a pot of 8.
  const std::int64_t pot = fee * static_cast<std::int64_t>(round.entrants.size());
  const std::vector<int> places = placesOf(round.standings, total, rule);
  const PotShares shares = shareOptionPot(pot, places);
  for (std::size_t i = 0; i < round.entrants.size(); ++i) {
    PlayerWeek& p = players[round.entrants[i]];
    p.*status = places[i] == 1 ? OptionStatus::Won : OptionStatus::In;
    p.*prize = shares.shares[i];
  }
  // Added, not assigned: the weekly prizes' remainder is already in, and the second option adds to
  // what the first left.
  remainder += shares.remainder;
  return pot;
}

}  // namespace

Refusable<WeekScore> scoreWeek(const SharedState& state, int week) {
  if (std::string why = heldWeekProblem(state, week); !why.empty()) return Refusal{why};
  if (std::string why = scoringSettingsProblem(state); !why.empty()) return Refusal{why};

  const WeekRules rules = readRules(state);
  const WeekGames games = readGames(state, week);
  WeekScore out;
  out.week = week;
  out.closed = isWeekClosed(state, week);
  out.total = tieBreakerTotal(state, week);
  out.tieBreakerGame = tieBreakerGame(state, week);
  for (int g = 1; g <= games.games; ++g)
    out.games.push_back({g, awayTeamName(state, week, g), homeTeamName(state, week, g),
                         games.results[static_cast<std::size_t>(g)]});

  std::vector<Sheet> sheets;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    if (!isActivePlayer(state, p)) continue;
    Sheet sheet = readSheet(state, p);
    if (!sheetTakesPart(sheet, games.games, rules)) {
      out.withoutSheet.push_back(p);
      continue;
    }
    const SheetTally tally = tallySheet(sheet, games, rules.pointsColumn);
    PlayerWeek pw;
    pw.number = p;
    pw.name = poolPlayerName(state, p);
    pw.right = tally.right;
    pw.wrong = tally.wrong;
    pw.score = tally.score;
    pw.guess = sheet.guess;
    // Without both a guess and a total the distance stays empty; a guess of 45 against a total of
    // 49 gives 4.
    if (sheet.guess && out.total) pw.distance = std::abs(*sheet.guess - *out.total);
    // A player prepaid through this week or a later one owes no weekly fee; with a fee of 5 and an
    // entered, offered games-right option at 2, the due is 7, or 2 when prepaid.
    const bool prepaid = playerNumberField(state, p, field::weekPrepaidThrough) >= week;
    pw.due = (prepaid ? 0 : rules.weeklyFee) + (sheet.gamesRightOption && rules.gamesRightOffered ? rules.gamesRightFee : 0) +
             (sheet.mondayTieOption && rules.mondayTieOffered ? rules.mondayTieFee : 0);
    out.players.push_back(std::move(pw));
    sheets.push_back(std::move(sheet));
    out.unverified += sheetVerified(state, p) ? 0 : 1;
  }

  const std::optional<std::int64_t> total = out.total;
  std::vector<Standing> standings;
  for (const auto& p : out.players) standings.push_back({p.score, p.guess});
  const std::vector<int> places = placesOf(standings, total, rules.tieBreakerRule);
  out.pot = rules.weeklyFee * static_cast<std::int64_t>(out.players.size());
  const PotShares prizes = sharePrizes(out.pot, rules.prizePercents, places);
  out.remainder = prizes.remainder;
  for (std::size_t i = 0; i < out.players.size(); ++i) {
    out.players[i].place = places[i];
    out.players[i].prize = prizes.shares[i];
  }

  // The games-right option counts games right, not points; the other one the
  // guess alone, whatever the score.
  OptionRound gamesRight, mondayTie;
  // Entrants are recorded by position in out.players, which still matches sheets; a sheet entered
  // in an option that is not offered takes no part in it.
  for (std::size_t i = 0; i < out.players.size(); ++i) {
    if (rules.gamesRightOffered && sheets[i].gamesRightOption) {
      gamesRight.entrants.push_back(i);
      gamesRight.standings.push_back({out.players[i].right, out.players[i].guess});
    }
    if (rules.mondayTieOffered && sheets[i].mondayTieOption) {
      mondayTie.entrants.push_back(i);
      // A score of 0 for everyone leaves the guess alone to decide the places.
      mondayTie.standings.push_back({0, out.players[i].guess});
    }
  }
  out.gamesRightPot = settleOption(gamesRight, rules.gamesRightFee, total, rules.tieBreakerRule, out.players,
                                   out.remainder, &PlayerWeek::gamesRightOption, &PlayerWeek::gamesRightPrize);
  out.mondayTiePot = settleOption(mondayTie, rules.mondayTieFee, total, rules.tieBreakerRule, out.players,
                                  out.remainder, &PlayerWeek::mondayTieOption, &PlayerWeek::mondayTiePrize);

  // The sort comes last because the options' entrant indexes point at the unsorted positions;
  // stable sorting keeps equal places in player-number order.
  std::stable_sort(out.players.begin(), out.players.end(),
                   [](const PlayerWeek& a, const PlayerWeek& b) { return a.place < b.place; });
  const std::int64_t seasonPot = state.control(cv::seasonPot);
  // An open week's remainder is added to show the season pot as it would stand once booked; a
  // closed week's stored pot is shown as it is.
  out.seasonPot = out.closed ? seasonPot : seasonPot + out.remainder;
  return out;
}

std::string weekLockedReason(const SharedState& state, int week) {
  return isWeekClosed(state, week) ? weekClosedMessage(week) : std::string{};
}

}  // namespace poolsheets::scoring
