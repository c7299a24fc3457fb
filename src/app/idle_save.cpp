#include "app/idle_save.h"

#include <array>

#include "console/error_traps.h"
#include "console/screen_helpers.h"
#include "runtime/screen.h"
#include "runtime/text.h"

namespace poolsheets {

void IdleSave::operator()() {
  // The notice waits for a key itself, which comes back here.
  if (telling_) return;
  if (keeper_.saveIfChanged(program_.state)) {
    told_ = false;
    return;
  }
  if (told_) return;
  told_ = true;
  tellNotSaved();
}

// The notice may come up in the middle of any screen, an error trap's message
// included, so row 25 and the cursor are kept here rather than in the shared
// state's row saves, which may be in use.
void IdleSave::tellNotSaved() {
  struct Telling {
    bool& flag;
    explicit Telling(bool& f) : flag(f) { flag = true; }
    ~Telling() { flag = false; }
  } telling(telling_);

  runtime::Screen& screen = program_.screen();
  std::array<runtime::Cell, runtime::kColumns> row{};
  for (int c = 1; c <= runtime::kColumns; ++c) row[static_cast<std::size_t>(c - 1)] = screen.cell(runtime::kRows, c);
  const int cursorRow = screen.cursorRow();
  const int cursorColumn = screen.cursorColumn();
  const bool cursorVisible = screen.cursorVisible();
  const int foreground = screen.foreground();
  const int background = screen.background();

  screen.showCursor(false);
  drawArrowBar(program_, notSavedText());
  program_.console().waitKey();

  for (int c = 1; c <= runtime::kColumns; ++c) screen.setCell(runtime::kRows, c, row[static_cast<std::size_t>(c - 1)]);
  screen.setColours(foreground, background);
  screen.locate(cursorRow, cursorColumn);
  screen.showCursor(cursorVisible);
}

}  // namespace poolsheets
