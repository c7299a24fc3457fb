#include "week/picks_screen.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>

#include "console/field_editor.h"
#include "console/form.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "players/name_lookup.h"
#include "runtime/screen.h"
#include "runtime/text.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "scoring/week_score.h"
#include "state/player_table.h"
#include "state/schedule.h"
#include "week/week_screen.h"

namespace poolsheets {

namespace {

constexpr std::string_view kTitle = "ENTER PLAYER PICKS";
// While the sheets are keyed a second time.
constexpr std::string_view kVerifyTitle = "VERIFY PLAYER PICKS";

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
    {EndKey::F8, {25, 36, "F8=Verify"}},
    {EndKey::F7, {25, 51, "F7=No Sheet Yet"}},
    {EndKey::Esc, {25, 71, "ESC=EXIT"}},
    {EndKey::Enter},
    {EndKey::Down},
    {EndKey::Up},
};
// The same keys while verifying; F8 goes back to entering.
constexpr KeyHint kVerifyKeys[] = {
    {EndKey::F9, {25, 2, "F9=Player Lookup"}},
    {EndKey::F10, {25, 20, "F10=Sheet Done"}},
    {EndKey::F8, {25, 36, "F8=End Verify"}},
    {EndKey::F7, {25, 51, "F7=No Sheet Yet"}},
    {EndKey::Esc, {25, 71, "ESC=EXIT"}},
    {EndKey::Enter},
    {EndKey::Down},
    {EndKey::Up},
};
// The player field: the two lists, the mode, Up back to the week, ESC out.
constexpr EndKeys kPlayerKeys{EndKey::Enter, EndKey::Down, EndKey::F7, EndKey::F8,
                              EndKey::F9,    EndKey::Esc,  EndKey::Up};

constexpr std::string_view kLookupTitle = " PLAYER NAME LOOKUP ";
constexpr std::string_view kNoSheetTitle = " PLAYERS WITHOUT A SHEET ";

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

int sheetCount(const SharedState& state, int week) { return scoring::sheetsIn(state, week).sheets; }

// The next active player after `after`; none past the last.
std::optional<int> nextActivePlayer(const SharedState& state, int after) {
  for (int p = std::max(after + 1, 1); p <= kMaxPlayers; ++p)
    if (isActivePlayer(state, p)) return p;
  return std::nullopt;
}

std::string numberText(std::optional<int> player) { return player ? std::to_string(*player) : std::string{}; }

std::string joined(const std::vector<std::string>& parts) {
  std::string line;
  for (const std::string& p : parts) line += (line.empty() ? "" : "; ") + p;
  return line;
}

// A field's value in the words of row 24: a blank field is no key at all, so
// it is named, and keyed with ENTER.
std::string valueWord(const std::string& text) { return text.empty() ? "BLANK" : text; }
std::string keyWord(const std::string& text) { return text.empty() ? "ENTER" : text; }

// A second keying that differs from the sheet, and how to settle it.
std::string differsLine(const std::string& stored, const std::string& keyed) {
  return "STORED " + valueWord(stored) + ", KEYED " + valueWord(keyed) + ": " + keyWord(keyed) +
         " AGAIN CHANGES IT, " + keyWord(stored) + " KEEPS IT";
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
    if (!started) return offerToClear(week, started.reason());
    if (!askYesNoOnStatusLine(program_, "START WEEK " + std::to_string(week) + " PICKS (Y/N)")) return false;
    state_ = started.value();
    return true;
  }

  // Another week is refused while the held one has sheets and is not closed.
  // Those sheets may have gone in under the wrong week: the manager may clear
  // them here, by the scoring's own rule for clearing the held week, and go
  // on with the week asked for.
  bool offerToClear(int week, const std::string& refusal) {
    const int held = scoring::heldWeek(state_);
    const scoring::Refusable<SharedState> cleared = scoring::clearHeldPicks(state_);
    const scoring::Refusable<SharedState> started =
        cleared ? scoring::startWeekPicks(*cleared, week) : scoring::Refusable<SharedState>(scoring::Refusal{});
    if (held == 0 || !started) {
      tellOnStatusLine(program_, refusal);
      return false;
    }
    errorTone(program_);
    const int sheets = sheetCount(state_, held);
    showLine(program_, kWeekMessageRow,
             refusal + ": " + std::to_string(sheets) + (sheets == 1 ? " SHEET IN" : " SHEETS IN"));
    const bool clear = askYesNoOnStatusLine(program_, "CLEAR WEEK " + std::to_string(held) + " PICKS (Y/N)");
    showLine(program_, kWeekMessageRow, "");
    if (!clear) return false;
    state_ = started.value();
    return true;
  }

