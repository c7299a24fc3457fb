#include "app/menus.h"

#include <string_view>
#include <utility>

#include "app/hand_back.h"
#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "picksheets/pick_sheet_run.h"
#include "players/maintain_player.h"
#include "reports/player_labels.h"
#include "reports/player_list.h"
#include "reports/print_options.h"
#include "runtime/screen.h"
#include "runtime/text.h"
#include "state/page_length.h"

namespace poolsheets {

namespace {

constexpr int kStatusRow = runtime::kRows;

// The player menu.
constexpr std::string_view kPlayerMenuTitle = "MAINTAIN PLAYER RECORDS & LISTS";
constexpr int kPlayerMenuTitleColumn = 24;
constexpr ScreenText kPlayerMenuLines[] = {
    {4, 21, " 1 - Maintain Player Records"},
    {6, 21, " 2 - Print Player List"},
    {8, 21, " 3 - Print Player Labels"},
    {10, 14, "Option"},
};
constexpr KeyHint kPlayerMenuKeys[] = {
    {EndKey::F7, {kStatusRow, 2, "F7=Set Print Options"}},
    {EndKey::Esc, {kStatusRow, 71, "ESC=EXIT"}},
};
// Right behind "F7=Set Print Options", for the LaserJet only.
constexpr ScreenText kLegalTag{kStatusRow, 22, "(LEGAL)"};
constexpr ScreenText kLetterTag{kStatusRow, 22, "(LETTER)"};
constexpr int kPlayerOptionRow = 10;

// The pick-sheet menu.
constexpr std::string_view kPickSheetMenuTitle = "PRINT PLAYER PICK SHEETS";
constexpr int kPickSheetMenuTitleColumn = 28;
constexpr ScreenText kPickSheetMenuLines[] = {
    {4, 21, " 1 - Half Page With Stub"},
    {6, 21, " 2 - Half Page Without Stub"},
    {8, 21, " 3 - Full Page With Stub"},
    {10, 21, " 4 - Full Page Without Stub"},
    {12, 21, " 5 - Print Game Result Sheets"},
    {20, 10, "All Pick Sheets are printed on Letter size Paper (8 1/2 x 11)."},
    {14, 14, "Option"},
};
// F7 has no hint here: it leaves the field empty, which reads as 0.
constexpr KeyHint kPickSheetMenuKeys[] = {
    {EndKey::Esc, {kStatusRow, 71, "ESC=EXIT"}},
    {EndKey::F7},
};
// Shown only for printers of type 3, whose page length the program cannot set.
constexpr ScreenText kLinesPerPageNotice[] = {
    {22, 15, " Printer should be set to print "},
    {22, 47, "66", ColourRole::Reverse},
    {22, 49, " lines per page."},
};
constexpr int kPickSheetOptionRow = 14;

constexpr int kOptionColumn = 22;
constexpr int kPlayerChoices = 3;
constexpr int kPickSheetChoices = 5;

void drawPlayerMenu(Program& program) {
  // At program start the screen still has its own default colours: the
  // pool's normal colours are set first.
  startScreen(program, kPlayerMenuTitle, kPlayerMenuTitleColumn, false);
  drawTexts(program, kPlayerMenuLines);
  drawKeyHints(program, kPlayerMenuKeys);
  if (program.state.printer() == PrinterType::LaserJet) {
    drawText(program, legalPaperSelected(program.state) ? kLegalTag : kLetterTag);
  }
}

void drawPickSheetMenu(Program& program) {
  startScreen(program, kPickSheetMenuTitle, kPickSheetMenuTitleColumn, false);
  drawTexts(program, kPickSheetMenuLines);
  drawKeyHints(program, kPickSheetMenuKeys);
  if (program.state.printer() == PrinterType::Other) drawTexts(program, kLinesPerPageNotice);
}

enum class MenuKey { Esc, F7, Choice };

struct MenuAnswer {
  MenuKey key;
  std::int64_t choice;  // the typed text read as a whole number (0 when none)
};

// The one-digit option field of both menus. Enter is not enabled: only a
// typed character or one of the menu's keys ends it.
MenuAnswer askOption(Program& program, int row, EndKeys keys) {
  const FieldAnswer answer = askField(program, {.row = row,
                                                .column = kOptionColumn,
                                                .length = 1,
                                                .fieldClass = FieldClass::Digits,
                                                .text = "",
                                                .keys = keys,
                                                .autoAccept = true});
  if (answer.endKey == EndKey::Esc) return {MenuKey::Esc, 0};
  if (answer.endKey == EndKey::F7) return {MenuKey::F7, runtime::wholeNumberFromText(answer.text)};
  return {MenuKey::Choice, runtime::wholeNumberFromText(answer.text)};
}

}  // namespace

void playerMenu(Program& program) {
  // Set while the last answer was an ESC whose hand-back could not write the state.
  bool notHandedBack = false;
  for (;;) {
    drawPlayerMenu(program);
    for (bool redraw = false; !redraw;) {
      const MenuAnswer answer = askOption(program, kPlayerOptionRow, keysOf(kPlayerMenuKeys));
      const bool escAgain = std::exchange(notHandedBack, false);
      switch (answer.key) {
        case MenuKey::Esc:
          notHandedBack = !handBack(program, escAgain ? LeaveTry::Again : LeaveTry::First);
          break;
        case MenuKey::F7:
          setPrintOptions(program);
          redraw = true;
          break;
        case MenuKey::Choice:
          if (answer.choice == 1) {
            maintainPlayerRecords(program);
            redraw = true;
          } else if (answer.choice == 2) {
            printPlayerList(program);
          } else if (answer.choice == kPlayerChoices) {
            printPlayerLabels(program);
          }
          break;
      }
    }
  }
}

void pickSheetMenu(Program& program) {
  bool notHandedBack = false;
  for (;;) {
    drawPickSheetMenu(program);
    for (bool redraw = false; !redraw;) {
      const MenuAnswer answer = askOption(program, kPickSheetOptionRow, keysOf(kPickSheetMenuKeys));
      const bool escAgain = std::exchange(notHandedBack, false);
      if (answer.key == MenuKey::Esc) {
        notHandedBack = !handBack(program, escAgain ? LeaveTry::Again : LeaveTry::First);
        continue;
      }
      if (answer.choice < 1 || answer.choice > kPickSheetChoices) continue;
      program.sheetLayout = static_cast<std::int16_t>(answer.choice);
      // The run arms the printing trap for as long as it prints.
      printPickSheets(program);
      redraw = true;
    }
  }
}

}  // namespace poolsheets
