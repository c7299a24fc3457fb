#pragma once
// The player record: 226 bytes per player number inside the PlayerTable of the
// shared state, read and written in place at the suite's fixed offsets.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "state/player_fields.h"
#include "state/shared_state.h"

namespace poolsheets {

// A view of record n (0..99) of the shared state's PlayerTable.
class PlayerRecord {
 public:
  PlayerRecord(SharedState& state, int playerNumber);

  // A text field at its full stored width, trailing blanks included.
  std::string text(const RecordField& f) const;
  // Stored with the fixed-field rule (padded with blanks or cut to the width).
  void setText(const RecordField& f, std::string_view value);
  // A 16- or 32-bit field, little-endian at any offset.
  std::int32_t number(const RecordField& f) const;
  void setNumber(const RecordField& f, std::int32_t value);

  int playerNumber() const { return number_; }

 private:
  std::uint8_t* bytes() const;
  SharedState& state_;
  int number_;
};

bool isActivePlayer(const SharedState& state, int playerNumber);
// The lowest free number 1..99 that `taken` does not hold back; none when
// every number is active or taken.
std::optional<int> firstFreePlayerNumber(const SharedState& state, const std::function<bool(int)>& taken = {});
// The highest active number 99..1; 1 when none is active.
int highestActivePlayerNumber(const SharedState& state);
void startNewPlayerRecord(SharedState& state, int playerNumber);
// A record as deletion leaves it: blank texts, print individually yes,
// every other number 0. The player's weekly data is not touched.
void freePlayerRecord(SharedState& state, int playerNumber);
// Frees the record and clears the player's picks and entries.
void clearPlayerRecord(SharedState& state, int playerNumber);

// Read-only helpers for the reports and sheets.
std::string playerText(const SharedState& state, int playerNumber, const RecordField& f);
std::int32_t playerNumberField(const SharedState& state, int playerNumber, const RecordField& f);

// The order by name of the lookup and the reports: last name (15), first name
// (10) and middle initial (1), upper-cased, then the number right-aligned in
// two characters. The number closes every key, so no two keys are equal.
std::string nameSortKey(const SharedState& state, int playerNumber);
// The player number in the last two characters of a sort key.
int playerNumberInKey(const std::string& key);

}  // namespace poolsheets
