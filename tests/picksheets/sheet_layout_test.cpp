/*
 * Tests how each layout prints its sheets. runSheets writes directly through runPickSheets into
 * the layout's report and returns the bytes together with whether the run completed. Six setting
 * combinations are compared byte for byte with fixture files. Other tests check the structure that
 * every run keeps: the fixed sheet height, 80-column lines, the cut line under half-page sheets,
 * the form feeds, cancelling with Esc, the order of players and weeks, and how the heading centres
 * a name.
 */
#include "picksheets/sheet_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "picksheets/pick_harness.h"
#include "picksheets/pick_sheet_run.h"
#include "picksheets/schedule.h"
#include "runtime/text.h"
#include "support/harness.h"

namespace poolsheets {
namespace {

using testing::PickHarness;
using testing::visible;

constexpr char kFormFeed = '\x0c';
// Printed under each sheet of the half-page layouts (1, 2 and 5), as SheetHeight checks.
const std::string kCutLine = std::string(80, '_') + "\r\n";

struct RunResult {
  std::string bytes;
  bool completed;
};

// No start strings or end string are involved here; completed is false only when the run was
// cancelled with Esc.
RunResult runSheets(PickHarness& h, int layoutNumber, const PickSheetOptions& options) {
  ReportOutput out(h.program);
  out.openReport(pickSheetFileName(layoutNumber));
  out.setUnlimitedWidth();
  const bool completed = runPickSheets(h.program, options, layoutNumber, out);
  out.close();
  return {h.devices.contents("reports/" + pickSheetFileName(layoutNumber)), completed};
}

PickSheetOptions weeks(int from, int to) {
  PickSheetOptions o;
  o.fromWeek = from;
  o.toWeek = to;
  return o;
}

PickSheetOptions generic(int from, int to) {
  PickSheetOptions o = weeks(from, to);
  o.generic = "Y";
  return o;
}

PickSheetOptions players(int fromPlayer, int toPlayer, int from, int to) {
  PickSheetOptions o = weeks(from, to);
  o.fromPlayer = fromPlayer;
  o.toPlayer = toPlayer;
  return o;
}

// Binary mode keeps CRLF and form feed bytes unchanged, so fixtures compare exactly.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares the bytes with a fixture; POOLSHEETS_UPDATE_FIXTURES writes it
// instead, and the run fails so that a rewrite never passes unseen.
void expectFixture(const std::string& name, const std::string& actual) {
  // TEST_FIXTURES is a directory path given to the build as a macro.
  const std::string path = std::string(TEST_FIXTURES) + "/" + name;
  if (std::getenv("POOLSHEETS_UPDATE_FIXTURES") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    ADD_FAILURE() << "fixture " << name << " rewritten because POOLSHEETS_UPDATE_FIXTURES is set; "
                  << "check it by eye and run again without the variable";
    return;
  }
  const std::string expected = readFile(path);
  EXPECT_TRUE(actual == expected) << "fixture " << name << " differs\n--- expected:\n"
                                  << visible(expected) << "\n--- actual:\n"
                                  << visible(actual);
}

// Six control values, written by apply in this order: points column, short labels, games right,
// Monday tie, Monday night tie breaker, first game notice.
struct Settings {
  std::int32_t points, shortLabels, gamesRight, mondayTie, mondayNight, notice;
};

void apply(SharedState& s, const Settings& v) {
  s.control(cv::pointsColumn) = v.points;
  s.control(cv::shortLabels) = v.shortLabels;
  s.control(cv::gamesRightOption) = v.gamesRight;
  s.control(cv::mondayTieOption) = v.mondayTie;
  s.control(cv::mondayNightTieBreaker) = v.mondayNight;
  s.control(cv::firstGameNotice) = v.notice;
}

struct FixtureCase {
  const char* fixture;
  int layout;
  PickSheetOptions options;
  Settings settings;
};

class SheetFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(SheetFixtures, PrintExactly) {
  const FixtureCase& c = GetParam();
  PickHarness h;
  apply(h.state, c.settings);
  const RunResult result = runSheets(h, c.layout, c.options);
  EXPECT_TRUE(result.completed);
  expectFixture(c.fixture, result.bytes);
}

PickSheetOptions withCopies(PickSheetOptions o, int copies) {
  o.copiesPerWeek = copies;
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SheetFixtures,
    ::testing::Values(
        // Seven generic half-page sheets (18, 0, 1, 9, 15, 16, 18 games): the last page holds one.
        FixtureCase{"layout1_generic_points.txt", 1, generic(1, 7), {-1, 0, -1, -1, -1, -1}},
        // Two players (5 is not active, 12 is outside the range), two weeks: four sheets, two pages.
        FixtureCase{"layout2_players_short_labels.txt", 2, players(1, 7, 3, 4), {0, -1, 0, -1, 0, 1}},
        FixtureCase{"layout3_players_points.txt", 3, players(7, 12, 5, 6), {-1, 0, -1, 0, 0, -1}},
        FixtureCase{"layout4_generic_copies.txt", 4, withCopies(generic(1, 3), 3), {0, -1, 0, 0, -1, -1}},
        // Three copies of one player's sheet share pages two by two.
        FixtureCase{"layout1_player_copies.txt", 1, withCopies(players(3, 3, 7, 7), 3), {0, -1, -1, -1, 0, 0}},
        // Result sheets: the points column, the players and the copies play no part.
        FixtureCase{"layout5_result.txt", 5, withCopies(players(1, 99, 1, 3), 2), {-1, -1, -1, -1, -1, -1}}),
    [](const ::testing::TestParamInfo<FixtureCase>& param) {
      // Names each instance after its fixture without the extension, for example layout5_result.
      std::string name = param.param.fixture;
      return name.substr(0, name.find('.'));
    });

// Splits a run's output into its lines (CRLF ends a line); form feeds stay in the line they lead.
std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2) {
    out.push_back(bytes.substr(from, at - from));
  }
  out.push_back(bytes.substr(from));
  return out;
}

