#include "players/name_lookup.h"

#include <algorithm>
#include <string_view>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "runtime/cp437.h"
#include "runtime/keys.h"
#include "runtime/screen.h"
#include "runtime/text.h"
#include "state/player_table.h"

namespace poolsheets {

namespace {

constexpr std::string_view kTitle = " PLAYER NAME LOOKUP ";
constexpr int kTitleColumn = 30;

constexpr ScreenText kColumnHeadings[] = {
    {3, 1, "    #"},
    {3, 45, "#"},
};

constexpr int kListTop = 4;
constexpr int kListBottom = 24;
constexpr int kRowsPerPage = 20;
constexpr int kEntriesPerPage = 2 * kRowsPerPage;
constexpr int kLeftColumn = 4;
constexpr int kRightColumn = 44;

constexpr int kStatusRow = 25;
constexpr KeyHint kExitKey{EndKey::Esc, {kStatusRow, 71, "ESC=EXIT"}};
constexpr KeyHint kPageDownKey{EndKey::PgDn, {kStatusRow, 54, "PGDN=PAGE DOWN"}};
constexpr KeyHint kPageUpKey{EndKey::PgUp, {kStatusRow, 39, "PGUP=PAGE UP"}};

constexpr std::string_view kNoPlayers = "THERE ARE NO ACTIVE PLAYERS";
// The message of an empty list: centred on row 11 in a frame two columns wider
// on each side (rows 9 to 13, columns 24 to 54 around kNoPlayers).
constexpr int kNobodyRow = 11;
constexpr int kNobodyBoxTop = 9;
constexpr int kNobodyBoxBottom = 13;

// The chooser's own parts: a legend under the title, the letters typed on
// row 24, and Enter's hint beside the page keys.
constexpr int kLegendRow = 2;
constexpr int kLegendColumn = 4;
constexpr int kFindRow = 24;
constexpr int kFindColumn = 4;
constexpr std::string_view kFindPrompt = "TYPE THE FIRST LETTERS OF A NAME TO FIND IT: ";
constexpr KeyHint kTakeKey{EndKey::Enter, {kStatusRow, 2, "ENTER=TAKE PLAYER"}};
// The bar covers an entry's column up to the next one.
constexpr int kEntryWidth = kRightColumn - kLeftColumn - 4;
constexpr char kMark = '*';

// Number, a blank, the mark (a blank when none), a blank, "Last, First M" as
// stored (not upper-cased).
std::string entryText(const SharedState& state, const std::string& key, char mark = ' ') {
  const int n = playerNumberInKey(key);
  std::string text = runtime::right(key, 2);
  text += ' ';
  text += mark;
  text += ' ';
  text += runtime::trimRight(playerText(state, n, field::lastName));
  text += ", ";
  text += runtime::trimRight(playerText(state, n, field::firstName));
  text += " ";
  const std::string initial = playerText(state, n, field::middleInitial);
  if (initial != " ") text += initial;
  return text;
}

void drawFrame(Program& program, std::string_view title, int titleColumn) {
  auto& screen = program.screen();
  startScreen(program, title, titleColumn, true);
  drawTexts(program, kColumnHeadings);
  screen.setWindow(kListTop, kListBottom);
}

void showNobody(Program& program, std::string_view text) {
  const int column = runtime::centreColumn(static_cast<int>(text.size()));
  program.screen().printAt(kNobodyRow, column, text);
  drawDoubleBox(program, kNobodyBoxTop, column - 2, kNobodyBoxBottom, column + static_cast<int>(text.size()) + 1);
}

void showPage(Program& program, const std::vector<std::string>& keys, std::size_t first) {
  auto& screen = program.screen();
  const std::size_t count = std::min(keys.size() - first, static_cast<std::size_t>(kEntriesPerPage));
  const std::size_t rows = std::min(count, static_cast<std::size_t>(kRowsPerPage));
  for (std::size_t r = 0; r < rows; ++r) {
    const int row = kListTop + static_cast<int>(r);
    screen.printAt(row, kLeftColumn, entryText(program.state, keys[first + r]));
    if (r + kRowsPerPage < count) {
      screen.printAt(row, kRightColumn, entryText(program.state, keys[first + r + kRowsPerPage]));
    }
  }
}

// A key that is not offered has its hint blanked and does not end the wait.
void offerKey(Program& program, const KeyHint& key, bool offered, EndKeys& keys) {
  const ScreenText& hint = key.hint;
  program.screen().printAt(hint.row, hint.column, offered ? std::string(hint.text) : runtime::blanks(hint.text.size()));
  if (offered) keys.add(key.key);
}

// Waits for ESC, or PgDn/PgUp where they are offered.
EndKey waitForPageKey(Program& program, bool canPageDown, bool canPageUp) {
  EndKeys keys;
  offerKey(program, kExitKey, true, keys);
  offerKey(program, kPageDownKey, canPageDown, keys);
  offerKey(program, kPageUpKey, canPageUp, keys);
  const FieldAnswer answer = askField(program, {.fieldClass = FieldClass::WaitOnly, .keys = keys});
  return answer.endKey.value_or(EndKey::Esc);
}

// The list with a bar on one entry; see PlayerChoice.
class PlayerChooser {
 public:
  PlayerChooser(Program& program, const PlayerChoice& choice) : program_(program), choice_(choice) {
    for (const std::string& key : sortedLookupKeys(program.state)) {
      const int n = playerNumberInKey(key);
      if (choice.listed && !choice.listed(n)) continue;
      keys_.push_back(key);
      found_.push_back(findText(n));
    }
  }

