/*
 * Asks for a week, draws its games in two columns like the result sheet, and lets the user type
 * each game's result and the tie-breaker total until F10 or ESC. run loops: it asks for the week
 * number, calls drawWeek to set games_ and rebuild fields_ for that week, refuses a locked week
 * with its reason, then hands control to editResults. editResults moves through fields_ in order,
 * and store writes each accepted field straight into the shared state. After every store the FINAL
 * line is recounted, so drawWeek must always run before editResults reads fields_.
 */
#include "week/results_screen.h"

#include <optional>
#include <vector>

#include "console/field_editor.h"
#include "console/form.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "runtime/screen.h"
#include "runtime/text.h"
#include "scoring/held_week.h"
#include "scoring/week_score.h"
#include "state/schedule.h"
#include "week/week_screen.h"

namespace poolsheets {

namespace {

constexpr std::string_view kTitle = "ENTER GAME RESULTS";

constexpr ScreenText kWeekLabel{3, 2, "Week #"};
constexpr int kWeekFieldColumn = 9;
constexpr int kTopRow = 3;

// As the result sheet: two columns, game i on the left and game i + half on
// the right; game number, day letter, the winner's blank, the two teams.
constexpr int kHeadingRow = 5;
constexpr std::string_view kColumnHeading = "GM  TM  1=AWAY TEAM  2=HOME TEAM";
constexpr int kRightColumn = 42;
constexpr int kFirstGameRow = 6;
constexpr int kDayOffset = 2;
constexpr int kResultOffset = 4;
constexpr int kMarkOffset = 6;
constexpr int kAwayOffset = 8;
constexpr int kHomeOffset = 21;
constexpr int kTeamNameWidth = 12;
constexpr std::string_view kTieBreakerMark = "*";

constexpr ScreenText kLegend{16, 2, "1=AWAY  2=HOME  T=TIE  X=NO CONTEST  BLANK=NOT IN   * TIE-BREAKER GAME"};
constexpr int kTotalRow = 18;
constexpr int kTotalColumn = 40;
constexpr int kTotalLength = 3;
constexpr int kFinalRow = 20;
constexpr int kMessageRow = 24;

constexpr KeyHint kResultKeys[] = {
    {EndKey::F10, {25, 2, "F10=Done"}},
    {EndKey::Esc, {25, 71, "ESC=EXIT"}},
    {EndKey::Enter},
    {EndKey::Down},
    {EndKey::Up},
};

// The letters of the results as typed, by GameResult.
constexpr std::string_view kResultLetters = " 12TX";

// One editable blank on the screen, at the row and column where its value prints.
struct ResultField {
  int game;  // 0: the tie-breaker total
  int row;
  int column;
};

class ResultsScreen {
 public:
  explicit ResultsScreen(Program& program) : program_(program), state_(program.state) {}

  // offered keeps the week just chosen, so the next ask offers it again; F10 from editResults
  // comes back here for another week, ESC leaves the screen.
  void run() {
    drawFrame();
    int offered = offeredWeek(state_);
    for (;;) {
      const std::optional<int> week = askWeekNumber(program_, kTopRow, kWeekFieldColumn, offered);
      if (!week) return;
      offered = *week;
      week_ = *week;
      drawWeek();
      // A locked week is drawn so it can be seen, but its results are not edited; the loop asks
      // for a week again.
      if (const std::string locked = scoring::weekLockedReason(state_, week_); !locked.empty()) {
        showLine(program_, kMessageRow, locked);
        continue;
      }
      if (!editResults()) return;
    }
  }

 private:
  void drawFrame() {
    startWeekScreen(program_, kTitle);
    drawText(program_, kWeekLabel);
    drawKeyHints(program_, kResultKeys);
  }

  // Games in the left column, rounded up: 15 games give 8, so games 1 to 8 go left and 9 to 15 go
  // right.
  int half() const { return (games_ + 1) / 2; }
  // With half 8, game 9 lands on kFirstGameRow + 0, the same row as game 1.
  int rowOf(int game) const { return kFirstGameRow + (game <= half() ? game : game - half()) - 1; }
  int columnOf(int game) const { return game <= half() ? 1 : kRightColumn; }

