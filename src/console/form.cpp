/*
 * Asks a number field through askField again and again until its text, read as a whole number,
 * lies in range, or until an unchecked key ends it. A refused answer is asked again, showing
 * either the setup's text or what was typed. nextFieldIndex moves round a screen's fields.
 */
#include "console/form.h"

#include "console/screen_helpers.h"
#include "runtime/text.h"

namespace poolsheets {

NumberAnswer askNumber(Program& program, const NumberField& field) {
  FieldSetup setup = field.setup;
  for (;;) {
    FieldAnswer answer = askField(program, setup);
    if (answer.endKey && field.unchecked.contains(*answer.endKey)) {
      return {std::nullopt, answer.endKey, std::move(answer.text)};
    }
    const std::int64_t value = runtime::wholeNumberFromText(answer.text);
    if (value >= field.low && value <= field.high) return {value, answer.endKey, std::move(answer.text)};
    if (field.tone) errorTone(program);
    if (field.afterRefusal == AfterRefusal::ShowTyped) setup.text = answer.text;
  }
}

std::size_t nextFieldIndex(std::size_t index, std::size_t count, std::optional<EndKey> endKey) {
  if (count == 0) return 0;
  // With count 3: Up from index 0 gives 2, and any other ending from index 2 gives 0.
  if (endKey == EndKey::Up) return index == 0 ? count - 1 : index - 1;
  return index + 1 >= count ? 0 : index + 1;
}

}  // namespace poolsheets
