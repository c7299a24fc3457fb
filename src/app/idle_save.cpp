#include "app/idle_save.h"

#include "console/screen_helpers.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

constexpr std::string_view kNotSaved = " POOL DATA NOT SAVED - PRESS ANY KEY TO CONTINUE ";
constexpr char kRightArrow = static_cast<char>(16);
constexpr char kLeftArrow = static_cast<char>(17);

}  // namespace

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

  const std::string message = runtime::repeated(kRightArrow, 4) + std::string(kNotSaved) + runtime::repeated(kLeftArrow, 4);
  const int column = runtime::centreColumn(static_cast<int>(message.size()));
  setReverseColours(program_);
  screen.showCursor(false);
  screen.printAt(runtime::kRows, 1,
                 runtime::fixedField(runtime::blanks(static_cast<std::size_t>(column - 1)) + message, runtime::kColumns));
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
