#pragma once
// The pool's texts are code page 437, the set the screens show and the
// printers print; CSV files and terminals speak UTF-8. Every crossing between
// the two goes through here: a CSV cell into a field, a field out to a CSV or
// to `show`, and the case-blind comparison of names.

#include <string>
#include <string_view>
#include <vector>

namespace poolsheets::tools {

// A CSV cell (UTF-8) as the bytes of a code page 437 text.
struct Cp437Text {
  std::string bytes;
  // With transliteration, each character that had to change: "Ł" → "L".
  std::vector<std::string> folds;
  // Why the cell cannot be taken, "" when it can.
  std::string refusal;
};

// Every character with a code page 437 byte is taken as that byte; a letter
// followed by a combining accent counts as the accented letter. With
// `transliterate`, Latin letters with accents the code page lacks lose the
// accent (Ł → L, ő → o) and typographic quotes and dashes become ASCII.
// Anything else (a control character, a character with no fold, bytes that
// are not UTF-8) is refused, the character named as itself and as U+XXXX.
Cp437Text cp437FromUtf8(std::string_view utf8, bool transliterate);

// A code page 437 text as UTF-8, for a CSV export.
std::string utf8FromCp437(std::string_view bytes);

// The escaped notation of `show`, but with the letters and signs of codes
// 128..255 as themselves (UTF-8), so that "José" reads as José.
std::string shownCp437(std::string_view bytes);

// Lower case of the letters of a code page 437 text, the accented ones with
// a pair included (É → é), for names matched without regard to case.
std::string cp437Lower(std::string_view bytes);
// Upper case the same way, for the fields the screen types in capitals.
std::string cp437Upper(std::string_view bytes);

// "\"Ł\" (U+0141)", or only "U+0009" for a character that is not to be shown.
std::string characterNamed(char32_t c);

}  // namespace poolsheets::tools
