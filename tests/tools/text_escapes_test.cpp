/*
 * Checks that escapeText and unescapeText turn bytes into typed text and back, and that
 * messageText shows readable letters while spelling out any byte that could move the terminal.
 * Each table row is tested both ways, so the two functions must stay exact inverses on these
 * inputs.
 */
#include "poolstate/text_escapes.h"

#include <gtest/gtest.h>

namespace poolsheets::tools {
namespace {

TEST(TextEscapes, ShowsControlBytesAndTakesThemBack) {
  struct Case {
    std::string bytes;
    std::string escaped;
  };
  // ESC becomes \e, other control and high bytes become \x with two uppercase hex digits, and a
  // backslash is doubled; printable ASCII passes through unchanged.
  const Case cases[] = {
      {"LPT1:", "LPT1:"},
      {"\x1b(s3B", "\\e(s3B"},
      {"\x0c", "\\x0C"},
      {std::string("\x00\x7f\x80\xff", 4), "\\x00\\x7F\\x80\\xFF"},
      {"C:\\POOL\\", "C:\\\\POOL\\\\"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escapeText(c.bytes), c.escaped);
    EXPECT_EQ(unescapeText(c.escaped), c.bytes) << c.escaped;
  }
  // Typed forms that show writes differently.
  EXPECT_EQ(unescapeText("\\E\\x1b\\x0c"), "\x1b\x1b\x0c");
}

TEST(TextEscapes, RefusesBrokenEscapes) {
  // A backslash at the end, an unknown letter, too few or non-hex digits after \x, and \n all make
  // unescapeText return no value.
  for (const char* bad : {"\\", "abc\\", "\\q", "\\x", "\\x1", "\\xG0", "\\n"})
    EXPECT_FALSE(unescapeText(bad).has_value()) << bad;
}

TEST(MessageText, ShowsLettersAsThemselvesAndNothingThatMovesTheTerminal) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  // Unlike escapeText, this uses lowercase hex. Whole valid UTF-8 letters pass through, but C1
  // controls, the override character, stray Latin-1 bytes and cut-short sequences are spelled out
  // byte by byte.
  const Case cases[] = {
      {"Jos\xC3\xA9 \xC5\x81\xC3\xB3\x64\xC5\xBA", "Jos\xC3\xA9 \xC5\x81\xC3\xB3\x64\xC5\xBA"},  // UTF-8 letters
      {"a\x1b[2Jb", "a\\x1b[2Jb"},                     // ESC
      {"\xC2\x9B" "31m", "\\xc2\\x9b31m"},                // the C1 control CSI, as UTF-8
      {"x\xE2\x80\xAEy", "x\\xe2\\x80\\xaey"},             // a right-to-left override
      {"Jos\xE9 ok", "Jos\\xe9 ok"},                    // Latin-1, not UTF-8
      {"\xE2\x82", "\\xe2\\x82"},                       // a sequence cut short
      {"tab\there\x7F", "tab\\x09here\\x7f"},
  };
  for (const auto& c : cases) EXPECT_EQ(messageText(c.bytes), c.shown) << c.shown;
}

}  // namespace
}  // namespace poolsheets::tools
