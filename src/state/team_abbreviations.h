#pragma once
// Short names for the teams of one week, for reports that have a few columns
// a team (the master pick sheet's grid). A name's abbreviation comes from its
// words: a word of one or two characters is kept whole (it is one already:
// "NY", "LA", "ST"), every longer word gives its first letter, and a name of
// one word gives its first letters: NEW ENGLAND "NE", NEW ORLEANS "NO",
// NY GIANTS "NYG", LA RAMS "LAR", DALLAS "DAL". Within the week no two names
// share one: when two would, the first in the list keeps it and the other
// takes the first free one of the initials of its words, letters of its name
// in their order (its first letter first), its first letter with a number.

#include <cstddef>
#include <string>
#include <vector>

#include "state/shared_state.h"

namespace poolsheets {

// The widest abbreviation; narrower ones are asked for where 3 does not fit.
inline constexpr std::size_t kTeamAbbreviationWidth = 3;

// One abbreviation per name, in code page 437 capitals and at most `width`
// (2 or 3) characters; equal names share theirs, an empty name gets none.
std::vector<std::string> teamAbbreviations(const std::vector<std::string>& names,
                                           std::size_t width = kTeamAbbreviationWidth);

// The abbreviations of a week's games, each game's away and home team,
// unique within the week.
struct GameAbbreviations {
  std::string away;
  std::string home;
};
// Games 1..gamesInWeek at index 0...
std::vector<GameAbbreviations> weekTeamAbbreviations(const SharedState& state, int week,
                                                     std::size_t width = kTeamAbbreviationWidth);

}  // namespace poolsheets
