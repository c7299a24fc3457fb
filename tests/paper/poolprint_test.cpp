// The built poolprint: what it writes, what it refuses, how it says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "paper/paper_support.h"
#include "paper/private_cups.h"

namespace poolsheets::paper {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The binary's folder comes from the compile definition POOLSHEETS_BIN_DIR.
const std::string kPoolprint = std::string(POOLSHEETS_BIN_DIR) + "/poolprint";

// An environment such as "CUPS_SERVER=..." goes before the command, so the shell sets it for that
// run only; arguments arrive already quoted.
CommandResult poolprint(const std::string& arguments, const std::string& environment = "") {
  return runCommand(environment + " " + quote(kPoolprint) + " " + arguments);
}

// Sorted, so a comparison does not depend on the order the directory lists its entries.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// True only for text ending in its one newline: "a\n" passes, while "", "a" and "a\nb\n" fail.
bool oneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

TEST(Poolprint, WritesThePdfOfAReportFileInTheLanguageItSpeaks) {
  ScratchDir dir;
  const std::string input = std::string(TESTS_DIR) + "/reports/fixtures/list_laserjet_legal.txt";
  const CommandResult result = poolprint("pdf " + quote(input) + " -o " + quote(dir.path + "/list.pdf"));
  ASSERT_EQ(0, result.status) << result.err;
  EXPECT_EQ(dir.path + "/list.pdf: 1 page\n", result.out);
  EXPECT_EQ(std::vector<std::string>{"list.pdf"}, entries(dir.path));
  const CommandResult info = runCommand("pdfinfo " + quote(dir.path + "/list.pdf"));
  EXPECT_NE(std::string::npos, info.out.find("612 x 1008 pts")) << info.out;
  const auto perms = fs::status(dir.path + "/list.pdf").permissions();
  EXPECT_NE(fs::perms::none, perms & fs::perms::others_read);  // not the temporary file's private mode

  // An Epson file told to be a LaserJet's: the same line lands below the
  // LaserJet's half-inch top margin, and the file is replaced whole.
  const std::string epson = std::string(TESTS_DIR) + "/reports/fixtures/list_epson.txt";
  // Returns the yMin of the first word box in list.pdf, or -1 when there is no word.
  auto firstWordTop = [&] {
    const std::string boxes = runCommand("pdftotext -bbox " + quote(dir.path + "/list.pdf") + " -").out;
    const auto at = boxes.find("yMin=\"");
    return at == std::string::npos ? -1.0 : std::stod(boxes.substr(at + 6));
  };
  ASSERT_EQ(0, poolprint("pdf " + quote(epson) + " -o " + quote(dir.path + "/list.pdf")).status);
  // 36 pt is half an inch. Under its own type the Epson text starts above that line; forced to
  // type 2, it lands below it.
  EXPECT_LT(firstWordTop(), 36);
  const CommandResult forced =
      poolprint("pdf " + quote(epson) + " -o " + quote(dir.path + "/list.pdf") + " --printer-type 2");
  ASSERT_EQ(0, forced.status) << forced.err;
  EXPECT_GT(firstWordTop(), 36);
  EXPECT_EQ(std::vector<std::string>{"list.pdf"}, entries(dir.path));
}

// A folder used before keeps only the new run's pages: the earlier run's
// pages go once the new ones are complete, other files stay, and a run that
// fails leaves the folder as it was.
TEST(Poolprint, WritesPngPagesIntoAFolderInPlaceOfAnEarlierRunsPages) {
  ScratchDir dir;
  const std::string input = dir.path + "/sheets.rpt";
  writeFile(input, pickSheetRun(fixture("picksheets/fixtures/layout1_player_copies.txt"), 1));
  const std::string pages = dir.path + "/pages";
  // The layout1 pick sheet, rendered for type 1 at 30 dpi, must give exactly two page files.
  const CommandResult first = poolprint("png " + quote(input) + " -o " + quote(pages) + " --dpi 30");
  ASSERT_EQ(0, first.status) << first.err;
  EXPECT_EQ(pages + ": 2 pages\n", first.out);
  EXPECT_EQ((std::vector<std::string>{"page-0001.png", "page-0002.png"}), entries(pages));
  EXPECT_EQ("\x89PNG", readFile(pages + "/page-0001.png").substr(0, 4));

  // A third page and an unrelated file are added by hand to stand for what an earlier run might
  // leave.
  writeFile(pages + "/page-0003.png", "an earlier run's third page");
  writeFile(pages + "/notes.txt", "kept");
  writeFile(dir.path + "/one.rpt", "ONE PAGE\r\n");
  writeFile(dir.path + "/nul.rpt", std::string("LINE\r\n\0", 7));
  // A refused run (status 2) leaves all four files in place, the added third page included.
  const CommandResult refused = poolprint("png " + quote(dir.path + "/nul.rpt") + " -o " + quote(pages) + " --dpi 30");
  EXPECT_EQ(2, refused.status);
  EXPECT_EQ((std::vector<std::string>{"notes.txt", "page-0001.png", "page-0002.png", "page-0003.png"}), entries(pages));

  const CommandResult second = poolprint("png " + quote(dir.path + "/one.rpt") + " -o " + quote(pages) + " --dpi 30");
  ASSERT_EQ(0, second.status) << second.err;
  // The new run writes page-0001.png again and removes page-0002.png and page-0003.png. The
  // message counts all three earlier pages as removed and leaves notes.txt alone.
  EXPECT_EQ(pages + ": 1 page (3 pages of an earlier run removed)\n", second.out);
  EXPECT_EQ((std::vector<std::string>{"notes.txt", "page-0001.png"}), entries(pages));
  EXPECT_EQ("kept", readFile(pages + "/notes.txt"));
  EXPECT_EQ("\x89PNG", readFile(pages + "/page-0001.png").substr(0, 4));

  // A missing folder that a failed run made is taken away again.
  poolprint("png " + quote(dir.path + "/nul.rpt") + " -o " + quote(dir.path + "/new"));
  EXPECT_FALSE(fs::exists(dir.path + "/new"));
}

// The output replaces a regular file only: a link, a FIFO (as a device node
// would be) or a page name in the folder that is no file is refused and left
// as it was.
TEST(Poolprint, ReplacesOnlyARegularFile) {
  ScratchDir dir;
  const std::string input = dir.path + "/list.rpt";
  writeFile(input, "LIST\r\n");
  writeFile(dir.path + "/elsewhere.pdf", "someone else's file");
  // Each output below is a non-regular file: a link to another file, a FIFO, and a page name in
  // the folder that is a link.
  fs::create_symlink(dir.path + "/elsewhere.pdf", dir.path + "/link.pdf");
  ASSERT_EQ(0, ::mkfifo((dir.path + "/fifo.pdf").c_str(), 0600));
  fs::create_directory(dir.path + "/pages");
  fs::create_symlink(dir.path + "/elsewhere.pdf", dir.path + "/pages/page-0001.png");
  for (const std::string& out : {dir.path + "/link.pdf", dir.path + "/fifo.pdf"}) {
    const CommandResult result = poolprint("pdf " + quote(input) + " -o " + quote(out));
    EXPECT_EQ(2, result.status) << out;
    EXPECT_TRUE(oneLine(result.err)) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("not a regular file")) << result.err;
  }
  const CommandResult png = poolprint("png " + quote(input) + " -o " + quote(dir.path + "/pages"));
  EXPECT_EQ(2, png.status);
  EXPECT_NE(std::string::npos, png.err.find("page-0001.png: is not a regular file")) << png.err;

