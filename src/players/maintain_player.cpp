#include "players/maintain_player.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "players/delete_confirmation.h"
#include "players/name_lookup.h"
#include "players/player_table.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

constexpr std::string_view kTitle = " MAINTAIN PLAYER RECORD ";
constexpr int kTitleColumn = 28;
constexpr int kWindowTop = 2;
constexpr int kWindowBottom = 24;
constexpr int kStatusRow = 25;

// The number entry screen.
constexpr std::array kHelpText{
    ScreenText{7, 10, "ADD Player:"},
    ScreenText{8, 10, "    1. You can assign Player # by entering desired #"},
    ScreenText{9, 10, "    2. You can let Program assign Player # by pressing ENTER"},
    ScreenText{11, 10, "CHANGE Player:"},
    ScreenText{12, 10, "    1. Enter Player # (Press F9 to Lookup Player #)"},
    ScreenText{14, 10, "DELETE Player:"},
    ScreenText{15, 10, "    1. Enter Player # (Press F9 to Lookup Player #)"},
    ScreenText{16, 10, "    2. Press ESC to DELETE"},
};
struct Box {
  int top, left, bottom, right;
};
constexpr Box kHelpBox{5, 3, 18, 78};
constexpr std::array kNumberEntryKeys{
    KeyHint{EndKey::Enter},
    KeyHint{EndKey::F9, {kStatusRow, 2, "F9=NAME LOOKUP"}},
    KeyHint{EndKey::Esc, {kStatusRow, 71, "ESC=EXIT"}},
};
constexpr ScreenText kNumberPrompt{22, 15, "Enter PLAYER #     < 1 TO 99"};
constexpr int kNumberFieldRow = 22;
constexpr int kNumberFieldColumn = 30;
constexpr int kNumberFieldLength = 2;
constexpr ScreenText kAllAssigned{23, 15, " ALL 99 PLAYER #'S ARE ASSIGNED ALREADY ", ColourRole::Reverse};
constexpr int kLowestPlayer = 1;
constexpr int kHighestPlayer = 99;

// The record screen.
constexpr ScreenText kPlayerNumberLabel{22, 15, "      PLAYER # "};
constexpr std::array kRecordKeys{
    KeyHint{EndKey::F10, {kStatusRow, 2, "F10=CONTINUE"}},
    KeyHint{EndKey::Enter},
    KeyHint{EndKey::Down},
    KeyHint{EndKey::Up},
    KeyHint{EndKey::Esc, {kStatusRow, 57, "ESC=DELETE this Player"}},
};

// Left block: the label, then the stored field at full width from column 16.
struct LeftLine {
  int row;
  std::string_view label;
  RecordField field;
  bool required;
};
constexpr std::array kLeftBlock{
    LeftLine{3, " First Name... ", field::firstName, true},
    LeftLine{4, " Middle Init.. ", field::middleInitial, false},
    LeftLine{5, " Last Name.... ", field::lastName, true},
    LeftLine{6, " Addr Line 1.. ", field::addressLine1, false},
    LeftLine{7, " Addr Line 2.. ", field::addressLine2, false},
    LeftLine{8, " Addr Line 3.. ", field::addressLine3, false},
    LeftLine{9, " Home Phone... ", field::homePhone, false},
    LeftLine{10, " Work Phone... ", field::workPhone, false},
    LeftLine{11, " Dept Code.... ", field::deptCode, false},
    LeftLine{12, " Notes........ ", field::notes, false},
};
constexpr int kRequiredColumn = 32;
constexpr std::string_view kRequiredMark = "<REQUIRED";
constexpr int kPrintChoiceRow = 13;
constexpr std::string_view kPrintChoiceLabel = " Print Indivl. ";
constexpr std::string_view kPrintChoiceHint = " (Y/N)";

