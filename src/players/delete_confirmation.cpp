#include "players/delete_confirmation.h"

#include <string_view>

#include "console/field_editor.h"
#include "console/screen_helpers.h"
#include "console/screen_text.h"
#include "state/player_table.h"

namespace poolsheets {

namespace {
constexpr ScreenText kQuestion{25, 14, " Are you SURE you want to DELETE this Player N (Y/N) ", ColourRole::Reverse};
// The answer is typed over the "N" inside the question.
constexpr int kAnswerColumn = 59;
}  // namespace

bool confirmPlayerDelete(Program& program) {
  // The prompt save, so that an error message meanwhile keeps its own.
  saveStatusLine(program, program.state.promptStatusSave);
  errorTone(program);
  drawText(program, kQuestion);

  const std::string answer = askField(program, {.row = kQuestion.row,
                                                .column = kAnswerColumn,
                                                .length = 1,
                                                .fieldClass = FieldClass::YesNo,
                                                .text = "N",
                                                .keys = {EndKey::Enter},
                                                .autoAccept = true})
                                 .text;
  // Only a typed Y deletes: Ctrl+End can blank the answer, and an empty
  // answer accepted with Enter must keep the player.
  if (answer != "Y") {
    restoreStatusLine(program, program.state.promptStatusSave);
    return false;
  }
  clearPlayerRecord(program.state, program.currentPlayerNumber);
  return true;
}

}  // namespace poolsheets
