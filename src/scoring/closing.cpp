#include "scoring/closing.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "scoring/held_week.h"
#include "scoring/messages.h"
#include "scoring/week_score.h"
#include "state/player_table.h"
#include "state/schedule.h"
#include "state/settings.h"

namespace poolsheets::scoring {

namespace {

// FNV-1a, 32 bits: small, stable across builds and platforms.
class Fingerprint {
 public:
  void add(std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
      byte(static_cast<std::uint8_t>(bits & 0xFFu));
      bits >>= 8;
    }
  }
  void add(const std::string& text) {
    add(static_cast<std::int64_t>(text.size()));
    for (char c : text) byte(static_cast<std::uint8_t>(c));
  }
  std::uint32_t value() const { return hash_; }

 private:
  void byte(std::uint8_t b) {
    hash_ ^= b;
    hash_ *= 16777619u;
  }
  std::uint32_t hash_ = 2166136261u;
};

// The control values the week's scoring reads.
constexpr std::array kScoringControls{cv::pointsColumn,        cv::gamesRightOption,   cv::mondayTieOption,
                                      cv::mondayNightTieBreaker, cv::weeklyFee,        cv::firstPrizePercent,
                                      cv::secondPrizePercent,  cv::thirdPrizePercent,  cv::gamesRightOptionFee,
                                      cv::mondayTieOptionFee,  cv::tieBreakerRule};

// The fingerprint's low 16 bits also carry the records the close leaves:
// all 32 bits change with the week's inputs, only these with the records, so
// a reopen can tell which of the two changed.
constexpr std::uint32_t kRecordsPart = 0xFFFFu;

void addTo(PlayerRecord& record, const RecordField& f, std::int64_t delta) {
  record.setNumber(f, static_cast<std::int32_t>(record.number(f) + delta));
}

// One sum the week adds to a player's record.
struct Booking {
  int player;
  const RecordField* field;
  std::int64_t amount;
};

// What the close adds to the records of the players with a sheet, player by
// player in number order, each player's fields in record order; the reopen
// takes the same back.
std::vector<Booking> weekBookings(const WeekScore& score) {
  static constexpr std::array<const RecordField*, 3> kPlaceCount{&field::ytdRegular1stCount,
                                                                 &field::ytdRegular2ndCount,
                                                                 &field::ytdRegular3rdCount};
  // The record has no field for a 3rd-place amount; extraLong1 keeps it.
  static constexpr std::array<const RecordField*, 3> kPlaceAmount{&field::ytdRegular1stAmount,
                                                                  &field::ytdRegular2ndAmount, &field::extraLong1};
  std::vector<const PlayerWeek*> players;
  for (const PlayerWeek& p : score.players) players.push_back(&p);
  std::sort(players.begin(), players.end(), [](const PlayerWeek* a, const PlayerWeek* b) { return a->number < b->number; });
  std::vector<Booking> out;
  for (const PlayerWeek* p : players) {
    std::vector<Booking> b{{p->number, &field::ytdRight, p->right},
                           {p->number, &field::ytdWrong, p->wrong},
                           {p->number, &field::ytdTotalPoints, p->score},
                           {p->number, &field::ytdWeeksPlayed, 1}};
    if (p->place >= 1 && p->place <= kPrizePlaces) {
      b.push_back({p->number, kPlaceCount[static_cast<std::size_t>(p->place - 1)], 1});
      b.push_back({p->number, kPlaceAmount[static_cast<std::size_t>(p->place - 1)], p->prize});
    }
    if (p->gamesRightOption != OptionStatus::Out) {
      b.push_back({p->number, &field::ytdRightOptionWeeks, 1});
      if (p->gamesRightOption == OptionStatus::Won) b.push_back({p->number, &field::ytdRightOptionWins, 1});
      b.push_back({p->number, &field::ytdRightOptionWinnings, p->gamesRightPrize});
    }
    if (p->mondayTieOption != OptionStatus::Out) {
      b.push_back({p->number, &field::ytdMondayTieWeeks, 1});
      if (p->mondayTieOption == OptionStatus::Won) b.push_back({p->number, &field::ytdMondayTieWins, 1});
      b.push_back({p->number, &field::ytdMondayTieWinnings, p->mondayTiePrize});
    }
    std::sort(b.begin(), b.end(), [](const Booking& x, const Booking& y) { return x.field->offset < y.field->offset; });
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

std::int64_t fieldValue(const SharedState& state, const Booking& b) {
  return playerNumberField(state, b.player, *b.field);
}

// Why the close cannot write what it would: a year-to-date field or the
// season pot would pass what it holds. Nothing is written with a wrapped
// value; empty when every sum fits.
std::string overflowProblem(const SharedState& state, const std::vector<Booking>& bookings, std::int64_t remainder) {
  for (const Booking& b : bookings) {
    const std::int64_t next = fieldValue(state, b) + b.amount;
    if (!b.field->holds(next))
      return recordOverflowMessage(b.player, playerFieldOf(*b.field).name, next,
                                   next > b.field->highest() ? b.field->highest() : b.field->lowest());
  }
  const Setting& pot = settingOf(cv::seasonPot);
  if (const std::int64_t next = std::int64_t{state.control(cv::seasonPot)} + remainder; !holds(pot, next))
    return seasonPotOverflowMessage(next, next > pot.high ? pot.high : pot.low);
  return {};
}

// Adds (sign 1) or takes back (sign -1) what the week books to the records.
void bookWeek(SharedState& state, const std::vector<Booking>& bookings, std::int64_t remainder, int sign) {
  for (const Booking& b : bookings) {
    PlayerRecord record(state, b.player);
    addTo(record, *b.field, sign * b.amount);
  }
  state.control(cv::seasonPot) = static_cast<std::int32_t>(state.control(cv::seasonPot) + sign * remainder);
}

// What a changed record of a closed week looks like from here: a field that
// holds less than the week added to it, or a last week played that is not
// the week. Empty when neither sign is seen: the change is then only in the
// fingerprint, and no field can be named.
std::string changedRecordProblem(const SharedState& state, int week, const std::vector<Booking>& bookings) {
  int player = 0;
  for (const Booking& b : bookings) {
    if (b.player != player) {
      player = b.player;
      const std::int32_t last = playerNumberField(state, player, field::lastWeekPlayed);
      if (last != week) return lastWeekPlayedChangedMessage(player, last, week);
    }
    const std::int64_t value = fieldValue(state, b);
    if (b.amount > 0 && value < b.amount)
      return recordTakenBackMessage(player, playerFieldOf(*b.field).name, value, b.amount, week);
  }
  return {};
}

void setWeekItem(SharedState& state, int week, int item, std::int32_t value) {
  setScheduleItem(state, week, sched::weekSlot, item, value);
}

void setKept(SharedState& state, std::int32_t currentWeek, std::int32_t lastClosedWeek) {
  setScheduleItem(state, sched::keptWeek, sched::weekSlot, sched::keptCurrentWeek, currentWeek);
  setScheduleItem(state, sched::keptWeek, sched::weekSlot, sched::keptLastClosedWeek, lastClosedWeek);
}

// Every player's picks (games 0..18, every entry) and entries 1..3.
void clearAllPicks(SharedState& state) {
  for (int p = 1; p <= kMaxPlayers; ++p) {
    for (int g = 0; g < kPickGames; ++g)
      for (int e = 0; e < kPickEntries; ++e) state.pick(p, g, e) = 0;
    for (int e : {sheetEntry::guess, sheetEntry::gamesRightOption, sheetEntry::mondayTieOption})
      state.playerEntry(p, e).clear();
  }
}

bool anySheet(const SharedState& state, int week) {
  for (int p = 1; p <= kMaxPlayers; ++p)
    if (hasSheet(state, p, week)) return true;
  return false;
}

}  // namespace

std::uint32_t weekInputsFingerprint(const SharedState& state, int week) {
  Fingerprint f;
  f.add(week);
  f.add(gamesInWeek(state, week));
  for (int g = 1; g <= kMaxGames; ++g) f.add(scheduleItem(state, week, g, sched::result));
  f.add(scheduleItem(state, week, sched::weekSlot, sched::tieBreakerTotal));
  f.add(storedTieBreakerGame(state, week));
  f.add(weekFlags(state, week) & kTotalEntered);
  for (int index : kScoringControls) f.add(state.control(index));
  for (int p = 1; p <= kMaxPlayers; ++p) {
    f.add(hasSheet(state, p, week) ? 1 : 0);
    for (int g = 1; g <= kMaxGames; ++g) {
      f.add(state.pick(p, g, pickItem::choice));
      f.add(state.pick(p, g, pickItem::points));
    }
    for (int e : {sheetEntry::guess, sheetEntry::gamesRightOption, sheetEntry::mondayTieOption})
      f.add(state.playerEntry(p, e));
  }
  return f.value();
}

namespace {

// What a reopen takes back from the records or restores in them: each field
// the week added to, and the last week played of each player with a sheet
// (as the close set it, and as it was before), folded to 16 bits. Fields the
// week added nothing to are not counted: the treasurer may pay out an old
// prize without keeping the week from being reopened.
std::uint32_t recordsHash(const SharedState& state, const std::vector<Booking>& bookings) {
  Fingerprint f;
  int player = 0;
  for (const Booking& b : bookings) {
    if (b.player != player) {
      player = b.player;
      f.add(player);
      f.add(playerNumberField(state, player, field::lastWeekPlayed));
      f.add(state.pick(player, 0, pickItem::keptLastWeekPlayed));
    }
    if (b.amount == 0) continue;
    f.add(b.field->offset);
    f.add(fieldValue(state, b));
  }
  return (f.value() ^ (f.value() >> 16)) & kRecordsPart;
}

std::uint32_t fingerprintOf(const SharedState& state, int week, const std::vector<Booking>& bookings) {
  return weekInputsFingerprint(state, week) ^ recordsHash(state, bookings);
}

}  // namespace

std::uint32_t weekFingerprint(const SharedState& state, int week) {
  const auto score = scoreWeek(state, week);
  return fingerprintOf(state, week, score ? weekBookings(*score) : std::vector<Booking>{});
}

Refusable<SharedState> closeWeek(const SharedState& state, int week) {
  if (std::string why = heldWeekProblem(state, week); !why.empty()) return Refusal{why};
  if (isWeekClosed(state, week)) return Refusal{weekAlreadyClosedMessage(week)};
  const int games = gamesInWeek(state, week);
  if (games == 0) return Refusal{noGamesMessage(week)};
  for (int g = 1; g <= games; ++g)
    if (gameResult(state, week, g) == GameResult::NotIn) return Refusal{noResultMessage(week, g)};
  if (!tieBreakerTotal(state, week)) return Refusal{noTotalMessage(week)};
  auto score = scoreWeek(state, week);
  if (!score) return Refusal{score.reason()};
  if (score->players.empty()) return Refusal{noSheetsMessage(week)};
  const std::vector<Booking> bookings = weekBookings(*score);
  if (std::string why = overflowProblem(state, bookings, score->remainder); !why.empty()) return Refusal{why};

  SharedState closed = state;
  bookWeek(closed, bookings, score->remainder, 1);
  for (const PlayerWeek& p : score->players) {
    PlayerRecord record(closed, p.number);
    closed.pick(p.number, 0, pickItem::keptLastWeekPlayed) =
        static_cast<std::int16_t>(record.number(field::lastWeekPlayed));
    record.setNumber(field::lastWeekPlayed, week);
  }
  setWeekItem(closed, week, sched::weekFlags, weekFlags(state, week) | kWeekClosed);
  setKept(closed, state.control(cv::currentWeek), state.control(cv::lastClosedWeek));
  closed.control(cv::currentWeek) = std::min(week + 1, std::max(weeksInSeason(state), week));
  closed.control(cv::lastClosedWeek) = week;
  // Taken over the records as the close leaves them, so that a record
  // changed afterwards cannot be taken back into less than it held.
  setWeekItem(closed, week, sched::fingerprint, static_cast<std::int32_t>(fingerprintOf(closed, week, bookings)));
  return closed;
}

Refusable<SharedState> reopenWeek(const SharedState& state, int week) {
  const std::int32_t lastClosed = state.control(cv::lastClosedWeek);
  if (lastClosed == 0) return Refusal{noWeekClosedMessage()};
  if (week != lastClosed) return Refusal{notLastClosedMessage(week, lastClosed)};
  if (!isWeekClosed(state, week)) return Refusal{weekNotClosedMessage(week)};
  if (heldWeek(state) != week) return Refusal{"WEEK " + std::to_string(week) + " PICKS ARE NO LONGER HELD"};
  auto score = scoreWeek(state, week);
  const std::vector<Booking> bookings = score ? weekBookings(*score) : std::vector<Booking>{};
  const auto stored = static_cast<std::uint32_t>(scheduleItem(state, week, sched::weekSlot, sched::fingerprint));
  const std::uint32_t now = fingerprintOf(state, week, bookings);
  if ((now ^ stored) & ~kRecordsPart) return Refusal{weekChangedMessage(week)};
  if (!score) return Refusal{score.reason()};
  // The inputs are those the close scored, so these are the sums it added.
  if (now != stored) {
    std::string why = changedRecordProblem(state, week, bookings);
    // A week closed before the records went into the fingerprint carries the
    // inputs' hash alone: its records can only be checked field by field, and
    // such a pool must still be able to take its last week back.
    const bool closedWithInputsAlone = stored == weekInputsFingerprint(state, week);
    if (!why.empty()) return Refusal{why};
    if (!closedWithInputsAlone) return Refusal{recordsChangedMessage(week)};
  }
  // The pot was set by hand since the close: taking the week's remainder back
  // would leave less than nothing in it.
  if (state.control(cv::seasonPot) < score->remainder) return Refusal{seasonPotSpentMessage(week, score->remainder)};

  SharedState open = state;
  bookWeek(open, bookings, score->remainder, -1);
  for (const PlayerWeek& p : score->players) {
    PlayerRecord record(open, p.number);
    record.setNumber(field::lastWeekPlayed, open.pick(p.number, 0, pickItem::keptLastWeekPlayed));
    open.pick(p.number, 0, pickItem::keptLastWeekPlayed) = 0;
  }
  setWeekItem(open, week, sched::weekFlags, weekFlags(state, week) & ~kWeekClosed);
  setWeekItem(open, week, sched::fingerprint, 0);
  open.control(cv::currentWeek) = scheduleItem(state, sched::keptWeek, sched::weekSlot, sched::keptCurrentWeek);
  open.control(cv::lastClosedWeek) =
      scheduleItem(state, sched::keptWeek, sched::weekSlot, sched::keptLastClosedWeek);
  setKept(open, 0, 0);
  return open;
}

Refusable<SharedState> startWeekPicks(const SharedState& state, int week) {
  if (week < 1 || week > weeksInSeason(state)) return Refusal{noSuchWeekMessage(week)};
  const int held = heldWeek(state);
  if (week == held) return state;
  // Its picks were booked into the records; entering them again would book them twice.
  if (isWeekClosed(state, week)) return Refusal{weekAlreadyClosedMessage(week)};
  if (held != 0 && !isWeekClosed(state, held) && anySheet(state, held)) return Refusal{picksNotClosedMessage(held)};
  SharedState next = state;
  clearAllPicks(next);
  setKept(next, 0, 0);
  next.control(cv::picksWeek) = week;
  return next;
}

Refusable<SharedState> clearHeldPicks(const SharedState& state) {
  const int held = heldWeek(state);
  if (held != 0 && isWeekClosed(state, held)) return Refusal{weekClosedMessage(held)};
  SharedState cleared = state;
  clearAllPicks(cleared);
  return cleared;
}

NewSeason newSeason(const SharedState& state) {
  static constexpr std::array kSeasonFields{
      &field::ytdRight,           &field::ytdWrong,            &field::ytdTotalPoints,
      &field::ytdRegular1stCount, &field::ytdRegular1stAmount, &field::ytdRegular2ndCount,
      &field::ytdRegular2ndAmount, &field::ytdRegular3rdCount, &field::ytdRightOptionWeeks,
      &field::ytdRightOptionWins, &field::ytdRightOptionWinnings, &field::ytdMondayTieWeeks,
      &field::ytdMondayTieWins,   &field::ytdMondayTieWinnings, &field::extraLong1,
      &field::ytdWeeksPlayed,     &field::lastWeekPlayed,       &field::weekPrepaidThrough};
  NewSeason out{state, state.control(cv::seasonPot)};
  SharedState& s = out.state;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    PlayerRecord record(s, p);
    if (record.number(field::ytdWeeksPlayed) > 0) addTo(record, field::yearsPlayed, 1);
    for (const RecordField* f : kSeasonFields) record.setNumber(*f, 0);
  }
  clearAllPicks(s);
  for (int w = 0; w <= kMaxWeeks; ++w) {
    for (int slot = 0; slot <= kMaxGames; ++slot) setScheduleItem(s, w, slot, sched::result, 0);
    for (int item = 0; item < kItems; ++item) setScheduleItem(s, w, sched::weekSlot, item, 0);
  }
  s.control(cv::picksWeek) = 0;
  s.control(cv::lastClosedWeek) = 0;
  s.control(cv::seasonPot) = 0;
  s.control(cv::currentWeek) = 1;
  return out;
}

std::vector<int> standingsOrder(const SharedState& state) {
  struct Row {
    int number;
    std::int32_t points;
    std::int32_t right;
  };
  std::vector<Row> rows;
  for (int p = 1; p <= kMaxPlayers; ++p)
    if (isActivePlayer(state, p))
      rows.push_back({p, playerNumberField(state, p, field::ytdTotalPoints), playerNumberField(state, p, field::ytdRight)});
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.points != b.points) return a.points > b.points;
    if (a.right != b.right) return a.right > b.right;
    return a.number < b.number;
  });
  std::vector<int> order;
  for (const Row& r : rows) order.push_back(r.number);
  return order;
}

}  // namespace poolsheets::scoring