// Right block: the label at column 43, the value in the print format after it.
// Rows 15 to 17 name the second side option: Monday night when control value
// 32 is non-zero, the tie-breaker otherwise.
struct RightLine {
  int row;
  std::string_view label;
  std::string_view tieBreakerLabel;
  RecordField field;
};
constexpr int kRightColumn = 43;
constexpr std::array kRightBlock{
    RightLine{3, "Week Prepaid Thru............", {}, field::weekPrepaidThrough},
    RightLine{4, "YTD Right....................", {}, field::ytdRight},
    RightLine{5, "YTD Wrong....................", {}, field::ytdWrong},
    RightLine{6, "YTD Total Points.............", {}, field::ytdTotalPoints},
    RightLine{7, "YTD Reg 1st Count............", {}, field::ytdRegular1stCount},
    RightLine{8, "YTD Reg 1st Amount...........", {}, field::ytdRegular1stAmount},
    RightLine{9, "YTD Reg 2nd Count............", {}, field::ytdRegular2ndCount},
    RightLine{10, "YTD Reg 2nd Amount...........", {}, field::ytdRegular2ndAmount},
    RightLine{11, "YTD Reg 3rd Count............", {}, field::ytdRegular3rdCount},
    RightLine{12, "YTD Right Optn Weeks Played..", {}, field::ytdRightOptionWeeks},
    RightLine{13, "YTD Won Right Option.........", {}, field::ytdRightOptionWins},
    RightLine{14, "YTD Winnings Right Option....", {}, field::ytdRightOptionWinnings},
    RightLine{15, "YTD Monday Optn Weeks Played.", "YTD Tie Brkr Optn Wks Played.", field::ytdMondayTieWeeks},
    RightLine{16, "YTD Won Monday Option........", "YTD Won Tie Breaker Option...", field::ytdMondayTieWins},
    RightLine{17, "YTD Winnings Monday Option...", "YTD Winnings Tie Brkr Optn...", field::ytdMondayTieWinnings},
    RightLine{18, "YTD Weeks Played.............", {}, field::ytdWeeksPlayed},
    RightLine{19, "Last Week # Played...........", {}, field::lastWeekPlayed},
    RightLine{20, "Years Played.................", {}, field::yearsPlayed},
};

// The fields in editing order; Up and Down move through them in a ring.
struct EditedField {
  RecordField field;
  int row;
  int column;
  int length;
  FieldClass fieldClass;
};
constexpr FieldClass kTextClass = FieldClass::AnyText;
constexpr FieldClass kUpperClass = FieldClass::UpperText;
constexpr FieldClass kNumberClass = FieldClass::NumberKeepingZeros;
constexpr FieldClass kYesNoClass = FieldClass::YesNo;
constexpr std::array kEditedFields{
    EditedField{field::firstName, 3, 16, 10, kTextClass},
    EditedField{field::middleInitial, 4, 16, 1, kUpperClass},
    EditedField{field::lastName, 5, 16, 15, kTextClass},
    EditedField{field::addressLine1, 6, 16, 25, kTextClass},
    EditedField{field::addressLine2, 7, 16, 25, kTextClass},
    EditedField{field::addressLine3, 8, 16, 25, kTextClass},
    EditedField{field::homePhone, 9, 16, 16, kTextClass},
    EditedField{field::workPhone, 10, 16, 16, kTextClass},
    EditedField{field::deptCode, 11, 16, 5, kUpperClass},
    EditedField{field::notes, 12, 16, 15, kTextClass},
    EditedField{field::printIndividually, 13, 16, 1, kYesNoClass},
    EditedField{field::weekPrepaidThrough, 3, 73, 2, kNumberClass},
    EditedField{field::ytdRight, 4, 73, 3, kNumberClass},
    EditedField{field::ytdWrong, 5, 73, 3, kNumberClass},
    EditedField{field::ytdTotalPoints, 6, 73, 4, kNumberClass},
    EditedField{field::ytdRegular1stCount, 7, 73, 2, kNumberClass},
    EditedField{field::ytdRegular1stAmount, 8, 73, 7, kNumberClass},
    EditedField{field::ytdRegular2ndCount, 9, 73, 2, kNumberClass},
    EditedField{field::ytdRegular2ndAmount, 10, 73, 7, kNumberClass},
    EditedField{field::ytdRegular3rdCount, 11, 73, 2, kNumberClass},
    EditedField{field::ytdRightOptionWeeks, 12, 73, 2, kNumberClass},
    EditedField{field::ytdRightOptionWins, 13, 73, 2, kNumberClass},
    EditedField{field::ytdRightOptionWinnings, 14, 73, 7, kNumberClass},
    EditedField{field::ytdMondayTieWeeks, 15, 73, 2, kNumberClass},
    EditedField{field::ytdMondayTieWins, 16, 73, 2, kNumberClass},
    EditedField{field::ytdMondayTieWinnings, 17, 73, 7, kNumberClass},
    EditedField{field::ytdWeeksPlayed, 18, 73, 2, kNumberClass},
    EditedField{field::lastWeekPlayed, 19, 73, 2, kNumberClass},
    EditedField{field::yearsPlayed, 20, 73, 2, kNumberClass},
};
constexpr std::size_t kFirstNameIndex = 0;
constexpr std::size_t kMiddleInitialIndex = 1;
constexpr std::size_t kLastNameIndex = 2;
constexpr std::size_t kLastFieldIndex = kEditedFields.size() - 1;

