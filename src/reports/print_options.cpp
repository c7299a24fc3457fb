/*
 * Shows the print options screen for the printer type set on the pool setup. It asks for the paper
 * size (LaserJet only) and the heading method, each 1 or 2. The advice texts differ by printer
 * type, and the row where they end fixes where the heading choices and their field are drawn. Each
 * answer is stored in its control value at once and the page length is derived again, so
 * program.pageLength follows every change. F10 on any field leaves the screen.
 */
#include "reports/print_options.h"

#include <span>
#include <string_view>

#include "console/form.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "reports/report_prompt.h"
#include "runtime/text.h"
#include "state/page_length.h"

namespace poolsheets {

namespace {

constexpr ScreenText kTitle{1, 30, " SET PRINT OPTIONS ", ColourRole::Reverse};

constexpr ScreenText kPrinterTypes[] = {
    {3, 20, "1 - Epson Printers and Compatibles"},
    {4, 20, "2 - Hewlett Packard Laserjet Series II and Compatibles"},
    {5, 20, "3 - All other Printers"},
};
constexpr ScreenText kPrinterTypeLabel{7, 5, "Printer type"};
constexpr std::string_view kPrinterTypeNote = "above is the printer type you selected on Pool Setup. ";

constexpr ScreenText kEpsonAdvice[] = {
    {10, 2, "For this Printer type use 8 1/2 x 11 Paper. (1 or 2 Part)  Set your Printer"},
    {11, 2, "to print at least 66 Lines per Page."},
};
constexpr ScreenText kLaserJetAdvice[] = {
    {9, 30, "1 - Letter Size Paper"},
    {10, 30, "2 - Legal Size Paper"},
    {12, 11, "Select Paper Size"},
    {14, 9, "Legal size (if available) is Recommended for 50 or more Players."},
    {16, 10, "At the time of Printing you must insert the correct Paper Size. You"},
    {17, 5, "will NOT be prompted for the Paper Size Changes."},
};
constexpr ScreenText kOtherPrinterAdvice[] = {
    {10, 4, "1. For continuous form Printer use 8 1/2 x 11 Paper.(1 or 2 Part)"},
    {12, 4, "2. For Laser or Cut Sheet Printers the Program assumes Letter size paper"},
    {13, 4, "   However, You can select Heading Method 2 below and use Legal size paper"},
    {14, 4, "   Which is recommended for 50 or more Players."},
    {16, 4, "3. Make sure Your Printer is set to print at least 66 lines per Page."},
    {17, 4, "   If using Legal size, lines per page should be at least 84 lines per  "},
    {18, 4, "   page."},
};

// The printer-type texts and the row R after them where the heading choices begin.
struct PrinterAdvice {
  std::span<const ScreenText> texts;
  int nextRow;
};

// Row R for each type: Epson's 12 puts the heading field on row 16, while LaserJet and other
// printers use 19, putting it on row 23. A value outside the enum gets no advice and row 8, so the
// field lands on row 12.
PrinterAdvice adviceFor(PrinterType printerType) {
  switch (printerType) {
    case PrinterType::Epson: return {kEpsonAdvice, 12};
    case PrinterType::LaserJet: return {kLaserJetAdvice, 19};
    case PrinterType::Other: return {kOtherPrinterAdvice, 19};
  }
  return {{}, 8};
}

// Offsets from row R.
constexpr ScreenText kHeadingChoices[] = {
    {1, 30, "1 - Print Page Headings on Every Page"},
    {2, 30, "2 - Print Page Headings only on First Page"},
};
// Its row is also an offset from R, and the heading field shares that row.
constexpr ScreenText kHeadingLabel{4, 8, "Select Heading Method "};
// The LaserJet's two fields move between each other; a lone heading field
// ends with F10 only.
constexpr KeyHint kContinueKey{EndKey::F10, {25, 2, "F10=CONTINUE"}};
// Up, Enter and Down each end a field so setPrintOptions can move to the other one. The loop order
// alone decides which field comes next.
constexpr EndKeys kTwoFieldKeys{kContinueKey.key, EndKey::Up, EndKey::Enter, EndKey::Down};
// With only F10 accepted, the heading field is asked again until F10 ends it.
constexpr EndKeys kOneFieldKeys{kContinueKey.key};

// The paper field sits on the row of the "Select Paper Size" text in the LaserJet advice.
constexpr int kPaperFieldRow = 12;
constexpr int kChoiceColumn = 30;

// Draws the screen; gives the row of the heading field.
int drawPrintOptions(Program& program) {
  runtime::Screen& screen = program.screen();
  const SharedState& state = program.state;
  screen.clearScreen();
  screen.locate(1, 1);
  drawText(program, kTitle);
  drawTexts(program, kPrinterTypes);
  drawText(program, kPrinterTypeLabel);
  // The raw stored type number follows the label at the cursor, and the note continues on the same
  // line.
  screen.print(runtime::printNumber(state.printerType));
  screen.print(kPrinterTypeNote);

  const PrinterAdvice advice = adviceFor(state.printer());
  drawTexts(program, advice.texts);
  const int r = advice.nextRow;
  for (const ScreenText& t : kHeadingChoices) screen.printAt(r + t.row, t.column, t.text);
  const int headingRow = r + kHeadingLabel.row;
  screen.printAt(headingRow, kHeadingLabel.column, kHeadingLabel.text);
  setReverseColours(program);
  // The current method is shown in reverse colours before the field is first asked.
  screen.printAt(headingRow, kChoiceColumn, lastDigitOf(state.control(cv::headingMethod)));
  setNormalColours(program);
  drawKeyHints(program, std::span(&kContinueKey, 1));
  return headingRow;
}

// One choice field: asked until it holds 1 or 2, then stored. Gives whether F10 ended it.
bool askChoice(Program& program, int row, std::int32_t& stored, EndKeys keys) {
  // The tone is off, and the bounds of 1 and 2 hold the answer to the two listed choices.
  const NumberAnswer answer = askNumber(program, {.setup = {.row = row,
                                                            .column = kChoiceColumn,
                                                            .length = 1,
                                                            .fieldClass = FieldClass::Digits,
                                                            .text = lastDigitOf(stored),
                                                            .keys = keys,
                                                            .autoAccept = true,
                                                            .keepHighlight = true},
                                                  .low = 1,
                                                  .high = 2,
                                                  .tone = false});
  stored = static_cast<std::int32_t>(*answer.value);
  // Re-derives the page length from the state just changed and the previous length. It therefore
  // tracks every answer, not only the one ended with F10.
  program.pageLength = derivePageLength(program.state, program.pageLength);
  return answer.endKey == EndKey::F10;
}

}  // namespace

void setPrintOptions(Program& program) {
  SharedState& state = program.state;
  const int headingRow = drawPrintOptions(program);
  // Read once, since the printer type cannot change on this screen.
  const bool laserJet = state.printer() == PrinterType::LaserJet;
  for (;;) {
    if (laserJet) {
      // Paper and heading are asked in turn, over and over. Whichever field ends with F10 returns,
      // and its answer is already stored.
      if (askChoice(program, kPaperFieldRow, state.control(cv::paperSize), kTwoFieldKeys)) return;
      if (askChoice(program, headingRow, state.control(cv::headingMethod), kTwoFieldKeys)) return;
    } else if (askChoice(program, headingRow, state.control(cv::headingMethod), kOneFieldKeys)) {
      return;
    }
  }
}

}  // namespace poolsheets
