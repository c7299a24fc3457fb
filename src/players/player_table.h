#pragma once
// The player record: 226 bytes per player number inside the PlayerTable of the
// shared state, read and written in place at the suite's fixed offsets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/shared_state.h"

namespace poolsheets {

// One field of the record: its offset, width and kind.
struct RecordField {
  enum Kind { Text, Int16, Int32 };
  int offset;
  int width;
  Kind kind;
};

namespace field {
inline constexpr RecordField status{0, 1, RecordField::Text};
inline constexpr RecordField firstName{1, 10, RecordField::Text};
inline constexpr RecordField middleInitial{11, 1, RecordField::Text};
inline constexpr RecordField lastName{12, 15, RecordField::Text};
inline constexpr RecordField addressLine1{27, 25, RecordField::Text};
inline constexpr RecordField addressLine2{52, 25, RecordField::Text};
inline constexpr RecordField addressLine3{77, 25, RecordField::Text};
inline constexpr RecordField homePhone{102, 16, RecordField::Text};
inline constexpr RecordField workPhone{118, 16, RecordField::Text};
inline constexpr RecordField notes{134, 15, RecordField::Text};
inline constexpr RecordField printIndividually{149, 2, RecordField::Int16};
inline constexpr RecordField ytdRight{151, 2, RecordField::Int16};
inline constexpr RecordField ytdWrong{153, 2, RecordField::Int16};
inline constexpr RecordField ytdTotalPoints{155, 2, RecordField::Int16};
inline constexpr RecordField ytdRegular1stCount{157, 2, RecordField::Int16};
inline constexpr RecordField ytdRegular1stAmount{159, 4, RecordField::Int32};
inline constexpr RecordField ytdRegular2ndCount{163, 2, RecordField::Int16};
inline constexpr RecordField ytdRegular2ndAmount{165, 4, RecordField::Int32};
inline constexpr RecordField ytdRegular3rdCount{169, 2, RecordField::Int16};
inline constexpr RecordField ytdRightOptionWeeks{171, 2, RecordField::Int16};
inline constexpr RecordField ytdRightOptionWins{173, 2, RecordField::Int16};
inline constexpr RecordField ytdRightOptionWinnings{175, 4, RecordField::Int32};
inline constexpr RecordField ytdMondayTieWeeks{179, 2, RecordField::Int16};
inline constexpr RecordField ytdMondayTieWins{181, 2, RecordField::Int16};
inline constexpr RecordField ytdMondayTieWinnings{183, 4, RecordField::Int32};
inline constexpr RecordField extraLong1{187, 4, RecordField::Int32};
inline constexpr RecordField ytdWeeksPlayed{191, 2, RecordField::Int16};
inline constexpr RecordField lastWeekPlayed{193, 2, RecordField::Int16};
inline constexpr RecordField weekPrepaidThrough{195, 2, RecordField::Int16};
inline constexpr RecordField deptCode{197, 5, RecordField::Text};
inline constexpr RecordField yearsPlayed{202, 2, RecordField::Int16};
inline constexpr RecordField extraInt1{204, 2, RecordField::Int16};
inline constexpr RecordField extraInt2{206, 2, RecordField::Int16};
inline constexpr RecordField extraLong2{208, 4, RecordField::Int32};
inline constexpr RecordField extraLong3{212, 4, RecordField::Int32};
inline constexpr RecordField extraText{216, 10, RecordField::Text};
}  // namespace field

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
// The lowest free number 1..99; none when all 99 are active.
std::optional<int> firstFreePlayerNumber(const SharedState& state);
// The highest active number 99..1; 1 when none is active.
int highestActivePlayerNumber(const SharedState& state);
void startNewPlayerRecord(SharedState& state, int playerNumber);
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
