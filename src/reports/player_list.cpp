/*
 * Prints the player list. The user picks one of three orders, the active players' sort keys are
 * sorted, and each key is turned back into a player number whose block is printed. PagedReport
 * supplies the page headings, keeps a block whole on its page, stops on ESC, and ends with the
 * player count and a form feed. A block is the name line with department, prepaid week, print flag
 * and notes, then only the address lines that hold text, then one blank line.
 */
#include "reports/player_list.h"

#include <string>
#include <vector>

#include "console/form.h"
#include "console/screen_helpers.h"
#include "reports/paged_report.h"
#include "reports/player_order.h"
#include "reports/report_output.h"
#include "reports/report_prompt.h"
#include "runtime/text.h"
#include "state/player_table.h"

namespace poolsheets {

namespace {

constexpr std::string_view kReportFile = "PLYRLST.RPT";
constexpr std::string_view kPromptTitle = "PLAYER LIST SEQUENCE:";

// Lines kept free at the foot of a page: a player's block is never split.
constexpr int kBlockReserve = 5;

// Two heading rows: PAID stands over THRU and PRINT over INDVL, at the same columns.
constexpr ReportText kHeadingColumnTitles[] = {{46, "PAID"}, {51, "PRINT"}};
constexpr ReportText kHeadingColumnNames[] = {{3, "#"}, {40, "DEPT"}, {46, "THRU"}, {51, "INDVL"}, {57, "NOTES"}};
constexpr ReportHeading kHeading{{30, "P L A Y E R   L I S T"}, kHeadingColumnTitles, kHeadingColumnNames};

// The prepaid and print values start one column to the right of their headings.
constexpr int kNumberColumn = 2;
constexpr int kNameColumn = 7;
constexpr int kDeptColumn = 40;
constexpr int kPrepaidColumn = 47;
constexpr int kIndividualColumn = 52;
constexpr int kNotesColumn = 57;
constexpr int kAddressColumn = 10;
constexpr int kPhoneColumn = 40;

// The address lines with the phone printed beside each; the third has none.
struct AddressLine {
  RecordField address;
  RecordField phone;
  std::string_view phoneLabel;
};
constexpr AddressLine kAddressLines[] = {
    {field::addressLine1, field::homePhone, "H-"},
    {field::addressLine2, field::workPhone, "W-"},
};

// Also true for an empty string, since find_first_not_of then gives npos.
bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::string nameLine(const SharedState& state, int n) {
  return runtime::trimRight(playerText(state, n, field::lastName)) + " " +
         runtime::trimRight(playerText(state, n, field::firstName)) + " " +
         playerText(state, n, field::middleInitial);
}

// Asks for the order; false when the user left with ESC.
bool chooseListOrder(Program& program) {
  // This is a reference into the control values, so an accepted answer is stored for the next
  // list. On ESC the stored order stays as it was.
  std::int32_t& listSequence = program.state.control(cv::listSequence);
  const NumberAnswer answer = askNumber(program, {.setup = {.row = kOrderFieldRow,
                                                            .column = kOrderFieldColumn,
                                                            .length = 1,
                                                            .fieldClass = FieldClass::Digits,
                                                            .text = lastDigitOf(listSequence),
                                                            .keys = reportPromptKeys(),
                                                            .autoAccept = true},
                                                  .low = sequence::name,
                                                  .high = sequence::playerNumber,
                                                  .unchecked = {EndKey::Esc}});
  if (!answer.value) return false;
  listSequence = static_cast<std::int32_t>(*answer.value);
  return true;
}

class PlayerListReport {
 public:
  explicit PlayerListReport(Program& program)
      : state_(program.state), report_(program, kReportFile, "Player List"), out_(report_.out()) {}

  // The reserve of 5 equals the largest block: the name line, two address lines with phones, the
  // third address line and the blank line. A block is therefore never split across pages. ESC
  // skips the count line, but the close with its form feed always runs.
  void print(const std::vector<std::string>& keys) {
    report_.open();
    report_.startPages(kHeading);
    if (report_.printBlocks(keys, kBlockReserve, [this](const std::string& key) { printBlock(playerNumberInKey(key)); })) {
      report_.countLine(keys.size());
    }
    report_.close(true);
  }

 private:
  void printBlock(int n) {
    out_.tabTo(kNumberColumn);
    out_.writeText(runtime::right(runtime::numberText(n), 2));
    out_.tabTo(kNameColumn);
    out_.writeText(nameLine(state_, n));
    out_.tabTo(kDeptColumn);
    out_.writeText(playerText(state_, n, field::deptCode));
    const std::int32_t prepaid = playerNumberField(state_, n, field::weekPrepaidThrough);
    // A prepaid week of 0 or below leaves the column blank.
    if (prepaid > 0) {
      out_.tabTo(kPrepaidColumn);
      out_.writeText(runtime::right(runtime::numberText(prepaid), 2));
    }
    out_.tabTo(kIndividualColumn);
    out_.writeText(playerNumberField(state_, n, field::printIndividually) != 0 ? "YES" : "NO");
    out_.tabTo(kNotesColumn);
    out_.writeText(playerText(state_, n, field::notes));
    out_.endLine();

    for (const AddressLine& a : kAddressLines) {
      const std::string address = playerText(state_, n, a.address);
      const std::string phone = playerText(state_, n, a.phone);
      // A line is skipped only when both the address and the phone are blank. An address without a
      // phone still prints its "H-" or "W-" label, followed by the blank phone field.
      if (isBlank(address) && isBlank(phone)) continue;
      out_.tabTo(kAddressColumn);
      out_.writeText(address);
      out_.tabTo(kPhoneColumn);
      out_.writeText(std::string(a.phoneLabel) + phone);
      out_.endLine();
    }
    const std::string third = playerText(state_, n, field::addressLine3);
    if (!isBlank(third)) {
      out_.tabTo(kAddressColumn);
      out_.writeText(third);
      out_.endLine();
    }
    // The blank line that separates blocks; it is counted in the reserve.
    out_.endLine();
  }

  const SharedState& state_;
  PagedReport report_;
  ReportOutput& out_;
};

}  // namespace

void printPlayerList(Program& program) {
  drawOrderChoices(program, kPromptTitle);
  showReportKeyHints(program);
  drawOrderLabel(program);

  // The keys are sorted by the sequence just stored; the last two characters of each key give the
  // player number.
  if (chooseListOrder(program)) {
    const auto keys = sortedPlayerKeys(program.state, program.state.control(cv::listSequence));
    PlayerListReport(program).print(keys);
  }
  leaveReportPrompt(program);
}

}  // namespace poolsheets
