/*
 * Reads and writes player records in place inside the shared state's PlayerTable, one fixed-size
 * record per player number at number times kRecordSize. PlayerRecord is a view that checks the
 * number once, writes texts through the fixed-field rule and writes numbers low byte first; the
 * free functions read the same bytes through recordBytes without making a view. A record counts as
 * active when its status byte is 'A', and the number searches look only at 1 up to kMaxPlayers.
 * Records are reset in three strengths: starting keeps every number field, freeing zeroes them,
 * and clearing also wipes the player's picks and entries.
 */
#include "state/player_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "runtime/text.h"

namespace poolsheets {

namespace {

// The lowest number the searches below look at, so record 0 is never returned by them.
constexpr int kFirstPlayer = 1;
// PlayerEntries has entries 0..3; deletion empties 1..3 at most.
constexpr int kLastClearedEntry = kPlayerEntries - 1;
// PlayerPicks has games 0..18; a larger game count from control value 5 is
// capped so that a deletion never writes into the next player's picks.
constexpr int kLastPickGame = kPickGames - 1;

// Writes an empty string to each text field of playerFields, which setText pads with blanks to the
// field's width; number fields are left as they are.
void blankTexts(PlayerRecord& record) {
  for (const auto& f : playerFields())
    if (f.member.kind == RecordField::Text) record.setText(f.member, "");
}

// PlayerRecord's constructor and recordBytes call this before any offset is computed, so a bad
// number throws out_of_range instead of reaching past the table.
void checkPlayerNumber(int playerNumber) {
  if (playerNumber < 0 || playerNumber >= kPlayers) {
    throw std::out_of_range("player number outside the player table");
  }
}

const std::uint8_t* recordBytes(const SharedState& state, int playerNumber) {
  checkPlayerNumber(playerNumber);
  // Player 3, for example, starts 3 * 226 = 678 bytes into the table.
  return state.playerTable.data() + static_cast<std::size_t>(playerNumber) * kRecordSize;
}

std::string readText(const std::uint8_t* record, const RecordField& f) {
  // Returns all f.width bytes with nothing trimmed, so names keep their trailing blanks and the
  // sort keys line up column by column.
  return std::string(reinterpret_cast<const char*>(record + f.offset), static_cast<std::size_t>(f.width));
}

std::int32_t readNumber(const std::uint8_t* record, const RecordField& f) {
  const std::uint8_t* p = record + f.offset;
  switch (f.kind) {
    case RecordField::Int16:
      // Bytes 0x34, 0x12 read as 0x1234; going through uint16_t to int16_t makes 0xFF, 0xFF read
      // as -1.
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    case RecordField::Int32:
      // Built in uint32_t so the shift into the top byte is done unsigned before the value becomes
      // signed.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                       (static_cast<std::uint32_t>(p[2]) << 16) |
                                       (static_cast<std::uint32_t>(p[3]) << 24));
    case RecordField::Text:
      break;
  }
  // A Text field breaks out of the switch to here.
  throw std::logic_error("a text field read as a number");
}

}  // namespace

// The view holds a reference to the state, so it must not outlive it; the number is checked only
// here.
PlayerRecord::PlayerRecord(SharedState& state, int playerNumber) : state_(state), number_(playerNumber) {
  checkPlayerNumber(playerNumber);
}

// No check here: the constructor already held the number within the table.
std::uint8_t* PlayerRecord::bytes() const {
  return state_.playerTable.data() + static_cast<std::size_t>(number_) * kRecordSize;
}

std::string PlayerRecord::text(const RecordField& f) const { return readText(bytes(), f); }

void PlayerRecord::setText(const RecordField& f, std::string_view value) {
  if (f.kind != RecordField::Text) throw std::logic_error("a number field written as text");
  const std::string fixed = runtime::fixedField(value, static_cast<std::size_t>(f.width));
  // fixedField gives exactly f.width characters, so the copy stays inside the field.
  std::copy(fixed.begin(), fixed.end(), bytes() + f.offset);
}

std::int32_t PlayerRecord::number(const RecordField& f) const { return readNumber(bytes(), f); }

