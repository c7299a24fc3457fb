/*
 * Builds the printed and JSON reports of a week's results and of the season standings, and runs
 * the scoring commands that read or change the SharedState. Each command takes the state and a
 * ScoringRequest and fills a ScoringReply: `out` for the text to print, `refusal` for why nothing
 * was done, `changed` when the state now differs, plus problems or warnings from imports.
 * set-result, clear-picks, close-week, reopen-week and new-season build the new state first and
 * assign it to `state` only once every check has passed, so a refusal leaves it untouched. Text
 * reports share helpers that pad code page 437 names to fixed columns, trim trailing blanks and
 * wrap sentences at 80 characters without splitting a player's name.
 */
#include "poolstate/scoring_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "poolstate/cp437_text.h"
#include "poolstate/picks_csv.h"
#include "poolstate/results_csv.h"
#include "poolstate/still_possible_json.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "scoring/messages.h"
#include "scoring/week_score.h"
#include "state/player_table.h"
#include "state/schedule.h"

namespace poolsheets::tools {

namespace {

using Json = nlohmann::ordered_json;

// A total no game reaches; a larger number is a typing mistake.
constexpr int kMaxTotal = 999;

// Whole dollars with no cents or separators: 1500 gives "$1500".
std::string dollars(std::int64_t amount) { return "$" + std::to_string(amount); }

// plural(1, "sheet", "sheets") gives "1 sheet"; 0 and 2 take the second word.
std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A code page 437 text padded or cut to a width, then shown as UTF-8.
std::string column(std::string_view bytes, std::size_t width) {
  // The width is counted in code page 437 bytes, one per character, so columns line up after
  // conversion even when the UTF-8 takes more bytes. A shorter name is padded with blanks: "SMITH"
  // at width 12 gains 7 blanks.
  std::string text(bytes.substr(0, width));
  text.resize(width, ' ');
  return shownCp437(text);
}

// One line of a table, without the blanks of empty columns at its end.
std::string line(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  std::string text = buffer;
  // The newline is taken off first so the blanks before it can be trimmed, then put back.
  const bool ended = text.ends_with('\n');
  if (ended) text.pop_back();
  // For a line of only blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return ended ? text + "\n" : text;
}

// Schedule team names may carry padding, so they are trimmed before being shown.
std::string teamShown(const std::string& name) { return shownCp437(trimmed(name)); }

// The width of a terminal and of every line the commands print.
constexpr std::size_t kLineWidth = 80;

// Characters of UTF-8 text, not bytes: an accented letter is one.
std::size_t shownWidth(std::string_view text) {
  std::size_t width = 0;
  // Only UTF-8 continuation bytes (10xxxxxx) are skipped, so each multi-byte character counts
  // once.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

// Stands for a blank that does not break a line: within a player's name.
constexpr char kNoBreak = '\x1f';

// The text's blanks made ones that never break.
std::string unbroken(std::string text) {
  std::replace(text.begin(), text.end(), ' ', kNoBreak);
  return text;
}

// A sentence in lines of at most 80 characters, broken at blanks; the lines
// after the first begin with `indent` blanks.
std::string wrapped(std::string_view text, std::size_t indent = 2) {
  std::string out, line;
  bool lineHasWord = false;
  std::size_t start = 0;
  // Text is split at single blanks; a run of blanks gives empty words, which are skipped, so the
  // output has single blanks only.
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // A word moves to a new line only if the line already holds one, so a single word wider than
    // 80 stays on its line. The indent counts toward the width: with indent 2, later lines hold at
    // most 78 characters of words.
    if (lineHasWord && shownWidth(line) + 1 + shownWidth(word) > kLineWidth) {
      out += line + "\n";
      line = std::string(indent, ' ');
      lineHasWord = false;
    }
    if (lineHasWord) line += ' ';
    line += word;
    lineHasWord = true;
  }
  // The last line is always added: an empty text gives just "\n".
  out += line + "\n";
  // Runs after every width is measured; one character replaces another, so the widths still hold.
  std::replace(out.begin(), out.end(), kNoBreak, ' ');
  return out;
}

// The week a command means: --week, else the held week's picks.
std::optional<int> heldOrGiven(const SharedState& state, const ScoringRequest& request, std::string& refusal) {
  // --week wins even when another week's picks are held.
  if (request.week) return *request.week;
  // A held week of 0 means no picks are held.
  if (int held = scoring::heldWeek(state); held != 0) return held;
  refusal = "NO PICKS ARE HELD";
  return std::nullopt;
}

// The names of the year-to-date fields, as the record names them.
struct SeasonField {
  const char* name;
  const RecordField* field;
};
// standingsJson writes each player's fields in this order, since ordered_json keeps insertion
// order.
constexpr SeasonField kSeasonFields[] = {
    {"ytdWeeksPlayed", &field::ytdWeeksPlayed},
    {"ytdRight", &field::ytdRight},
    {"ytdWrong", &field::ytdWrong},
    {"ytdTotalPoints", &field::ytdTotalPoints},
    {"ytdRegular1stCount", &field::ytdRegular1stCount},
    {"ytdRegular1stAmount", &field::ytdRegular1stAmount},
    {"ytdRegular2ndCount", &field::ytdRegular2ndCount},
    {"ytdRegular2ndAmount", &field::ytdRegular2ndAmount},
    {"ytdRegular3rdCount", &field::ytdRegular3rdCount},
    {"extraLong1", &field::extraLong1},  // the 3rd-place amount
    {"ytdRightOptionWeeks", &field::ytdRightOptionWeeks},
    {"ytdRightOptionWins", &field::ytdRightOptionWins},
    {"ytdRightOptionWinnings", &field::ytdRightOptionWinnings},
    {"ytdMondayTieWeeks", &field::ytdMondayTieWeeks},
    {"ytdMondayTieWins", &field::ytdMondayTieWins},
    {"ytdMondayTieWinnings", &field::ytdMondayTieWinnings},
};

// Who won a side option, and what each took.
std::string optionLine(const char* title, std::int64_t pot, const scoring::WeekScore& score,
                       scoring::OptionStatus scoring::PlayerWeek::*status,
                       std::int64_t scoring::PlayerWeek::*prize) {
  // status and prize are pointers to members, so one function serves both the games-right and the
  // Monday-night option.
  int entered = 0, won = 0;
  std::string winners;
  std::int64_t share = 0;
  for (const auto& p : score.players) {
    // Players who stayed out of the option are not counted as entered.
    if (p.*status == scoring::OptionStatus::Out) continue;
    ++entered;
    if (p.*status != scoring::OptionStatus::Won) continue;
    winners += (winners.empty() ? "" : ", ") + unbroken(shownCp437(p.name));
    // The prize of the last winner seen is printed as every winner's share.
    share = p.*prize;
    ++won;
  }
  // Nobody entered: an empty string, so the report leaves the line out.
  if (entered == 0) return "";
  // Before the total is in, many guesses may still share the lead: a list
  // of them would not fit a line.
  constexpr int kWinnersNamed = 3;
  // With 4 winners the names give way to "4 players".
  if (won > kWinnersNamed) winners = std::to_string(won) + " players";
  std::string out = std::string(title) + ": " + plural(entered, "player", "players") + ", pot " + dollars(pot);
  // Example: 5 entered, pot $50, two winners at $25 on a closed week gives "Games-right option: 5
  // players, pot $50; won by A, B ($25 each)"; an open week says "leading:" instead.
  if (won > 0) out += "; " + std::string(score.closed ? "won by " : "leading: ") + winners + " (" + dollars(share) +
                     (won > 1 ? " each)" : ")");
  return wrapped(out);
}

}  // namespace

std::string resultsText(const SharedState& state, int week, std::string& refusal) {
  // On failure the scorer's reason becomes the refusal and the report is empty.
  auto scored = scoring::scoreWeek(state, week);
  if (!scored) {
    refusal = scored.reason();
    return "";
  }
  const scoring::WeekScore& s = *scored;
  std::string out = "WEEK " + std::to_string(week) + " RESULTS" +
                    (s.closed ? " (CLOSED)\n" : " (UNOFFICIAL: THE WEEK IS OPEN)\n");
  std::string tieBreaker = "Tie-breaker: ";
  // tieBreakerGame is a 1-based position in `games`; 0 or any value past the end prints "no game".
  if (s.tieBreakerGame >= 1 && s.tieBreakerGame <= static_cast<int>(s.games.size())) {
    const auto& g = s.games[static_cast<std::size_t>(s.tieBreakerGame - 1)];
    tieBreaker += "game " + std::to_string(g.game) + ", " + teamShown(g.away) + " at " + teamShown(g.home);
  } else {
    tieBreaker += "no game";
  }
  out += wrapped(tieBreaker + (s.total ? ", total " + std::to_string(*s.total) : ", total not entered yet"));
  // The fee comes from the control value, not the score; the pot line reads like "Pot $120: 12
  // sheets at $10".
  const std::int64_t fee = state.control(cv::weeklyFee);
  out += "Pot " + dollars(s.pot) + ": " + plural(static_cast<std::int64_t>(s.players.size()), "sheet", "sheets") +
         " at " + dollars(fee) + "\n";
  if (s.unverified > 0)
    out += "Warning: " + std::to_string(s.unverified) + " of " + std::to_string(s.players.size()) +
           " sheets not verified (keyed once only)\n";
  out += optionLine("Games-right option", s.gamesRightPot, s, &scoring::PlayerWeek::gamesRightOption,
                    &scoring::PlayerWeek::gamesRightPrize);
  out += optionLine("Monday-night option", s.mondayTiePot, s, &scoring::PlayerWeek::mondayTieOption,
                    &scoring::PlayerWeek::mondayTiePrize);
  out += "Season pot " + std::string(s.closed ? "with" : "once") + " this week booked: " + dollars(s.seasonPot) + "\n";

  out += "\nGame  Away          Home          Result\n";
  for (const auto& g : s.games)
    out += line("%4d%c %s  %s  %s\n", g.game, g.game == s.tieBreakerGame ? '*' : ' ', column(trimmed(g.away), 12).c_str(),
                column(trimmed(g.home), 12).c_str(), scoring::resultWord(g.result));

  out += "\n" + line("%3s %2s %-27s %3s %3s %4s %4s %4s %6s %-3s %-3s %5s\n", "Pl", "No", "Name", "Rgt", "Wrg",
                     "Scor", "Gues", "Off", "Prize", "GR", "MT", "Due");
  // Unlike the JSON, the text table leaves a player's option column blank when they stayed out.
  auto option = [](scoring::OptionStatus st) {
    return st == scoring::OptionStatus::Out ? "" : scoring::optionWord(st);
  };
  for (const auto& p : s.players) {
    // The temporaries behind each c_str() live until the end of this full expression, so the
    // pointers stay valid through snprintf. Guess, distance, prize and due print blank when absent
    // or zero.
    out += line("%3d %2d %s %3d %3d %4d %4s %4s %6s %-3s %-3s %5s\n", p.place, p.number, column(p.name, 27).c_str(),
                p.right, p.wrong, p.score, p.guess ? std::to_string(*p.guess).c_str() : "",
                p.distance ? std::to_string(*p.distance).c_str() : "", p.prize ? dollars(p.prize).c_str() : "",
                option(p.gamesRightOption), option(p.mondayTieOption), p.due ? dollars(p.due).c_str() : "");
  }
  if (s.players.empty()) out += "No sheets yet.\n";
  if (!s.withoutSheet.empty()) {
    std::string missing = "No sheet (" + std::to_string(s.withoutSheet.size()) + "):";
    // Each entry but the last takes a comma; unbroken keeps "12 JOHN SMITH" together when the list
    // wraps.
    for (std::size_t i = 0; i < s.withoutSheet.size(); ++i) {
      const int p = s.withoutSheet[i];
      missing += " " + unbroken(std::to_string(p) + " " + shownCp437(scoring::poolPlayerName(state, p))) +
                 (i + 1 < s.withoutSheet.size() ? "," : "");
    }
    out += "\n" + wrapped(missing);
  }
  // The legend comes only with a table of sheets, and with no indent since it starts its own
  // paragraph.
  if (!s.players.empty())
    out += "\n" + wrapped("Off: the guess's distance from the total. GR, MT: the games-right and Monday-night "
                          "options. Due: what the player owes for the week.",
                          0);
  return out;
}

std::string resultsJson(const SharedState& state, int week, std::string& refusal) {
  auto scored = scoring::scoreWeek(state, week);
  if (!scored) {
    refusal = scored.reason();
    return "";
  }
  const scoring::WeekScore& s = *scored;
  Json out;
  out["week"] = s.week;
  out["closed"] = s.closed;
  // A total not yet entered is written as null, not left out.
  out["total"] = s.total ? Json(*s.total) : Json(nullptr);
  out["tieBreakerGame"] = s.tieBreakerGame;
  out["pot"] = s.pot;
  out["unverified"] = s.unverified;
  out["games"] = Json::array();
  for (const auto& g : s.games)
    out["games"].push_back({{"game", g.game},
                            {"away", utf8FromCp437(trimmed(g.away))},
                            {"home", utf8FromCp437(trimmed(g.home))},
                            {"result", scoring::resultWord(g.result)}});
  out["players"] = Json::array();
  for (const auto& p : s.players)
    out["players"].push_back({{"number", p.number},
                              {"name", utf8FromCp437(p.name)},
                              {"right", p.right},
                              {"wrong", p.wrong},
                              {"score", p.score},
                              {"guess", p.guess ? Json(*p.guess) : Json(nullptr)},
                              {"distance", p.distance ? Json(*p.distance) : Json(nullptr)},
                              {"place", p.place},
                              {"prize", p.prize},
                              {"gamesRightOption", scoring::optionWord(p.gamesRightOption)},
                              {"gamesRightPrize", p.gamesRightPrize},
                              {"mondayTieOption", scoring::optionWord(p.mondayTieOption)},
                              {"mondayTiePrize", p.mondayTiePrize},
                              {"due", p.due}});
  out["noSheet"] = Json::array();
  // Players of the pool who have no sheet for the week, with their numbers and names.
  for (const int p : s.withoutSheet)
    out["noSheet"].push_back({{"number", p}, {"name", utf8FromCp437(scoring::poolPlayerName(state, p))}});
  out["seasonPot"] = s.seasonPot;
  // Who can still win, while the week is open.
  if (!s.closed)
    if (const auto still = scoring::stillPossible(state, week)) out["stillPossible"] = stillPossibleJson(*still);
  // dump() with no indent writes one compact line.
  return out.dump() + "\n";
}

std::string standingsText(const SharedState& state) {
  // Before any week is closed the title has no week number.
  const int closed = state.control(cv::lastClosedWeek);
  std::string out = closed > 0 ? "SEASON STANDINGS AFTER WEEK " + std::to_string(closed) + "\n" : "SEASON STANDINGS\n";
  out += "Season pot: " + dollars(state.control(cv::seasonPot)) + "\n\n";
  out += line("%3s %2s %-27s %3s %5s %5s %6s %4s %3s %3s %7s\n", "Pl", "No", "Name", "Wks", "Right", "Wrong", "Points",
              "1st", "2nd", "3rd", "Won");
  const std::vector<int> order = scoring::standingsOrder(state);
  int place = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int p = order[i];
    auto n = [&](const RecordField& f) { return playerNumberField(state, p, f); };
    // Players equal on points and games right share the place.
    if (i == 0 || n(field::ytdTotalPoints) != playerNumberField(state, order[i - 1], field::ytdTotalPoints) ||
        n(field::ytdRight) != playerNumberField(state, order[i - 1], field::ytdRight))
      place = static_cast<int>(i) + 1;
    // The sum starts from an int64, so every addition is done in 64 bits. extraLong1 holds the
    // 3rd-place amount.
    const std::int64_t won = std::int64_t{n(field::ytdRegular1stAmount)} + n(field::ytdRegular2ndAmount) +
                             n(field::extraLong1) + n(field::ytdRightOptionWinnings) + n(field::ytdMondayTieWinnings);
    out += line("%3d %2d %s %3d %5d %5d %6d %4d %3d %3d %7s\n", place, p,
                column(scoring::poolPlayerName(state, p), 27).c_str(), n(field::ytdWeeksPlayed), n(field::ytdRight),
                n(field::ytdWrong), n(field::ytdTotalPoints), n(field::ytdRegular1stCount),
                n(field::ytdRegular2ndCount), n(field::ytdRegular3rdCount), dollars(won).c_str());
  }
  if (order.empty()) out += "No players yet.\n";
  return out;
}

