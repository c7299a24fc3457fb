/*
 * Draws and clears the order prompt that sits below the player menu. showReportKeyHints saves row
 * 25 into promptStatusSave before it clears that row. leaveReportPrompt blanks rows 16 to 23 and
 * restores row 25 from that save, so the two calls must bracket the prompt in that order.
 */
#include "reports/report_prompt.h"

#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

constexpr ScreenText kOrderChoices[] = {
    {17, 21, " 1 - NAME"},
    {18, 21, " 2 - DEPT/NAME"},
    {19, 21, " 3 - PLAYER #"},
};
constexpr int kTitleRow = 16;
constexpr int kTitleColumn = 17;
constexpr ScreenText kOptionLabel{20, 14, "Option"};
// Enter has no hint text, but reportPromptKeys builds its key set from this same list, so Enter
// still ends the prompt.
constexpr KeyHint kReportKeys[] = {
    {EndKey::F10, {25, 2, "F10=CONTINUE"}},
    {EndKey::Esc, {25, 71, "ESC=EXIT"}},
    {EndKey::Enter},
};

constexpr int kFirstPromptRow = 16;
constexpr int kPromptRowsToBlank = 8;  // rows 16 to 23
constexpr std::size_t kBlankRowWidth = 79;

}  // namespace

void drawOrderChoices(Program& program, std::string_view title) {
  runtime::Screen& screen = program.screen();
  screen.printAt(kTitleRow, kTitleColumn, title);
  drawTexts(program, kOrderChoices);
}

void showReportKeyHints(Program& program) {
  saveStatusLine(program, program.state.promptStatusSave);
  clearStatusLine(program);
  drawKeyHints(program, kReportKeys);
}

EndKeys reportPromptKeys() { return keysOf(kReportKeys); }

void drawOrderLabel(Program& program) { drawText(program, kOptionLabel); }

// Only the last character is kept, whatever the number's length: 12 gives "2".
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
