/*
 * Runs the options screen of the pick-sheet and result-sheet runs, and the print run it starts.
 * OptionsScreen draws the option fields, then edits one field at a time. Each answer is checked as
 * Y/N or against a range and stored in options_. The end key then picks the next field: Esc
 * leaves, F9 opens the player lookup and F10 starts a run. startRun can ask for and print
 * alignment test lines, opens the report with the printer's start strings, hands the options to
 * runPickSheets and closes with the end string.
 */
#include "picksheets/pick_sheet_run.h"

#include <array>
#include <string_view>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "picksheets/schedule.h"
#include "picksheets/sheet_layout.h"
#include "players/name_lookup.h"
#include "reports/report_output.h"
#include "runtime/text.h"
#include "console/error_traps.h"

namespace poolsheets {

namespace {

// The enumerator order must match kOptionFields, because entryOf indexes that array by the
// enumerator's value.
enum class OptionField { Generic, Copies, FromPlayer, ToPlayer, FromWeek, ToWeek };

// The option fields: value at column 25 (reverse colours), label at column 29.
struct OptionFieldEntry {
  OptionField id;
  int row;
  int length;
  std::string_view label;
  bool pickSheetsOnly;  // not on the result sheet screen
  bool lookup;          // F9 shows the player name lookup
};
constexpr std::array<OptionFieldEntry, 6> kOptionFields{{
    {OptionField::Generic, 4, 1, "Generic Pick Sheets", true, false},
    {OptionField::Copies, 7, 2, "# of Pick Sheets Per Week", true, false},
    {OptionField::FromPlayer, 10, 2, "Enter From Player #  (Press F9 to Lookup Player #)", true, true},
    {OptionField::ToPlayer, 12, 2, "Enter To Player #    (Press F9 to Lookup Player #)", true, true},
    {OptionField::FromWeek, 15, 2, "Enter From Week #", false, false},
    {OptionField::ToWeek, 17, 2, "Enter To Week #", false, false},
}};

const OptionFieldEntry& entryOf(OptionField id) { return kOptionFields[static_cast<std::size_t>(id)]; }

constexpr int kValueColumn = 25;
constexpr int kLabelColumn = 29;
constexpr int kMaxCopies = 99;
constexpr int kLastPlayer = kMaxPlayers;

namespace screen_text {
constexpr std::string_view pickSheetTitle = " PRINT PLAYER PICK SHEETS ";
constexpr std::string_view resultSheetTitle = " PRINT GAME RESULT SHEETS ";
constexpr std::string_view perforation = "  < Represents Perforation in paper";
constexpr std::string_view testLinePosition = "  < Position TEST LINE Just Below Perforation";
constexpr std::string_view anotherLine = " PRINT ANOTHER LINE FOR ALIGNMENT   (Y/N) ";
}  // namespace screen_text

// Drawn only together with the Generic field, so the result sheet screen never shows it.
constexpr ScreenText kGenericTexts[] = {
    {4, 19, "(Y/N) "},
    {5, 30, "(Don't Print for Specific Player #'s)"},
};
constexpr ScreenText kTestLineTexts[] = {
    {20, 19, "(Y/N)    Print TEST LINE for Paper alignment"},
    {21, 30, "(Recommended ONLY for Continuous Form Printers)"},
};

constexpr int kStatusRow = 25;
constexpr int kTestQuestionRow = 20;
constexpr int kTestNoteRow = 21;
constexpr int kAnotherLineField = 53;
constexpr int kTestLineWidth = 79;
constexpr int kGuideWidth = 30;

// The option fields end with these keys; the lookup fields also with F9,
// which their labels name.
constexpr std::array kOptionKeys{
    KeyHint{EndKey::F10, {kStatusRow, 2, "F10=CONTINUE"}},
    KeyHint{EndKey::Esc, {kStatusRow, 71, "ESC=EXIT"}},
    KeyHint{EndKey::Enter},
    KeyHint{EndKey::Down},
    KeyHint{EndKey::Up},
};
// The Y/N questions of the test line.
constexpr std::array kYesNoKeys{
    KeyHint{EndKey::Esc, {kStatusRow, 71, "ESC=EXIT"}},
    KeyHint{EndKey::Enter},
};

class OptionsScreen {
 public:
  explicit OptionsScreen(Program& program)
      : program_(program),
        state_(program.state),
        layout_(program.sheetLayout),
        options_(defaultPickSheetOptions(program.state)) {}

