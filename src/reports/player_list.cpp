#include "reports/player_list.h"

#include <string>
#include <vector>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "players/player_table.h"
#include "reports/player_order.h"
#include "reports/report_output.h"
#include "reports/report_prompt.h"
#include "runtime/text.h"
#include "state/page_length.h"

namespace poolsheets {

namespace {

constexpr std::string_view kReportFile = "PLYRLST.RPT";
constexpr std::string_view kPromptTitle = "PLAYER LIST SEQUENCE:";

// Lines kept free at the foot of a page: a player's block is never split.
constexpr int kBlockReserve = 5;
// Under heading method 2 the bound lies far beyond any list, so the heading is printed once.
constexpr int kFirstPageOnlyAllowance = 2000;
// A printer type outside 1 to 3 derives no lines per page at all; taken as
// such, every player would get a page and a heading of its own. Such a list is
// paginated as on the plain 60-line page of printer types 1 and 3 instead.
constexpr int kFallbackPageLines = 60;

int pageLimit(int pageLength) {
  return pageLength % kFirstPageHeadingsAllowance == 0 ? pageLength + kFallbackPageLines : pageLength;
}

// Printer layout, by column.
struct Placed {
  int column;
  std::string_view text;
};
constexpr Placed kHeadingColumnTitles[] = {{46, "PAID"}, {51, "PRINT"}};
constexpr Placed kHeadingColumnNames[] = {{3, "#"}, {40, "DEPT"}, {46, "THRU"}, {51, "INDVL"}, {57, "NOTES"}};
constexpr Placed kListTitle{30, "P L A Y E R   L I S T"};
constexpr Placed kWeekLabel{71, "WEEK"};
constexpr int kDateColumn = 71;
constexpr Placed kPageLabel{71, "PAGE"};
constexpr std::string_view kPoolLabel = "POOL";

constexpr int kNumberColumn = 2;
constexpr int kNameColumn = 7;
constexpr int kDeptColumn = 40;
constexpr int kPrepaidColumn = 47;
constexpr int kIndividualColumn = 52;
constexpr int kNotesColumn = 57;
constexpr int kAddressColumn = 10;
constexpr int kPhoneColumn = 40;
constexpr Placed kCountLabel{7, "PLAYER COUNT"};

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

bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Two-digit month, day and year, as the heading shows today's date.
std::string shortDate(const runtime::Date& date) {
  const std::string full = runtime::dateText(date);  // MM-DD-YYYY
  return runtime::left(full, 6) + runtime::right(full, 2);
}

std::string nameLine(const SharedState& state, int n) {
  return runtime::trimRight(playerText(state, n, field::lastName)) + " " +
         runtime::trimRight(playerText(state, n, field::firstName)) + " " +
         playerText(state, n, field::middleInitial);
}

// Asks for the order; false when the user left with ESC.
bool chooseListOrder(Program& program) {
  std::int32_t& listSequence = program.state.control(cv::listSequence);
  for (;;) {
    const FieldAnswer answer = askField(program, {.row = kOrderFieldRow,
                                                  .column = kOrderFieldColumn,
                                                  .length = 1,
                                                  .fieldClass = FieldClass::Digits,
                                                  .text = lastDigitOf(listSequence),
                                                  .keys = reportPromptKeys(),
                                                  .autoAccept = true});
    if (answer.endKey == EndKey::Esc) return false;
    const auto value = runtime::wholeNumberFromText(answer.text);
    if (value >= sequence::name && value <= sequence::playerNumber) {
      listSequence = static_cast<std::int32_t>(value);
      return true;
    }
    errorTone(program);
  }
}

class PlayerListReport {
 public:
  explicit PlayerListReport(Program& program) : program_(program), state_(program.state), out_(program) {}