void PlayerRecord::setNumber(const RecordField& f, std::int32_t value) {
  if (f.kind == RecordField::Text) throw std::logic_error("a text field written as a number");
  // Low byte first, whatever the offset; a 16-bit field keeps the low 16 bits.
  auto bits = static_cast<std::uint32_t>(value);
  std::uint8_t* p = bytes() + f.offset;
  // Writes f.width bytes: 0x12345678 in a 16-bit field stores 0x78, 0x56, so anything above 32767
  // reads back changed.
  for (int i = 0; i < f.width; ++i) {
    p[i] = static_cast<std::uint8_t>(bits & 0xFFu);
    bits >>= 8;
  }
}

bool isActivePlayer(const SharedState& state, int playerNumber) {
  return recordBytes(state, playerNumber)[field::status.offset] == 'A';
}

std::optional<int> firstFreePlayerNumber(const SharedState& state, const std::function<bool(int)>& taken) {
  for (int n = kFirstPlayer; n <= kMaxPlayers; ++n) {
    // An empty `taken` fails the first half of the test, so with the default argument only active
    // records count as used.
    if (!isActivePlayer(state, n) && !(taken && taken(n))) return n;
  }
  return std::nullopt;
}

int highestActivePlayerNumber(const SharedState& state) {
  for (int n = kMaxPlayers; n >= kFirstPlayer; --n) {
    if (isActivePlayer(state, n)) return n;
  }
  // Also 1 when only player 1 is active, so callers cannot tell the two apart.
  return kFirstPlayer;
}

void startNewPlayerRecord(SharedState& state, int playerNumber) {
  PlayerRecord record(state, playerNumber);
  // The statistics stay: another program of the suite may already have counted
  // weeks for this number.
  blankTexts(record);
  record.setNumber(field::printIndividually, kSet);
}

void freePlayerRecord(SharedState& state, int playerNumber) {
  PlayerRecord record(state, playerNumber);
  blankTexts(record);
  // This loop also zeroes printIndividually, which is why the next line sets it again.
  for (const auto& f : playerFields())
    if (f.member.kind != RecordField::Text) record.setNumber(f.member, 0);
  record.setNumber(field::printIndividually, kSet);
}

void clearPlayerRecord(SharedState& state, int playerNumber) {
  freePlayerRecord(state, playerNumber);

  // The verified mark went with the sheet: a number given to someone else
  // later must not start with a sheet vouched for.
  state.pick(playerNumber, 0, pickItem::verified) = 0;
  // A negative control value gives 0 games and skips the loop; the entry at index 0 and game 0's
  // choice and points are never touched here.
  const int games = std::clamp(state.control(cv::slotsPerWeek), 0, kLastPickGame);
  for (int game = 1; game <= games; ++game) {
    state.pick(playerNumber, game, pickItem::choice) = 0;
    state.pick(playerNumber, game, pickItem::points) = 0;
    if (game <= kLastClearedEntry) state.playerEntry(playerNumber, game).clear();
  }
}

std::string playerText(const SharedState& state, int playerNumber, const RecordField& f) {
  return readText(recordBytes(state, playerNumber), f);
}

std::int32_t playerNumberField(const SharedState& state, int playerNumber, const RecordField& f) {
  return readNumber(recordBytes(state, playerNumber), f);
}

std::string nameSortKey(const SharedState& state, int playerNumber) {
  // Each name field keeps its full stored width, so keys compare by last name first, then first
  // name, then initial; the two number characters come from the right of numberText's result.
  return runtime::upperCase(playerText(state, playerNumber, field::lastName)) +
         runtime::upperCase(playerText(state, playerNumber, field::firstName)) +
         runtime::upperCase(playerText(state, playerNumber, field::middleInitial)) +
         runtime::right(runtime::numberText(playerNumber), 2);
}

int playerNumberInKey(const std::string& key) {
  // Only meaningful for a key built by nameSortKey.
  return static_cast<int>(runtime::wholeNumberFromText(runtime::right(key, 2)));
}

}  // namespace poolsheets
