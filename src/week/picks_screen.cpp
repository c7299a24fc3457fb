#include "week/picks_screen.h"

#include <algorithm>
#include <map>
#include <optional>

#include "console/field_editor.h"
#include "console/form.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "players/name_lookup.h"
#include "players/player_table.h"
#include "runtime/screen.h"
#include "runtime/text.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "scoring/week_score.h"
#include "state/schedule.h"
#include "week/week_screen.h"

namespace poolsheets {

namespace {

constexpr std::string_view kTitle = "ENTER PLAYER PICKS";

// Row 3: the week, the player and the player's name.
constexpr ScreenText kWeekLabel{3, 2, "Week #"};
constexpr int kWeekFieldColumn = 9;
constexpr ScreenText kPlayerLabel{3, 14, "Player #"};
constexpr int kPlayerFieldColumn = 23;
constexpr int kNameColumn = 27;
constexpr int kTopRow = 3;

// The games as the stub of the sheet groups them: columns of three games,
// the first three columns (games 1-9) on the left half, the others on the
// right, a blank row between the groups of three.
constexpr int kGridHeadingRow = 5;
constexpr int kFirstGameRow = 6;
constexpr int kGamesPerStubColumn = 3;
constexpr int kStubColumnsPerHalf = 3;
constexpr int kRightHalfColumn = 41;
// Within a half: game number, day letter, the pick, the points, the teams.
constexpr int kDayOffset = 3;
constexpr int kPickOffset = 5;
constexpr int kPointsOffset = 7;
constexpr int kTeamNameWidth = 12;

constexpr int kGuessRow = 18;
constexpr int kGamesRightRow = 19;
constexpr int kMondayTieRow = 20;
constexpr int kEntryFieldColumn = 30;
constexpr int kGuessLength = 3;
constexpr int kCountRow = 22;
constexpr int kProblemRow = 24;

constexpr KeyHint kSheetKeys[] = {
    {EndKey::F9, {25, 2, "F9=Player Lookup"}},
    {EndKey::F10, {25, 20, "F10=Sheet Done"}},
    {EndKey::Esc, {25, 71, "ESC=EXIT"}},
    {EndKey::Enter},
    {EndKey::Down},
    {EndKey::Up},
};

enum class Kind { Pick, Points, Guess, GamesRight, MondayTie };

struct SheetField {
  Kind kind;
  int game;  // Pick and Points
  int row;
  int column;
  int length;
};

int gameRow(int game) {
  const int stubColumn = (game - 1) / kGamesPerStubColumn;
  const int group = stubColumn % kStubColumnsPerHalf;
  return kFirstGameRow + group * (kGamesPerStubColumn + 1) + (game - 1) % kGamesPerStubColumn;
}

int gameColumn(int game) {
  return (game - 1) / kGamesPerStubColumn < kStubColumnsPerHalf ? 1 : kRightHalfColumn;
}

int teamsOffset(bool pointsColumn) { return pointsColumn ? 10 : 7; }

// The fields of a sheet in the order Enter and Down go through them.
std::vector<SheetField> sheetFields(const SharedState& state, int games) {
  const scoring::WeekRules rules = scoring::readRules(state);
  std::vector<SheetField> fields;
  for (int g = 1; g <= games; ++g) {
    fields.push_back({Kind::Pick, g, gameRow(g), gameColumn(g) + kPickOffset, 1});
    if (rules.pointsColumn) fields.push_back({Kind::Points, g, gameRow(g), gameColumn(g) + kPointsOffset, 2});
  }
  fields.push_back({Kind::Guess, 0, kGuessRow, kEntryFieldColumn, kGuessLength});
  if (rules.gamesRightOffered) fields.push_back({Kind::GamesRight, 0, kGamesRightRow, kEntryFieldColumn, 1});
  if (rules.mondayTieOffered) fields.push_back({Kind::MondayTie, 0, kMondayTieRow, kEntryFieldColumn, 1});
  return fields;
}

std::string fieldText(const scoring::Sheet& sheet, const SheetField& f) {
  const auto g = static_cast<std::size_t>(f.game);
  switch (f.kind) {
    case Kind::Pick:
      return scoring::isPick(sheet.picks[g]) ? std::to_string(sheet.picks[g]) : std::string{};
    case Kind::Points:
      return sheet.points[g] != 0 ? std::to_string(sheet.points[g]) : std::string{};
    case Kind::Guess:
      return sheet.guess ? std::to_string(*sheet.guess) : std::string{};
    case Kind::GamesRight:
      return sheet.gamesRightOption ? "X" : "";
    case Kind::MondayTie:
      return sheet.mondayTieOption ? "X" : "";
  }
  return {};
}

FieldClass classOf(Kind kind) {
  return kind == Kind::GamesRight || kind == Kind::MondayTie ? FieldClass::UpperText : FieldClass::Digits;
}

// Stores the typed text in the sheet; false when the field cannot hold it.
bool storeText(scoring::Sheet& sheet, const SheetField& f, const std::string& text) {
  const auto g = static_cast<std::size_t>(f.game);
  const std::string t = runtime::trim(text);
  switch (f.kind) {
    case Kind::Pick:
      if (t.empty()) {
        sheet.picks[g] = 0;
      } else if (t == "1" || t == "2") {
        sheet.picks[g] = static_cast<std::int16_t>(t[0] - '0');
      } else {
        return false;
      }
      return true;
    case Kind::Points:
      sheet.points[g] = static_cast<std::int16_t>(runtime::wholeNumberFromText(t));
      return true;
    case Kind::Guess:
      sheet.guess = scoring::guessFromText(t);
      return t.empty() || sheet.guess.has_value();
    case Kind::GamesRight:
    case Kind::MondayTie: {
      if (!t.empty() && t != "X") return false;
      (f.kind == Kind::GamesRight ? sheet.gamesRightOption : sheet.mondayTieOption) = t == "X";
      return true;
    }
  }
  return false;
}

int activePlayerCount(const SharedState& state) {
  int n = 0;
  for (int p = 1; p <= kMaxPlayers; ++p) n += isActivePlayer(state, p) ? 1 : 0;
  return n;
}

int sheetCount(const SharedState& state, int week) {
  int n = 0;
  for (int p = 1; p <= kMaxPlayers; ++p) n += scoring::hasSheet(state, p, week) ? 1 : 0;
  return n;
}

// The next active player after `after`; none past the last.
std::optional<int> nextActivePlayer(const SharedState& state, int after) {
  for (int p = std::max(after + 1, 1); p <= kMaxPlayers; ++p)
    if (isActivePlayer(state, p)) return p;
  return std::nullopt;
}

class PicksScreen {
 public:
  explicit PicksScreen(Program& program) : program_(program), state_(program.state) {}

