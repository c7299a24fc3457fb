/*
 * Lays out pick sheets and game result sheets line by line into a ReportOutput. runPickSheets
 * walks the chosen players, weeks and copies and prints each sheet through one SheetPrinter.
 * Sheets are separated by a cut line after the first half page, or by a form feed after a full
 * page or the second half. SheetPrinter builds each week's date, games and early-day notice once
 * and caches them. It then prints the heading, column heading, games, options block and notice,
 * followed on stub layouts by a tear line and a stub repeating the games. Column placement goes
 * through the nested Text.
 */
#include "picksheets/sheet_layout.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "picksheets/schedule.h"
#include "runtime/cp437.h"
#include "runtime/text.h"
#include "state/player_table.h"

namespace poolsheets {

namespace {

// How the layouts differ. "Roomy" layouts (2 to 5) add blank lines around the
// heading and the options block and, on half pages, a blank line before each
// row of games; the extra lines make the sheets without stub as tall as those with.
struct LayoutShape {
  // Two sheets share a page, with the games in two side-by-side halves.
  bool halfPage;
  bool withStub;
  bool roomy;
  bool resultSheet;
  // The sheet's line count, as returned by sheetHeight.
  int height;
};
constexpr std::array<LayoutShape, 5> kLayouts{{
    {true, true, false, false, 32},    // 1 half page with stub
    {true, false, true, false, 32},    // 2 half page without stub
    {false, true, true, false, 65},    // 3 full page with stub
    {false, false, true, false, 50},   // 4 full page without stub
    {true, false, true, true, 32},     // 5 game result sheet
}};

// Layout numbers outside 1..5 are clamped: 0 gives layout 1 and 9 gives layout 5, the result
// sheet.
const LayoutShape& shapeOf(int layoutNumber) {
  return kLayouts[static_cast<std::size_t>(std::clamp(layoutNumber, 1, 5) - 1)];
}

// Texts of the sheets.
namespace sheet {
constexpr std::string_view genericName = "NAME_______________________________";
constexpr std::string_view genericPlayer = "____";
constexpr std::string_view playerLabel = "PLAYER";
constexpr std::string_view playerShortLabel = "P";
constexpr std::string_view poolLabel = "POOL";
constexpr std::string_view poolShortLabel = "PL";
constexpr std::string_view weekLabel = "WEEK";
constexpr std::string_view resultTitle = "* RESULT SHEET *";

// hdr_ and under_ choose between these pairs depending on whether the points column is printed.
constexpr std::string_view hdrWithPoints = "GM  PNTS TM";
constexpr std::string_view hdrWithoutPoints = "GM  TM";
constexpr std::string_view underWithPoints = "  ____ __";
constexpr std::string_view underWithoutPoints = "  __";
constexpr std::string_view halfHeadingWithPoints = "GM  PNTS TM  1=AWAY TEAM  2=HOME TEAM";
constexpr std::string_view halfHeadingWithoutPoints = "GM  TM  1=AWAY TEAM  2=HOME TEAM";
constexpr std::string_view fullHeadingWithPoints = "GAME  POINTS  TEAM  1=AWAY TEAM       2=HOME TEAM";
constexpr std::string_view fullHeadingWithoutPoints = "GAME  TEAM  1=AWAY TEAM       2=HOME TEAM";

// Pieces that fullPageRow joins into one full-page game row.
constexpr std::string_view fullGameGap = "   ";
constexpr std::string_view fullPointsBlank = " ____ ";
constexpr std::string_view fullPickBlank = " __ ";
constexpr std::string_view fullSeparator = "  ";
constexpr std::string_view fullAt = "  AT  ";

// Which one heads the options block depends on the Monday night tie breaker control.
constexpr std::string_view mondayNightPoints = "_____ Enter Total Monday Night Points";
constexpr std::string_view tieBreakerPoints = "_____ Enter Tie Breaker Game Points";
constexpr std::string_view required = "(REQUIRED)";
constexpr std::string_view gamesRightOption = "__ Enter X for Games Right Option";
constexpr std::string_view mondayNightOption = "__ Enter X for Monday Night Option";
constexpr std::string_view tieBreakerOption = "__ Enter X for Tie Breaker Game Option";

constexpr std::string_view sendEarly = "*** SEND EARLY - ";
constexpr std::string_view resultNoticeStart = "*** ";
constexpr std::string_view firstGameIsOn = "FIRST GAME IS ON";
constexpr std::string_view noticeEnd = " ***";

constexpr std::string_view stubTearLine = " -KEEP TOP-    -SEND BOTTOM-     -PLACE RULER OR FOLD ALONG THIS LINE AND TEAR-";
}  // namespace sheet

// Columns of the sheets.
namespace col {
constexpr int date = 5;
constexpr int week = 15;
constexpr int name = 23;
constexpr int genericName = 24;
constexpr int player = 61;
constexpr int playerShort = 67;
constexpr int pool = 73;
constexpr int poolShort = 75;
constexpr int resultTitle = 35;
constexpr int rightHalf = 42;  // the right-hand half of a half-page line
// Added to a left-half column to reach the same place in the right half, so column 1 becomes 42.
constexpr int halfShift = rightHalf - 1;
constexpr int awayWithPoints = 14, awayWithoutPoints = 9;
constexpr int homeWithPoints = 27, homeWithoutPoints = 22;
constexpr int fullPageFirst = 13;
constexpr int fullPageGame = 14;
constexpr int sideOption = 42;
constexpr int notice = 16;
constexpr int resultNotice = 22;
constexpr int stubPlayer = 1;
constexpr int stubPlayerShort = 6;
constexpr int stubWeek = 13;
// Columns 13 apart, each holding three games: column k lists games 3k+1 to 3k+3.
constexpr std::array<int, 6> stubColumns{1, 13, 26, 39, 52, 65};
}  // namespace col

constexpr int kNameWidth = 37;       // the name is centred in these columns
constexpr int kTeamNameWidth = 12;   // longer names are cut so the columns hold
constexpr int kRowsForFullHeight = 9;    // half-page rows of 18 games
constexpr int kGamesForFullHeight = 18;  // full-page rows
constexpr int kStubRows = 3;
constexpr int kSixthStubColumnFrom = 16;  // games from which the stub shows a sixth column
constexpr int kCutLineWidth = 80;

// A game number as exactly two characters, right-aligned.
std::string gameNumber(int game) {
  std::string text = runtime::plainNumber(game);
  // For example, 7 becomes " 7" and 12 stays "12".
  return text.size() < 2 ? " " + text : text;
}

}  // namespace

// Clamps like every shape lookup, so any number gives one of the five heights.
int sheetHeight(int layoutNumber) { return shapeOf(layoutNumber).height; }

// The sheet's lines go straight into the report: placing text at a column is
// the report's tab rule (pad with blanks, or end the line first when the
// column is already passed).
class SheetPrinter::Text {
 public:
  explicit Text(ReportOutput& out) : out_(out) {}
  Text& at(int column) {
    out_.tabTo(column);
    return *this;
  }
  Text& text(std::string_view t) {
    out_.writeText(t);
    return *this;
  }
  Text& text(char c) { return text(std::string_view(&c, 1)); }
  Text& number(std::int64_t value) {
    out_.writeNumber(value);
    return *this;
  }
  Text& end() {
    out_.endLine();
    return *this;
  }
  Text& blankLines(int count) {
    for (int i = 0; i < count; ++i) end();
    return *this;
  }