  std::string_view title() const { return verifying_ ? kVerifyTitle : kTitle; }
  std::span<const KeyHint> sheetKeys() const { return verifying_ ? std::span<const KeyHint>(kVerifyKeys) : kSheetKeys; }

  void drawFrame() {
    startWeekScreen(program_, title());
    drawText(program_, kWeekLabel);
    drawText(program_, kPlayerLabel);
    drawKeyHints(program_, sheetKeys());
  }

  // F8: the title and the keys say which way the sheets are being keyed.
  void switchMode() {
    verifying_ = !verifying_;
    redrawWeekScreenHeader(program_, title());
    program_.screen().printAt(runtime::kRows, 1, runtime::blanks(runtime::kColumns));
    drawKeyHints(program_, sheetKeys());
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

  // The whole screen again after a list covered it.
  void redrawAll() {
    drawFrame();
    setReverseColours(program_);
    program_.screen().printAt(kTopRow, kWeekFieldColumn, fitted(std::to_string(week_), 2));
    setNormalColours(program_);
    drawWeek();
  }

  void showCount() {
    const scoring::SheetsIn in = scoring::sheetsIn(state_, week_);
    showLine(program_, kCountRow,
             "SHEETS IN: " + std::to_string(in.sheets) + " OF " + std::to_string(activePlayerCount(state_)) +
                 " ACTIVE PLAYERS  VERIFIED: " + std::to_string(in.verified));
  }

  // The player's number in the player field, as when it was typed there.
  void showPlayerNumber(int player) {
    setReverseColours(program_);
    program_.screen().printAt(kTopRow, kPlayerFieldColumn, fitted(std::to_string(player), 2));
    setNormalColours(program_);
  }

  // The name and the sheet of a player, or an empty sheet and no name: what
  // is on the screen always belongs to the number in the player field. While
  // verifying, the sheet shows only the fields keyed twice alike, so that the
  // second keying reads the paper and not the screen.
  void showPlayer(std::optional<int> player, const std::vector<bool>& agreed = {}) {
    auto& screen = program_.screen();
    setNormalColours(program_);
    screen.printAt(kTopRow, kNameColumn,
                   fitted(player ? scoring::poolPlayerName(state_, *player) : std::string{},
                          runtime::kColumns - kNameColumn + 1));
    const scoring::Sheet sheet = player ? scoring::readSheet(state_, *player) : scoring::Sheet{};
    const bool blank = verifying_ && !isWeekClosed(state_, week_);
    setReverseColours(program_);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const SheetField& f = fields_[i];
      const bool shown = !blank || (i < agreed.size() && agreed[i]);
      screen.printAt(f.row, f.column, fitted(shown ? fieldText(sheet, f) : std::string{}, f.length));
    }
    setNormalColours(program_);
  }

  void showSheet(int player) {
    showPlayer(player);
    showProblems(player);
  }

  void showProblems(int player) {
    if (const std::string locked = scoring::weekLockedReason(state_, week_); !locked.empty()) {
      showLine(program_, kWeekMessageRow, locked);
      return;
    }
    // What is wrong with the sheet would tell the second keying what the first one typed.
    showLine(program_, kWeekMessageRow, verifying_ ? std::string{} : joined(problemsOf(player)));
  }

  std::vector<std::string> problemsOf(int player) const {
    return sheetProblems(scoring::readSheet(state_, player), games_, scoring::readRules(state_).pointsColumn);
  }

  void showSheetLeft(int player) {
    showLine(program_, kWeekMessageRow,
             sheetLeftLine(scoring::readSheet(state_, player), player, games_, scoring::readRules(state_).pointsColumn));
  }