  void run();

 private:
  // On the result sheet screen only the two week fields are drawn and visited.
  bool resultSheets() const { return layout_ == layout::GameResultSheet; }
  OptionField firstField() const { return resultSheets() ? OptionField::FromWeek : OptionField::Generic; }
  OptionField nextField(OptionField f) const;
  OptionField previousField(OptionField f) const;
  std::int32_t& valueOf(OptionField f);
  bool inRange(OptionField f, std::int64_t value) const;

  void draw();
  void drawValue(const OptionFieldEntry& entry);
  std::string storedText(OptionField f);
  FieldAnswer edit(OptionField f, const std::string& text);
  FieldAnswer askYesNo(int row, int column);
  void blankTestRows();
  void startRun();

  Program& program_;
  SharedState& state_;
  int layout_;
  PickSheetOptions options_;
};

// Enter and Down go Generic, Copies, FromPlayer, ToPlayer, FromWeek, ToWeek, then back to Generic.
// A generic run skips the player fields, and result sheets cycle between the two week fields.
OptionField OptionsScreen::nextField(OptionField f) const {
  switch (f) {
    case OptionField::Generic: return OptionField::Copies;
    case OptionField::Copies: return options_.isGeneric() ? OptionField::FromWeek : OptionField::FromPlayer;
    case OptionField::FromPlayer: return OptionField::ToPlayer;
    case OptionField::ToPlayer: return OptionField::FromWeek;
    case OptionField::FromWeek: return OptionField::ToWeek;
    case OptionField::ToWeek: return resultSheets() ? OptionField::FromWeek : OptionField::Generic;
  }
  return f;
}

// Up reverses nextField. FromWeek goes back to Copies when generic, to ToPlayer otherwise, and to
// ToWeek on result sheets.
OptionField OptionsScreen::previousField(OptionField f) const {
  switch (f) {
    case OptionField::Generic: return OptionField::ToWeek;
    case OptionField::Copies: return OptionField::Generic;
    case OptionField::FromPlayer: return OptionField::Copies;
    case OptionField::ToPlayer: return OptionField::FromPlayer;
    case OptionField::FromWeek:
      if (resultSheets()) return OptionField::ToWeek;
      return options_.isGeneric() ? OptionField::Copies : OptionField::ToPlayer;
    case OptionField::ToWeek: return OptionField::FromWeek;
  }
  return f;
}

// Returns a reference so that run can store the checked value in place. Generic falls through to
// toWeek, but Generic is handled before every call.
std::int32_t& OptionsScreen::valueOf(OptionField f) {
  switch (f) {
    case OptionField::Copies: return options_.copiesPerWeek;
    case OptionField::FromPlayer: return options_.fromPlayer;
    case OptionField::ToPlayer: return options_.toPlayer;
    case OptionField::FromWeek: return options_.fromWeek;
    case OptionField::ToWeek:
    case OptionField::Generic: break;
  }
  return options_.toWeek;
}

// The lower bounds of ToPlayer and ToWeek are the stored from-values. For example, with fromWeek 5
// and a 17-week season, ToWeek accepts 5..17. Generic is never in range here, because its Y/N
// check is in run.
bool OptionsScreen::inRange(OptionField f, std::int64_t value) const {
  const int lastWeek = weeksInSeason(state_);
  switch (f) {
    case OptionField::Copies: return value >= 1 && value <= kMaxCopies;
    case OptionField::FromPlayer: return value >= 1 && value <= kLastPlayer;
    case OptionField::ToPlayer: return value >= options_.fromPlayer && value <= kLastPlayer;
    case OptionField::FromWeek: return value >= 1 && value <= lastWeek;
    case OptionField::ToWeek: return value >= options_.fromWeek && value <= lastWeek;
    case OptionField::Generic: break;
  }
  return false;
}

std::string OptionsScreen::storedText(OptionField f) {
  if (f == OptionField::Generic) return options_.generic;
  return runtime::plainNumber(valueOf(f));
}

void OptionsScreen::drawValue(const OptionFieldEntry& entry) {
  auto& screen = program_.screen();
  std::string text = storedText(entry.id);
  // A one-digit number keeps the two-column box.
  if (entry.length == 2 && text.size() < 2) text += ' ';
  setReverseColours(program_);
  screen.printAt(entry.row, kValueColumn, text);
  setNormalColours(program_);
  screen.printAt(entry.row, kLabelColumn, entry.label);
}

// Repaints the whole screen. run calls it again after the F9 lookup.
void OptionsScreen::draw() {
  const std::string_view title = resultSheets() ? screen_text::resultSheetTitle : screen_text::pickSheetTitle;
  startScreen(program_, title, runtime::centreColumn(static_cast<int>(title.size())), true);
  drawKeyHints(program_, kOptionKeys);
  for (const auto& entry : kOptionFields) {
    if (entry.pickSheetsOnly && resultSheets()) continue;
    drawValue(entry);
    if (entry.id == OptionField::Generic) drawTexts(program_, kGenericTexts);
  }
}

// Only the player fields add F9 to their end keys. keepHighlight matches the reverse colours that
// drawValue uses.
FieldAnswer OptionsScreen::edit(OptionField f, const std::string& text) {
  const OptionFieldEntry& entry = entryOf(f);
  EndKeys keys = keysOf(kOptionKeys);
  if (entry.lookup) keys.add(EndKey::F9);
  return askField(program_, {.row = entry.row,
                             .column = kValueColumn,
                             .length = entry.length,
                             .fieldClass = f == OptionField::Generic ? FieldClass::YesNo : FieldClass::Digits,
                             .text = text,
                             .keys = keys,
                             .keepHighlight = true});
}

// The answer is upper-cased so callers compare it with "Y" alone.
FieldAnswer OptionsScreen::askYesNo(int row, int column) {
  FieldAnswer answer = askField(program_, {.row = row,
                                           .column = column,
                                           .length = 1,
                                           .fieldClass = FieldClass::YesNo,
                                           .text = "Y",
                                           .keys = keysOf(kYesNoKeys),
                                           .autoAccept = true});
  answer.text = runtime::upperCase(answer.text);
  return answer;
}

void OptionsScreen::blankTestRows() {
  setNormalColours(program_);
  program_.screen().printAt(kTestQuestionRow, 1, runtime::blanks(kTestLineWidth));
  program_.screen().printAt(kTestNoteRow, 1, runtime::blanks(kTestLineWidth));
}

// text is what the next edit shows. It is the stored value when a field is entered, or the
// rejected answer after an error tone, so the user can correct it.
void OptionsScreen::run() {
  draw();
  OptionField field = firstField();
  std::string text = storedText(field);
  for (;;) {
    const FieldAnswer edited = edit(field, text);
    const std::string& answer = edited.text;
    // After the lookup the screen is redrawn and the same field is re-entered with its stored
    // value, so the typed text is dropped.
    if (entryOf(field).lookup && edited.endKey == EndKey::F9) {
      playerNameLookup(program_);
      draw();
      text = storedText(field);
      continue;
    }
    // Esc leaves without storing the current answer, even when it is valid.
    if (edited.endKey == EndKey::Esc) return;
    if (field == OptionField::Generic) {
      const std::string yn = runtime::upperCase(answer);
      if (yn != "Y" && yn != "N") {
        errorTone(program_);
        text = answer;
        continue;
      }
      options_.generic = yn;
    } else {
      // A value out of range keeps the cursor in the field with its text and leaves the stored
      // option unchanged.
      const std::int64_t value = runtime::wholeNumberFromText(answer);
      if (!inRange(field, value)) {
        errorTone(program_);
        text = answer;
        continue;
      }
      valueOf(field) = runtime::toInt32(value);
    }
    // The current field is stored before F10 acts, so the run uses the answer just typed.
    if (edited.endKey == EndKey::F10) {
      startRun();
      field = firstField();
    } else {
      field = edited.endKey == EndKey::Up ? previousField(field) : nextField(field);
    }
    text = storedText(field);
  }
}

// testLine is reset on every run. The status line saved here is restored on both ways out: Esc at
// the test question, or after the report closes.
void OptionsScreen::startRun() {
  auto& screen = program_.screen();
  options_.testLine = false;
  saveStatusLine(program_, state_.promptStatusSave);

  if (state_.printer() != PrinterType::LaserJet) {
    setNormalColours(program_);
    drawTexts(program_, kTestLineTexts);
    clearStatusLine(program_);
    drawKeyHints(program_, kYesNoKeys);
    const FieldAnswer answer = askYesNo(kTestQuestionRow, kValueColumn);
    blankTestRows();
    // Returns before the report is opened, so nothing is printed.
    if (answer.endKey == EndKey::Esc) {
      restoreStatusLine(program_, state_.promptStatusSave);
      return;
    }
    options_.testLine = answer.text == "Y";
  }

  // While the run prints, the printing trap is in force; the trap armed
  // before comes back however the run ends.
  PrintingErrorTrap printingTrap(program_);
  ArmedTrap armed(program_.rt.traps, printingTrap);
  // For example, layout 3 writes PKSHT3.RPT titled "Pick Sheets".
  ReportOutput out(program_);
  out.openReport(pickSheetFileName(layout_), resultSheets() ? "Game Result Sheets" : "Pick Sheets");
  out.setUnlimitedWidth();

  // The blank belongs to the start strings here: the sheets' first line
  // starts at column 1.
  out.showPrinterAttention();
  out.writePrinterString(state_.printerString(ps::startOfReport));
  out.writePrinterString(" ");
  out.writePrinterString(state_.printerString(ps::letterPageSetup));
  out.writePrinterString(state_.printerString(ps::letterLineSpacing));
  clearStatusLine(program_);

  // Turns false only on Esc at the "another line" question. The end string and the close still
  // follow.
  bool printSheets = true;
  if (options_.testLine) {
    // On-screen guides: 30 underscores stand for the perforation, and 30 X's show where the test
    // line should sit.
    screen.printAt(kTestQuestionRow, 1, runtime::repeated('_', kGuideWidth) + std::string(screen_text::perforation));
    screen.printAt(kTestNoteRow, 1, runtime::repeated('X', kGuideWidth) + std::string(screen_text::testLinePosition));
    // Each pass prints a 79-X test line and a form feed, then asks again. Y repeats, any other
    // answer goes on to the sheets, and Esc skips them.
    for (;;) {
      out.writeText(runtime::repeated('X', kTestLineWidth));
      out.endLine();
      out.writePrinterString(state_.printerString(ps::formFeed));
      setNormalColours(program_);
      const auto another = screen_text::anotherLine;
      screen.printAt(kStatusRow, runtime::centreColumn(static_cast<int>(another.size())), another);
      drawKeyHints(program_, kYesNoKeys);
      const FieldAnswer answer = askYesNo(kStatusRow, kAnotherLineField);
      if (answer.endKey == EndKey::Esc) {
        clearStatusLine(program_);
        blankTestRows();
        printSheets = false;
        break;
      }
      if (answer.text != "Y") {
        blankTestRows();
        break;
      }
    }
  }

  if (printSheets) {
    clearStatusLine(program_);
    out.showCancelHint();
    // A cancel, shown by its false return, needs no handling, because the end string and close
    // follow either way.
    runPickSheets(program_, options_, layout_, out);
  }

  out.writePrinterString(state_.printerString(ps::endOfReport));
  out.close();
  restoreStatusLine(program_, state_.promptStatusSave);
}

}  // namespace

// Only the week range is taken from the season state. All other fields keep the struct's defaults.
PickSheetOptions defaultPickSheetOptions(const SharedState& state) {
  PickSheetOptions options;
  options.fromWeek = state.control(cv::currentWeek);
  options.toWeek = weeksInSeason(state);
  return options;
}

// For a non-negative number, only its last digit is used: 5 gives PKSHT5.RPT and 12 gives
// PKSHT2.RPT.
std::string pickSheetFileName(int layoutNumber) {
  return "PKSHT" + std::string(1, static_cast<char>('0' + layoutNumber % 10)) + ".RPT";
}

// A fresh screen on each call, so the options start from their defaults every time the menu enters
// it.
void printPickSheets(Program& program) { OptionsScreen(program).run(); }

}  // namespace poolsheets
