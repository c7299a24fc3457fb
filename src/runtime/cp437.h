#pragma once
// Code page 437, the PC's character set: every one of the 256 codes has a
// glyph, including the control codes 0..31 and 127 (smileys, arrows, ⌂).
// glibc's own CP437 converter turns several of those into control codes, so
// the table lives here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace poolsheets::runtime {

// The Unicode character that shows the glyph of a code page 437 code
// (0x00 shows as a blank, 0xFF as a no-break space).
char32_t cp437Glyph(unsigned char code);

// The text as UTF-8, each byte its glyph; no control character survives.
std::string cp437ToUtf8(std::string_view bytes);

// The code page 437 byte of a character a text may hold: ASCII 32..126 and
// the accented letters, symbols and lines of codes 128..255. The glyphs of the
// control codes 0..31 and 127 have none, so no text can carry a control byte
// to a printer.
std::optional<unsigned char> cp437TextByte(char32_t c);

// Whether a byte is a text character: 32..126 and 128..255.
constexpr bool isCp437TextByte(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

// The capital of a code page 437 letter, the accented ones that have a
// capital in the code page included (é → É, ñ → Ñ); any other byte unchanged.
unsigned char cp437UpperCase(unsigned char byte);
// The small letter of a code page 437 capital (É → é, Ñ → ñ); any other
// byte unchanged.
unsigned char cp437LowerCase(unsigned char byte);

// The next character of UTF-8 text at `pos`, which moves past it; none for a
// malformed or overlong sequence, a surrogate or a value past U+10FFFF
// (`pos` then moves past the first byte only).
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos);

// One character as UTF-8.
std::string utf8Of(char32_t c);

}  // namespace poolsheets::runtime
