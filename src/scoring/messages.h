#pragma once
// Every refusal of the scoring, in the pool manager's words, in one place.

#include <cstdint>
#include <string>
#include <string_view>

#include "state/shared_state.h"

namespace poolsheets::scoring {

std::string noSuchWeekMessage(int week);           // "THERE IS NO WEEK 25"
std::string weekClosedMessage(int week);           // "WEEK 5 IS CLOSED: REOPEN IT FIRST"
std::string weekAlreadyClosedMessage(int week);    // "WEEK 5 IS ALREADY CLOSED"
std::string picksNotClosedMessage(int week);       // "WEEK 5 PICKS ARE NOT CLOSED"
std::string noResultMessage(int week, int game);   // "WEEK 5 GAME 3 HAS NO RESULT"
std::string noTotalMessage(int week);              // "WEEK 5 HAS NO TIE-BREAKER TOTAL"
std::string noSheetsMessage(int week);             // "WEEK 5 HAS NO SHEETS"
std::string noGamesMessage(int week);              // "WEEK 5 HAS NO GAMES"
std::string noWeekClosedMessage();                 // "NO WEEK IS CLOSED"
std::string notLastClosedMessage(int week, int lastClosed);
std::string weekNotClosedMessage(int week);        // "WEEK 5 IS NOT CLOSED"
std::string weekChangedMessage(int week);          // "WEEK 5 HAS CHANGED SINCE IT WAS CLOSED"
// "WEEK 5 PUT $12 IN THE SEASON POT, WHICH NOW HOLDS LESS"
std::string seasonPotSpentMessage(int week, std::int64_t remainder);
// What a close would take past its range, and the range's end it passes:
// "THE SEASON POT WOULD BE $1000000008, OVER $999999999",
// "PLAYER 7 ytdRight WOULD BE 32768, OVER 32767".
std::string seasonPotOverflowMessage(std::int64_t value, std::int64_t limit);
std::string recordOverflowMessage(int player, std::string_view field, std::int64_t value, std::int64_t limit);
// A record changed since the week was closed, as far as it shows:
// "PLAYER 4 ytdRegular1stAmount IS 0, BELOW THE 77 WEEK 5 ADDED",
// "PLAYER 4 lastWeekPlayed IS 3, NOT WEEK 5 AS THE CLOSE SET IT",
// "THE RECORDS WEEK 5 BOOKED HAVE CHANGED SINCE IT WAS CLOSED".
std::string recordTakenBackMessage(int player, std::string_view field, std::int64_t value, std::int64_t added,
                                   int week);
std::string lastWeekPlayedChangedMessage(int player, std::int64_t value, int week);
std::string recordsChangedMessage(int week);

// The week's picks are the ones the tables hold; otherwise why not.
std::string heldWeekProblem(const SharedState& state, int week);

}  // namespace poolsheets::scoring