std::string standingsJson(const SharedState& state) {
  Json players = Json::array();
  // The JSON has no place field; the players' order is the standings order.
  for (int p : scoring::standingsOrder(state)) {
    Json player;
    player["number"] = p;
    player["name"] = utf8FromCp437(scoring::poolPlayerName(state, p));
    for (const auto& f : kSeasonFields) player[f.name] = playerNumberField(state, p, *f.field);
    players.push_back(std::move(player));
  }
  Json out;
  out["players"] = std::move(players);
  return out.dump() + "\n";
}

ScoringReply importPicksCommand(SharedState& state, const ScoringRequest& request) {
  ScoringReply reply;
  // The copy lets `changed` report whether the import altered anything at all: importing the same
  // picks again gives false.
  const SharedState before = state;
  auto done = importPicks(state, {request.csvName, request.csv, request.week, request.transliterate}, reply.problems,
                          reply.refusal);
  // On failure the reply carries only the problems and refusal importPicks filled in.
  if (!done) return reply;
  reply.changed = state != before;
  reply.out = "poolstate: imported the picks of " + plural(done->players, "player", "players") + " for week " +
              std::to_string(done->week) + ": " + plural(done->newSheets, "new sheet", "new sheets") + ", " +
              std::to_string(done->changedSheets) + " changed, " + std::to_string(done->unchangedSheets) +
              " unchanged; the week has " + plural(done->sheets, "sheet", "sheets") +
              (done->newWeek ? " (the tables held another week's picks before)" : "") + "\n";
  return reply;
}

