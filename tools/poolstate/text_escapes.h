#pragma once
// The notation in which poolstate shows texts and takes them back: printable
// ASCII as itself, "\\" for a backslash, "\e" for ESC and "\xHH" for every
// other byte, so that printer control strings can be read and typed.

#include <optional>
#include <string>
#include <string_view>

namespace poolsheets::tools {

// With `highGlyphs`, the bytes 128..255 show as their code page 437 letters
// (UTF-8) instead of "\xHH": the texts of names and teams as people read them.
std::string escapeText(std::string_view bytes, bool highGlyphs = false);
// The bytes of an escaped text; no value when a backslash starts anything
// other than "\\", "\e" or "\x" with two hexadecimal digits.
std::optional<std::string> unescapeText(std::string_view escaped);

}  // namespace poolsheets::tools

namespace poolsheets::tools {

// A text for a one-line message on standard error: printable ASCII and
// printable UTF-8 characters as themselves, every other byte as "\xHH", so a
// path or a CSV cell can never move the terminal's cursor or change its
// colours, yet "José" reads as José.
std::string messageText(std::string_view bytes);

// Whether a character may stand as itself in a message: not a control
// character (C0, DEL, C1), a lone combining accent, a line separator or an
// invisible format character (bidirectional overrides among them).
bool showableInMessage(char32_t c);

}  // namespace poolsheets::tools
