/*
 * Prints the player mailing labels. The screen asks for the order and the label height, stores
 * both in control values, and then either prints on F10 or leaves on ESC. The chosen order yields
 * sorted keys, and LabelRun turns each key back into a player number. Each label is a name line
 * and three address lines framed by blank margins. Labels are printed as unpaged blocks, so no
 * heading or page break is ever sent. The height is read when LabelRun is built, after the prompt
 * has stored it.
 */
#include "reports/player_labels.h"

#include <string>
#include <vector>

#include "console/form.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "reports/paged_report.h"
#include "reports/player_order.h"
#include "reports/report_output.h"
#include "reports/report_prompt.h"
#include "runtime/text.h"
#include "state/player_table.h"
#include "state/settings.h"

namespace poolsheets {

namespace {

constexpr std::string_view kReportFile = "PLYRLBS.RPT";
constexpr std::string_view kPromptTitle = "LABEL SEQUENCE:";

constexpr int kHeightFieldRow = 23;
constexpr int kHeightFieldColumn = 22;
constexpr int kHeightFieldLength = 2;
constexpr ScreenText kHeightPrompt{kHeightFieldRow, 26, "ENTER # of lines per Label (4-14)"};

constexpr int kMinimumLabelLines = static_cast<int>(settingOf(cv::labelLines).low);
constexpr int kMaximumLabelLines = static_cast<int>(settingOf(cv::labelLines).high);

constexpr int kLabelColumn = 2;
constexpr RecordField kAddressLines[] = {field::addressLine1, field::addressLine2, field::addressLine3};

bool isLabelHeight(std::int64_t lines) { return lines >= kMinimumLabelLines && lines <= kMaximumLabelLines; }

// The empty lines around the four printed lines of a label. Odd spares put
// one more line below than above; even spares all go above.
struct LabelMargins {
  int top;
  int bottom;
};

// Top plus bottom always equals spare, so each label fills its four printed lines plus spare. With
// a low bound of 4, a height of 9 gives spare 5 and margins of 2 and 3. A height of 8 gives spare
// 4 and margins of 4 and 0.
LabelMargins labelMargins(int labelLines) {
  const int spare = labelLines - kMinimumLabelLines;
  if (spare % 2 != 0) return {spare / 2, spare / 2 + 1};
  return {spare, 0};
}

enum class PromptResult { Print, Leave };

std::string heightText(std::int32_t labelLines) { return runtime::plainNumber(labelLines); }

// Shows the stored height before the field is first asked. A value under 10 gets a trailing blank
// so the reverse-coloured area covers both columns of the field.
void drawHeightPrompt(Program& program) {
  runtime::Screen& screen = program.screen();
  const std::int32_t labelLines = program.state.control(cv::labelLines);
  setReverseColours(program);
  std::string shown = heightText(labelLines);
  if (labelLines < 10) shown += ' ';
  screen.printAt(kHeightFieldRow, kHeightFieldColumn, shown);
  setNormalColours(program);
  drawText(program, kHeightPrompt);
}

// The order field, then the height field: Down or a typed order moves from the
// one to the other, Up and Enter back.
NumberField orderField(const SharedState& state) {
  // autoAccept ends this one-digit field as soon as a digit is typed. Down joins the prompt keys
  // so the user can step to the height field. The stored sequence is shown as its last digit.
  return {.setup = {.row = kOrderFieldRow,
                    .column = kOrderFieldColumn,
                    .length = 1,
                    .fieldClass = FieldClass::Digits,
                    .text = lastDigitOf(state.control(cv::labelSequence)),
                    .keys = reportPromptKeys().add(EndKey::Down),
                    .autoAccept = true,
                    .keepHighlight = true},
          .low = sequence::name,
          .high = sequence::playerNumber,
          .unchecked = {EndKey::Esc}};
}

// The height has two digits and no autoAccept, so it needs an end key; Up leads back to the order
// field. The setting's own low and high bound the answer.
NumberField heightField(const SharedState& state) {
  return {.setup = {.row = kHeightFieldRow,
                    .column = kHeightFieldColumn,
                    .length = kHeightFieldLength,
                    .fieldClass = FieldClass::Digits,
                    .text = heightText(state.control(cv::labelLines)),
                    .keys = reportPromptKeys().add(EndKey::Up),
                    .keepHighlight = true},
          .low = kMinimumLabelLines,
          .high = kMaximumLabelLines,
          .unchecked = {EndKey::Esc}};
}

// The order field and the height field, until F10 prints or ESC leaves.
PromptResult askLabelChoices(Program& program) {
  SharedState& state = program.state;
  constexpr std::size_t kOrder = 0;
  constexpr std::size_t kFields = 2;
  std::size_t index = kOrder;
  for (;;) {
    const bool order = index == kOrder;
    // Each pass builds the field again from the stored control values, so the text shown is always
    // what the last answer stored.
    const NumberAnswer answer = askNumber(program, order ? orderField(state) : heightField(state));
    // A missing value (ESC is left unchecked) ends the prompt without printing or storing
    // anything.
    if (!answer.value) return PromptResult::Leave;
    state.control(order ? cv::labelSequence : cv::labelLines) = static_cast<std::int32_t>(*answer.value);
    // F10 on the order field prints only when the stored height is one.
    if (answer.endKey == EndKey::F10 && isLabelHeight(state.control(cv::labelLines))) return PromptResult::Print;
    // Any other end key, or F10 while the stored height is out of range, picks the next field from
    // the end key.
    index = nextFieldIndex(index, kFields, answer.endKey);
  }
}

class LabelRun {
 public:
  // The margins come from the height stored at this moment, so a LabelRun must be made after
  // askLabelChoices has stored it.
  explicit LabelRun(Program& program)
      : state_(program.state),
        report_(program, kReportFile, "Player Labels"),
        out_(report_.out()),
        margins_(labelMargins(program.state.control(cv::labelLines))) {}

