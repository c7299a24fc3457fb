#pragma once
// What the week's screens share: their frame, the week field, the questions
// and refusals on row 25, and the week's games as the screens lay them out.

#include <optional>
#include <string>
#include <string_view>

#include "state/program.h"

namespace poolsheets {

// Clears the screen and draws row 1 with the title centred in reverse colours.
void startWeekScreen(Program& program, std::string_view title);
// Row 1 again, for a screen whose step moved the current week.
void redrawWeekScreenHeader(Program& program, std::string_view title);

// Row 24 of the week's screens: what a field cannot take, what is wrong with
// a sheet, why a week is locked.
inline constexpr int kWeekMessageRow = 24;

// The week field: asked until it holds a week of the season (1 up to control
// value 4) that has games. The week is offered: the first digit typed
// replaces it. A week it cannot take is refused with the tone and the reason
// on row 24, which is blanked again once a week is taken. None when ESC leaves.
std::optional<int> askWeekNumber(Program& program, int row, int column, int offered);

// The week a screen offers first: the week whose picks are held while it is
// open, else the current week (after a close, the week after it).
int offeredWeek(const SharedState& state);

// Row 25 in reverse colours with the words and " - PRESS ANY KEY", the error
// tone for a refusal, a key, then row 25 as it was.
enum class Tone { Error, None };
void tellOnStatusLine(Program& program, std::string_view words, Tone tone = Tone::Error);

// The question on row 25 with a Y/N field behind it; ESC and N say no. Row 25
// comes back as it was.
bool askYesNoOnStatusLine(Program& program, std::string_view question);

// Row r blanked from column 1 to 80 in the normal colours, then the text from
// column 2.
void showLine(Program& program, int row, std::string_view text);

// A text cut or padded to exactly `width` characters.
std::string fitted(std::string_view text, int width);

// Right-aligned in `width` characters.
std::string rightAligned(long long value, int width);

}  // namespace poolsheets
