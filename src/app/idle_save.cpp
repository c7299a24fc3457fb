#include "app/idle_save.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "console/error_traps.h"
#include "console/screen_helpers.h"
#include "runtime/text.h"

namespace poolsheets {

namespace {

// What the user can do something about, in the row's own capitals; short
// enough that the arrow bar keeps its arrows on an 80-column row.
struct SaveReason {
  int systemError;
  std::string_view words;
};
constexpr SaveReason kSaveReasons[] = {
    {ENOSPC, "DISK FULL"},
    {EDQUOT, "DISK QUOTA FULL"},
    {EACCES, "NO WRITE PERMISSION"},
    {EPERM, "NO WRITE PERMISSION"},
    {EROFS, "READ-ONLY DISK"},
    {EIO, "DISK I/O ERROR"},
    {ENOENT, "FOLDER IS GONE"},
    {ENOTDIR, "FOLDER IS GONE"},
    {EMFILE, "TOO MANY OPEN FILES"},
    {ENFILE, "TOO MANY OPEN FILES"},
    {EOVERFLOW, "A TEXT IS TOO LONG"},
};
// The arrow bar holds 72 characters between its arrows; the notice's own
// words take 52 of them.
constexpr std::size_t kLongestReason = 20;

std::string reasonWords(int systemError) {
  for (const SaveReason& reason : kSaveReasons) {
    if (reason.systemError == systemError) return std::string(reason.words);
  }
  // Anything else in the system's words, as far as they fit.
  return runtime::left(runtime::upperCase(std::strerror(systemError)), kLongestReason);
}

}  // namespace

std::string notSavedNotice(int systemError) {
  const std::string_view text = notSavedText();
  if (systemError == 0) return std::string(text);
  // " POOL DATA NOT SAVED - " + reason + " - PRESS ANY KEY TO CONTINUE "
  const std::size_t split = text.find(" - ");
  return std::string(text.substr(0, split + 3)) + reasonWords(systemError) + std::string(text.substr(split));
}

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
  covered_.keep(screen);
  showing_ = true;

  screen.showCursor(false);
  drawArrowBar(program_, notSavedNotice(keeper_.lastSystemError()));
  covered_.restoreColours(screen);
}

void IdleSave::keyArrived() {
  if (!showing_) return;
  showing_ = false;
  runtime::Screen& screen = program_.screen();
  covered_.putBack(screen);
}

}  // namespace poolsheets
