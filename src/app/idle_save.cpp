#include "app/idle_save.h"

#include <array>

#include "console/screen_helpers.h"
#include "runtime/screen.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

constexpr std::string_view kNotSaved = " POOL DATA NOT SAVED - PRESS ANY KEY TO CONTINUE ";
constexpr char kRightArrow = static_cast<char>(16);
constexpr char kLeftArrow = static_cast<char>(17);

}  // namespace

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

  const std::string message = runtime::repeated(kRightArrow, 4) + std::string(kNotSaved) + runtime::repeated(kLeftArrow, 4);
  const int column = runtime::centreColumn(static_cast<int>(message.size()));
  setReverseColours(program_);
  screen.showCursor(false);
  screen.printAt(runtime::kRows, 1,
                 runtime::fixedField(runtime::blanks(static_cast<std::size_t>(column - 1)) + message, runtime::kColumns));
  program_.console().waitKey();

  for (int c = 1; c <= runtime::kColumns; ++c) screen.setCell(runtime::kRows, c, row[static_cast<std::size_t>(c - 1)]);
  screen.setColours(foreground, background);
  screen.locate(cursorRow, cursorColumn);
  screen.showCursor(cursorVisible);
}

}  // namespace poolsheets