// The status line is cleared before a screen's hints so that no piece of the
// previous screen's hints or of the delete question stays behind.
void showKeyHints(Program& program, std::span<const KeyHint> hints) {
  setNormalColours(program);
  clearStatusLine(program);
  drawKeyHints(program, hints);
}

// A: the header row and the text window below it.
void drawFrame(Program& program) {
  auto& screen = program.screen();
  startScreen(program, kTitle, kTitleColumn, true);
  screen.setWindow(kWindowTop, kWindowBottom);
}

// B: the help box, the status labels and the number prompt.
void drawNumberEntryScreen(Program& program) {
  setNormalColours(program);
  program.screen().clearWindow();
  drawTexts(program, kHelpText);
  drawDoubleBox(program, kHelpBox.top, kHelpBox.left, kHelpBox.bottom, kHelpBox.right);
  showKeyHints(program, kNumberEntryKeys);
  drawText(program, kNumberPrompt);
}

struct ChosenPlayer {
  int number;
  std::string entryText;  // as typed, or the free number with a leading blank
};
enum class PromptExit { Lookup, Leave };

// C: asks until a number 1..99 is chosen, F9 or ESC is pressed.
std::variant<ChosenPlayer, PromptExit> askPlayerNumber(Program& program) {
  auto& state = program.state;
  for (;;) {
    const FieldAnswer answer = askField(program, {.row = kNumberFieldRow,
                                                  .column = kNumberFieldColumn,
                                                  .length = kNumberFieldLength,
                                                  .fieldClass = FieldClass::Digits,
                                                  .text = "  ",
                                                  .keys = keysOf(kNumberEntryKeys)});
    if (answer.endKey == EndKey::F9) return PromptExit::Lookup;
    if (answer.endKey == EndKey::Esc) return PromptExit::Leave;
    std::string entry = answer.text;
    if (entry.empty()) {
      if (const auto free = firstFreePlayerNumber(state)) {
        entry = runtime::numberText(*free);
      } else {
        drawText(program, kAllAssigned);
      }
    }
    const auto value = runtime::wholeNumberFromText(entry);
    if (value < kLowestPlayer || value > kHighestPlayer) {
      errorTone(program);
      continue;
    }
    return ChosenPlayer{static_cast<int>(value), entry};
  }
}

std::string printChoiceText(const PlayerRecord& record) {
  return record.number(field::printIndividually) != 0 ? "Y" : "N";
}

// D: every field of the record with its label.
void drawRecordScreen(Program& program, const std::string& entryText) {
  auto& screen = program.screen();
  const PlayerRecord record(program.state, program.currentPlayerNumber);
  setNormalColours(program);
  screen.clearWindow();
  screen.printAt(kPlayerNumberLabel.row, kPlayerNumberLabel.column, std::string(kPlayerNumberLabel.text) + entryText);

  for (const auto& line : kLeftBlock) {
    screen.printAt(line.row, 1, std::string(line.label) + record.text(line.field));
    if (line.required) screen.printAt(line.row, kRequiredColumn, kRequiredMark);
  }
  screen.printAt(kPrintChoiceRow, 1,
                 std::string(kPrintChoiceLabel) + printChoiceText(record) + std::string(kPrintChoiceHint));

  const bool mondayNight = program.state.control(cv::mondayNightTieBreaker) != 0;
  for (const auto& line : kRightBlock) {
    const std::string_view label = mondayNight || line.tieBreakerLabel.empty() ? line.label : line.tieBreakerLabel;
    screen.printAt(line.row, kRightColumn, std::string(label) + runtime::printNumber(record.number(line.field)));
  }
  showKeyHints(program, kRecordKeys);
}