  void drawWeek() {
    auto& screen = program_.screen();
    setNormalColours(program_);
    for (int r = kHeadingRow; r < runtime::kRows; ++r) screen.printAt(r, 1, runtime::blanks(runtime::kColumns));
    // games_ must be set before rowOf and columnOf are used below, since half() depends on it.
    games_ = gamesInWeek(state_, week_);
    screen.printAt(kHeadingRow, 1, kColumnHeading);
    // A second heading only when some game goes in the right column; with one game, half is 1 and
    // nothing does.
    if (games_ > 1) screen.printAt(kHeadingRow, kRightColumn, kColumnHeading);
    const int tieBreaker = scoring::tieBreakerGame(state_, week_);
    // fields_ is rebuilt in game order with the total last, which is the order nextFieldIndex
    // steps through.
    fields_.clear();
    for (int g = 1; g <= games_; ++g) {
      const int row = rowOf(g);
      const int column = columnOf(g);
      screen.printAt(row, column, runtime::right(" " + std::to_string(g), 2));
      screen.printAt(row, column + kDayOffset, std::string(1, dayLetter(dayCode(state_, week_, g))));
      if (g == tieBreaker) screen.printAt(row, column + kMarkOffset, kTieBreakerMark);
      screen.printAt(row, column + kAwayOffset, fitted(awayTeamName(state_, week_, g), kTeamNameWidth));
      screen.printAt(row, column + kHomeOffset, fitted(homeTeamName(state_, week_, g), kTeamNameWidth));
      fields_.push_back({g, row, column + kResultOffset});
    }
    drawText(program_, kLegend);
    screen.printAt(kTotalRow, 2,
                   state_.control(cv::mondayNightTieBreaker) != 0 ? "Total Monday Night Points"
                                                                  : "Tie Breaker Game Points");
    fields_.push_back({0, kTotalRow, kTotalColumn});
    setReverseColours(program_);
    // The blanks print in reverse colours with their current values, so what is already stored
    // shows before any typing.
    for (const ResultField& f : fields_) screen.printAt(f.row, f.column, fitted(textOf(f), lengthOf(f)));
    setNormalColours(program_);
    showFinal();
    showLine(program_, kMessageRow, "");
  }

  // The total takes three digits; a result takes one character.
  static int lengthOf(const ResultField& f) { return f.game == 0 ? kTotalLength : 1; }

  std::string textOf(const ResultField& f) const {
    if (f.game == 0) {
      const auto total = tieBreakerTotal(state_, week_);
      return total ? std::to_string(*total) : std::string{};
    }
    // A GameResult is used as a position in kResultLetters; the blank at position 0 prints as an
    // empty field.
    const auto letter = kResultLetters[static_cast<std::size_t>(gameResult(state_, week_, f.game))];
    return letter == ' ' ? std::string{} : std::string(1, letter);
  }

  // Stores the typed text; false when it is no result.
  bool store(const ResultField& f, const std::string& text) {
    // Trimming turns a typed blank into an empty text, which clears the field.
    const std::string t = runtime::trim(text);
    // An empty total stores no value; otherwise the digits typed are turned into a whole number
    // and stored as a 32-bit value.
    if (f.game == 0) {
      setTieBreakerTotal(state_, week_,
                         t.empty() ? std::nullopt
                                   : std::optional<std::int32_t>(runtime::toInt32(runtime::wholeNumberFromText(t))));
      return true;
    }
    // An empty result stores position 0, the blank. Otherwise the first character's position in
    // kResultLetters becomes the GameResult: "T" is found at 3. An unknown letter, or more than
    // one character, is refused.
    const std::size_t at = t.empty() ? 0 : kResultLetters.find(t[0]);
    if (at == std::string_view::npos || t.size() > 1) return false;
    setGameResult(state_, week_, f.game, static_cast<GameResult>(at));
    return true;
  }

  void showFinal() {
    int final = 0;
    // A game counts as final once its result is anything but NotIn. With 16 games, 14 results and
    // no total, the line reads "FINAL 14 OF 16   NO TIE-BREAKER TOTAL".
    for (int g = 1; g <= games_; ++g) final += gameResult(state_, week_, g) != GameResult::NotIn ? 1 : 0;
    const bool total = tieBreakerTotal(state_, week_).has_value();
    showLine(program_, kFinalRow,
             "FINAL " + std::to_string(final) + " OF " + std::to_string(games_) +
                 (total ? "" : "   NO TIE-BREAKER TOTAL"));
  }

  // The results and the total until F10 (back to the week) or ESC (leave).
  bool editResults() {
    std::size_t index = 0;
    for (;;) {
      const ResultField& f = fields_[index];
      // Result blanks take upper-case text and set autoAccept; the total takes digits only and
      // does not.
      const FieldAnswer answer = askField(program_, {.row = f.row,
                                                     .column = f.column,
                                                     .length = lengthOf(f),
                                                     .fieldClass = f.game == 0 ? FieldClass::Digits : FieldClass::UpperText,
                                                     .text = textOf(f),
                                                     .keys = keysOf(kResultKeys),
                                                     .autoAccept = f.game != 0,
                                                     .keepHighlight = true,
                                                     .typingReplaces = true});
      // ESC returns before store, so whatever was typed in the current field is not kept.
      if (answer.endKey == EndKey::Esc) return false;
      // A refused entry sounds the error tone and asks for the same field again, since index is
      // left unchanged.
      if (!store(f, answer.text)) {
        errorTone(program_);
        continue;
      }
      showFinal();
      // F10 stores the current field first, then ends the editing.
      if (answer.endKey == EndKey::F10) return true;
      index = nextFieldIndex(index, fields_.size(), answer.endKey);
    }
  }

  Program& program_;
  SharedState& state_;
  // week_ and games_ are set by run and drawWeek, and fields_ holds the blanks of that week.
  int week_ = 0;
  int games_ = 0;
  std::vector<ResultField> fields_;
};

}  // namespace

void enterGameResults(Program& program) { ResultsScreen(program).run(); }

}  // namespace poolsheets
