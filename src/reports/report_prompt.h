#pragma once
// The prompt that the player list and the labels share below the player menu:
// the three orders on rows 16 to 19, the key hints on row 25, and the tidy-up
// that blanks those rows and puts row 25 back when the report is done.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/line_edit.h"
#include "state/program.h"

namespace poolsheets {

inline constexpr int kOrderFieldRow = 20;
inline constexpr int kOrderFieldColumn = 22;

// Rows 16 to 19: the title and the three orders.
void drawOrderChoices(Program& program, std::string_view title);
// Saves row 25 into promptStatusSave and shows "F10=CONTINUE" and "ESC=EXIT" there.
void showReportKeyHints(Program& program);
// The keys those hints name, and Enter.
EndKeys reportPromptKeys();
// "Option" in front of the order field.
void drawOrderLabel(Program& program);
// The order field's initial text: the last character of the stored order written as a number.
std::string lastDigitOf(std::int32_t value);
// Blanks rows 16 to 23 and restores row 25 from promptStatusSave.
void leaveReportPrompt(Program& program);

}  // namespace poolsheets
