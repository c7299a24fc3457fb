#include "reports/print_options.h"

#include <span>
#include <string_view>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "reports/report_prompt.h"
#include "runtime/text.h"
#include "state/page_length.h"

namespace poolsheets {

namespace {

struct ScreenText {
  int row;
  int column;
  std::string_view text;
};

constexpr ScreenText kTitle{1, 30, " SET PRINT OPTIONS "};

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
constexpr ScreenText kHeadingLabel{4, 8, "Select Heading Method "};
constexpr ScreenText kKeyHint{25, 2, "F10=CONTINUE"};

constexpr int kPaperFieldRow = 12;
constexpr int kChoiceColumn = 30;

bool isChoice(std::int64_t value) { return value == 1 || value == 2; }

// Draws the screen; gives the row of the heading field.
int drawPrintOptions(Program& program) {
  runtime::Screen& screen = program.screen();
  const SharedState& state = program.state;
  screen.clearScreen();
  screen.locate(1, 1);
  setReverseColours(program);
  screen.printAt(kTitle.row, kTitle.column, kTitle.text);
  setNormalColours(program);
  for (const ScreenText& t : kPrinterTypes) screen.printAt(t.row, t.column, t.text);
  screen.printAt(kPrinterTypeLabel.row, kPrinterTypeLabel.column, kPrinterTypeLabel.text);
  screen.print(runtime::printNumber(state.printerType));
  screen.print(kPrinterTypeNote);

  const PrinterAdvice advice = adviceFor(state.printer());
  for (const ScreenText& t : advice.texts) screen.printAt(t.row, t.column, t.text);
  const int r = advice.nextRow;
  for (const ScreenText& t : kHeadingChoices) screen.printAt(r + t.row, t.column, t.text);
  const int headingRow = r + kHeadingLabel.row;
  screen.printAt(headingRow, kHeadingLabel.column, kHeadingLabel.text);
  setReverseColours(program);
  screen.printAt(headingRow, kChoiceColumn, lastDigitOf(state.control(cv::headingMethod)));
  setNormalColours(program);
  screen.printAt(kKeyHint.row, kKeyHint.column, kKeyHint.text);
  return headingRow;
}

// One choice field: asked until it holds 1 or 2, then stored. Gives whether F10 ended it.
bool askChoice(Program& program, int row, std::int32_t& stored, std::initializer_list<EndKey> keys) {
  for (;;) {
    askField(program, FieldSetup{.row = row,
                                 .column = kChoiceColumn,
                                 .length = 1,
                                 .type = 2,
                                 .text = lastDigitOf(stored),
                                 .keys = keys,
                                 .autoAccept = true,
                                 .keepHighlight = true});
    const auto value = runtime::wholeNumberFromText(program.state.fieldRequest.fieldText);
    if (!isChoice(value)) continue;
    stored = static_cast<std::int32_t>(value);
    program.pageLength = derivePageLength(program.state, program.pageLength);
    return pressed(program.state.keyFlags, EndKey::F10);
  }
}

}  // namespace

void setPrintOptions(Program& program) {
  SharedState& state = program.state;
  const int headingRow = drawPrintOptions(program);
  const bool laserJet = state.printer() == PrinterType::LaserJet;
  for (;;) {
    if (laserJet) {
      if (askChoice(program, kPaperFieldRow, state.control(cv::paperSize),
                    {EndKey::F10, EndKey::Up, EndKey::Enter, EndKey::Down})) {
        return;
      }
      if (askChoice(program, headingRow, state.control(cv::headingMethod),
                    {EndKey::F10, EndKey::Up, EndKey::Enter, EndKey::Down})) {
        return;
      }
    } else if (askChoice(program, headingRow, state.control(cv::headingMethod), {EndKey::F10})) {
      return;
    }
  }
}

}  // namespace poolsheets