  void run() {
    drawFrame();
    int offered = offeredWeek(state_);
    for (;;) {
      const std::optional<int> week = askWeekNumber(program_, kTopRow, kWeekFieldColumn, offered);
      if (!week) return;
      offered = *week;
      if (!holdWeek(*week)) continue;
      week_ = *week;
      drawWeek();
      if (!enterSheets()) return;
    }
  }

 private:
  // The week's picks in the tables: another week is started only when the
  // user says so and the scoring allows it.
  bool holdWeek(int week) {
    if (scoring::heldWeek(state_) == week) return true;
    const scoring::Refusable<SharedState> started = scoring::startWeekPicks(state_, week);
    if (!started) {
      tellOnStatusLine(program_, started.reason());
      return false;
    }
    if (!askYesNoOnStatusLine(program_, "START WEEK " + std::to_string(week) + " PICKS (Y/N)")) return false;
    state_ = started.value();
    return true;
  }

  void drawFrame() {
    startWeekScreen(program_, kTitle);
    drawText(program_, kWeekLabel);
    drawText(program_, kPlayerLabel);
    drawKeyHints(program_, kSheetKeys);
  }

  void drawWeek() {
    auto& screen = program_.screen();
    setNormalColours(program_);
    for (int r = kGridHeadingRow; r < runtime::kRows; ++r) screen.printAt(r, 1, runtime::blanks(runtime::kColumns));
    screen.printAt(kTopRow, kNameColumn, runtime::blanks(runtime::kColumns - kNameColumn + 1));
    games_ = gamesInWeek(state_, week_);
    const bool points = scoring::readRules(state_).pointsColumn;
    const std::string heading = std::string("GM D P ") + (points ? "PT " : "") + "AWAY TEAM    HOME TEAM";
    screen.printAt(kGridHeadingRow, 1, heading);
    if (games_ > kGamesPerStubColumn * kStubColumnsPerHalf) screen.printAt(kGridHeadingRow, kRightHalfColumn, heading);
    for (int g = 1; g <= games_; ++g) {
      const int column = gameColumn(g);
      screen.printAt(gameRow(g), column, runtime::right(" " + std::to_string(g), 2));
      screen.printAt(gameRow(g), column + kDayOffset, std::string(1, dayLetter(dayCode(state_, week_, g))));
      screen.printAt(gameRow(g), column + teamsOffset(points),
                     fitted(awayTeamName(state_, week_, g), kTeamNameWidth) + " " +
                         fitted(homeTeamName(state_, week_, g), kTeamNameWidth));
    }
    const scoring::WeekRules rules = scoring::readRules(state_);
    screen.printAt(kGuessRow, 2, rules.mondayNight ? "Total Monday Night Points" : "Tie Breaker Game Points");
    if (rules.gamesRightOffered) screen.printAt(kGamesRightRow, 2, "X for Games Right Option");
    if (rules.mondayTieOffered) {
      screen.printAt(kMondayTieRow, 2, rules.mondayNight ? "X for Monday Night Option" : "X for Tie Breaker Option");
    }
    fields_ = sheetFields(state_, games_);
    showCount();
  }

  void showCount() {
    showLine(program_, kCountRow,
             "SHEETS IN: " + std::to_string(sheetCount(state_, week_)) + " OF " +
                 std::to_string(activePlayerCount(state_)) + " ACTIVE PLAYERS");
  }

