/*
 * Maps each of the 256 code page 437 bytes to a Unicode character and back, and converts between
 * those characters and UTF-8. cp437Glyph reads the two glyph tables and passes printable ASCII
 * through unchanged. cp437ToUtf8 and utf8Of encode through appendUtf8, nextUtf8 decodes one
 * character at a time, and cp437TextByte reverses the high table only. The case functions pair
 * bytes through kCapitals.
 */
#include "runtime/cp437.h"

#include <array>
#include <unordered_map>
#include <utility>

namespace poolsheets::runtime {

namespace {

// Codes 0x00..0x1F, 0x7F and 0x80..0xFF; 0x20..0x7E are ASCII.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

constexpr char32_t kHouse = U'\u2302';

// Indexed by code minus 0x80, so code 0xFF reads the last of its 128 entries; cp437TextByte builds
// its reverse map from this table alone.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The lower-case letters whose capital the code page holds too.
constexpr std::pair<unsigned char, unsigned char> kCapitals[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
};

// The sequence length follows the value's size: one byte below 0x80, two below 0x800, three below
// 0x10000, otherwise four. Each continuation byte carries six bits under a 0x80 mark; for example
// 0xE9 becomes 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t cp437Glyph(unsigned char code) {
  // The order of tests matters: control codes first, then printable ASCII returned as its own
  // value, then 127, which leaves only 0x80..0xFF for the high table.
  if (code < 0x20) return kLowGlyphs[code];
  if (code < 0x7F) return code;
  if (code == 0x7F) return kHouse;
  return kHighGlyphs[code - 0x80];
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) appendUtf8(out, cp437Glyph(static_cast<unsigned char>(b)));
  return out;
}

std::optional<unsigned char> cp437TextByte(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<unsigned char>(c);
  // Built once, on the first call that gets past the ASCII test. emplace keeps the first code when
  // a glyph appears twice. A character found neither in printable ASCII nor in kHighGlyphs gives
  // none.
  static const std::unordered_map<char32_t, unsigned char> high = [] {
    std::unordered_map<char32_t, unsigned char> m;
    for (int i = 0; i < 128; ++i) m.emplace(kHighGlyphs[static_cast<std::size_t>(i)], static_cast<unsigned char>(0x80 + i));
    return m;
  }();
  const auto it = high.find(c);
  if (it == high.end()) return std::nullopt;
  return it->second;
}

std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // pos must be below text.size(), because the lead byte is read without a check.
  const unsigned char lead = byte(pos);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    ++pos;
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is refused before any byte past the end is read.
  if (pos + length > text.size()) {
    ++pos;
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return std::nullopt;
    }
    // Each continuation byte shifts in six more bits: C3 A9 starts at 0x03 from the lead, then
    // gives (0x03<<6)|0x29 = 0xE9.
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  // Holds the smallest value each length may carry, indexed by length, with entries 0 and 1
  // unused. A smaller value is an overlong form: C0 80 decodes to 0, which is below 0x80, so it is
  // refused and pos moves one byte.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return std::nullopt;
  }
  pos += length;
  return c;
}

std::string utf8Of(char32_t c) {
  std::string out;
  appendUtf8(out, c);
  return out;
}

unsigned char cp437UpperCase(unsigned char byte) {
  // ASCII letters move by the fixed distance between 'a' and 'A'. Any other byte is searched for
  // in kCapitals and comes back unchanged when it is not listed there.
  if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - 'a' + 'A');
  for (const auto& [lower, upper] : kCapitals) {
    if (byte == lower) return upper;
  }
  return byte;
}

unsigned char cp437LowerCase(unsigned char byte) {
  if (byte >= 'A' && byte <= 'Z') return static_cast<unsigned char>(byte - 'A' + 'a');
  for (const auto& [lower, upper] : kCapitals) {
    if (byte == upper) return lower;
  }
  return byte;
}

}  // namespace poolsheets::runtime