ScoringReply exportPicksCommand(SharedState& state, const ScoringRequest&) {
  ScoringReply reply;
  // Refused when no week's picks are held.
  if (scoring::heldWeek(state) == 0) reply.refusal = "NO PICKS ARE HELD";
  else reply.out = exportPicks(state);
  return reply;
}

ScoringReply clearPicksCommand(SharedState& state, const ScoringRequest&) {
  ScoringReply reply;
  const int held = scoring::heldWeek(state);
  int sheets = 0;
  // The sheets are counted before clearing, since afterwards they are gone; with nothing held the
  // count is 0.
  for (int p = 1; p <= kMaxPlayers; ++p) sheets += held != 0 && scoring::hasSheet(state, p, held) ? 1 : 0;
  auto cleared = scoring::clearHeldPicks(state);
  if (!cleared) {
    reply.refusal = cleared.reason();
    return reply;
  }
  // Compared before the assignment, while `state` is still the old one.
  reply.changed = *cleared != state;
  state = std::move(cleared).value();
  reply.out = "poolstate: cleared " + plural(sheets, "sheet", "sheets") +
              (held != 0 ? " of week " + std::to_string(held) : "") + "\n";
  return reply;
}

ScoringReply importResultsCommand(SharedState& state, const ScoringRequest& request) {
  ScoringReply reply;
  ResultsImport import{request.csvName, request.csv, request.week, request.season, request.teamsName, request.teams};
  auto done = importResults(state, import, reply.problems);
  if (!done) return reply;
  reply.changed = done->results > 0;
  reply.warnings = done->warnings;
  std::string weeks;
  // The weeks imported, joined as "3, 4".
  for (int w : done->weeks) weeks += (weeks.empty() ? "" : ", ") + std::to_string(w);
  reply.out = "poolstate: imported " + plural(done->results, "result", "results") + " and " +
              plural(done->totals, "tie-breaker total", "tie-breaker totals");
  if (!weeks.empty()) reply.out += std::string(done->weeks.size() == 1 ? " in week " : " in weeks ") + weeks;
  if (done->notFinal > 0) reply.out += "; " + plural(done->notFinal, "game has", "games have") + " no final score yet";
  if (!done->warnings.empty())
    reply.out += "; " + plural(static_cast<std::int64_t>(done->warnings.size()), "score", "scores") +
                 " of closed weeks left alone";
  reply.out += "\n";
  return reply;
}