// Every layout is run with 0 to 18 games, with all six settings off (0) and all on (-1), and as a
// generic or a single-player sheet. Each run prints one sheet: sheetHeight lines, then the cut
// line on half-page layouts, then a form feed. No line may exceed 80 columns.
TEST(SheetHeight, IsFixedForEveryLayoutAndEveryNumberOfGames) {
  for (int layoutNumber = 1; layoutNumber <= 5; ++layoutNumber) {
    const bool halfPage = layoutNumber == 1 || layoutNumber == 2 || layoutNumber == 5;
    for (int games = 0; games <= 18; ++games) {
      for (const Settings v : {Settings{0, 0, 0, 0, 0, 0}, Settings{-1, -1, -1, -1, -1, -1}}) {
        for (bool perPlayer : {false, true}) {
          PickHarness h;
          apply(h.state, v);
          testing::setWeek(h.state, 9, games, 4091526);
          const RunResult result = runSheets(h, layoutNumber, perPlayer ? players(12, 12, 9, 9) : generic(9, 9));
          const std::string trace = "layout " + std::to_string(layoutNumber) + ", " + std::to_string(games) +
                                    " games, " + (perPlayer ? "player" : "generic");
          ASSERT_EQ(result.bytes.back(), kFormFeed) << trace;
          const std::string sheet = result.bytes.substr(0, result.bytes.size() - 1);
          std::vector<std::string> text = lines(sheet);
          ASSERT_EQ(text.back(), "") << trace << ": the sheet ends with a line end";
          text.pop_back();
          if (halfPage) {
            ASSERT_EQ(text.back(), std::string(80, '_')) << trace;
            text.pop_back();
          }
          EXPECT_EQ(static_cast<int>(text.size()), sheetHeight(layoutNumber)) << trace;
          for (const std::string& line : text) EXPECT_LE(line.size(), 80u) << trace << ": " << line;
        }
      }
    }
  }
  EXPECT_EQ(sheetHeight(1), 32);
  EXPECT_EQ(sheetHeight(2), 32);
  EXPECT_EQ(sheetHeight(3), 65);
  EXPECT_EQ(sheetHeight(4), 50);
  EXPECT_EQ(sheetHeight(5), 32);
}

