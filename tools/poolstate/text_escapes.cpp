/*
 * Converts between raw bytes and the escaped notation that poolstate shows and reads back, and
 * makes byte strings fit to print in one-line messages. With highGlyphs off, unescapeText undoes
 * escapeText for any bytes: a backslash doubles, ESC becomes \e, and other bytes outside 32..126
 * become \xHH with upper-case digits. With highGlyphs on, bytes 128..255 come out as UTF-8 code
 * page 437 glyphs, and unescapeText takes those back as their UTF-8 bytes, not the single source
 * byte. messageText works by UTF-8 characters instead and hex-escapes, one byte at a time,
 * whatever fails to decode or may not be shown.
 */
#include "poolstate/text_escapes.h"

#include "runtime/cp437.h"

namespace poolsheets::tools {

namespace {

// Returns -1 for anything that is not a hex digit, which unescapeText treats as grounds to refuse
// the text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string escapeText(std::string_view bytes, bool highGlyphs) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == 27) {
      out += "\\e";
    } else if (c >= 128 && highGlyphs) {
      // Tested before the \x branch, so with highGlyphs bytes 128..255 never reach it, while 127
      // is still escaped.
      out += runtime::utf8Of(runtime::cp437Glyph(c));
    } else if (c < 32 || c >= 127) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<std::string> unescapeText(std::string_view escaped) {
  std::string out;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // A lone backslash at the very end refuses the whole text.
    if (i + 1 >= escaped.size()) return std::nullopt;
    char kind = escaped[++i];
    if (kind == '\\') {
      out += '\\';
    } else if (kind == 'e' || kind == 'E') {
      out += '\x1b';
    } else if (kind == 'x' || kind == 'X') {
      // Needs two more characters: for "\x4" (size 3, i at 1), 1 + 2 >= 3, so it is refused.
      if (i + 2 >= escaped.size()) return std::nullopt;
      int high = hexValue(escaped[i + 1]);
      int low = hexValue(escaped[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "\x1B" gives 1*16 + 11 = 27, the same byte that "\e" gives; lower-case digits are accepted
      // too.
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace poolsheets::tools

namespace poolsheets::tools {

bool showableInMessage(char32_t c) {
  return !(c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF);
}

std::string messageText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t start = pos;
    // A character that decodes and may be shown is copied as its own source bytes, so valid UTF-8
    // passes through unchanged.
    if (auto c = runtime::nextUtf8(bytes, pos); c && showableInMessage(*c)) {
      out.append(bytes.substr(start, pos - start));
      continue;
    }
    // One byte at a time: what follows a bad byte may still be good text.
    pos = start + 1;
    const auto b = static_cast<unsigned char>(bytes[start]);
    // Lower-case digits here, unlike escapeText: byte 27 shows as "\x1b".
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace poolsheets::tools
