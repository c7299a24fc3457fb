/*
 * Composes every refusal text from fixed upper-case phrases and the numbers involved, each week
 * through weekText so it reads "WEEK n". Only heldWeekProblem reads the state; the others format
 * their arguments alone.
 */
#include "scoring/messages.h"

#include "scoring/held_week.h"
#include "state/schedule.h"

namespace poolsheets::scoring {

namespace {

std::string weekText(int week) { return "WEEK " + std::to_string(week); }

}  // namespace

std::string noSuchWeekMessage(int week) { return "THERE IS NO " + weekText(week); }
std::string weekClosedMessage(int week) { return weekText(week) + " IS CLOSED: REOPEN IT FIRST"; }
std::string weekAlreadyClosedMessage(int week) { return weekText(week) + " IS ALREADY CLOSED"; }
std::string picksNotClosedMessage(int week) { return weekText(week) + " PICKS ARE NOT CLOSED"; }
std::string noResultMessage(int week, int game) {
  return weekText(week) + " GAME " + std::to_string(game) + " HAS NO RESULT";
}
std::string noTotalMessage(int week) { return weekText(week) + " HAS NO TIE-BREAKER TOTAL"; }
std::string noSheetsMessage(int week) { return weekText(week) + " HAS NO SHEETS"; }
std::string noGamesMessage(int week) { return weekText(week) + " HAS NO GAMES"; }
std::string noWeekClosedMessage() { return "NO WEEK IS CLOSED"; }
std::string notLastClosedMessage(int week, int lastClosed) {
  return weekText(week) + " IS NOT THE LAST CLOSED WEEK: " + weekText(lastClosed) + " IS";
}
std::string weekNotClosedMessage(int week) { return weekText(week) + " IS NOT CLOSED"; }
std::string weekChangedMessage(int week) { return weekText(week) + " HAS CHANGED SINCE IT WAS CLOSED"; }
// The remainder is printed as a whole number of dollars with no separators.
std::string seasonPotSpentMessage(int week, std::int64_t remainder) {
  return weekText(week) + " PUT $" + std::to_string(remainder) + " IN THE SEASON POT, WHICH NOW HOLDS LESS";
}

namespace {

// The caller picks the word through the flag: value 32768 with limit 32767 gives "OVER", value
// -40000 with limit -32768 gives "UNDER", since the flag is only value > limit.
std::string pastLimit(std::string_view what, const std::string& value, const std::string& limit, bool over) {
  return std::string(what) + " WOULD BE " + value + (over ? ", OVER " : ", UNDER ") + limit;
}

std::string playerField(int player, std::string_view field) {
  return "PLAYER " + std::to_string(player) + " " + std::string(field);
}

}  // namespace

std::string seasonPotOverflowMessage(std::int64_t value, std::int64_t limit) {
  // Both amounts get a dollar sign here; the record form below leaves them bare.
  return pastLimit("THE SEASON POT", "$" + std::to_string(value), "$" + std::to_string(limit), value > limit);
}
std::string recordOverflowMessage(int player, std::string_view field, std::int64_t value, std::int64_t limit) {
  return pastLimit(playerField(player, field), std::to_string(value), std::to_string(limit), value > limit);
}
// Player 4, field ytdRight, value 3, added 5, week 5 gives "PLAYER 4 ytdRight IS 3, BELOW THE 5
// WEEK 5 ADDED".
std::string recordTakenBackMessage(int player, std::string_view field, std::int64_t value, std::int64_t added,
                                   int week) {
  return playerField(player, field) + " IS " + std::to_string(value) + ", BELOW THE " + std::to_string(added) + " " +
         weekText(week) + " ADDED";
}
std::string lastWeekPlayedChangedMessage(int player, std::int64_t value, int week) {
  return playerField(player, "lastWeekPlayed") + " IS " + std::to_string(value) + ", NOT " + weekText(week) +
         " AS THE CLOSE SET IT";
}
std::string recordsChangedMessage(int week) {
  return "THE RECORDS " + weekText(week) + " BOOKED HAVE CHANGED SINCE IT WAS CLOSED";
}

// The range check comes first, so a week outside the season is named as missing even while another
// is held; an empty string means the week is held. With week 5 asked and week 4 held: "WEEK 5
// PICKS ARE NOT HELD: THE PICKS ARE FOR WEEK 4".
std::string heldWeekProblem(const SharedState& state, int week) {
  if (week < 1 || week > weeksInSeason(state)) return noSuchWeekMessage(week);
  const int held = heldWeek(state);
  if (held == week) return {};
  if (held == 0) return "NO PICKS ARE HELD";
  return weekText(week) + " PICKS ARE NOT HELD: THE PICKS ARE FOR " + weekText(held);
}

}  // namespace poolsheets::scoring