 private:
  ReportOutput& out_;
};

// The points column is never printed on result sheets, whatever the control value. hdr_ and under_
// are derived from points_, so they rely on it being set first.
SheetPrinter::SheetPrinter(Program& program, ReportOutput& out, int layoutNumber)
    : program_(program),
      out_(out),
      layout_(layoutNumber),
      points_(!shapeOf(layoutNumber).resultSheet && program.state.control(cv::pointsColumn) != 0),
      shortLabels_(program.state.control(cv::shortLabels) != 0),
      hdr_(points_ ? sheet::hdrWithPoints : sheet::hdrWithoutPoints),
      under_(points_ ? sheet::underWithPoints : sheet::underWithoutPoints) {}

SheetPrinter::~SheetPrinter() = default;

// Weeks 0..kWeeks-1 are built once and kept in weeks_. Any other week number is rebuilt on each
// call into otherWeek_, which the next such call overwrites. The early day is worked out only when
// the first-game notice control is -1; otherwise kNoEarlyDay suppresses the notice.
const SheetPrinter::Week& SheetPrinter::weekOf(int week) {
  const bool inTable = week >= 0 && week < kWeeks;
  std::optional<Week>& slot = inTable ? weeks_[static_cast<std::size_t>(week)] : otherWeek_;
  if (slot && inTable) return *slot;
  const SharedState& state = program_.state;
  const int games = gamesInWeek(state, week);
  Week w{dateText(state, week), {}, kNoEarlyDay};
  if (state.control(cv::firstGameNotice) == -1) w.earlyDay = earliestEarlyDay(state, week, games);
  for (int g = 1; g <= games; ++g) {
    const int day = dayCode(state, week, g);
    // Team names are cut to 12 characters. The full-page row is built once here and reused by
    // every copy of the week.
    Game& game = w.games.emplace_back(Game{gameNumber(g), dayLetter(day), dayName(day),
                                           runtime::left(awayTeamName(state, week, g), kTeamNameWidth),
                                           runtime::left(homeTeamName(state, week, g), kTeamNameWidth), {}});
    game.fullPageRow = fullPageRow(game);
  }
  slot = std::move(w);
  return *slot;
}

// Every sheet has the same line order: blank line, heading, blank line, column heading, games,
// options block, notice, blank line. Roomy layouts add one blank line on each side of the heading
// and two before the notice. The tear line, dashes and stub follow only on layouts with a stub.
void SheetPrinter::printSheet(int player, int week) {
  const LayoutShape& shape = shapeOf(layout_);
  const Week& w = weekOf(week);
  Text text(out_);
  if (shape.roomy) text.blankLines(1);
  text.blankLines(1);
  if (shape.resultSheet) {
    resultHeading(text, week, w);
  } else {
    heading(text, player, week, w);
  }
  text.blankLines(1);
  if (shape.roomy) text.blankLines(1);
  columnHeading(text);
  if (shape.halfPage) {
    halfPageGames(text, w);
  } else {
    fullPageGames(text, w);
  }
  optionsBlock(text);
  if (shape.roomy) text.blankLines(2);
  firstGameNotice(text, w);
  text.blankLines(1);
  if (shape.withStub) {
    // Static, so it is built on first use and shared by every sheet.
    static const std::string dashes = runtime::repeated('-', kCutLineWidth);
    text.text(sheet::stubTearLine).end().text(dashes).end().blankLines(1);
    stubHeading(text, player, week);
    stubGames(text, w);
  }
}

// A player of 0 or less is a generic sheet, with a blank of underscores in place of a number.
void SheetPrinter::playerField(Text& text, int player) const {
  if (player > 0) {
    text.number(player);
  } else {
    text.text(sheet::genericPlayer);
  }
}

// The name is first name, then middle initial unless it is a single blank, then last name,
// upper-cased through the CP437 table.
void SheetPrinter::nameField(Text& text, int player) const {
  if (player <= 0) {
    text.at(col::genericName).text(sheet::genericName);
    return;
  }
  const SharedState& state = program_.state;
  std::string name = runtime::trimRight(playerText(state, player, field::firstName)) + " ";
  const std::string initial = playerText(state, player, field::middleInitial);
  if (initial != " ") name += initial + " ";
  name += runtime::trimRight(playerText(state, player, field::lastName));
  // Centring in 37 columns: a 12-character name gives (37-12)/2 = 12.5, which rounds half to even
  // to 12 blanks after column 23. A name longer than 37 gets no indent.
  const double spare = (kNameWidth - static_cast<int>(name.size())) / 2.0;
  const auto indent = static_cast<std::size_t>(std::max<std::int64_t>(0, runtime::roundHalfEven(spare)));
  // Capitals as the screens make them, the accented letters' among them.
  for (char& c : name) c = static_cast<char>(runtime::cp437UpperCase(static_cast<unsigned char>(c)));
  text.at(col::name).text(runtime::blanks(indent)).text(name);
}

// Short labels print PL at column 75, long ones POOL at 73. Either is followed by the pool number
// control.
void SheetPrinter::poolField(Text& text) const {
  if (shortLabels_) {
    text.at(col::poolShort).text(sheet::poolShortLabel);
  } else {
    text.at(col::pool).text(sheet::poolLabel);
  }
  text.number(program_.state.control(cv::poolNumber));
}

void SheetPrinter::heading(Text& text, int player, int week, const Week& w) {
  text.at(col::date).text(w.date);
  text.at(col::week).text(sheet::weekLabel).number(week);
  nameField(text, player);
  if (shortLabels_) {
    text.at(col::playerShort).text(sheet::playerShortLabel);
  } else {
    text.at(col::player).text(sheet::playerLabel);
  }
  playerField(text, player);
  poolField(text);
  text.end();
}

// The result heading has no name or player number; its title sits at column 35.
void SheetPrinter::resultHeading(Text& text, int week, const Week& w) {
  text.at(col::date).text(w.date);
  text.at(col::week).text(sheet::weekLabel).number(week);
  text.at(col::resultTitle).text(sheet::resultTitle);
  poolField(text);
  text.end();
}

// On half pages the heading is printed once per half, at columns 1 and 42.
void SheetPrinter::columnHeading(Text& text) {
  if (shapeOf(layout_).halfPage) {
    const std::string_view heading = points_ ? sheet::halfHeadingWithPoints : sheet::halfHeadingWithoutPoints;
    text.at(1).text(heading).at(col::rightHalf).text(heading);
  } else {
    text.at(col::fullPageFirst).text(points_ ? sheet::fullHeadingWithPoints : sheet::fullHeadingWithoutPoints);
  }
  text.end();
}

// The games are split into two halves read downwards. With 13 games, half is 7: row 1 holds games
// 1 and 8, and row 7 holds game 7 alone. The filler keeps the sheet as tall as one with 18 games.
// Here 9 - 7 = 2 filler rows give 2 lines, or 2*2+2 = 6 on roomy layouts, where every row takes
// two lines.
void SheetPrinter::halfPageGames(Text& text, const Week& w) {
  const int games = static_cast<int>(w.games.size());
  const bool roomy = shapeOf(layout_).roomy;
  const int half = (games + 1) / 2;
  const int away = points_ ? col::awayWithPoints : col::awayWithoutPoints;
  const int home = points_ ? col::homeWithPoints : col::homeWithoutPoints;
  // under_ without its first blank, written straight after the game number and day letter.
  const std::string_view answer = std::string_view(under_).substr(1);
  auto game = [&](int g, int shift) {
    const Game& cells = w.games[static_cast<std::size_t>(g - 1)];
    text.at(1 + shift).text(cells.number).text(cells.dayLetter).text(answer);
    text.at(away + shift).text(cells.away);
    text.at(home + shift).text(cells.home);
  };
  for (int i = 1; i <= half; ++i) {
    if (roomy) text.blankLines(1);
    game(i, 0);
    if (i + half <= games) game(i + half, col::halfShift);
    text.end();
  }
  const int filler = std::max(0, kRowsForFullHeight - half);
  text.blankLines(roomy ? 2 * filler + 2 : filler);
}

// One run of text with no column to reach: team names fill their columns, a
// short name padded to the full width.
std::string SheetPrinter::fullPageRow(const Game& game) const {
  std::string row = game.number + std::string(sheet::fullGameGap);
  if (points_) row += std::string(sheet::fullPointsBlank) + std::string(sheet::fullSeparator);
  row += std::string(sheet::fullPickBlank) + std::string(sheet::fullSeparator);
  row += runtime::fixedField(game.away, kTeamNameWidth) + std::string(sheet::fullAt);
  row += runtime::fixedField(game.home, kTeamNameWidth) + std::string(sheet::fullSeparator);
  row += game.dayName;
  return row;
}

// Each game takes a blank line plus its row. Games missing up to 18 are made up with two lines
// each, plus two more, so 14 games add 2*4+2 = 10 lines.
void SheetPrinter::fullPageGames(Text& text, const Week& w) {
  const int games = static_cast<int>(w.games.size());
  for (const Game& game : w.games) {
    text.blankLines(1);
    text.at(col::fullPageGame).text(game.fullPageRow).end();
  }
  text.blankLines(2 * std::max(0, kGamesForFullHeight - games) + 2);
}

// Result sheets print only the points line and a blank line. On pick sheets the points line
// carries at column 42 either the games-right option or, when only the Monday/tie option is set,
// the side option. The second line is "(REQUIRED)".
void SheetPrinter::optionsBlock(Text& text) {
  const SharedState& state = program_.state;
  const bool mondayNight = state.control(cv::mondayNightTieBreaker) != 0;
  const std::string_view pointsText = mondayNight ? sheet::mondayNightPoints : sheet::tieBreakerPoints;
  if (shapeOf(layout_).resultSheet) {
    text.text(pointsText).end().blankLines(1);
    return;
  }
  const std::string_view sideOption = mondayNight ? sheet::mondayNightOption : sheet::tieBreakerOption;
  const std::int32_t gamesRight = state.control(cv::gamesRightOption);
  const std::int32_t mondayTie = state.control(cv::mondayTieOption);
  text.text(pointsText);
  if (gamesRight != 0) {
    text.at(col::sideOption).text(sheet::gamesRightOption);
  } else if (mondayTie != 0) {
    text.at(col::sideOption).text(sideOption);
  }
  text.end();
  text.text(sheet::required);
  // Bit by bit: both options set (-1) show the side option on the second line.
  if ((gamesRight & mondayTie) != 0) text.at(col::sideOption).text(sideOption);
  text.end();
}

// With no early day a blank line is printed, so the sheet has the same height either way.
void SheetPrinter::firstGameNotice(Text& text, const Week& w) {
  const int day = w.earlyDay;
  if (day == kNoEarlyDay) {
    text.blankLines(1);
    return;
  }
  if (shapeOf(layout_).resultSheet) {
    text.at(col::resultNotice).text(sheet::resultNoticeStart);
  } else {
    text.at(col::notice).text(sheet::sendEarly);
  }
  text.text(sheet::firstGameIsOn).text(' ').text(dayName(day)).text(sheet::noticeEnd).end();
}

void SheetPrinter::stubHeading(Text& text, int player, int week) {
  if (shortLabels_) {
    text.at(col::stubPlayerShort).text(sheet::playerShortLabel);
  } else {
    text.at(col::stubPlayer).text(sheet::playerLabel);
  }
  playerField(text, player);
  text.at(col::stubWeek).text(sheet::weekLabel).number(week);
  nameField(text, player);
  poolField(text);
  text.end();
}

// There are five stub column headings, or six once the week has 16 or more games, since five
// columns hold games 1 to 15. Games run down the columns in threes, so row 2 shows games 2, 5, 8
// and so on. A row stops at the first game past the week's count. The options block is repeated
// below.
void SheetPrinter::stubGames(Text& text, const Week& w) {
  const int games = static_cast<int>(w.games.size());
  text.blankLines(1);
  const std::size_t columns = games >= kSixthStubColumnFrom ? col::stubColumns.size() : col::stubColumns.size() - 1;
  for (std::size_t k = 0; k < columns; ++k) text.at(col::stubColumns[k]).text(hdr_);
  text.end();
  for (int r = 1; r <= kStubRows; ++r) {
    text.blankLines(1);
    for (std::size_t k = 0; k < col::stubColumns.size(); ++k) {
      const int g = kStubRows * static_cast<int>(k) + r;
      if (g > games) break;
      text.at(col::stubColumns[k]).text(w.games[static_cast<std::size_t>(g - 1)].number).text(under_);
    }
    text.end();
  }
  text.blankLines(1);
  optionsBlock(text);
}

// Returns false when the user cancels. The cancel is checked after each sheet and its separator.
bool runPickSheets(Program& program, const PickSheetOptions& options, int layoutNumber, ReportOutput& out) {
  const SharedState& state = program.state;
  const LayoutShape& shape = shapeOf(layoutNumber);
  const std::string& formFeed = state.printerString(ps::formFeed);
  SheetPrinter printer(program, out, layoutNumber);
  // The number of half sheets on the current page: 0 or 1 between sheets.
  int halfSheetCounter = 0;

  // Only weeks of the season are printed: 1 to control value 4, at most the
  // schedule's 21 (a default from-week may lie outside).
  const int firstWeek = std::max(options.fromWeek, 1);
  const int lastWeek = std::min(options.toWeek, weeksInSeason(state));
  // Result sheets and generic runs print with player 0, one set per week. Result sheets always
  // print one copy.
  const bool perPlayer = !shape.resultSheet && !options.isGeneric();
  const int copies = shape.resultSheet ? 1 : options.copiesPerWeek;

  // Returns false when the user cancelled after this sheet.
  auto printOne = [&](int player, int week) {
    printer.printSheet(player, week);
    ++halfSheetCounter;
    // A full-page sheet or the second half page ends the page with a form feed. The first half is
    // followed by an 80-underscore cut line instead.
    if (halfSheetCounter == 2 || !shape.halfPage) {
      halfSheetCounter = 0;
      out.writePrinterString(formFeed);
    } else {
      out.writeText(runtime::repeated('_', kCutLineWidth));
      out.endLine();
    }
    if (out.cancelRequested()) {
      // This form feed ejects the paper whether or not the page was complete.
      out.writePrinterString(formFeed);
      return false;
    }
    return true;
  };
  auto weeksFor = [&](int player) {
    for (int week = firstWeek; week <= lastWeek; ++week) {
      for (int copy = 1; copy <= copies; ++copy) {
        if (!printOne(player, week)) return false;
      }
    }
    return true;
  };

  if (perPlayer) {
    const int lastPlayer = std::min(options.toPlayer, kMaxPlayers);
    for (int player = std::max(options.fromPlayer, 1); player <= lastPlayer; ++player) {
      // Inactive player numbers print nothing.
      if (!isActivePlayer(state, player)) continue;
      if (!weeksFor(player)) return false;
    }
  } else if (!weeksFor(0)) {
    return false;
  }
  // An odd number of half sheets leaves the last page half printed, so one form feed ejects it.
  if (halfSheetCounter == 1) out.writePrinterString(formFeed);
  return true;
}

}  // namespace poolsheets