  // A sheet left while verifying: verified, or how far the second keying got.
  void showVerifyLeft(int player, int agreed) {
    std::string line = "SHEET OF #" + std::to_string(player) + " IS ";
    if (scoring::sheetVerified(state_, player)) {
      line += "VERIFIED";
    } else {
      line += "NOT VERIFIED: " + std::to_string(agreed) + " OF " + std::to_string(fields_.size()) +
              " FIELDS KEYED TWICE";
    }
    showLine(program_, kWeekMessageRow, line);
  }

  // The player number typed is no player's: no name, no sheet, and why.
  void refusePlayer(const std::string& typed) {
    errorTone(program_);
    showPlayer(std::nullopt);
    showLine(program_, kWeekMessageRow,
             runtime::trim(typed).empty() ? std::string("TYPE A PLAYER NUMBER")
                                          : "NO ACTIVE PLAYER " + std::to_string(runtime::wholeNumberFromText(typed)));
  }

  // F9: every active player, those with a sheet this week marked; F7: only
  // those still without one. Either gives the player taken with Enter.
  std::optional<int> lookUp(EndKey key) {
    program_.screen().resetWindow();
    const std::string week = std::to_string(week_);
    auto withSheet = [this](int n) { return scoring::hasSheet(state_, n, week_); };
    std::optional<int> taken;
    if (key == EndKey::F9) {
      taken = choosePlayer(program_, {.title = kLookupTitle,
                                      .marked = withSheet,
                                      .legend = "* HAS A SHEET FOR WEEK " + week,
                                      .nobody = "THERE ARE NO ACTIVE PLAYERS"});
    } else {
      const int active = activePlayerCount(state_);
      const int without = active - sheetCount(state_, week_);
      taken = choosePlayer(program_, {.title = kNoSheetTitle,
                                      .listed = [&](int n) { return !withSheet(n); },
                                      .legend = "WEEK " + week + ": " + std::to_string(without) + " OF " +
                                                std::to_string(active) + " ACTIVE PLAYERS HAVE NO SHEET YET",
                                      .nobody = "EVERY ACTIVE PLAYER HAS A SHEET"});
    }
    redrawAll();
    return taken;
  }

  // The player field, then each sheet. False when ESC leaves the screen.
  bool enterSheets() {
    std::optional<int> offered = nextActivePlayer(state_, 0);
    std::string text = numberText(offered);
    showPlayer(offered);
    for (;;) {
      const FieldAnswer answer = askField(program_, {.row = kTopRow,
                                                     .column = kPlayerFieldColumn,
                                                     .length = 2,
                                                     .fieldClass = FieldClass::Digits,
                                                     .text = text,
                                                     .keys = kPlayerKeys,
                                                     .keepHighlight = true,
                                                     .typingReplaces = true});
      if (answer.endKey == EndKey::Esc) return false;
      if (answer.endKey == EndKey::Up) return true;  // back to the week
      std::optional<int> player;
      if (answer.endKey == EndKey::F8) {
        // A closed week's sheets cannot change, so there is nothing to settle by a second keying.
        if (const std::string locked = scoring::weekLockedReason(state_, week_); !locked.empty()) {
          errorTone(program_);
          showLine(program_, kWeekMessageRow, locked);
        } else {
          switchMode();
          showPlayer(typedPlayer(answer.text));
          showLine(program_, kWeekMessageRow, "");
        }
        text = answer.text;
        continue;
      }
      if (answer.endKey == EndKey::F7 || answer.endKey == EndKey::F9) {
        player = lookUp(*answer.endKey);
        if (!player) {
          showPlayer(typedPlayer(answer.text));
          text = answer.text;
          continue;
        }
      } else {
        const auto typed = runtime::wholeNumberFromText(answer.text);
        if (typed < 1 || typed > kMaxPlayers || !isActivePlayer(state_, static_cast<int>(typed))) {
          refusePlayer(answer.text);
          text = answer.text;
          continue;
        }
        player = static_cast<int>(typed);
      }
      offered = workOnSheets(*player);
      text = numberText(offered);
    }
  }

  // The active player whose number the field holds, if any.
  std::optional<int> typedPlayer(const std::string& text) const {
    const auto typed = runtime::wholeNumberFromText(text);
    if (typed < 1 || typed > kMaxPlayers || !isActivePlayer(state_, static_cast<int>(typed))) return std::nullopt;
    return static_cast<int>(typed);
  }