std::string initialText(const PlayerRecord& record, const EditedField& f) {
  if (f.fieldClass == kYesNoClass) return printChoiceText(record);
  if (f.field.kind == RecordField::Text) return record.text(f.field);
  return runtime::plainNumber(record.number(f.field));
}

void storeField(PlayerRecord& record, const EditedField& f, const std::string& text) {
  if (f.fieldClass == kYesNoClass) {
    record.setNumber(f.field, text == "Y" ? kSet : kClear);
  } else if (f.field.kind == RecordField::Text) {
    record.setText(f.field, text);
  } else {
    const auto value = runtime::wholeNumberFromText(text);
    record.setNumber(f.field, f.field.kind == RecordField::Int16 ? runtime::toInt16(value) : runtime::toInt32(value));
  }
}

bool startsBlank(const std::string& text) { return text.empty() || text.front() == ' '; }

// A number that another program of the suite stored wider than its field is
// offered cut to the field's width. Passing over it unchanged must not store
// the cut number: the stored value stays.
bool isUntouchedCutNumber(const PlayerRecord& record, const EditedField& f, const std::string& text) {
  if (f.field.kind == RecordField::Text || f.fieldClass == kYesNoClass) return false;
  const std::string offered = initialText(record, f);
  const auto width = static_cast<std::size_t>(f.length);
  return offered.size() > width && text == runtime::trim(offered.substr(0, width));
}

// E: edits the fields in turn until F10 ends the record or it is deleted.
void editRecord(Program& program) {
  auto& state = program.state;
  PlayerRecord record(state, program.currentPlayerNumber);
  // A new record may not be left before its last name is accepted.
  const auto lastNameMissing = [&] { return record.text(field::lastName).front() == ' '; };

  std::size_t index = kFirstNameIndex;
  for (;;) {
    const EditedField& f = kEditedFields[index];
    const FieldAnswer answer = askField(program, {.row = f.row,
                                                  .column = f.column,
                                                  .length = f.length,
                                                  .fieldClass = f.fieldClass,
                                                  .text = initialText(record, f),
                                                  .keys = keysOf(kRecordKeys)});
    const std::string& text = answer.text;
    if (answer.endKey == EndKey::Esc) {
      if (confirmPlayerDelete(program)) return;
      continue;
    }
    if ((index == kFirstNameIndex || index == kLastNameIndex) && startsBlank(text)) {
      errorTone(program);
      continue;
    }
    if (!isUntouchedCutNumber(record, f, text)) storeField(record, f, text);
    if (index == kLastNameIndex) record.setText(field::status, "A");

    const bool up = answer.endKey == EndKey::Up;
    const bool f10 = answer.endKey == EndKey::F10;
    if ((index == kFirstNameIndex && (up || f10)) || (index == kMiddleInitialIndex && f10)) {
      if (lastNameMissing()) {
        errorTone(program);
        index = kLastNameIndex;
        continue;
      }
    }
    if (f10) return;
    if (up) {
      index = index == kFirstNameIndex ? kLastFieldIndex : index - 1;
    } else {
      index = index == kLastFieldIndex ? kFirstNameIndex : index + 1;
    }
  }
}

}  // namespace

void maintainPlayerRecords(Program& program) {
  auto& state = program.state;
  for (;;) {
    drawFrame(program);
    for (;;) {
      drawNumberEntryScreen(program);
      const auto choice = askPlayerNumber(program);
      if (const auto* exit = std::get_if<PromptExit>(&choice)) {
        if (*exit == PromptExit::Leave) {
          state.control(cv::highestPlayerNumber) = highestActivePlayerNumber(state);
          return;
        }
        program.screen().resetWindow();
        playerNameLookup(program);
        break;  // the frame again
      }
      const auto& player = std::get<ChosenPlayer>(choice);
      program.currentPlayerNumber = static_cast<std::int16_t>(player.number);
      if (!isActivePlayer(state, player.number)) startNewPlayerRecord(state, player.number);
      drawRecordScreen(program, player.entryText);
      editRecord(program);
    }
  }
}

}  // namespace poolsheets