  std::optional<int> run() {
    drawFrame(program_, choice_.title, runtime::centreColumn(static_cast<int>(choice_.title.size())));
    auto& screen = program_.screen();
    screen.printAt(kLegendRow, kLegendColumn, choice_.legend);
    if (keys_.empty()) {
      showNobody(program_, choice_.nobody);
      waitForPageKey(program_, false, false);
      screen.resetWindow();
      return std::nullopt;
    }
    drawText(program_, kTakeKey.hint);
    std::optional<int> taken;
    for (bool done = false; !done;) {
      show();
      const runtime::Key key = program_.console().waitKey();
      if (key == runtime::kEsc) {
        done = true;
      } else if (key == runtime::kEnter) {
        taken = playerNumberInKey(keys_[at_]);
        done = true;
      } else if (key.extended) {
        move(key.code);
      } else if (key == runtime::kBackspace) {
        backspace();
      } else if (runtime::isCp437TextByte(key.code)) {
        find(key.code);
      }
    }
    screen.resetWindow();
    return taken;
  }

 private:
  // What typed letters are matched against: the last name, a blank, the
  // first name, upper-cased as the code page has them.
  std::string findText(int n) const {
    const SharedState& state = program_.state;
    return upper(runtime::trimRight(playerText(state, n, field::lastName)) + " " +
                 runtime::trimRight(playerText(state, n, field::firstName)));
  }

  static std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(runtime::cp437UpperCase(static_cast<unsigned char>(c)));
    return text;
  }

  // The first name in the list order that begins with the letters typed so
  // far and this one; a letter that finds none sounds the tone and is dropped.
  void find(std::uint8_t code) {
    if (!findFirst(typed_ + upper(std::string(1, static_cast<char>(code))))) errorTone(program_);
  }

  // One letter fewer finds the first name that begins with the rest.
  void backspace() {
    if (typed_.empty()) return;
    typed_.pop_back();
    if (!typed_.empty()) findFirst(typed_);
  }

  bool findFirst(const std::string& wanted) {
    for (std::size_t i = 0; i < found_.size(); ++i) {
      if (found_[i].starts_with(wanted)) {
        typed_ = wanted;
        at_ = i;
        return true;
      }
    }
    return false;
  }