  // The player's sheet, and the sheets the lists lead to from it; gives the
  // player the field offers next.
  std::optional<int> workOnSheets(int player) {
    for (;;) {
      showPlayerNumber(player);
      showSheet(player);
      // A closed week's sheets are only shown: the field keeps the player
      // whose sheet is on the screen.
      if (isWeekClosed(state_, week_)) return player;
      const SheetEnd end = verifying_ ? verifySheet(player) : editSheet(player);
      switch (end.how) {
        case SheetEnd::How::Done: {
          if (verifying_) showVerifyLeft(player, end.agreed);
          else showSheetLeft(player);
          const std::optional<int> next = nextActivePlayer(state_, player);
          showPlayer(next);
          return next;
        }
        case SheetEnd::How::Back:
          if (verifying_) showVerifyLeft(player, end.agreed);
          else showSheetLeft(player);
          return player;
        case SheetEnd::How::Other:
          player = end.player;
          break;
        case SheetEnd::How::Switch:
          switchMode();
          break;
      }
    }
  }

  struct SheetEnd {
    enum class How { Done, Back, Other, Switch } how;
    int player = 0;  // with Other: the sheet to go on with
    int agreed = 0;  // while verifying: the fields keyed twice alike
  };

  // The sheet's fields until F10 (done), ESC (back to the player field) or a
  // player taken from a list. Whatever key ends a field, what it holds is
  // stored when the field can hold it, so ESC never loses what was typed.
  SheetEnd editSheet(int player) {
    std::size_t index = 0;
    for (;;) {
      const SheetField& f = fields_[index];
      const scoring::Sheet before = scoring::readSheet(state_, player);
      const bool oneKey = f.kind == Kind::Pick || f.kind == Kind::GamesRight || f.kind == Kind::MondayTie;
      const FieldAnswer answer = askField(program_, {.row = f.row,
                                                     .column = f.column,
                                                     .length = f.length,
                                                     .fieldClass = classOf(f.kind),
                                                     .text = fieldText(before, f),
                                                     .keys = keysOf(kSheetKeys),
                                                     .autoAccept = oneKey,
                                                     .keepHighlight = true,
                                                     .typingReplaces = true});
      const bool list = answer.endKey == EndKey::F7 || answer.endKey == EndKey::F9;
      const bool leaving = answer.endKey == EndKey::Esc || answer.endKey == EndKey::F8 || list;
      scoring::Sheet sheet = before;
      const bool held = storeText(sheet, f, answer.text);
      if (!held && !leaving) {
        errorTone(program_);
        continue;
      }
      if (held && sheet != before) scoring::writeSheet(state_, player, sheet);
      showProblems(player);
      showCount();
      if (answer.endKey == EndKey::Esc) return {SheetEnd::How::Back};
      if (answer.endKey == EndKey::F8) return {SheetEnd::How::Switch};
      if (list) {
        const std::optional<int> taken = lookUp(*answer.endKey);
        if (taken && *taken != player) return {SheetEnd::How::Other, *taken};
        showPlayerNumber(player);
        showSheet(player);
        continue;
      }
      if (answer.endKey == EndKey::F10) return {SheetEnd::How::Done};
      index = nextFieldIndex(index, fields_.size(), answer.endKey);
    }
  }