  // After the refusals, every link and FIFO and the file they point at are unchanged, and no file
  // has been added.
  EXPECT_TRUE(fs::is_symlink(dir.path + "/link.pdf"));
  EXPECT_TRUE(fs::is_fifo(dir.path + "/fifo.pdf"));
  EXPECT_TRUE(fs::is_symlink(dir.path + "/pages/page-0001.png"));
  EXPECT_EQ(std::vector<std::string>{"page-0001.png"}, entries(dir.path + "/pages"));
  EXPECT_EQ("someone else's file", readFile(dir.path + "/elsewhere.pdf"));
  EXPECT_EQ((std::vector<std::string>{"elsewhere.pdf", "fifo.pdf", "link.pdf", "list.rpt", "pages"}), entries(dir.path));
}

// The input is read once, so a pipe gives the same pages as the file.
TEST(Poolprint, ReadsTheInputFromAPipe) {
  ScratchDir dir;
  const std::string input = std::string(TESTS_DIR) + "/reports/fixtures/list_laserjet_legal.txt";
  ASSERT_EQ(0, poolprint("pdf " + quote(input) + " -o " + quote(dir.path + "/file.pdf")).status);
  const CommandResult piped =
      runCommand("cat " + quote(input) + " | " + quote(kPoolprint) + " pdf /dev/stdin -o " + quote(dir.path + "/pipe.pdf"));
  ASSERT_EQ(0, piped.status) << piped.err;
  EXPECT_EQ(dir.path + "/pipe.pdf: 1 page\n", piped.out);
  const std::string fromFile = runCommand("pdftotext -layout " + quote(dir.path + "/file.pdf") + " -").out;
  EXPECT_NE(std::string::npos, fromFile.find("PLAYER COUNT")) << fromFile;
  EXPECT_EQ(fromFile, runCommand("pdftotext -layout " + quote(dir.path + "/pipe.pdf") + " -").out);
  EXPECT_NE(std::string::npos, runCommand("pdfinfo " + quote(dir.path + "/pipe.pdf")).out.find("612 x 1008 pts"));
}

