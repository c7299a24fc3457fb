// The translation of ncurses key codes into the PC's keys, without a terminal.

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>

#include "runtime/cp437.h"
#include "runtime/curses_keys.h"

namespace poolsheets::runtime {
namespace {

struct KeyCase {
  int code;
  std::optional<Key> expected;
};

TEST(CursesKeys, TranslatesEveryKeyTheProgramKnows) {
  const KeyCase cases[] = {
      {' ', Key::character(' ')},
      {'a', Key::character('a')},
      {'+', Key::character('+')},
      {'~', Key::character('~')},
      {13, kEnter},
      {10, kEnter},
      {KEY_ENTER, kEnter},
      {KEY_BACKSPACE, kBackspace},
      {127, kBackspace},
      {8, kBackspace},
      {27, kEsc},
      {KEY_F(1), Key::scanCode(scan::F1)},
      {KEY_F(7), Key::scanCode(scan::F7)},
      {KEY_F(10), Key::scanCode(scan::F10)},
      {KEY_UP, Key::scanCode(scan::Up)},
      {KEY_DOWN, Key::scanCode(scan::Down)},
      {KEY_LEFT, Key::scanCode(scan::Left)},
      {KEY_RIGHT, Key::scanCode(scan::Right)},
      {KEY_HOME, Key::scanCode(scan::Home)},
      {KEY_END, Key::scanCode(scan::End)},
      {KEY_PPAGE, Key::scanCode(scan::PgUp)},
      {KEY_NPAGE, Key::scanCode(scan::PgDn)},
      {KEY_IC, Key::scanCode(scan::Insert)},
      {KEY_DC, Key::scanCode(scan::Delete)},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(translateCursesKey(c.code), c.expected) << "code " << c.code;
  }
}

TEST(CursesKeys, IgnoresKeysThePcProgramNeverSaw) {
  // Ctrl+letters, Tab, bytes of UTF-8 sequences, F11 and F12, the mouse.
  for (int code : {0, 1, 3, 9, 26, 128, 0xC3, 255, KEY_F(11), KEY_F(12), KEY_MOUSE, KEY_BTAB}) {
    EXPECT_EQ(translateCursesKey(code), std::nullopt) << "code " << code;
  }
}

TEST(CursesKeys, ModifiedKeysComeFromTheCodesAssignedAtRunTime) {
  const RuntimeKeyCodes codes = {{600, scan::CtrlLeft}, {601, scan::CtrlRight}, {0x3000, scan::CtrlEnd}};
  EXPECT_EQ(translateCursesKey(600, codes), Key::scanCode(scan::CtrlLeft));
  EXPECT_EQ(translateCursesKey(601, codes), Key::scanCode(scan::CtrlRight));
  EXPECT_EQ(translateCursesKey(0x3000, codes), Key::scanCode(scan::CtrlEnd));
  EXPECT_EQ(translateCursesKey(602, codes), std::nullopt);
}

TEST(Cp437, EveryCodeHasAPrintableGlyph) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = cp437Glyph(static_cast<unsigned char>(code));
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "code " << code << " is a control character";
  }
}

TEST(Cp437, GlyphsOfTheControlCodesAndTheUpperHalf) {
  const std::pair<unsigned char, char32_t> cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0D, U'\u266A'}, {0x10, U'\u25BA'},
      {0x11, U'\u25C4'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {'A', U'A'},       {0x7F, U'\u2302'},
      {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xBA, U'\u2551'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [code, glyph] : cases) {
    EXPECT_EQ(cp437Glyph(code), glyph) << "code " << int(code);
  }
}

TEST(Cp437, TextToUtf8) {
  EXPECT_EQ(cp437ToUtf8("\x10 OK \x11"), "\u25BA OK \u25C4");
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
  EXPECT_EQ(cp437ToUtf8(std::string_view("a\0b", 3)), "a b");
}

TEST(Cp437Text, EveryPrintableGlyphRoundTripsAndControlGlyphsHaveNoByte) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = cp437TextByte(cp437Glyph(static_cast<unsigned char>(code)));
    if (code < 0x20 || code == 0x7F) {
      // Code 0 shows as a blank, which is the text byte 32.
      EXPECT_TRUE(!byte || *byte == 0x20) << "code " << code;
    } else {
      ASSERT_TRUE(byte.has_value()) << "code " << code;
      EXPECT_EQ(*byte, code);
    }
  }
  EXPECT_FALSE(cp437TextByte(U'\u0141').has_value());  // Ł
}

TEST(Cp437Text, Utf8DecodingRefusesMalformedSequences) {
  struct Case {
    std::string_view text;
    std::optional<char32_t> first;
    std::size_t next;
  };
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9x", U'\u00E9', 2},
      {"\xE2\x94\x80", U'\u2500', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"\xC3", std::nullopt, 1},          // cut short
      {"\xC0\xAF", std::nullopt, 1},      // overlong
      {"\xED\xA0\x80", std::nullopt, 1},  // surrogate
      {"\xFF", std::nullopt, 1},
      {"\xC3(", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(nextUtf8(c.text, pos), c.first) << c.text;
    EXPECT_EQ(pos, c.next) << c.text;
  }
  EXPECT_EQ(utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace poolsheets::runtime