ScoringReply setResultCommand(SharedState& state, const ScoringRequest& request) {
  ScoringReply reply;
  // Three words: the week, then a game number or "total" or "tiebreaker", then the value.
  if (request.words.size() != 3) {
    reply.refusal = "set-result takes WEEK GAME RESULT, WEEK total N or WEEK tiebreaker G";
    return reply;
  }
  const std::string& weekText = request.words[0];
  const std::string what = lowerAscii(request.words[1]);
  const std::string value = lowerAscii(trimmed(request.words[2]));
  const auto week = wholeNumber(weekText);
  if (!week || *week < 1 || *week > weeksInSeason(state)) {
    reply.refusal = scoring::noSuchWeekMessage(week.value_or(0));
    // A week that is not a number at all replaces the no-such-week message.
    if (!week) reply.refusal = "\"" + weekText + "\" is not a week number";
    return reply;
  }
  // A locked week is refused before anything is changed.
  if (std::string locked = scoring::weekLockedReason(state, *week); !locked.empty()) {
    reply.refusal = locked;
    return reply;
  }
  const int games = gamesInWeek(state, *week);
  const std::string weekName = "week " + std::to_string(*week);
  // Every change goes to this copy; the refusals below return with `state` untouched.
  SharedState next = state;
  if (what == "total") {
    if (value == "none") {
      setTieBreakerTotal(next, *week, std::nullopt);
      reply.out = "poolstate: " + weekName + " has no tie-breaker total now\n";
    } else {
      const auto total = wholeNumber(value);
      if (!total || *total < 0 || *total > kMaxTotal) {
        reply.refusal = "the total \"" + request.words[2] + "\" is not points 0 to 999 (or none)";
        return reply;
      }
      setTieBreakerTotal(next, *week, *total);
      reply.out = "poolstate: " + weekName + " tie-breaker total " + std::to_string(*total) + "\n";
    }
  } else if (what == "tiebreaker") {
    const auto game = wholeNumber(value);
    // 0 is allowed and stands for the default game.
    if (!game || *game < 0 || *game > games) {
      reply.refusal = "the tie-breaker game \"" + request.words[2] + "\" is not 0 (the default) or one of the " +
                      plural(games, "game", "games") + " of " + weekName;
      return reply;
    }
    // The stored value is compared, not the effective game, so setting the same stored value
    // changes nothing.
    if (*game != storedTieBreakerGame(state, *week)) {
      setScheduleItem(next, *week, sched::weekSlot, sched::tieBreakerGame, *game);
      // The total was another game's points.
      if (scoring::tieBreakerGame(next, *week) != scoring::tieBreakerGame(state, *week))
        setTieBreakerTotal(next, *week, std::nullopt);
    }
    // The effective game is printed, so setting 0 shows the game the default resolves to.
    const int chosen = scoring::tieBreakerGame(next, *week);
    reply.out = "poolstate: " + weekName + " tie-breaker game " + std::to_string(chosen) +
                (*game == 0 ? " (the default)" : "");
    // Tells the user their total was taken back and how to enter it again.
    if (tieBreakerTotal(state, *week) && !tieBreakerTotal(next, *week))
      reply.out += "; its total is taken back: set-result " + weekText + " total N, or import-results, enters it";
    reply.out += "\n";
  } else {
    const auto game = wholeNumber(what);
    if (!game || *game < 1 || *game > games) {
      reply.refusal = "\"" + request.words[1] + "\" is not one of the " + plural(games, "game", "games") + " of " +
                      weekName + ", nor total or tiebreaker";
      return reply;
    }
    GameResult result;
    // Values were lowered, so "A", "H", "T" and "X" are accepted as well; "0" marks the game as
    // not in.
    if (value == "1" || value == "a") result = GameResult::AwayWon;
    else if (value == "2" || value == "h") result = GameResult::HomeWon;
    else if (value == "t") result = GameResult::Tie;
    else if (value == "x") result = GameResult::NoContest;
    else if (value == "0") result = GameResult::NotIn;
    else {
      reply.refusal = "the result \"" + request.words[2] +
                      "\" is not 1 (away team won), 2 (home team won), T (tie), X (no contest) or 0 (not in)";
      return reply;
    }
    setGameResult(next, *week, *game, result);
    // Team names come from the schedule, which this command does not change.
    reply.out = "poolstate: " + weekName + " game " + std::to_string(*game) + " " +
                teamShown(awayTeamName(state, *week, *game)) + " at " + teamShown(homeTeamName(state, *week, *game)) +
                ": " + scoring::resultWord(result) + "\n";
  }
  reply.changed = next != state;
  state = std::move(next);
  return reply;
}

