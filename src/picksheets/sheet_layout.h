#pragma once
// The print run of the pick sheets and the game result sheets: every sheet the
// options call for, two half-page sheets to a printer page, ESC between sheets.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  // What a sheet shows of its week, the same for every player of the run.
  struct Game {
    std::string number;  // two characters, right-aligned
    char dayLetter;
    std::string dayName;
    std::string away;  // cut to the team-name width
    std::string home;
    std::string fullPageRow;  // a full page's game row from its game number on
  };
  struct Week {
    std::string date;
    std::vector<Game> games;
    int earlyDay;
  };

  const Week& weekOf(int week);
  std::string fullPageRow(const Game& game) const;
  void heading(Text& text, int player, int week, const Week& w);
  void resultHeading(Text& text, int week, const Week& w);
  void columnHeading(Text& text);
  void halfPageGames(Text& text, const Week& w);
  void fullPageGames(Text& text, const Week& w);
  void optionsBlock(Text& text);
  void firstGameNotice(Text& text, const Week& w);
  void stubHeading(Text& text, int player, int week);
  void stubGames(Text& text, const Week& w);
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
  // Weeks of the schedule are laid out once per run; another week each time.
  std::array<std::optional<Week>, kWeeks> weeks_{};
  std::optional<Week> otherWeek_;
};

// Prints every sheet of the run on the open report; returns false when the user
// cancelled with ESC (the current page was then ejected).
bool runPickSheets(Program& program, const PickSheetOptions& options, int layout, ReportOutput& out);

}  // namespace poolsheets
