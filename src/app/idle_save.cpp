#include "app/idle_save.h"

#include "console/error_traps.h"
#include "console/screen_helpers.h"
#include "runtime/text.h"

namespace poolsheets {

void IdleSave::operator()() {
  // A wait within the same key (none today) keeps the notice as it is.
  if (showing_) return;
  if (keeper_.saveDataChanges(program_.state) == StateKeeper::DataSave::Failed) showNotice();
}

// The notice may come up in the middle of any screen, an error trap's message
// included, so row 25 and the cursor are kept here rather than in the shared
// state's row saves, which may be in use.
void IdleSave::showNotice() {
  runtime::Screen& screen = program_.screen();
  for (int c = 1; c <= runtime::kColumns; ++c) row_[static_cast<std::size_t>(c - 1)] = screen.cell(runtime::kRows, c);
  cursorRow_ = screen.cursorRow();
  cursorColumn_ = screen.cursorColumn();
  cursorVisible_ = screen.cursorVisible();
  foreground_ = screen.foreground();
  background_ = screen.background();
  showing_ = true;

  screen.showCursor(false);
  drawArrowBar(program_, notSavedText());
  screen.setColours(foreground_, background_);
}

void IdleSave::keyArrived() {
  if (!showing_) return;
  showing_ = false;
  runtime::Screen& screen = program_.screen();
  for (int c = 1; c <= runtime::kColumns; ++c) screen.setCell(runtime::kRows, c, row_[static_cast<std::size_t>(c - 1)]);
  screen.setColours(foreground_, background_);
  screen.locate(cursorRow_, cursorColumn_);
  screen.showCursor(cursorVisible_);
}

}  // namespace poolsheets
