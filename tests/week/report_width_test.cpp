// Every printed line of every report fixture of the suite fits the 80
// columns of the paper: the printer strings take no room, the text does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace poolsheets {
namespace {

namespace fs = std::filesystem;

constexpr int kPaperColumns = 80;
constexpr char kEsc = '\x1b';

// The printed text of a report's bytes, line by line: escape sequences
// dropped (ESC/P: ESC and one byte; PCL: ESC, one of & ( ) *, then up to the
// upper-case letter that ends the command), other control bytes too; lines
// end at line feeds and form feeds.
std::vector<std::string> printedLines(const std::string& bytes) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == kEsc && i + 1 < bytes.size()) {
      const char kind = bytes[++i];
      if (kind == '&' || kind == '(' || kind == ')' || kind == '*') {
        while (i + 1 < bytes.size() && !(bytes[i + 1] >= '@' && bytes[i + 1] <= 'Z')) ++i;
        ++i;
      }
      continue;
    }
    if (c == '\n' || c == '\f') {
      lines.emplace_back();
      continue;
    }
    if (c < 0x20 || c == 0x7f) continue;
    lines.back() += static_cast<char>(c);
  }
  return lines;
}

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ReportWidth, TheSkipperReadsThePrinterStringsAsNoText) {
  const std::string bytes = "\x1b" "E\x1b(10U\x1b(s0p10.00h12.00v0s0b3T \x1b&l66P\x1b&l7.27C\r\nAB\x1bP\x0f" "CD\r\n\f\x1b" "E";
  EXPECT_EQ(printedLines(bytes), (std::vector<std::string>{" ", "ABCD", "", ""}));
}

// Report fixtures are the .txt files under tests/*/fixtures, stored as the
// printer gets them; the CSV files there are input, not reports.
TEST(ReportWidth, EveryLineOfEveryReportFixtureFitsEightyColumns) {
  const fs::path tests = fs::path(TEST_FIXTURES).parent_path().parent_path();
  int reports = 0;
  for (const auto& area : fs::directory_iterator(tests)) {
    const fs::path fixtures = area.path() / "fixtures";
    if (!fs::is_directory(fixtures)) continue;
    for (const auto& file : fs::directory_iterator(fixtures)) {
      if (!file.is_regular_file() || file.path().extension() != ".txt") continue;
      ++reports;
      const std::vector<std::string> lines = printedLines(contentsOf(file.path()));
      for (std::size_t n = 0; n < lines.size(); ++n) {
        EXPECT_LE(lines[n].size(), static_cast<std::size_t>(kPaperColumns))
            << fs::relative(file.path(), tests).string() << " line " << n + 1 << ": " << lines[n];
      }
    }
  }
  EXPECT_GT(reports, 30) << "the fixtures were not found under " << tests;
}

}  // namespace
}  // namespace poolsheets
