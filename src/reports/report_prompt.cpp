#include "reports/report_prompt.h"

#include "console/screen_helpers.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

struct PromptText {
  int row;
  int column;
  std::string_view text;
};

constexpr PromptText kOrderChoices[] = {
    {17, 21, " 1 - NAME"},
    {18, 21, " 2 - DEPT/NAME"},
    {19, 21, " 3 - PLAYER #"},
};
constexpr int kTitleRow = 16;
constexpr int kTitleColumn = 17;
constexpr PromptText kOptionLabel{20, 14, "Option"};
constexpr PromptText kKeyHints[] = {
    {25, 2, "F10=CONTINUE"},
    {25, 71, "ESC=EXIT"},
};

constexpr int kFirstPromptRow = 16;
constexpr int kPromptRowsToBlank = 8;  // rows 16 to 23
constexpr std::size_t kBlankRowWidth = 79;

}  // namespace

void drawOrderChoices(Program& program, std::string_view title) {
  runtime::Screen& screen = program.screen();
  screen.printAt(kTitleRow, kTitleColumn, title);
  for (const PromptText& t : kOrderChoices) screen.printAt(t.row, t.column, t.text);
}

void showReportKeyHints(Program& program) {
  saveStatusLine(program, program.state.promptStatusSave);
  clearStatusLine(program);
  for (const PromptText& t : kKeyHints) program.screen().printAt(t.row, t.column, t.text);
}

void drawOrderLabel(Program& program) { program.screen().printAt(kOptionLabel.row, kOptionLabel.column, kOptionLabel.text); }

std::string lastDigitOf(std::int32_t value) { return runtime::right(runtime::numberText(value), 1); }

void leaveReportPrompt(Program& program) {
  runtime::Screen& screen = program.screen();
  screen.locate(kFirstPromptRow, 1);
  const std::string blankRow = runtime::blanks(kBlankRowWidth);
  for (int i = 0; i < kPromptRowsToBlank; ++i) {
    screen.print(blankRow);
    screen.newLine();
  }
  restoreStatusLine(program, program.state.promptStatusSave);
}

}  // namespace poolsheets