ScoringReply resultsCommand(SharedState& state, const ScoringRequest& request) {
  ScoringReply reply;
  const auto week = heldOrGiven(state, request, reply.refusal);
  if (!week) return reply;
  // On a scoring failure the report is empty and the refusal holds the reason.
  reply.out = request.json ? resultsJson(state, *week, reply.refusal) : resultsText(state, *week, reply.refusal);
  return reply;
}

ScoringReply closeWeekCommand(SharedState& state, const ScoringRequest& request) {
  ScoringReply reply;
  const auto week = heldOrGiven(state, request, reply.refusal);
  if (!week) return reply;
  auto closed = scoring::closeWeek(state, *week);
  if (!closed) {
    reply.refusal = closed.reason();
    return reply;
  }
  // What the close booked: the week scored as it stood before it.
  const auto score = scoring::scoreWeek(state, *week);
  state = std::move(closed).value();
  // A successful close always changes the state.
  reply.changed = true;
  reply.out = "poolstate: week " + std::to_string(*week) + " closed: " +
              plural(static_cast<std::int64_t>(score->players.size()), "sheet", "sheets") + ", pot " +
              dollars(score->pot) + ", " + dollars(score->remainder) + " to the season pot, which holds " +
              dollars(state.control(cv::seasonPot)) + "; the current week is " +
              std::to_string(state.control(cv::currentWeek)) + "\n";
  return reply;
}

