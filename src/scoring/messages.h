#pragma once
// Every refusal of the scoring, in the pool manager's words, in one place.

#include <cstdint>
#include <string>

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

// The week's picks are the ones the tables hold; otherwise why not.
std::string heldWeekProblem(const SharedState& state, int week);

}  // namespace poolsheets::scoring