TEST(Poolprint, RefusesBadInputWithOneLineAndLeavesTheOutputAlone) {
  ScratchDir dir;
  const std::string out = dir.path + "/out.pdf";
  writeFile(out, "the PDF of last week");
  // Both files end inside a printer escape sequence, one LaserJet and one Epson.
  writeFile(dir.path + "/truncated.rpt", "\x1bP LINE\r\n\x1b&l6");
  writeFile(dir.path + "/truncated-epson.rpt", "\x1bP LINE\r\n\x1bK\x10");
  writeFile(dir.path + "/nul.rpt", std::string("LINE\r\n\0\0\0\0", 10));
  std::string noise;
  // 400 control bytes, each followed by "ab".
  for (int i = 0; i < 400; ++i) noise += static_cast<char>("\x01\x02\x03\x05\x06\x10\x16\x1c"[i % 8] + 0) + std::string("ab");
  writeFile(dir.path + "/noise.rpt", noise);
  // The input name contains an ESC byte; its contents are fine, so that row fails only on the
  // missing output folder.
  writeFile(dir.path + "/bad\x1bname.rpt", "A\r\n");
  writeFile(dir.path + "/empty.rpt", "");
  std::string overprinted;
  for (std::size_t i = 0; i <= kMostRunsPerPage; ++i) overprinted += "A\r";
  writeFile(dir.path + "/overprinted.rpt", overprinted);
  struct Refusal {
    std::string arguments;
    int status;
    std::string says;
  };
  // Bad input and bad usage exit with 2; the one failure to write the output exits with 1.
  const std::vector<Refusal> refusals = {
      {"pdf " + quote(dir.path + "/missing.rpt") + " -o " + quote(out), 2, "missing.rpt: cannot read: No such file"},
      {"pdf " + quote(dir.path) + " -o " + quote(out), 2, "is a folder"},
      {"pdf " + quote(dir.path + "/empty.rpt") + " -o " + quote(out), 2, "empty"},
      {"pdf " + quote(dir.path + "/truncated.rpt") + " -o " + quote(out), 2, "cut short"},
      {"pdf " + quote(dir.path + "/truncated-epson.rpt") + " -o " + quote(out) + " --printer-type 1", 2, "cut short"},
      {"pdf " + quote(dir.path + "/nul.rpt") + " -o " + quote(out), 2, "NUL bytes"},
      {"pdf " + quote(dir.path + "/noise.rpt") + " -o " + quote(out), 2, "control codes"},
      {"pdf " + quote(dir.path + "/overprinted.rpt") + " -o " + quote(out), 2, "more than 10000 pieces of text on page 1"},
      {"png " + quote(dir.path + "/nul.rpt") + " -o " + quote(dir.path + "/pages"), 2, "NUL bytes"},
      {"pdf " + quote(dir.path + "/bad\x1bname.rpt") + " -o " + quote(dir.path + "/missing/x.pdf"), 1,
       "missing/x.pdf: cannot write"},
      {"pdf " + quote(dir.path + "/nul.rpt") + " -o " + quote(out) + " --printer-type 4", 2, "printer-type"},
      {"pdf " + quote(dir.path + "/nul.rpt"), 2, "output"},
      {"print " + quote(dir.path + "/nul.rpt"), 2, "print"},
  };
  // Each refusal must print one line on stderr that starts with "poolprint: " and contains no raw
  // ESC byte, and out.pdf must still hold its old text.
  for (const Refusal& r : refusals) {
    const CommandResult result = poolprint(r.arguments);
    EXPECT_EQ(r.status, result.status) << r.arguments << "\n" << result.err;
    EXPECT_TRUE(oneLine(result.err)) << r.arguments << "\n" << result.err;
    EXPECT_NE(std::string::npos, result.err.find(r.says)) << r.arguments << "\n" << result.err;
    EXPECT_EQ(0u, result.err.find("poolprint: ")) << result.err;
    EXPECT_EQ(std::string::npos, result.err.find('\x1b')) << result.err;
    EXPECT_EQ("the PDF of last week", readFile(out)) << r.arguments;
  }
  // No temporary file stays behind, no page folder was made.
  EXPECT_EQ((std::vector<std::string>{"bad\x1bname.rpt", "empty.rpt", "noise.rpt", "nul.rpt", "out.pdf", "overprinted.rpt",
                                      "truncated-epson.rpt", "truncated.rpt"}),
            entries(dir.path));
  // A control byte in a name comes out escaped.
  const CommandResult escaped = poolprint("pdf " + quote(dir.path + "/gone\x1b.rpt") + " -o " + quote(out));
  // The input file does not exist, so the error names it, with its ESC byte written as "\x1b".
  EXPECT_NE(std::string::npos, escaped.err.find("gone\\x1b.rpt")) << escaped.err;
}

