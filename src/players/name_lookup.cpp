#include "players/name_lookup.h"

#include <algorithm>
#include <string_view>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "players/player_table.h"
#include "runtime/text.h"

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

constexpr ScreenText kNoPlayers{11, 26, "THERE ARE NO ACTIVE PLAYERS"};
struct Box {
  int top, left, bottom, right;
};
constexpr Box kNoPlayersBox{9, 24, 13, 54};


// Number, three blanks, "Last, First M" as stored (not upper-cased).
std::string entryText(const SharedState& state, const std::string& key) {
  const int n = playerNumberInKey(key);
  std::string text = runtime::right(key, 2);
  text += "   ";
  text += runtime::trimRight(playerText(state, n, field::lastName));
  text += ", ";
  text += runtime::trimRight(playerText(state, n, field::firstName));
  text += " ";
  const std::string initial = playerText(state, n, field::middleInitial);
  if (initial != " ") text += initial;
  return text;
}

void drawFrame(Program& program) {
  auto& screen = program.screen();
  startScreen(program, kTitle, kTitleColumn, true);
  drawTexts(program, kColumnHeadings);
  screen.setWindow(kListTop, kListBottom);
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
  drawFrame(program);
  auto& screen = program.screen();

  if (keys.empty()) {
    drawText(program, kNoPlayers);
    drawDoubleBox(program, kNoPlayersBox.top, kNoPlayersBox.left, kNoPlayersBox.bottom, kNoPlayersBox.right);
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
