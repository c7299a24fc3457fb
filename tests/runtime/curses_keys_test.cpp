// The decoding of a terminal's bytes into the PC's keys, and code page 437.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/curses_keys.h"
#include "support/harness.h"

namespace poolsheets::runtime {
namespace {

// Every key the bytes give, after a pause that lets ESC alone count.
std::vector<Key> decode(std::string_view bytes, KeyDecoder decoder = {}) {
  decoder.feed(bytes);
  decoder.timeOut();
  std::vector<Key> keys;
  while (auto key = decoder.next()) keys.push_back(*key);
  return keys;
}

std::string names(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& key : keys) out += (out.empty() ? "" : " ") + keyName(key);
  return out;
}

struct Typed {
  std::string_view bytes;
  std::vector<Key> keys;
};

void expectDecoded(const std::vector<Typed>& cases, const KeyDecoder& decoder = {}) {
  for (const Typed& c : cases) {
    EXPECT_EQ(names(decode(c.bytes, decoder)), names(c.keys)) << testing::visible(std::string(c.bytes));
  }
}

const Key kF7 = functionKey(7);
const Key kF10 = functionKey(10);
Key sc(std::uint8_t code) { return Key::scanCode(code); }

TEST(KeyDecoder, PlainBytes) {
  expectDecoded({
      {"a+~ ", {Key::character('a'), Key::character('+'), Key::character('~'), Key::character(' ')}},
      {"\r", {kEnter}},
      {"\n", {kEnter}},
      {"\x7f", {kBackspace}},
      {"\b", {kBackspace}},
      {"\x03", {kCtrlC}},
      // Tab and Ctrl+letters are no keys of the program.
      {"\t\x01z", {Key::character('z')}},
  });
}

// What xterm, vt220, rxvt, the Linux console and tmux send, all decoded
// whatever terminal type is in force.
TEST(KeyDecoder, FunctionKeysOfEveryTerminalFamily) {
  expectDecoded({
      {"\x1bOP", {functionKey(1)}},        {"\x1bOS", {functionKey(4)}},
      {"\x1b[11~", {functionKey(1)}},      {"\x1b[14~", {functionKey(4)}},
      {"\x1b[15~", {functionKey(5)}},      {"\x1b[17~", {functionKey(6)}},
      {"\x1b[18~", {kF7}},                 {"\x1b[20~", {functionKey(9)}},
      {"\x1b[21~", {kF10}},                {"\x1b[[A", {functionKey(1)}},
      {"\x1b[[E", {functionKey(5)}},       {"\x1b[1P", {functionKey(1)}},
      // F11, F12 and modified function keys are other keys on the PC.
      {"\x1b[23~\x1b[24~\x1b[18;2~\x1b[1;5P", {}},
  });
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
  expectDecoded({
      {"\x1b[A\x1bOA", {sc(scan::Up), sc(scan::Up)}},
      {"\x1b[B\x1bOB", {sc(scan::Down), sc(scan::Down)}},
      {"\x1b[C\x1bOC", {sc(scan::Right), sc(scan::Right)}},
      {"\x1b[D\x1bOD", {sc(scan::Left), sc(scan::Left)}},
      {"\x1b[H\x1bOH\x1b[1~\x1b[7~", {sc(scan::Home), sc(scan::Home), sc(scan::Home), sc(scan::Home)}},
      {"\x1b[F\x1bOF\x1b[4~\x1b[8~", {sc(scan::End), sc(scan::End), sc(scan::End), sc(scan::End)}},
      {"\x1b[2~\x1b[3~", {sc(scan::Insert), sc(scan::Delete)}},
      {"\x1b[5~\x1b[6~", {sc(scan::PgUp), sc(scan::PgDn)}},
  });
}

TEST(KeyDecoder, CtrlArrowsAndCtrlEndInEveryForm) {
  expectDecoded({
      {"\x1b[1;5C\x1b[5C\x1bO5C\x1bOc", std::vector<Key>(4, sc(scan::CtrlRight))},
      {"\x1b[1;5D\x1b[5D\x1bO5D\x1bOd", std::vector<Key>(4, sc(scan::CtrlLeft))},
      {"\x1b[1;5F\x1b[4;5~\x1b[8^", std::vector<Key>(3, sc(scan::CtrlEnd))},
      // Shift and Alt arrows, Ctrl+Up: no keys of the program.
      {"\x1b[1;2C\x1b[1;3D\x1b[1;5A\x1b[a", {}},
  });
}

TEST(KeyDecoder, TheNumericKeypadTypesItsOwnKeys) {
  expectDecoded({
      {"\x1bOp\x1bOu\x1bOy", {Key::character('0'), Key::character('5'), Key::character('9')}},
      {"\x1bOk\x1bOm\x1bOn\x1bOM", {Key::character('+'), Key::character('-'), Key::character('.'), kEnter}},
  });
}

// A key the program does not know must never read as ESC: at a menu ESC
// hands the pool back, in a record it asks to delete the player.
TEST(KeyDecoder, EscAloneAndSequencesThatAreNoKey) {
  expectDecoded({
      {"\x1b", {kEsc}},
      {"\x1b\x1b", {kEsc, kEsc}},
      {"\x1bx", {kEsc, Key::character('x')}},
      {"\x1b[1;2P\x1b[99;5~\x1bOzq", {Key::character('q')}},
      {"\x1b[57;3uq", {Key::character('q')}},
      {"\x1b[?1;2cq", {Key::character('q')}},
      // Broken off by another ESC: the new one counts.
      {"\x1b[1\x1b", {kEsc}},
      // Cut off at the pause: dropped, not ESC.
      {"\x1b[", {}},
      {"\x1b[1;5", {}},
      {"\x1bO", {}},
  });
}

TEST(KeyDecoder, NothingIsDecidedBeforeTheBytesOrThePauseSayWhat) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.feed("[2");
  EXPECT_TRUE(decoder.pending());
  decoder.feed("1~");
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.next(), kF10);
  decoder.feed("\xC3");
  EXPECT_TRUE(decoder.pending());
  decoder.feed("\xA9");
  EXPECT_EQ(decoder.next(), Key::character(0x82));
  EXPECT_EQ(decoder.next(), std::nullopt);
}