  void move(std::uint8_t scanCode) {
    namespace scan = runtime::scan;
    const std::size_t last = keys_.size() - 1;
    const std::size_t rows = kRowsPerPage;
    const std::size_t page = kEntriesPerPage;
    switch (scanCode) {
      case scan::Up: at_ = at_ > 0 ? at_ - 1 : 0; break;
      case scan::Down: at_ = std::min(at_ + 1, last); break;
      case scan::Left: at_ = at_ % page >= rows ? at_ - rows : at_; break;
      case scan::Right: at_ = at_ % page < rows && at_ + rows <= last ? at_ + rows : at_; break;
      case scan::PgUp: at_ = at_ >= page ? at_ - page : 0; break;
      case scan::PgDn: at_ = std::min(at_ + page, last); break;
      case scan::Home: at_ = 0; break;
      case scan::End: at_ = last; break;
      default: return;
    }
    typed_.clear();
  }

  // The bar's page, the bar on its entry, and the page keys that apply.
  void show() {
    auto& screen = program_.screen();
    const std::size_t first = at_ / kEntriesPerPage * kEntriesPerPage;
    const std::size_t count = std::min(keys_.size() - first, static_cast<std::size_t>(kEntriesPerPage));
    setNormalColours(program_);
    for (int row = kListTop; row < kFindRow; ++row) screen.printAt(row, 1, runtime::blanks(runtime::kColumns));
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t entry = first + i;
      const int row = kListTop + static_cast<int>(i % kRowsPerPage);
      const int column = i < kRowsPerPage ? kLeftColumn : kRightColumn;
      const int n = playerNumberInKey(keys_[entry]);
      const char mark = choice_.marked && choice_.marked(n) ? kMark : ' ';
      if (entry == at_) setReverseColours(program_);
      screen.printAt(row, column, runtime::fixedField(entryText(program_.state, keys_[entry], mark), kEntryWidth));
      setNormalColours(program_);
    }
    screen.printAt(kFindRow, 1, runtime::blanks(runtime::kColumns));
    screen.printAt(kFindRow, kFindColumn, std::string(kFindPrompt) + typed_);
    EndKeys unused;
    offerKey(program_, kExitKey, true, unused);
    offerKey(program_, kPageDownKey, first + kEntriesPerPage < keys_.size(), unused);
    offerKey(program_, kPageUpKey, first > 0, unused);
  }

  Program& program_;
  const PlayerChoice& choice_;
  std::vector<std::string> keys_;
  std::vector<std::string> found_;
  std::size_t at_ = 0;
  std::string typed_;
};

}  // namespace

std::vector<std::string> sortedLookupKeys(const SharedState& state) {
  std::vector<std::string> keys;
  for (int n = 1; n <= kMaxPlayers; ++n) {
    if (isActivePlayer(state, n)) keys.push_back(nameSortKey(state, n));
  }
  // The number closes every key, so no two are equal and any sort gives the
  // same order as the old exchange sort.
  std::sort(keys.begin(), keys.end());
  return keys;
}

void playerNameLookup(Program& program) {
  const std::vector<std::string> keys = sortedLookupKeys(program.state);
  drawFrame(program, kTitle, kTitleColumn);
  auto& screen = program.screen();

  if (keys.empty()) {
    showNobody(program, kNoPlayers);
    waitForPageKey(program, false, false);  // only ESC is enabled
    screen.resetWindow();
    return;
  }

  std::size_t page = 0;
  for (;;) {
    const std::size_t first = page * kEntriesPerPage;
    showPage(program, keys, first);
    const bool canPageDown = first + kEntriesPerPage < keys.size();
    const bool canPageUp = page > 0;
    const EndKey key = waitForPageKey(program, canPageDown, canPageUp);
    if (key == EndKey::Esc) break;
    screen.clearWindow();
    page = key == EndKey::PgDn ? page + 1 : page - 1;
  }
  screen.resetWindow();
}

}  // namespace poolsheets

namespace poolsheets {

std::optional<int> choosePlayer(Program& program, const PlayerChoice& choice) {
  return PlayerChooser(program, choice).run();
}

}  // namespace poolsheets
