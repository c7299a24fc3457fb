#include "poolstate/text_escapes.h"

#include <gtest/gtest.h>

namespace poolsheets::tools {
namespace {

TEST(TextEscapes, ShowsControlBytesAndTakesThemBack) {
  struct Case {
    std::string bytes;
    std::string escaped;
  };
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
  for (const char* bad : {"\\", "abc\\", "\\q", "\\x", "\\x1", "\\xG0", "\\n"})
    EXPECT_FALSE(unescapeText(bad).has_value()) << bad;
}

}  // namespace
}  // namespace poolsheets::tools