ScoringReply reopenWeekCommand(SharedState& state, const ScoringRequest& request) {
  ScoringReply reply;
  // Without --week, the last closed week is reopened.
  const int week = request.week.value_or(state.control(cv::lastClosedWeek));
  auto reopened = scoring::reopenWeek(state, week);
  if (!reopened) {
    reply.refusal = reopened.reason();
    return reply;
  }
  state = std::move(reopened).value();
  reply.changed = true;
  reply.out = "poolstate: week " + std::to_string(week) + " reopened; the current week is " +
              std::to_string(state.control(cv::currentWeek)) + "\n";
  return reply;
}

ScoringReply standingsCommand(SharedState& state, const ScoringRequest& request) {
  ScoringReply reply;
  reply.out = request.json ? standingsJson(state) : standingsText(state);
  return reply;
}

ScoringReply newSeasonCommand(SharedState& state, const ScoringRequest&) {
  ScoringReply reply;
  // newSeason is never refused; it returns the new state and the season pot it cleared.
  scoring::NewSeason season = scoring::newSeason(state);
  // A season already empty gives changed false.
  reply.changed = season.state != state;
  state = std::move(season.state);
  reply.out = "poolstate: a new season in week 1: year-to-date figures, picks and results cleared; "
              "the season pot of " + dollars(season.seasonPotCleared) + " was cleared\n";
  return reply;
}

}  // namespace poolsheets::tools