  // printBlocks gets a reserve of 0 and startPages is never called, so keepTogether does nothing
  // here. On ESC the count line and its leading margin are skipped, but the closing margin and the
  // close still run, without a form feed.
  void print(const std::vector<std::string>& keys) {
    report_.open();
    // Labels run on continuous stock: no pages, no headings.
    if (report_.printBlocks(keys, 0, [this](const std::string& key) { printLabel(playerNumberInKey(key)); })) {
      out_.blankLines(margins_.top);
      report_.countLine(keys.size());
    }
    out_.blankLines(margins_.top);
    report_.close(false);
  }

 private:
  // All three address lines print even when blank, so every label keeps the same height and stays
  // aligned on the stock. The name line joins last and first name without their trailing blanks,
  // the middle initial, "#", the number and the department code.
  void printLabel(int n) {
    out_.blankLines(margins_.top);
    out_.tabTo(kLabelColumn);
    out_.writeText(runtime::trimRight(playerText(state_, n, field::lastName)) + " " +
                   runtime::trimRight(playerText(state_, n, field::firstName)) + " " +
                   playerText(state_, n, field::middleInitial) + " #" + runtime::printNumber(n) +
                   playerText(state_, n, field::deptCode));
    out_.endLine();
    for (const RecordField& address : kAddressLines) {
      out_.tabTo(kLabelColumn);
      out_.writeText(playerText(state_, n, address));
      out_.endLine();
    }
    out_.blankLines(margins_.bottom);
  }

  const SharedState& state_;
  PagedReport report_;
  ReportOutput& out_;
  LabelMargins margins_;
};

}  // namespace

void printPlayerLabels(Program& program) {
  drawOrderChoices(program, kPromptTitle);
  drawHeightPrompt(program);
  showReportKeyHints(program);
  drawOrderLabel(program);

  if (askLabelChoices(program) == PromptResult::Print) {
    // The keys are built with the sequence just stored. Each key ends with the two-character
    // player number that playerNumberInKey reads back.
    const auto keys = sortedPlayerKeys(program.state, program.state.control(cv::labelSequence));
    LabelRun(program).print(keys);
  }
  // Runs whether the report printed or the user left.
  leaveReportPrompt(program);
}

}  // namespace poolsheets
