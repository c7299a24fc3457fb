#pragma once
// The print run of the pick sheets and the game result sheets: every sheet the
// options call for, two half-page sheets to a printer page, ESC between sheets.

#include <cstdint>
#include <string>

#include "picksheets/run_options.h"
#include "reports/report_output.h"
#include "state/program.h"

namespace poolsheets {

// The pick-sheet menu's choices.
namespace layout {
inline constexpr int HalfPageWithStub = 1;
inline constexpr int HalfPageWithoutStub = 2;
inline constexpr int FullPageWithStub = 3;
inline constexpr int FullPageWithoutStub = 4;
inline constexpr int GameResultSheet = 5;
}  // namespace layout

// Lines of one sheet of the layout (with at most 18 games): 32, 32, 65, 50, 32.
int sheetHeight(int layout);

// One sheet at a time on an open report. Player 0 is the generic sheet.
class SheetPrinter {
 public:
  SheetPrinter(Program& program, ReportOutput& out, int layout);

  void printSheet(int player, int week);

 private:
  class Line;

  void heading(int player, int week);
  void resultHeading(int week);
  void columnHeading();
  void halfPageGames(int week, int games);
  void fullPageGames(int week, int games);
  void optionsBlock();
  void firstGameNotice(int week, int games);
  void stub(int player, int week, int games);
  void playerField(Line& line, int player) const;
  void nameField(Line& line, int player, int column) const;
  void poolField(Line& line) const;
  void blankLines(int count);

  Program& program_;
  ReportOutput& out_;
  int layout_;
  bool points_;
  bool shortLabels_;
  std::string hdr_;
  std::string under_;
  std::string buffer_;  // the line being gathered, reused from line to line
};

// Prints every sheet of the run on the open report; returns false when the user
// cancelled with ESC (the current page was then ejected).
bool runPickSheets(Program& program, const PickSheetOptions& options, int layout, ReportOutput& out);

}  // namespace poolsheets