// Layout 2 with two generic weeks: the page before the first form feed holds 65 lines, and the run
// ends right after that form feed.
TEST(SheetRun, TwoHalfPagesMakeAPageOf65LinesThenAFormFeed) {
  PickHarness h;
  const RunResult result = runSheets(h, 2, generic(3, 4));
  const std::string page = result.bytes.substr(0, result.bytes.find(kFormFeed));
  EXPECT_EQ(lines(page).size() - 1, 65u);
  EXPECT_EQ(result.bytes.size(), page.size() + 1) << "an even number of sheets ends with the second one's form feed";
}

// Result sheets print the same bytes whether the points column is on or off, and never contain a
// PNTS heading.
TEST(SheetRun, ResultSheetsIgnoreThePointsColumn) {
  PickHarness on;
  on.state.control(cv::pointsColumn) = -1;
  PickHarness off;
  off.state.control(cv::pointsColumn) = 0;
  const std::string withPoints = runSheets(on, 5, weeks(1, 2)).bytes;
  EXPECT_EQ(withPoints, runSheets(off, 5, weeks(1, 2)).bytes);
  EXPECT_EQ(withPoints.find("PNTS"), std::string::npos);
}

TEST(SheetRun, NoActivePlayerInTheRangePrintsNothing) {
  PickHarness h;
  // No active player in 4 to 6, none from 13 to 99, and a reversed range of 12 to 7: each run
  // writes no byte at all, yet counts as completed.
  for (const PickSheetOptions& o : {players(4, 6, 1, 3), players(13, 99, 1, 3), players(12, 7, 1, 3)}) {
    const RunResult result = runSheets(h, 1, o);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.bytes, "") << "players " << o.fromPlayer << ".." << o.toPlayer;
  }
}

TEST(SheetRun, WeeksOutsideTheSeasonAreNotPrinted) {
  PickHarness h;
  h.state.control(cv::weeksInSeason) = 2;
  // With a two-week season, asking for weeks 0 to 5 prints exactly what weeks 1 to 2 print.
  EXPECT_EQ(runSheets(h, 4, generic(0, 5)).bytes, runSheets(h, 4, generic(1, 2)).bytes);
}

TEST(SheetRun, EscBetweenSheetsEjectsThePageAndEndsTheRun) {
  // The whole run, to cut the expected bytes from.
  PickHarness full;
  const std::string all = runSheets(full, 1, generic(1, 3)).bytes;
  // The first half-page sheet ends just after the first cut line.
  const std::size_t firstSheetEnd = all.find(kCutLine) + kCutLine.size();

  PickHarness h;
  // After Esc, the first sheet is followed only by a form feed that ejects its half-filled page,
  // and completed is false.
  h.escAfterSheet(1);
  const RunResult result = runSheets(h, 1, generic(1, 3));
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(visible(result.bytes), visible(all.substr(0, firstSheetEnd) + kFormFeed));
}

TEST(SheetRun, EscRightAfterAFormFeedEjectsAnEmptyPage) {
  PickHarness full;
  const std::string all = runSheets(full, 3, generic(1, 3)).bytes;
  // Layout 3 sheets are a full page each, so the second sheet ends with the second form feed; Esc
  // there adds one more form feed, which is an empty page.
  const std::size_t secondPageEnd = all.find(kFormFeed, all.find(kFormFeed) + 1) + 1;

  PickHarness h;
  h.escAfterSheet(2);
  const RunResult result = runSheets(h, 3, generic(1, 3));
  EXPECT_FALSE(result.completed);
  EXPECT_EQ(visible(result.bytes), visible(all.substr(0, secondPageEnd) + kFormFeed));
}