  void showSheet(int player) {
    auto& screen = program_.screen();
    setNormalColours(program_);
    screen.printAt(kTopRow, kNameColumn, fitted(scoring::poolPlayerName(state_, player), runtime::kColumns - kNameColumn + 1));
    const scoring::Sheet sheet = scoring::readSheet(state_, player);
    setReverseColours(program_);
    for (const SheetField& f : fields_) screen.printAt(f.row, f.column, fitted(fieldText(sheet, f), f.length));
    setNormalColours(program_);
    showProblems(player);
  }

  void showProblems(int player) {
    if (const std::string locked = scoring::weekLockedReason(state_, week_); !locked.empty()) {
      showLine(program_, kProblemRow, locked);
      return;
    }
    const std::vector<std::string> problems =
        sheetProblems(scoring::readSheet(state_, player), games_, scoring::readRules(state_).pointsColumn);
    std::string line;
    for (const std::string& p : problems) line += (line.empty() ? "" : "; ") + p;
    showLine(program_, kProblemRow, line);
  }

  // The player field, then each sheet. False when ESC leaves the screen.
  bool enterSheets() {
    std::optional<int> offered = nextActivePlayer(state_, 0);
    for (;;) {
      const NumberAnswer answer = askNumber(
          program_, {.setup = {.row = kTopRow,
                               .column = kPlayerFieldColumn,
                               .length = 2,
                               .fieldClass = FieldClass::Digits,
                               .text = offered ? std::to_string(*offered) : std::string{},
                               .keys = {EndKey::Enter, EndKey::Down, EndKey::F9, EndKey::Esc, EndKey::Up},
                               .keepHighlight = true},
                     .low = 1,
                     .high = kMaxPlayers,
                     .unchecked = {EndKey::Esc, EndKey::F9, EndKey::Up},
                     .afterRefusal = AfterRefusal::ShowTyped});
      if (answer.endKey == EndKey::Esc) return false;
      if (answer.endKey == EndKey::Up) return true;  // back to the week
      if (answer.endKey == EndKey::F9) {
        program_.screen().resetWindow();
        playerNameLookup(program_);
        drawFrame();
        program_.screen().printAt(kTopRow, kWeekFieldColumn, std::to_string(week_));
        drawWeek();
        continue;
      }
      const int player = static_cast<int>(*answer.value);
      if (!isActivePlayer(state_, player)) {
        errorTone(program_);
        offered = player;
        continue;
      }
      showSheet(player);
      if (isWeekClosed(state_, week_)) {
        offered = nextActivePlayer(state_, player);
        continue;
      }
      const SheetEnd end = editSheet(player);
      if (end == SheetEnd::Leave) return false;
      offered = end == SheetEnd::Done ? nextActivePlayer(state_, player) : std::optional<int>(player);
    }
  }

  enum class SheetEnd { Done, Back, Leave };

  SheetEnd editSheet(int player) {
    std::size_t index = 0;
    for (;;) {
      const SheetField& f = fields_[index];
      scoring::Sheet sheet = scoring::readSheet(state_, player);
      const bool oneKey = f.kind == Kind::Pick || f.kind == Kind::GamesRight || f.kind == Kind::MondayTie;
      const FieldAnswer answer = askField(program_, {.row = f.row,
                                                     .column = f.column,
                                                     .length = f.length,
                                                     .fieldClass = classOf(f.kind),
                                                     .text = fieldText(sheet, f),
                                                     .keys = keysOf(kSheetKeys),
                                                     .autoAccept = oneKey,
                                                     .keepHighlight = true});
      if (answer.endKey == EndKey::Esc) return SheetEnd::Back;
      if (answer.endKey == EndKey::F9) continue;
      if (!storeText(sheet, f, answer.text)) {
        errorTone(program_);
        continue;
      }
      scoring::writeSheet(state_, player, sheet);
      showProblems(player);
      showCount();
      if (answer.endKey == EndKey::F10) return SheetEnd::Done;
      index = nextFieldIndex(index, fields_.size(), answer.endKey);
    }
  }

  Program& program_;
  SharedState& state_;
  int week_ = 0;
  int games_ = 0;
  std::vector<SheetField> fields_;
};

}  // namespace

std::vector<std::string> sheetProblems(const scoring::Sheet& sheet, int games, bool pointsColumn) {
  std::vector<std::string> problems;
  if (pointsColumn) {
    std::map<int, int> written;
    for (int g = 1; g <= games; ++g) {
      const int value = sheet.points[static_cast<std::size_t>(g)];
      if (value != 0) ++written[value];
    }
    for (const auto& [value, times] : written) {
      if (times > 1) problems.push_back("POINTS " + std::to_string(value) + " WRITTEN TWICE");
      if (value < 1 || value > games) problems.push_back("POINTS " + std::to_string(value) + " OUT OF RANGE");
    }
  }
  if (!sheet.guess) problems.push_back("NO TIE-BREAKER");
  return problems;
}

void enterPlayerPicks(Program& program) { PicksScreen(program).run(); }

}  // namespace poolsheets
