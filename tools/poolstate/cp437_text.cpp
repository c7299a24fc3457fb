/*
 * Converts text between UTF-8 and code page 437, with an optional transliteration of letters and
 * signs that code page 437 lacks. cp437FromUtf8 reads the UTF-8 one character at a time and joins
 * a base letter with a following combining accent through kDecomposed. It then writes the code
 * page 437 byte when there is one; otherwise it writes a fold and records it in folds, or stops
 * with a refusal message. The case functions map ASCII letters and the pairs in kCasePairs byte by
 * byte and leave every other byte as it is. The remaining conversions hand off to the runtime and
 * escaping helpers.
 */
#include "poolstate/cp437_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "poolstate/text_escapes.h"
#include "runtime/cp437.h"

namespace poolsheets::tools {

namespace {

// The Latin-1 Supplement and Latin Extended-A letters that Unicode writes as
// an ASCII letter and one combining accent: what transliteration keeps of
// them, and how a letter typed as base plus accent is put together again.
struct Decomposed {
  // The precomposed code point, its ASCII base and the combining accent that spell it together;
  // {0x00E9, 'e', 0x0301} pairs code point 0x00E9 with 'e' plus accent 0x0301.
  char32_t letter;
  char base;
  char32_t accent;
};

// Searched linearly in both directions: by letter in decomposedOf and by base and accent in
// composed; in each search the first match wins.
constexpr Decomposed kDecomposed[] = {
    {0x00C0, 'A', 0x0300}, {0x00C1, 'A', 0x0301}, {0x00C2, 'A', 0x0302}, {0x00C3, 'A', 0x0303}, {0x00C4, 'A', 0x0308},
    {0x00C5, 'A', 0x030A}, {0x00C7, 'C', 0x0327}, {0x00C8, 'E', 0x0300}, {0x00C9, 'E', 0x0301}, {0x00CA, 'E', 0x0302},
    {0x00CB, 'E', 0x0308}, {0x00CC, 'I', 0x0300}, {0x00CD, 'I', 0x0301}, {0x00CE, 'I', 0x0302}, {0x00CF, 'I', 0x0308},
    {0x00D1, 'N', 0x0303}, {0x00D2, 'O', 0x0300}, {0x00D3, 'O', 0x0301}, {0x00D4, 'O', 0x0302}, {0x00D5, 'O', 0x0303},
    {0x00D6, 'O', 0x0308}, {0x00D9, 'U', 0x0300}, {0x00DA, 'U', 0x0301}, {0x00DB, 'U', 0x0302}, {0x00DC, 'U', 0x0308},
    {0x00DD, 'Y', 0x0301}, {0x00E0, 'a', 0x0300}, {0x00E1, 'a', 0x0301}, {0x00E2, 'a', 0x0302}, {0x00E3, 'a', 0x0303},
    {0x00E4, 'a', 0x0308}, {0x00E5, 'a', 0x030A}, {0x00E7, 'c', 0x0327}, {0x00E8, 'e', 0x0300}, {0x00E9, 'e', 0x0301},
    {0x00EA, 'e', 0x0302}, {0x00EB, 'e', 0x0308}, {0x00EC, 'i', 0x0300}, {0x00ED, 'i', 0x0301}, {0x00EE, 'i', 0x0302},
    {0x00EF, 'i', 0x0308}, {0x00F1, 'n', 0x0303}, {0x00F2, 'o', 0x0300}, {0x00F3, 'o', 0x0301}, {0x00F4, 'o', 0x0302},
    {0x00F5, 'o', 0x0303}, {0x00F6, 'o', 0x0308}, {0x00F9, 'u', 0x0300}, {0x00FA, 'u', 0x0301}, {0x00FB, 'u', 0x0302},
    {0x00FC, 'u', 0x0308}, {0x00FD, 'y', 0x0301}, {0x00FF, 'y', 0x0308}, {0x0100, 'A', 0x0304}, {0x0101, 'a', 0x0304},
    {0x0102, 'A', 0x0306}, {0x0103, 'a', 0x0306}, {0x0104, 'A', 0x0328}, {0x0105, 'a', 0x0328}, {0x0106, 'C', 0x0301},
    {0x0107, 'c', 0x0301}, {0x0108, 'C', 0x0302}, {0x0109, 'c', 0x0302}, {0x010A, 'C', 0x0307}, {0x010B, 'c', 0x0307},
    {0x010C, 'C', 0x030C}, {0x010D, 'c', 0x030C}, {0x010E, 'D', 0x030C}, {0x010F, 'd', 0x030C}, {0x0112, 'E', 0x0304},
    {0x0113, 'e', 0x0304}, {0x0114, 'E', 0x0306}, {0x0115, 'e', 0x0306}, {0x0116, 'E', 0x0307}, {0x0117, 'e', 0x0307},
    {0x0118, 'E', 0x0328}, {0x0119, 'e', 0x0328}, {0x011A, 'E', 0x030C}, {0x011B, 'e', 0x030C}, {0x011C, 'G', 0x0302},
    {0x011D, 'g', 0x0302}, {0x011E, 'G', 0x0306}, {0x011F, 'g', 0x0306}, {0x0120, 'G', 0x0307}, {0x0121, 'g', 0x0307},
    {0x0122, 'G', 0x0327}, {0x0123, 'g', 0x0327}, {0x0124, 'H', 0x0302}, {0x0125, 'h', 0x0302}, {0x0128, 'I', 0x0303},
    {0x0129, 'i', 0x0303}, {0x012A, 'I', 0x0304}, {0x012B, 'i', 0x0304}, {0x012C, 'I', 0x0306}, {0x012D, 'i', 0x0306},
    {0x012E, 'I', 0x0328}, {0x012F, 'i', 0x0328}, {0x0130, 'I', 0x0307}, {0x0134, 'J', 0x0302}, {0x0135, 'j', 0x0302},
    {0x0136, 'K', 0x0327}, {0x0137, 'k', 0x0327}, {0x0139, 'L', 0x0301}, {0x013A, 'l', 0x0301}, {0x013B, 'L', 0x0327},
    {0x013C, 'l', 0x0327}, {0x013D, 'L', 0x030C}, {0x013E, 'l', 0x030C}, {0x0143, 'N', 0x0301}, {0x0144, 'n', 0x0301},
    {0x0145, 'N', 0x0327}, {0x0146, 'n', 0x0327}, {0x0147, 'N', 0x030C}, {0x0148, 'n', 0x030C}, {0x014C, 'O', 0x0304},
    {0x014D, 'o', 0x0304}, {0x014E, 'O', 0x0306}, {0x014F, 'o', 0x0306}, {0x0150, 'O', 0x030B}, {0x0151, 'o', 0x030B},
    {0x0154, 'R', 0x0301}, {0x0155, 'r', 0x0301}, {0x0156, 'R', 0x0327}, {0x0157, 'r', 0x0327}, {0x0158, 'R', 0x030C},
    {0x0159, 'r', 0x030C}, {0x015A, 'S', 0x0301}, {0x015B, 's', 0x0301}, {0x015C, 'S', 0x0302}, {0x015D, 's', 0x0302},
    {0x015E, 'S', 0x0327}, {0x015F, 's', 0x0327}, {0x0160, 'S', 0x030C}, {0x0161, 's', 0x030C}, {0x0162, 'T', 0x0327},
    {0x0163, 't', 0x0327}, {0x0164, 'T', 0x030C}, {0x0165, 't', 0x030C}, {0x0168, 'U', 0x0303}, {0x0169, 'u', 0x0303},
    {0x016A, 'U', 0x0304}, {0x016B, 'u', 0x0304}, {0x016C, 'U', 0x0306}, {0x016D, 'u', 0x0306}, {0x016E, 'U', 0x030A},
    {0x016F, 'u', 0x030A}, {0x0170, 'U', 0x030B}, {0x0171, 'u', 0x030B}, {0x0172, 'U', 0x0328}, {0x0173, 'u', 0x0328},
    {0x0174, 'W', 0x0302}, {0x0175, 'w', 0x0302}, {0x0176, 'Y', 0x0302}, {0x0177, 'y', 0x0302}, {0x0178, 'Y', 0x0308},
    {0x0179, 'Z', 0x0301}, {0x017A, 'z', 0x0301}, {0x017B, 'Z', 0x0307}, {0x017C, 'z', 0x0307}, {0x017D, 'Z', 0x030C},
    {0x017E, 'z', 0x030C},
};

// The letters of those blocks that have no accent to drop, and the
// typographic signs a spreadsheet puts into names and addresses.
struct Fold {
  // A code point and the ASCII text written for it, which may be longer than one character ("AE",
  // "...").
  char32_t from;
  const char* to;
};

// Consulted only when kDecomposed has no entry for the character.
constexpr Fold kFolds[] = {
    {0x00C6, "AE"}, {0x00D0, "D"},  {0x00D7, "x"},  {0x00D8, "O"},  {0x00DE, "TH"}, {0x00DF, "ss"},
    {0x00E6, "ae"}, {0x00F0, "d"},  {0x00F8, "o"},  {0x00FE, "th"}, {0x0110, "D"},  {0x0111, "d"},
    {0x0126, "H"},  {0x0127, "h"},  {0x0131, "i"},  {0x0132, "IJ"}, {0x0133, "ij"}, {0x0138, "k"},
    {0x013F, "L"},  {0x0140, "l"},  {0x0141, "L"},  {0x0142, "l"},  {0x0149, "'n"}, {0x014A, "N"},
    {0x014B, "n"},  {0x0152, "OE"}, {0x0153, "oe"}, {0x0166, "T"},  {0x0167, "t"},  {0x017F, "s"},
    {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},  {0x2013, "-"},  {0x2014, "-"},  {0x2212, "-"},
    {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"},  {0x2032, "'"},  {0x201C, "\""}, {0x201D, "\""},
    {0x201E, "\""}, {0x2033, "\""}, {0x2026, "..."},
};

// Upper and lower case letters of codes 128..255 that both have a code.
constexpr std::pair<unsigned char, unsigned char> kCasePairs[] = {
    {0x80, 0x87},  // Ç ç
    {0x9A, 0x81},  // Ü ü
    {0x90, 0x82},  // É é
    {0x8E, 0x84},  // Ä ä
    {0x8F, 0x86},  // Å å
    {0x92, 0x91},  // Æ æ
    {0x99, 0x94},  // Ö ö
    {0xA5, 0xA4},  // Ñ ñ
};

// This covers U+0300..U+036F. An accent that did not compose with the letter before it folds to an
// empty string, so transliteration drops it.
bool combiningAccent(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

const Decomposed* decomposedOf(char32_t c) {
  for (const auto& d : kDecomposed)
    if (d.letter == c) return &d;
  return nullptr;
}

std::optional<char32_t> composed(char32_t base, char32_t accent) {
  for (const auto& d : kDecomposed)
    if (static_cast<char32_t>(static_cast<unsigned char>(d.base)) == base && d.accent == accent) return d.letter;
  return std::nullopt;
}

// What transliteration writes for a character; none when it has no fold.
std::optional<std::string> foldOf(char32_t c) {
  // Order matters: combining accents become "", decomposable letters keep their base, then kFolds
  // is searched. nullopt means there is no ASCII spelling, so the character is refused even when
  // transliterating.
  if (combiningAccent(c)) return std::string();
  if (const Decomposed* d = decomposedOf(c)) return std::string(1, d->base);
  for (const auto& f : kFolds)
    if (f.from == c) return std::string(f.to);
  return std::nullopt;
}

std::string codePoint(char32_t c) {
  char text[16];
  // At least four hex digits: 0x2D gives "U+002D", and 0x1F600 gives "U+1F600".
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// ASCII letters shift by 32; bytes 128 and up change only through kCasePairs; every other byte,
// such as a digit or a letter without a pair, comes back unchanged.
unsigned char mapped(unsigned char c, bool toLower) {
  if (c >= 'A' && c <= 'Z' && toLower) return static_cast<unsigned char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z' && !toLower) return static_cast<unsigned char>(c - 'a' + 'A');
  for (auto [upper, lower] : kCasePairs) {
    if (toLower && c == upper) return lower;
    if (!toLower && c == lower) return upper;
  }
  return c;
}

std::string caseMapped(std::string_view bytes, bool toLower) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(mapped(static_cast<unsigned char>(c), toLower));
  return out;
}

}  // namespace

std::string characterNamed(char32_t c) {
  // A character that showableInMessage accepts is shown quoted and followed by its code point; any
  // other character is shown by its code point alone.
  if (!showableInMessage(c)) return codePoint(c);
  return "\"" + runtime::utf8Of(c) + "\" (" + codePoint(c) + ")";
}

// On refusal, bytes holds what was converted before the failing character, and refusal explains
// the stop; folds lists each transliteration made.
Cp437Text cp437FromUtf8(std::string_view utf8, bool transliterate) {
  Cp437Text out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    auto c = runtime::nextUtf8(utf8, pos);
    if (!c) {
      char byte[8];
      // The error shows the offending byte in hex with its 1-based position: a bad first byte is
      // reported "at byte 1".
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(utf8[start]));
      out.refusal = std::string("is not UTF-8 text (byte ") + byte + " at byte " + std::to_string(start + 1) +
                    "; save the CSV as UTF-8)";
      return out;
    }
    // A letter and a combining accent typed apart are the accented letter.
    std::size_t after = pos;
    if (auto accent = runtime::nextUtf8(utf8, after); accent && combiningAccent(*accent)) {
      if (auto whole = composed(*c, *accent)) {
        c = whole;
        pos = after;
      }
    }
    // A character that code page 437 has, directly or after composing, is written as its single
    // byte and never transliterated.
    if (auto byte = runtime::cp437TextByte(*c)) {
      out.bytes += static_cast<char>(*byte);
      continue;
    }
    const auto fold = foldOf(*c);
    // Without --transliterate, the first character with no byte ends the conversion; when a fold
    // exists, the refusal names the option that would write it.
    if (transliterate && fold) {
      out.bytes += *fold;
      out.folds.push_back(characterNamed(*c) + " \xE2\x86\x92 \"" + *fold + "\"");
      continue;
    }
    out.refusal = "holds " + characterNamed(*c) + ", which code page 437 has not";
    if (fold) out.refusal += " (--transliterate writes \"" + *fold + "\")";
    return out;
  }
  return out;
}

std::string utf8FromCp437(std::string_view bytes) { return runtime::cp437ToUtf8(bytes); }

std::string shownCp437(std::string_view bytes) { return escapeText(bytes, true); }

// Each byte maps to exactly one byte, so the case-mapped text keeps its length.
std::string cp437Lower(std::string_view bytes) { return caseMapped(bytes, true); }
std::string cp437Upper(std::string_view bytes) { return caseMapped(bytes, false); }

}  // namespace poolsheets::tools
