#pragma once
// The player record's fields in one table: where each lies in the 226 bytes,
// what it is called, how the record screen shows and takes it. The record
// screen, `poolstate show` and its JSON, the players' CSV and the free record
// are all read off this table.

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "state/field_class.h"

namespace poolsheets {

// One field of the record: its offset, width in bytes and kind.
struct RecordField {
  enum Kind { Text, Int16, Int32 };
  int offset;
  int width;
  Kind kind;

  // What a number field can hold. Every range check on a record's number
  // (the players' CSV, a close that adds to it) is this one: a value the
  // record holds is a value its import takes back.
  constexpr std::int64_t lowest() const {
    return kind == Int16 ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
  }
  constexpr std::int64_t highest() const {
    return kind == Int16 ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
  }
  constexpr bool holds(std::int64_t value) const { return value >= lowest() && value <= highest(); }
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

// A field as the pool's people see it. Fields with no screen place (status
// and the suite's extra fields) keep `editOrder` 0: no screen, no CSV column.
struct PlayerField {
  std::string_view name;         // as the record, `show`, the JSON and the CSV name it
  RecordField member;
  int editOrder;                 // 1..29: its turn on the record screen; 0: not shown
  int row, column, length;       // where the record screen edits it, and how many characters
  FieldClass fieldClass;         // AnyText, UpperText, YesNo or NumberKeepingZeros
  bool required;                 // a name: refused empty or starting with a blank
  std::string_view label;        // the record screen's label
  std::string_view tieBreakerLabel;  // the label when control value 32 is 0, if another

  bool shown() const { return editOrder != 0; }
  bool isNumber() const { return fieldClass == FieldClass::NumberKeepingZeros; }
  bool isYesNo() const { return fieldClass == FieldClass::YesNo; }
};

// Every field, in record order.
std::span<const PlayerField> playerFields();
// The fields the record screen edits, in its order.
std::span<const PlayerField* const> editedPlayerFields();
// The table's entry for a field of the record, for its name.
const PlayerField& playerFieldOf(const RecordField& member);

// The rule the screen and the imports keep for the two names.
bool isAcceptableName(std::string_view text);

}  // namespace poolsheets
