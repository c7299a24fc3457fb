#pragma once
// Who can still win an open week: for every player with a sheet, the places
// (1st, 2nd, 3rd, alone or shared) that some way of ending the games left
// and some tie-breaker total still give, how many of those ways give each
// place, and, while few games are left, the conditions in words. A game left
// is taken as won by one team or the other: a tie is not considered.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/refusable.h"
#include "state/shared_state.h"

namespace poolsheets::scoring {

// With at most this many games left the ways to 1st are put in words; with
// more there are too many to read, and the counts say it.
inline constexpr int kWordsGamesLeft = 4;

struct ScenarioPlayer {
  int number = 0;
  std::string name;  // as the results show it
  // Some way of ending the games left, with some total while the total is
  // not in, gives the place, alone or shared.
  bool first = false;
  bool second = false;
  bool third = false;
  // The ways of ending the games left in which some total gives the place.
  std::int64_t firstIn = 0;
  std::int64_t secondIn = 0;
  std::int64_t thirdIn = 0;
  // The ways to 1st with at most kWordsGamesLeft games left, one clause each
  // ("wins with Seattle (game 14) and a total of 49 or less; shares 1st with
  // #15 if the total is 50"); empty with more games left or no way to 1st.
  std::vector<std::string> words;
};

struct StillPossible {
  int week = 0;
  std::vector<int> gamesLeft;  // the games whose result is not in
  bool totalIn = false;        // the tie-breaker total is entered
  std::int64_t outcomes = 1;   // the ways the games left can end: 2 to the power of their number
  std::vector<ScenarioPlayer> players;  // every sheet, in the order of the results
};

// The held week as it stands. Refused as the week's scoring is.
Refusable<StillPossible> stillPossible(const SharedState& state, int week);

// Every result and the total are in: nothing is left to happen.
bool everythingIn(const StillPossible& still);

// "#25 Carol E Young wins with ...; or wins with ...", or "#25 Carol E Young
// cannot finish 1st".
std::string scenarioSentence(const ScenarioPlayer& player);

// Text broken at blanks into lines of at most `width` characters, every line
// after the first behind `indent` blanks; a word longer than a line is cut.
std::vector<std::string> wrappedLines(std::string_view text, int width, int indent);

}  // namespace poolsheets::scoring