// Keys waiting in the polled queue that are not Esc (letters, Enter, space and F10) are all read
// and dropped without changing a byte of the run.
TEST(SheetRun, OtherKeysBetweenSheetsAreSwallowed) {
  PickHarness full;
  const std::string all = runSheets(full, 2, players(1, 99, 1, 2)).bytes;
  PickHarness h;
  for (char c : std::string("ny\r ")) h.terminal.polled.push_back(runtime::Key::character(static_cast<std::uint8_t>(c)));
  h.terminal.polled.push_back(runtime::Key::scanCode(runtime::scan::F10));
  const RunResult result = runSheets(h, 2, players(1, 99, 1, 2));
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.bytes, all);
  EXPECT_TRUE(h.terminal.polled.empty());
}

TEST(SheetRun, PlayersComeInNumberOrderWeeksInsideEachPlayer) {
  PickHarness h;
  h.state.control(cv::shortLabels) = 0;
  const std::vector<std::string> text = lines(runSheets(h, 4, players(1, 99, 3, 4)).bytes);
  std::vector<std::string> headings;
  for (const std::string& line : text) {
    // Columns 15 to 22 hold the week and columns 61 to 70 hold the player, so each heading reduces
    // to a "WEEK n|PLAYER n" pair.
    if (line.find("PLAYER") != std::string::npos) headings.push_back(line.substr(14, 8) + "|" + line.substr(60, 10));
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"WEEK 3  |PLAYER 3  ", "WEEK 4  |PLAYER 3  ", "WEEK 3  |PLAYER 7  ",
                                                 "WEEK 4  |PLAYER 7  ", "WEEK 3  |PLAYER 12 ", "WEEK 4  |PLAYER 12 "}));
}

// The name goes into a 37-column field with half of the free space before it, rounded to the even
// number: 12 characters leave 25, so the padding is 12.5, which becomes 12. Ten characters give
// 13.5, which becomes 14.
TEST(SheetHeading, CentresTheUpperCasedNameIn37Columns) {
  struct Case {
    const char* first;
    const char* initial;
    const char* last;
    const char* expected;  // columns 23..59
  };
  for (const Case c : {
           Case{"Mary", "K", "Jones", "            MARY K JONES"},      // 12 characters: 12.5 goes to 12
           Case{"Ann", " ", "Bryant", "              ANN BRYANT"},       // 10 characters: 13.5 goes to 14
           Case{"Al", " ", "Li", "                AL LI"},               // 5: 16
           Case{"Christophe", "Q", "Vanderbilt-Smyt", "    CHRISTOPHE Q VANDERBILT-SMYT"},  // 28: 4.5 goes to 4
           // Accented letters take their code page 437 capitals: é 0x82 É 0x90, ü 0x81 Ü 0x9A;
           // a letter without a capital in the code page stays (ß 0xE1).
           Case{"Ren\x82" "e", " ", "Stra\xE1" "e", "            REN\x90" "E STRA\xE1" "E"},
           Case{"J\x81rgen", " ", "M\x81ller", "            J\x9ARGEN M\x9ALLER"},
       }) {
    PickHarness h;
    h.state.control(cv::shortLabels) = 0;
    testing::addPlayer(h.state, 40, c.first, c.initial, c.last);
    const std::vector<std::string> text = lines(runSheets(h, 2, players(40, 40, 4, 4)).bytes);
    // The heading is the third line of the sheet, and substr(22, 38) starts at column 23.
    const std::string heading = text[2];
    EXPECT_EQ(runtime::trimRight(heading.substr(22, 38)), c.expected) << heading;
  }
}

}  // namespace
}  // namespace poolsheets