  void print(const std::vector<std::string>& keys) {
    out_.openReport(kReportFile, "Player List");
    out_.announcePrinting();
    out_.sendPageSetup();
    out_.lineLimit = pageLimit(program_.pageLength);
    if (headingsOnFirstPageOnly(state_)) out_.lineLimit += kFirstPageOnlyAllowance;
    printHeading();

    bool cancelled = false;
    for (const std::string& key : keys) {
      if (out_.linesOnPage >= out_.lineLimit - kBlockReserve) {
        out_.pageBreak();
        printHeading();
      }
      printBlock(playerNumberInKey(key));
      if (out_.cancelRequested()) {
        cancelled = true;
        break;
      }
    }
    if (!cancelled) {
      out_.tabTo(kCountLabel.column);
      out_.writeText(kCountLabel.text);
      out_.writeNumber(static_cast<std::int64_t>(keys.size()));
      out_.endLine();
    }
    out_.closeReport(true);
  }

 private:
  void line() {
    out_.endLine();
    ++out_.linesOnPage;
  }

  void put(const Placed& p) {
    out_.tabTo(p.column);
    out_.writeText(p.text);
  }

  void printHeading() {
    out_.linesOnPage = 0;
    line();
    const std::string& title = state_.sharedTexts[text::reportTitle];
    if (!title.empty()) {
      // A title too long to centre starts at column 1, cut to the line.
      const int column = runtime::centreColumn(static_cast<int>(title.size()));
      if (column < 1) {
        out_.writeText(runtime::left(title, runtime::kColumns));
      } else {
        out_.tabTo(column);
        out_.writeText(title);
      }
      line();
      line();
    }
    out_.writeText(kPoolLabel);
    out_.writeNumber(state_.control(cv::poolNumber));
    put(kListTitle);
    put(kWeekLabel);
    out_.writeNumber(state_.control(cv::currentWeek));
    line();

    out_.tabTo(kDateColumn);
    out_.writeText(shortDate(program_.rt.clock.today()));
    line();

    ++out_.pageNumber;
    for (const Placed& p : kHeadingColumnTitles) put(p);
    put(kPageLabel);
    out_.writeNumber(out_.pageNumber);
    line();

    for (const Placed& p : kHeadingColumnNames) put(p);
    line();
    line();
  }

  void printBlock(int n) {
    out_.tabTo(kNumberColumn);
    out_.writeText(runtime::right(runtime::numberText(n), 2));
    out_.tabTo(kNameColumn);
    out_.writeText(nameLine(state_, n));
    out_.tabTo(kDeptColumn);
    out_.writeText(playerText(state_, n, field::deptCode));
    const std::int32_t prepaid = playerNumberField(state_, n, field::weekPrepaidThrough);
    if (prepaid > 0) {
      out_.tabTo(kPrepaidColumn);
      out_.writeText(runtime::right(runtime::numberText(prepaid), 2));
    }
    out_.tabTo(kIndividualColumn);
    out_.writeText(playerNumberField(state_, n, field::printIndividually) != 0 ? "YES" : "NO");
    out_.tabTo(kNotesColumn);
    out_.writeText(playerText(state_, n, field::notes));
    line();

    for (const AddressLine& a : kAddressLines) {
      const std::string address = playerText(state_, n, a.address);
      const std::string phone = playerText(state_, n, a.phone);
      if (isBlank(address) && isBlank(phone)) continue;
      out_.tabTo(kAddressColumn);
      out_.writeText(address);
      out_.tabTo(kPhoneColumn);
      out_.writeText(std::string(a.phoneLabel) + phone);
      line();
    }
    const std::string third = playerText(state_, n, field::addressLine3);
    if (!isBlank(third)) {
      out_.tabTo(kAddressColumn);
      out_.writeText(third);
      line();
    }
    line();
  }

  Program& program_;
  const SharedState& state_;
  ReportOutput out_;
};

}  // namespace

void printPlayerList(Program& program) {
  drawOrderChoices(program, kPromptTitle);
  showReportKeyHints(program);
  drawOrderLabel(program);

  if (chooseListOrder(program)) {
    const auto keys = sortedPlayerKeys(program.state, program.state.control(cv::listSequence));
    PlayerListReport(program).print(keys);
  }
  leaveReportPrompt(program);
}

}  // namespace poolsheets