  // VERIFY: the sheet keyed a second time from the paper, its fields blank.
  // A key that agrees with the sheet shows it; one that differs sounds the
  // tone, names the stored value on row 24 and waits: the same key again was
  // right and replaces it, the stored value keeps it. When every field has
  // been keyed twice alike the sheet is marked verified and the next player
  // is offered. UP goes back a field without comparing it.
  SheetEnd verifySheet(int player) {
    std::vector<bool> agreed(fields_.size(), false);
    auto agreedCount = [&agreed] { return static_cast<int>(std::count(agreed.begin(), agreed.end(), true)); };
    std::optional<std::string> differing;  // the keyed value waiting to be settled
    std::size_t index = 0;
    for (;;) {
      const SheetField& f = fields_[index];
      const scoring::Sheet stored = scoring::readSheet(state_, player);
      const bool oneKey = f.kind == Kind::Pick || f.kind == Kind::GamesRight || f.kind == Kind::MondayTie;
      const FieldAnswer answer = askField(program_, {.row = f.row,
                                                     .column = f.column,
                                                     .length = f.length,
                                                     .fieldClass = classOf(f.kind),
                                                     .text = agreed[index] ? fieldText(stored, f) : std::string{},
                                                     .keys = keysOf(kVerifyKeys),
                                                     .autoAccept = oneKey,
                                                     .keepHighlight = true,
                                                     .typingReplaces = true});
      if (answer.endKey == EndKey::Esc) return {SheetEnd::How::Back, 0, agreedCount()};
      if (answer.endKey == EndKey::F10) return {SheetEnd::How::Done, 0, agreedCount()};
      if (answer.endKey == EndKey::F8) return {SheetEnd::How::Switch};
      if (answer.endKey == EndKey::F7 || answer.endKey == EndKey::F9) {
        const std::optional<int> taken = lookUp(*answer.endKey);
        if (taken && *taken != player) return {SheetEnd::How::Other, *taken};
        showPlayerNumber(player);
        showPlayer(player, agreed);
        showLine(program_, kWeekMessageRow, differing ? differsLine(fieldText(stored, f), *differing) : "");
        continue;
      }
      if (answer.endKey == EndKey::Up) {
        differing.reset();
        showPlayer(player, agreed);
        showLine(program_, kWeekMessageRow, "");
        index = nextFieldIndex(index, fields_.size(), answer.endKey);
        continue;
      }
      scoring::Sheet keyed = stored;
      if (!storeText(keyed, f, answer.text)) {
        errorTone(program_);
        continue;
      }
      const std::string keyedText = fieldText(keyed, f);
      const std::string storedText = fieldText(stored, f);
      if (keyedText != storedText) {
        if (differing != keyedText) {
          errorTone(program_);
          differing = keyedText;
          showPlayer(player, agreed);
          showLine(program_, kWeekMessageRow, differsLine(storedText, keyedText));
          continue;
        }
        scoring::writeSheet(state_, player, keyed);
      }
      differing.reset();
      agreed[index] = true;
      showPlayer(player, agreed);
      showLine(program_, kWeekMessageRow, "");
      if (agreedCount() == static_cast<int>(fields_.size())) {
        scoring::markSheetVerified(state_, player);
        showCount();
        return {SheetEnd::How::Done, 0, agreedCount()};
      }
      showCount();
      index = nextFieldIndex(index, fields_.size(), answer.endKey);
    }
  }

  Program& program_;
  SharedState& state_;
  bool verifying_ = false;
  int week_ = 0;
  int games_ = 0;
  std::vector<SheetField> fields_;
};

}  // namespace

int picksIn(const scoring::Sheet& sheet, int games) {
  int n = 0;
  for (int g = 1; g <= std::min(games, kMaxGames); ++g) n += scoring::isPick(sheet.picks[static_cast<std::size_t>(g)]) ? 1 : 0;
  return n;
}

namespace {

// Every problem but the picks missing.
std::vector<std::string> otherProblems(const scoring::Sheet& sheet, int games, bool pointsColumn) {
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

std::string picksOfGames(int picks, int games) {
  return std::to_string(picks) + " OF " + std::to_string(games) + " PICKS";
}

}  // namespace

std::vector<std::string> sheetProblems(const scoring::Sheet& sheet, int games, bool pointsColumn) {
  std::vector<std::string> problems;
  if (const int picks = picksIn(sheet, games); picks < games) problems.push_back(picksOfGames(picks, games));
  for (std::string& p : otherProblems(sheet, games, pointsColumn)) problems.push_back(std::move(p));
  return problems;
}

std::string sheetLeftLine(const scoring::Sheet& sheet, int player, int games, bool pointsColumn) {
  std::string line = "SHEET OF #" + std::to_string(player) + " HAS " + picksOfGames(picksIn(sheet, games), games);
  for (const std::string& p : otherProblems(sheet, games, pointsColumn)) line += "; " + p;
  return line;
}

void enterPlayerPicks(Program& program) { PicksScreen(program).run(); }

}  // namespace poolsheets
