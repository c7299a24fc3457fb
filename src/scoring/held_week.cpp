/*
 * Turns the held week's parts of the shared state into typed values and back: rules from control
 * values, games and results from the schedule, and each player's sheet from pick slots and text
 * entries. readSheet parses the text entries with guessFromText and optionEntered, and writeSheet
 * writes them back in the form those parsers accept. hasSheet joins readSheet, the week's game
 * count and readRules, and sheetsIn runs it over every player slot. The verified mark lives in the
 * pick slot of game 0.
 */
#include "scoring/held_week.h"

#include <algorithm>

#include "state/player_table.h"
#include "state/schedule.h"

namespace poolsheets::scoring {

namespace {

// A guess has at most this many digits; more would not be a football score
// and could not be counted with.
constexpr std::size_t kMaxGuessDigits = 9;

// Strips only space characters, not tabs: "  12 " gives "12", and an empty or all-blank text gives
// empty. When a non-blank exists, find_last_not_of lands at or after first, so the length is at
// least 1.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// A stored value outside 0..kMaxWeeks is pinned into range: a negative one reads as 0, no week
// held.
int heldWeek(const SharedState& state) { return std::clamp(state.control(cv::picksWeek), 0, kMaxWeeks); }

WeekRules readRules(const SharedState& state) {
  WeekRules r;
  r.pointsColumn = state.control(cv::pointsColumn) != 0;
  r.gamesRightOffered = state.control(cv::gamesRightOption) != 0;
  r.mondayTieOffered = state.control(cv::mondayTieOption) != 0;
  r.mondayNight = state.control(cv::mondayNightTieBreaker) != 0;
  r.weeklyFee = state.control(cv::weeklyFee);
  r.prizePercents = {state.control(cv::firstPrizePercent), state.control(cv::secondPrizePercent),
                     state.control(cv::thirdPrizePercent)};
  r.gamesRightFee = state.control(cv::gamesRightOptionFee);
  r.mondayTieFee = state.control(cv::mondayTieOptionFee);
  // Only a stored 1 selects NotOver; 0, 2 or any other value scores by Closest.
  r.tieBreakerRule = state.control(cv::tieBreakerRule) == 1 ? TieBreakerRule::NotOver : TieBreakerRule::Closest;
  return r;
}

WeekGames readGames(const SharedState& state, int week) {
  WeekGames w;
  w.games = gamesInWeek(state, week);
  for (int g = 1; g <= w.games; ++g) w.results[static_cast<std::size_t>(g)] = gameResult(state, week, g);
  return w;
}

// Searching from the last game down makes the latest Monday game win: with Monday games 15 and 16
// of 16 it gives 16, with only game 14 on Monday, 14. No Monday game, or the option off, falls
// through to the last game.
int defaultTieBreakerGame(const SharedState& state, int week) {
  const int games = gamesInWeek(state, week);
  if (state.control(cv::mondayNightTieBreaker) != 0)
    for (int g = games; g >= 1; --g)
      if (dayCode(state, week, g) == kMonday) return g;
  return games;
}

int tieBreakerGame(const SharedState& state, int week) {
  const int chosen = storedTieBreakerGame(state, week);
  // A stored choice of 0, or one past the week's count after the schedule shrank, falls back to
  // the default.
  if (chosen >= 1 && chosen <= gamesInWeek(state, week)) return chosen;
  return defaultTieBreakerGame(state, week);
}

std::optional<std::int64_t> guessFromText(const std::string& text) {
  const std::string digits = trimmed(text);
  // Nine digits at most keep the value below 1,000,000,000, so the loop cannot overflow; "4 2"
  // fails at the inner blank and "-5" at the sign.
  if (digits.empty() || digits.size() > kMaxGuessDigits) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool optionEntered(const std::string& text) {
  const std::string t = trimmed(text);
  // Only a single X counts; "XX" or "Y" read as not entered.
  return t == "X" || t == "x";
}

Sheet readSheet(const SharedState& state, int player) {
  Sheet s;
  // All kMaxGames slots are read, not just the week's games, so a sheet keeps picks past the
  // week's count.
  for (int g = 1; g <= kMaxGames; ++g) {
    s.picks[static_cast<std::size_t>(g)] = state.pick(player, g, pickItem::choice);
    s.points[static_cast<std::size_t>(g)] = state.pick(player, g, pickItem::points);
  }
  s.guess = guessFromText(state.playerEntry(player, sheetEntry::guess));
  s.gamesRightOption = optionEntered(state.playerEntry(player, sheetEntry::gamesRightOption));
  s.mondayTieOption = optionEntered(state.playerEntry(player, sheetEntry::mondayTieOption));
  return s;
}

void writeSheet(SharedState& state, int player, const Sheet& sheet) {
  // The comparison runs before any write and through readSheet, so it compares parsed values:
  // rewriting a sheet whose option text was " x " with the option set keeps the mark, while a
  // changed pick or guess clears it.
  if (readSheet(state, player) != sheet) state.pick(player, 0, pickItem::verified) = 0;
  for (int g = 1; g <= kMaxGames; ++g) {
    state.pick(player, g, pickItem::choice) = sheet.picks[static_cast<std::size_t>(g)];
    state.pick(player, g, pickItem::points) = sheet.points[static_cast<std::size_t>(g)];
  }
  // A guess is stored as plain decimal digits, so one that guessFromText produced reads back the
  // same; no guess stores an empty entry.
  state.playerEntry(player, sheetEntry::guess) = sheet.guess ? std::to_string(*sheet.guess) : std::string{};
  state.playerEntry(player, sheetEntry::gamesRightOption) = sheet.gamesRightOption ? "X" : "";
  state.playerEntry(player, sheetEntry::mondayTieOption) = sheet.mondayTieOption ? "X" : "";
}

bool sheetTakesPart(const Sheet& sheet, int games, const WeekRules& rules) {
  // The clamp keeps the loop inside the pick arrays whatever count the week reports.
  for (int g = 1; g <= std::clamp(games, 0, kMaxGames); ++g)
    if (isPick(sheet.picks[static_cast<std::size_t>(g)])) return true;
  // A guess alone makes a sheet take part even with no pick; an entered option counts only when
  // the pool offers it.
  return sheet.guess.has_value() || (sheet.gamesRightOption && rules.gamesRightOffered) ||
         (sheet.mondayTieOption && rules.mondayTieOffered);
}

bool hasSheet(const SharedState& state, int player, int week) {
  return isActivePlayer(state, player) &&
         sheetTakesPart(readSheet(state, player), gamesInWeek(state, week), readRules(state));
}

bool sheetVerified(const SharedState& state, int player) { return state.pick(player, 0, pickItem::verified) == 1; }

void markSheetVerified(SharedState& state, int player) { state.pick(player, 0, pickItem::verified) = 1; }

SheetsIn sheetsIn(const SharedState& state, int week) {
  SheetsIn in;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    // Every player slot from 1 up is checked; only sheets that hasSheet accepts count, and
    // verified counts only a mark of exactly 1.
    if (!hasSheet(state, p, week)) continue;
    ++in.sheets;
    in.verified += sheetVerified(state, p) ? 1 : 0;
  }
  return in;
}

SheetTally tallyAgainstWeek(const SharedState& state, int week, const Sheet& sheet) {
  return tallySheet(sheet, readGames(state, week), readRules(state).pointsColumn);
}

std::string poolPlayerName(const SharedState& state, int player) {
  std::string name;
  // Each part is trimmed and skipped when empty, so parts "A", " ", "B" give "A B" with no double
  // blank.
  for (const auto* f : {&field::firstName, &field::middleInitial, &field::lastName}) {
    const std::string part = trimmed(playerText(state, player, *f));
    if (part.empty()) continue;
    if (!name.empty()) name += ' ';
    name += part;
  }
  return name;
}

}  // namespace poolsheets::scoring
