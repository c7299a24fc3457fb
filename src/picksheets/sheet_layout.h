#pragma once
// The print run of the pick sheets and the game result sheets: every sheet the
// options call for, two half-page sheets to a printer page, ESC between sheets.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "picksheets/pick_sheet_options.h"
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
  ~SheetPrinter();

  void printSheet(int player, int week);

 private:
  class Text;
  // The lines of a week's sheet that are the same for every player.
  struct WeekBlocks {
    std::string body;       // from the blank line after the heading to the stub
    std::string stubTop;    // tear line, dashes and blank line above the stub heading
    std::string stubGames;  // the stub below its heading
  };

  const WeekBlocks& weekBlocks(int week);
  void heading(Text& text, int player, int week);
  void resultHeading(Text& text, int week);
  void columnHeading(Text& text);
  void halfPageGames(Text& text, int week, int games);
  void fullPageGames(Text& text, int week, int games);
  void optionsBlock(Text& text);
  void firstGameNotice(Text& text, int week, int games);
  void stubHeading(Text& text, int player, int week);
  void stubGames(Text&& text, int games);
  void playerField(Text& text, int player) const;
  void nameField(Text& text, int player) const;
  void poolField(Text& text) const;

  Program& program_;
  ReportOutput& out_;
  int layout_;
  bool points_;
  bool shortLabels_;
  std::string hdr_;
  std::string under_;
  std::string sheet_;  // the sheet being written, reused from sheet to sheet
  std::array<std::unique_ptr<WeekBlocks>, kWeeks> weeks_{};
  std::unique_ptr<WeekBlocks> otherWeek_;  // a week outside the schedule, laid out each time
};

// Prints every sheet of the run on the open report; returns false when the user
// cancelled with ESC (the current page was then ejected).
bool runPickSheets(Program& program, const PickSheetOptions& options, int layout, ReportOutput& out);

}  // namespace poolsheets