TEST(Poolprint, AnswersHelpVersionAndAQueueListWithoutAServer) {
  const CommandResult help = poolprint("--help");
  EXPECT_EQ(0, help.status);
  for (const char* word : {"pdf", "png", "queues"}) EXPECT_NE(std::string::npos, help.out.find(word)) << help.out;
  const CommandResult version = poolprint("--version");
  EXPECT_EQ(0, version.status);
  EXPECT_EQ(std::string("poolprint ") + POOLSHEETS_VERSION + "\n", version.out);

  ScratchDir dir;
  // A socket path with no server behind it must fail with status 1 and this exact message.
  const CommandResult queues = poolprint("queues", "CUPS_SERVER=" + quote(dir.path + "/no-cupsd.sock"));
  EXPECT_EQ(1, queues.status) << queues.out;
  EXPECT_EQ("poolprint: no CUPS server answered at " + dir.path + "/no-cupsd.sock\n", queues.err);
}

TEST(Poolprint, ListsTheQueuesOfTheServerWithTheirState) {
  // Skipped where no cupsd or CUPS client tools are installed.
  if (!PrivateCupsServer::available()) GTEST_SKIP() << "no cupsd or cups-client";
  PrivateCupsServer server;
  ASSERT_TRUE(server.running());
  // Two queues enabled with -E, both printing to /dev/null and sharing one description.
  for (const char* queue : {"office", "back-room"}) {
    const CommandResult added = runCommand("lpadmin -h " + quote(server.socket()) + " -p " + queue +
                                           " -E -v file:///dev/null -P " + quote(server.ppd()) + " -D 'By the door'");
    ASSERT_EQ(0, added.status) << added.err;
  }
  // Disabling back-room makes it stopped and paused, and office becomes the default, which the
  // expected table shows in those columns.
  ASSERT_EQ(0, runCommand("cupsdisable -h " + quote(server.socket()) + " back-room").status);
  ASSERT_EQ(0, runCommand("lpadmin -h " + quote(server.socket()) + " -d office").status);

  const CommandResult listed = poolprint("queues", "CUPS_SERVER=" + quote(server.socket()));
  ASSERT_EQ(0, listed.status) << listed.err;
  EXPECT_EQ("QUEUE             STATE     REASONS  DESCRIPTION\n"
            "back-room         stopped   paused   By the door\n"
            "office (default)  idle      none     By the door\n",
            listed.out);
}

}  // namespace
}  // namespace poolsheets::paper
