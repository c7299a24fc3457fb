/*
 * Holds the player record's field table as one compile-time array and serves it in two orders. The
 * array lists the fields by record offset, and a compile-time check proves they tile the record
 * byte for byte. A second array, also built at compile time, points to the shown fields in
 * record-screen order. Lookups by record field search the first array by offset.
 */
#include "state/player_fields.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "state/shared_state.h"

namespace poolsheets {

namespace {

// Short names for the only four field classes the table uses.
constexpr FieldClass kText = FieldClass::AnyText;
constexpr FieldClass kUpper = FieldClass::UpperText;
constexpr FieldClass kNumber = FieldClass::NumberKeepingZeros;
constexpr FieldClass kYesNo = FieldClass::YesNo;

// Left block: texts edited from column 16, the label before them from column
// 1. Right block: numbers edited from column 73, the label from column 43.
constexpr std::array kFields{
    PlayerField{"status", field::status, 0, 0, 0, 0, kText, false, {}, {}},
    PlayerField{"firstName", field::firstName, 1, 3, 16, 10, kText, true, " First Name... ", {}},
    PlayerField{"middleInitial", field::middleInitial, 2, 4, 16, 1, kUpper, false, " Middle Init.. ", {}},
    PlayerField{"lastName", field::lastName, 3, 5, 16, 15, kText, true, " Last Name.... ", {}},
    PlayerField{"addressLine1", field::addressLine1, 4, 6, 16, 25, kText, false, " Addr Line 1.. ", {}},
    PlayerField{"addressLine2", field::addressLine2, 5, 7, 16, 25, kText, false, " Addr Line 2.. ", {}},
    PlayerField{"addressLine3", field::addressLine3, 6, 8, 16, 25, kText, false, " Addr Line 3.. ", {}},
    PlayerField{"homePhone", field::homePhone, 7, 9, 16, 16, kText, false, " Home Phone... ", {}},
    PlayerField{"workPhone", field::workPhone, 8, 10, 16, 16, kText, false, " Work Phone... ", {}},
    PlayerField{"notes", field::notes, 10, 12, 16, 15, kText, false, " Notes........ ", {}},
    PlayerField{"printIndividually", field::printIndividually, 11, 13, 16, 1, kYesNo, false, " Print Indivl. ", {}},
    PlayerField{"ytdRight", field::ytdRight, 13, 4, 73, 3, kNumber, false, "YTD Right....................", {}},
    PlayerField{"ytdWrong", field::ytdWrong, 14, 5, 73, 3, kNumber, false, "YTD Wrong....................", {}},
    PlayerField{"ytdTotalPoints", field::ytdTotalPoints, 15, 6, 73, 4, kNumber, false,
                "YTD Total Points.............", {}},
    PlayerField{"ytdRegular1stCount", field::ytdRegular1stCount, 16, 7, 73, 2, kNumber, false,
                "YTD Reg 1st Count............", {}},
    PlayerField{"ytdRegular1stAmount", field::ytdRegular1stAmount, 17, 8, 73, 7, kNumber, false,
                "YTD Reg 1st Amount...........", {}},
    PlayerField{"ytdRegular2ndCount", field::ytdRegular2ndCount, 18, 9, 73, 2, kNumber, false,
                "YTD Reg 2nd Count............", {}},
    PlayerField{"ytdRegular2ndAmount", field::ytdRegular2ndAmount, 19, 10, 73, 7, kNumber, false,
                "YTD Reg 2nd Amount...........", {}},
    PlayerField{"ytdRegular3rdCount", field::ytdRegular3rdCount, 20, 11, 73, 2, kNumber, false,
                "YTD Reg 3rd Count............", {}},
    PlayerField{"ytdRightOptionWeeks", field::ytdRightOptionWeeks, 21, 12, 73, 2, kNumber, false,
                "YTD Right Optn Weeks Played..", {}},
    PlayerField{"ytdRightOptionWins", field::ytdRightOptionWins, 22, 13, 73, 2, kNumber, false,
                "YTD Won Right Option.........", {}},
    PlayerField{"ytdRightOptionWinnings", field::ytdRightOptionWinnings, 23, 14, 73, 7, kNumber, false,
                "YTD Winnings Right Option....", {}},
    PlayerField{"ytdMondayTieWeeks", field::ytdMondayTieWeeks, 24, 15, 73, 2, kNumber, false,
                "YTD Monday Optn Weeks Played.", "YTD Tie Brkr Optn Wks Played."},
    PlayerField{"ytdMondayTieWins", field::ytdMondayTieWins, 25, 16, 73, 2, kNumber, false,
                "YTD Won Monday Option........", "YTD Won Tie Breaker Option..."},
    PlayerField{"ytdMondayTieWinnings", field::ytdMondayTieWinnings, 26, 17, 73, 7, kNumber, false,
                "YTD Winnings Monday Option...", "YTD Winnings Tie Brkr Optn..."},
    PlayerField{"extraLong1", field::extraLong1, 0, 0, 0, 0, kNumber, false, {}, {}},
    PlayerField{"ytdWeeksPlayed", field::ytdWeeksPlayed, 27, 18, 73, 2, kNumber, false,
                "YTD Weeks Played.............", {}},
    PlayerField{"lastWeekPlayed", field::lastWeekPlayed, 28, 19, 73, 2, kNumber, false,
                "Last Week # Played...........", {}},
    PlayerField{"weekPrepaidThrough", field::weekPrepaidThrough, 12, 3, 73, 2, kNumber, false,
                "Week Prepaid Thru............", {}},
    PlayerField{"deptCode", field::deptCode, 9, 11, 16, 5, kUpper, false, " Dept Code.... ", {}},
    PlayerField{"yearsPlayed", field::yearsPlayed, 29, 20, 73, 2, kNumber, false,
                "Years Played.................", {}},
    PlayerField{"extraInt1", field::extraInt1, 0, 0, 0, 0, kNumber, false, {}, {}},
    PlayerField{"extraInt2", field::extraInt2, 0, 0, 0, 0, kNumber, false, {}, {}},
    PlayerField{"extraLong2", field::extraLong2, 0, 0, 0, 0, kNumber, false, {}, {}},
    PlayerField{"extraLong3", field::extraLong3, 0, 0, 0, 0, kNumber, false, {}, {}},
    PlayerField{"extraText", field::extraText, 0, 0, 0, 0, kText, false, {}, {}},
};

// Walks the table expecting each offset to start where the previous field ended and the last to
// end at kRecordSize: status at 0, width 1, leads to firstName at 1. Reordering entries, changing
// a width or leaving a byte out stops the build at the static_assert below.
constexpr bool fieldsFollowOneAnother() {
  int next = 0;
  for (const auto& f : kFields) {
    if (f.member.offset != next) return false;
    next += f.member.width;
  }
  return next == kRecordSize;
}
static_assert(fieldsFollowOneAnother(), "the fields cover the record without gaps");

// Counted at compile time from the nonzero edit orders: 29 of the table's 36 entries.
constexpr std::size_t kEditedCount = static_cast<std::size_t>(
    std::count_if(kFields.begin(), kFields.end(), [](const PlayerField& f) { return f.editOrder != 0; }));

// Puts each shown field in slot editOrder - 1, so the orders must be distinct and run
// 1..kEditedCount for every slot to get one field. deptCode, though it lies at offset 197 after
// the numbers, has order 9 and lands between workPhone and notes; weekPrepaidThrough, order 12,
// comes right after printIndividually.
constexpr std::array<const PlayerField*, kEditedCount> editOrder() {
  std::array<const PlayerField*, kEditedCount> order{};
  for (const auto& f : kFields)
    if (f.editOrder != 0) order[static_cast<std::size_t>(f.editOrder - 1)] = &f;
  return order;
}
constexpr auto kEditOrder = editOrder();

}  // namespace

// The span views the static array, so it stays valid for the program's life.
std::span<const PlayerField> playerFields() { return kFields; }

// The pointers aim into kFields, in record-screen order.
std::span<const PlayerField* const> editedPlayerFields() { return kEditOrder; }

// Only the offset is compared, not width or kind; an offset that starts no field, such as 2 inside
// firstName, reaches the throw.
const PlayerField& playerFieldOf(const RecordField& member) {
  // The fields follow one another, so an offset names exactly one.
  for (const auto& f : kFields)
    if (f.member.offset == member.offset) return f;
  throw std::logic_error("no field of the record at offset " + std::to_string(member.offset));
}

// Trailing blanks pass: "Smith " is accepted, while "" and " Smith" are refused.
bool isAcceptableName(std::string_view text) { return !text.empty() && text.front() != ' '; }

}  // namespace poolsheets
