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
#include "runtime/text.h"
#include "state/player_table.h"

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
constexpr int kHighestPlayer = kMaxPlayers;

// The record screen.
constexpr ScreenText kPlayerNumberLabel{22, 15, "      PLAYER # "};
constexpr std::array kRecordKeys{
    KeyHint{EndKey::F10, {kStatusRow, 2, "F10=CONTINUE"}},
    KeyHint{EndKey::Enter},
    KeyHint{EndKey::Down},
    KeyHint{EndKey::Up},
    KeyHint{EndKey::Esc, {kStatusRow, 57, "ESC=DELETE this Player"}},
};

// The fields come from the record's field table: a text, or the print
// choice, has its label from column 1 and its value at full width from
// column 16; a number its label from column 43 and its value in the print
// format (sign position at column 72). Rows 15 to 17 name the second side
// option: Monday night when control value 32 is non-zero, the tie-breaker
// otherwise.
constexpr int kLeftColumn = 1;
constexpr int kRightColumn = 43;
constexpr int kRequiredColumn = 32;
constexpr std::string_view kRequiredMark = "<REQUIRED";
constexpr std::string_view kPrintChoiceHint = " (Y/N)";

constexpr std::size_t kFirstNameIndex = 0;
constexpr std::size_t kMiddleInitialIndex = 1;
constexpr std::size_t kLastNameIndex = 2;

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

  const bool mondayNight = program.state.control(cv::mondayNightTieBreaker) != 0;
  for (const PlayerField* f : editedPlayerFields()) {
    const std::string label(mondayNight || f->tieBreakerLabel.empty() ? f->label : f->tieBreakerLabel);
    if (f->isYesNo()) {
      screen.printAt(f->row, kLeftColumn, label + printChoiceText(record) + std::string(kPrintChoiceHint));
    } else if (f->isNumber()) {
      screen.printAt(f->row, kRightColumn, label + runtime::printNumber(record.number(f->member)));
    } else {
      screen.printAt(f->row, kLeftColumn, label + record.text(f->member));
      if (f->required) screen.printAt(f->row, kRequiredColumn, kRequiredMark);
    }
  }
  showKeyHints(program, kRecordKeys);
}

std::string initialText(const PlayerRecord& record, const PlayerField& f) {
  if (f.isYesNo()) return printChoiceText(record);
  if (f.member.kind == RecordField::Text) return record.text(f.member);
  return runtime::plainNumber(record.number(f.member));
}

void storeField(PlayerRecord& record, const PlayerField& f, const std::string& text) {
  if (f.isYesNo()) {
    record.setNumber(f.member, text == "Y" ? kSet : kClear);
  } else if (f.member.kind == RecordField::Text) {
    record.setText(f.member, text);
  } else {
    const auto value = runtime::wholeNumberFromText(text);
    record.setNumber(f.member, f.member.kind == RecordField::Int16 ? runtime::toInt16(value) : runtime::toInt32(value));
  }
}

// A number that another program of the suite stored wider than its field is
// offered cut to the field's width. Passing over it unchanged must not store
// the cut number: the stored value stays.
bool isUntouchedCutNumber(const PlayerRecord& record, const PlayerField& f, const std::string& text) {
  if (!f.isNumber()) return false;
  const std::string offered = initialText(record, f);
  const auto width = static_cast<std::size_t>(f.length);
  return offered.size() > width && text == runtime::trim(offered.substr(0, width));
}

// E: edits the fields in turn until F10 ends the record or it is deleted.
void editRecord(Program& program) {
  auto& state = program.state;
  PlayerRecord record(state, program.currentPlayerNumber);
  // A new record may not be left before its last name is accepted.
  const auto lastNameMissing = [&] { return !isAcceptableName(record.text(field::lastName)); };
  const std::size_t lastFieldIndex = editedPlayerFields().size() - 1;

  std::size_t index = kFirstNameIndex;
  for (;;) {
    const PlayerField& f = *editedPlayerFields()[index];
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
    if (f.required && !isAcceptableName(text)) {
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
      index = index == kFirstNameIndex ? lastFieldIndex : index - 1;
    } else {
      index = index == lastFieldIndex ? kFirstNameIndex : index + 1;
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
