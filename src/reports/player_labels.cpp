#include "reports/player_labels.h"

#include <string>
#include <vector>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "players/player_table.h"
#include "reports/player_order.h"
#include "reports/report_output.h"
#include "reports/report_prompt.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

constexpr std::string_view kReportFile = "PLYRLBS.RPT";
constexpr std::string_view kPromptTitle = "LABEL SEQUENCE:";

constexpr int kHeightFieldRow = 23;
constexpr int kHeightFieldColumn = 22;
constexpr int kHeightFieldLength = 2;
constexpr ScreenText kHeightPrompt{kHeightFieldRow, 26, "ENTER # of lines per Label (4-14)"};

constexpr int kMinimumLabelLines = 4;
constexpr int kMaximumLabelLines = 14;

constexpr int kLabelColumn = 2;
constexpr int kCountColumn = 7;
constexpr std::string_view kCountLabel = "PLAYER COUNT";
constexpr RecordField kAddressLines[] = {field::addressLine1, field::addressLine2, field::addressLine3};

bool isLabelHeight(std::int64_t lines) { return lines >= kMinimumLabelLines && lines <= kMaximumLabelLines; }

// The empty lines around the four printed lines of a label. Odd spares put
// one more line below than above; even spares all go above.
struct LabelMargins {
  int top;
  int bottom;
};

LabelMargins labelMargins(int labelLines) {
  const int spare = labelLines - kMinimumLabelLines;
  if (spare % 2 != 0) return {spare / 2, spare / 2 + 1};
  return {spare, 0};
}

enum class PromptResult { Print, Leave };
enum class NextField { Order, Height };

std::string heightText(std::int32_t labelLines) { return runtime::plainNumber(labelLines); }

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

// The order field and the height field, until F10 prints or ESC leaves.
PromptResult askLabelChoices(Program& program) {
  SharedState& state = program.state;
  NextField next = NextField::Order;
  for (;;) {
    if (next == NextField::Order) {
      const FieldAnswer answer = askField(program, {.row = kOrderFieldRow,
                                                    .column = kOrderFieldColumn,
                                                    .length = 1,
                                                    .fieldClass = FieldClass::Digits,
                                                    .text = lastDigitOf(state.control(cv::labelSequence)),
                                                    .keys = reportPromptKeys().add(EndKey::Down),
                                                    .autoAccept = true,
                                                    .keepHighlight = true});
      if (answer.endKey == EndKey::Esc) return PromptResult::Leave;
      const auto value = runtime::wholeNumberFromText(answer.text);
      if (value < sequence::name || value > sequence::playerNumber) {
        errorTone(program);
        continue;
      }
      state.control(cv::labelSequence) = static_cast<std::int32_t>(value);
      if (answer.endKey == EndKey::F10 && isLabelHeight(state.control(cv::labelLines))) {
        return PromptResult::Print;
      }
      next = NextField::Height;
    } else {
      const FieldAnswer answer = askField(program, {.row = kHeightFieldRow,
                                                    .column = kHeightFieldColumn,
                                                    .length = kHeightFieldLength,
                                                    .fieldClass = FieldClass::Digits,
                                                    .text = heightText(state.control(cv::labelLines)),
                                                    .keys = reportPromptKeys().add(EndKey::Up),
                                                    .keepHighlight = true});
      if (answer.endKey == EndKey::Esc) return PromptResult::Leave;
      const auto value = runtime::wholeNumberFromText(answer.text);
      if (!isLabelHeight(value)) {
        errorTone(program);
        continue;
      }
      state.control(cv::labelLines) = static_cast<std::int32_t>(value);
      if (answer.endKey == EndKey::F10) return PromptResult::Print;
      next = NextField::Order;
    }
  }
}

class LabelRun {
 public:
  explicit LabelRun(Program& program)
      : state_(program.state), out_(program), margins_(labelMargins(program.state.control(cv::labelLines))) {}

  void print(const std::vector<std::string>& keys) {
    out_.openReport(kReportFile, "Player Labels");
    out_.announcePrinting();

    bool cancelled = false;
    for (const std::string& key : keys) {
      printLabel(playerNumberInKey(key));
      if (out_.cancelRequested()) {
        cancelled = true;
        break;
      }
    }
    if (!cancelled) {
      emptyLines(margins_.top);
      out_.tabTo(kCountColumn);
      out_.writeText(kCountLabel);
      out_.writeNumber(static_cast<std::int64_t>(keys.size()));
      out_.endLine();
    }
    emptyLines(margins_.top);
    out_.closeReport(false);
  }

 private:
  void emptyLines(int count) {
    for (int i = 0; i < count; ++i) out_.endLine();
  }

  void printLabel(int n) {
    emptyLines(margins_.top);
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
    emptyLines(margins_.bottom);
  }

  const SharedState& state_;
  ReportOutput out_;
  LabelMargins margins_;
};

}  // namespace

void printPlayerLabels(Program& program) {
  drawOrderChoices(program, kPromptTitle);
  drawHeightPrompt(program);
  showReportKeyHints(program);
  drawOrderLabel(program);

  if (askLabelChoices(program) == PromptResult::Print) {
    const auto keys = sortedPlayerKeys(program.state, program.state.control(cv::labelSequence));
    LabelRun(program).print(keys);
  }
  leaveReportPrompt(program);
}

}  // namespace poolsheets
