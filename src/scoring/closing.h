#pragma once
// The week's life in the records: a new week's picks, closing a week into the
// players' year-to-date fields, reopening it, and a new season. Each is one
// function from a state to the next state, or a refusal with its reason; the
// caller saves the state it gets back.

#include <cstdint>
#include <vector>

#include "scoring/refusable.h"
#include "state/shared_state.h"

namespace poolsheets::scoring {

// A 32-bit hash of every input of the week's scoring (the held picks and
// entries, which players have a sheet, the results, the total, the
// tie-breaker game and the control values the scoring reads: 8, 14, 17, 32,
// 52..57, 59), with the fields of the players with a sheet that a reopen
// takes back folded into its low 16 bits. The close stores it as it leaves
// the state; the reopen compares it.
std::uint32_t weekFingerprint(const SharedState& state, int week);

// The hash of the week's scoring inputs alone: what a close stored as the
// fingerprint before the records were folded in. A week closed that way can
// still be reopened, its records checked field by field.
std::uint32_t weekInputsFingerprint(const SharedState& state, int week);

// Closes the held week: needs a result for every game, the tie-breaker total
// and at least one sheet. Adds the week to the records of the players with a
// sheet, its remainder to the season pot, and moves the current week on.
// Refused when a sum would pass what its field or the season pot holds.
Refusable<SharedState> closeWeek(const SharedState& state, int week);

// Undoes the close of the last closed week, exactly, while its picks are
// still held and nothing the close used or wrote into the records has
// changed; a record found changed is named where it shows.
Refusable<SharedState> reopenWeek(const SharedState& state, int week);

// Makes the pick tables hold another week: empties every player's picks and
// entries and forgets the last close. Refused while the held week has sheets
// and is not closed, and for a week already closed. The same week: no change.
Refusable<SharedState> startWeekPicks(const SharedState& state, int week);

// Empties the held week's picks and entries (picks entered under the wrong
// week); refused when the week is closed.
Refusable<SharedState> clearHeldPicks(const SharedState& state);

struct NewSeason {
  SharedState state;
  std::int64_t seasonPotCleared = 0;
};
// Every year-to-date field to 0 (one more year for those who played), every
// pick, result, total and close forgotten, week 1. Players, settings, fees
// and the schedule stay.
NewSeason newSeason(const SharedState& state);

// Active players for the season standings, best first: total points, games
// right, then player number.
std::vector<int> standingsOrder(const SharedState& state);

}  // namespace poolsheets::scoring
