#pragma once
// Code page 437, the PC's character set: every one of the 256 codes has a
// glyph, including the control codes 0..31 and 127 (smileys, arrows, ⌂).
// glibc's own CP437 converter turns several of those into control codes, so
// the table lives here.

#include <string>
#include <string_view>

namespace poolsheets::runtime {

// The Unicode character that shows the glyph of a code page 437 code
// (0x00 shows as a blank, 0xFF as a no-break space).
char32_t cp437Glyph(unsigned char code);

// The text as UTF-8, each byte its glyph; no control character survives.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace poolsheets::runtime