// Typed characters arrive as UTF-8 and become their code page 437 byte; a
// character that code page 437 cannot hold is the untypable key.
TEST(KeyDecoder, TypedCharactersBecomeCodePage437Bytes) {
  expectDecoded({
      {"Ren\xC3\xA9""e", {Key::character('R'), Key::character('e'), Key::character('n'), Key::character(0x82),
                          Key::character('e')}},
      {"\xC3\xB1\xC3\xBC\xC3\xB6\xC3\xA7\xC3\xA5\xC3\xA6\xC3\x89",
       {Key::character(0xA4), Key::character(0x81), Key::character(0x94), Key::character(0x87),
        Key::character(0x86), Key::character(0x91), Key::character(0x90)}},
      {"\xC2\xA3\xC2\xBD\xCE\xB1", {Key::character(0x9C), Key::character(0xAB), Key::character(0xE0)}},  // £ ½ α
      {"\xE2\x82\xAC", {kUntypable}},                                                                 // €
      {"\xC5\x81", {kUntypable}},                                                                     // Ł
      {"\xF0\x9F\x98\x80", {kUntypable}},
      // The glyphs of the control codes are no text: a smiley is not byte 1.
      {"\xE2\x98\xBA", {kUntypable}},
      // Malformed: a stray byte, a character cut short by another or by the pause, an overlong form.
      {"\xA9x", {kUntypable, Key::character('x')}},
      {"\xC3x", {kUntypable, Key::character('x')}},
      {"\xE2\x82", {kUntypable}},
      {"\xC0\xAF", {kUntypable, kUntypable}},
  });
}

// A terminal description may name forms of its own; they never take a key
// away from the forms every terminal family sends.
TEST(KeyDecoder, SequencesOfTheTerminalDescription) {
  KeyDecoder decoder;
  decoder.addSequence("\x1b[M", kF10);     // the old SCO F1 form, read here as given
  decoder.addSequence("\x1bOv", kF7);      // vt100's keypad 6: stays a digit
  decoder.addSequence("\x1b[18~", functionKey(1));
  decoder.addSequence("\x1b", kF7);        // not a sequence
  expectDecoded({{"\x1b[M", {kF10}}, {"\x1bOv", {Key::character('6')}}, {"\x1b[18~", {kF7}}, {"\x1b", {kEsc}}},
                decoder);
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

// The case table pairs the code page's letters both ways, the accented ones
// included; a letter with no partner in the code page (ß, ÿ) and every other
// byte stay as they are.
TEST(Cp437Text, CaseTableGoesBothWays) {
  const std::pair<unsigned char, unsigned char> pairs[] = {
      {'a', 'A'}, {'z', 'Z'}, {0x82, 0x90} /* é É */, {0x87, 0x80} /* ç Ç */, {0xA4, 0xA5} /* ñ Ñ */,
      {0x81, 0x9A} /* ü Ü */,
  };
  for (const auto& [small, capital] : pairs) {
    EXPECT_EQ(cp437UpperCase(small), capital) << int(small);
    EXPECT_EQ(cp437LowerCase(capital), small) << int(capital);
  }
  for (const int code : {int{'1'}, int{' '}, int{'@'}, int{'['}, 0xE1 /* ß */, 0x98 /* ÿ */, 0xC9}) {
    const auto same = static_cast<unsigned char>(code);
    EXPECT_EQ(cp437UpperCase(same), same) << int(same);
    EXPECT_EQ(cp437LowerCase(same), same) << int(same);
  }
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<unsigned char>(code);
    if (cp437LowerCase(byte) != byte) {
      EXPECT_EQ(cp437UpperCase(cp437LowerCase(byte)), byte) << code;
    }
    if (cp437UpperCase(byte) != byte) {
      EXPECT_EQ(cp437LowerCase(cp437UpperCase(byte)), byte) << code;
    }
  }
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
