/*
 * Prints three reports to files: the week's results, the season standings, and the master pick
 * sheet. printWeekResults and printMasterPickSheet first work out the held week's score or sheet,
 * and if that is refused they show the reason on the status line and print nothing. While a report
 * prints, StatusLineKept holds on to the status row. Every report follows the same steps: open,
 * startPages with its heading, then sections written through printBlocks. keepTogether keeps a
 * block on one page, and setPageTop sets column headings that repeat on each page. A section that
 * comes back false, when it was cancelled or cut short, skips the sections after it. Every report
 * ends with close(true) and returns the output's outcome.
 */
#include "week/week_reports.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/screen_helpers.h"
#include "reports/paged_report.h"
#include "runtime/cp437.h"
#include "runtime/text.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "scoring/master_sheet.h"
#include "scoring/messages.h"
#include "scoring/scenarios.h"
#include "scoring/week_score.h"
#include "state/player_table.h"
#include "state/schedule.h"
#include "state/team_abbreviations.h"
#include "week/week_screen.h"

namespace poolsheets {

namespace {

using scoring::OptionStatus;
using scoring::PlayerWeek;
using scoring::WeekScore;

constexpr int kNameWidth = 20;

// Row 25 is the report's while it prints and comes back afterwards.
class StatusLineKept {
 public:
  explicit StatusLineKept(Program& program) : program_(program) {
    saveStatusLine(program_, program_.state.promptStatusSave);
  }
  ~StatusLineKept() { restoreStatusLine(program_, program_.state.promptStatusSave); }
  StatusLineKept(const StatusLineKept&) = delete;
  StatusLineKept& operator=(const StatusLineKept&) = delete;

 private:
  Program& program_;
};

std::string placeText(int place) { return rightAligned(place, 3); }

// The last column of a line on paper.
constexpr int kLineEnd = 80;

// The lead and the items joined by ", " in lines of at most `first`
// characters, then `next` characters each; an item longer than a line is cut.
std::vector<std::string> wrappedList(std::string_view lead, const std::vector<std::string>& items,
                                     std::size_t first, std::size_t next) {
  // The first item always joins the lead's line with no blank before it. A later item that would
  // pass the line's room starts a new line of its own. Every item but the last gets a comma.
  std::vector<std::string> lines{std::string(lead)};
  bool lineHasItem = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
    const std::size_t room = lines.size() == 1 ? first : next;
    if (lineHasItem && lines.back().size() + 1 + item.size() > room) {
      lines.push_back(runtime::left(item, next));
      continue;
    }
    // The first line's room is first; every line after it has next.
    lines.back() = runtime::left(lines.back() + (lineHasItem ? " " : "") + item, room);
    lineHasItem = true;
  }
  return lines;
}

// ---------------------------------------------------------------- week results

constexpr std::string_view kResultsFile = "WKRESULT.RPT";
constexpr ReportText kResultsTitle{29, "W E E K   R E S U L T S"};
constexpr ReportText kUnofficial[] = {{35, "UNOFFICIAL"}};
// The winners of a side option, and where their list goes on.
constexpr int kWinnersColumn = 43;
constexpr int kWinnersNextColumn = 45;

// A team name in its 14 columns, with a blank before the next.
constexpr std::size_t kTeamWidth = 13;

std::string teamText(const std::string& name) { return runtime::left(name, kTeamWidth); }

std::string winnerText(const scoring::GameLine& g) {
  // A team that won prints in its padded column width. NotIn, and any value the switch does not
  // name, prints "NOT IN".
  switch (g.result) {
    case GameResult::AwayWon: return teamText(g.away);
    case GameResult::HomeWon: return teamText(g.home);
    case GameResult::Tie: return "TIE";
    case GameResult::NoContest: return "NO CONTEST";
    case GameResult::NotIn: break;
  }
  return "NOT IN";
}

// "GR" entered, "GR*" won; "MN" or "TB" the same for the other option.
std::string optionsText(const PlayerWeek& p, bool mondayNight) {
  std::string text;
  // An option left Out adds nothing, a blank separates the two marks, and any other status prints
  // the name, with "*" after it when Won. Games right Won with the other option entered prints
  // "GR* MN" in a Monday night pool.
  const auto mark = [&text](OptionStatus status, std::string_view name) {
    if (status == OptionStatus::Out) return;
    if (!text.empty()) text += ' ';
    text += name;
    if (status == OptionStatus::Won) text += '*';
  };
  mark(p.gamesRightOption, "GR");
  mark(p.mondayTieOption, mondayNight ? "MN" : "TB");
  return text;
}

constexpr ReportText kStillPossibleTitle{24, "W H O   C A N   S T I L L   W I N"};
constexpr int kWidth = 80;
constexpr int kIndent = 4;
constexpr std::array<int, scoring::kPrizePlaces> kCountColumns{27, 35, 43};

// The page of who can still win, while the week is open and some result or
// the total is not in: for every sheet how many ways of ending the games
// left give it 1st, 2nd or 3rd, and with few games left the ways to 1st in
// words. It starts a page of its own where every page has its heading.
bool printStillPossible(Program& program, PagedReport& report, const WeekScore& score) {
  // Coming back true when there is nothing to print lets the caller treat the report as whole.
  if (score.closed) return true;
  const auto still = scoring::stillPossible(program.state, score.week);
  if (!still || scoring::everythingIn(*still)) return true;
  ReportOutput& out = report.out();
  const auto wrapped = [&out](const std::string& text, int indent) {
    for (const std::string& line : scoring::wrappedLines(text, kWidth, indent)) {
      out.at(1, line);
      out.endLine();
    }
  };

  // Asking to keep a whole page length together makes this section start on a fresh page.
  report.keepTogether(program.pageLength);
  out.at(kStillPossibleTitle.column, kStillPossibleTitle.text);
  out.blankLines(2);
  const SharedState& state = program.state;
  std::string games;
  for (const int g : still->gamesLeft)
    games += (games.empty() ? "" : ", ") + std::to_string(g) + " " + runtime::trim(awayTeamName(state, score.week, g)) +
             " AT " + runtime::trim(homeTeamName(state, score.week, g));
  if (!games.empty()) wrapped("GAMES LEFT: " + games, kIndent);
  out.at(1, score.total ? "TIE-BREAKER TOTAL " + std::to_string(*score.total) : "TIE-BREAKER TOTAL NOT IN");
  out.endLine();
  if (!still->gamesLeft.empty())
    wrapped("A GAME LEFT IS TAKEN AS WON BY ONE TEAM OR THE OTHER: A TIE IS NOT CONSIDERED.", 0);
  // One outcome reads "1 WAY"; when the total is not in, the counts speak of the place "WITH SOME
  // TOTAL".
  wrapped("OF THE " + std::to_string(still->outcomes) + (still->outcomes == 1 ? " WAY" : " WAYS") +
              " THE GAMES LEFT CAN END, HOW MANY " +
              (still->totalIn ? "GIVE THE PLACE" : "GIVE THE PLACE WITH SOME TOTAL") + ", ALONE OR SHARED:",
          0);
  out.endLine();

  report.keepTogether(3);
  // The count columns repeat at the top of each page of the players' table, and the page top is
  // cleared once the table ends.
  report.setPageTop([](ReportOutput& o) {
    o.at(1, "  #");
    o.at(5, "NAME");
    o.at(kCountColumns[0], "    1ST");
    o.at(kCountColumns[1], "    2ND");
    o.at(kCountColumns[2], "    3RD");
    o.endLine();
  });
  report.printPageTop();
  bool whole = report.printBlocks(still->players, 1, [&](const scoring::ScenarioPlayer& p) {
    out.at(1, rightAligned(p.number, 3));
    out.at(5, fitted(p.name, kNameWidth));
    const std::array<std::int64_t, scoring::kPrizePlaces> in{p.firstIn, p.secondIn, p.thirdIn};
    for (std::size_t k = 0; k < in.size(); ++k) out.at(kCountColumns[k], rightAligned(in[k], 7));
    out.endLine();
  });
  report.setPageTop({});
  // The sentences print only after a whole table, and only when no more than kWordsGamesLeft games
  // are left.
  if (!whole || still->gamesLeft.size() > static_cast<std::size_t>(scoring::kWordsGamesLeft)) return whole;

  out.endLine();
  std::vector<std::vector<std::string>> sentences;
  for (const scoring::ScenarioPlayer& p : still->players)
    if (p.first) sentences.push_back(scoring::wrappedLines(scoring::scenarioSentence(p), kWidth, kIndent));
  return report.printBlocks(sentences, 0, [&](const std::vector<std::string>& lines) {
    // Each sentence is kept on one page, as many lines as it wraps to.
    report.keepTogether(static_cast<int>(lines.size()));
    for (const std::string& line : lines) {
      out.at(1, line);
      out.endLine();
    }
  });
}

class WeekResultsReport {
 public:
  // The rules and the two controls are read once, when the report is built.
  WeekResultsReport(Program& program, const WeekScore& score)
      : program_(program),
        state_(program.state),
        score_(score),
        report_(program, kResultsFile, "Week Results"),
        out_(report_.out()),
        rules_(scoring::readRules(state_)),
        points_(state_.control(cv::pointsColumn) != 0),
        mondayNight_(state_.control(cv::mondayNightTieBreaker) != 0) {}

  ReportOutcome print() {
    report_.open();
    // "UNOFFICIAL" is printed under the title as long as the week is not closed.
    const ReportHeading heading{kResultsTitle,
                                score_.closed ? std::span<const ReportText>{} : std::span<const ReportText>(kUnofficial),
                                {},
                                score_.week};
    report_.startPages(heading);
    // The && chain stops at the first section that comes back false. The result of
    // printStillPossible is not used, since it is the last section.
    if (printGames() && printPlayers() && printMoney() && printNoSheets())
      printStillPossible(program_, report_, score_);
    report_.close(true);
    return out_.outcome();
  }

 private:
  bool printGames() {
    // The heading line, one line per game, the total line and two blank lines: 16 games keep 20
    // lines together.
    report_.keepTogether(static_cast<int>(score_.games.size()) + 4);
    out_.at(1, "GAME");
    out_.at(7, "AWAY TEAM");
    out_.at(21, "HOME TEAM");
    out_.at(35, "WINNER");
    out_.endLine();
    for (const scoring::GameLine& g : score_.games) {
      out_.at(2, rightAligned(g.game, 2));
      out_.at(7, teamText(g.away));
      out_.at(21, teamText(g.home));
      out_.at(35, winnerText(g));
      if (g.game == score_.tieBreakerGame) out_.at(50, "TIE-BREAKER");
      out_.endLine();
    }
    out_.at(7, "TIE-BREAKER TOTAL ");
    out_.writeText(score_.total ? std::to_string(*score_.total) : "NOT IN");
    out_.blankLines(2);
    return !out_.cancelRequested();
  }

  // Printed as the page top of the players' table; the PTS column appears only with a points
  // column.
  void playerColumns(ReportOutput& out) const {
    out.at(1, " PL");
    out.at(5, " #");
    out.at(8, "NAME");
    out.at(29, "RT");
    out.at(32, "WR");
    if (points_) out.at(35, "PTS");
    out.at(39, "GUESS");
    out.at(45, "DIST");
    out.at(50, " PRIZE");
    out.at(57, "OPTIONS");
    out.at(66, "  DUE");
    out.endLine();
  }

  bool printPlayers() {
    report_.keepTogether(3);
    report_.setPageTop([this](ReportOutput& out) { playerColumns(out); });
    report_.printPageTop();
    const bool whole = report_.printBlocks(score_.players, 1, [this](const PlayerWeek& p) {
      out_.at(1, placeText(p.place));
      out_.at(5, rightAligned(p.number, 2));
      out_.at(8, fitted(p.name, kNameWidth));
      out_.at(29, rightAligned(p.right, 2));
      out_.at(32, rightAligned(p.wrong, 2));
      if (points_) out_.at(35, rightAligned(p.score, 3));
      if (p.guess) out_.at(39, rightAligned(*p.guess, 5));
      if (p.distance) out_.at(45, rightAligned(*p.distance, 4));
      out_.at(50, rightAligned(p.prize, 6));
      out_.at(57, optionsText(p, mondayNight_));
      out_.at(66, rightAligned(p.due, 5));
      out_.endLine();
    });
    report_.setPageTop({});
    // The legend follows only a table that printed whole.
    if (whole) {
      printOptionsLegend();
      out_.endLine();
    }
    return whole;
  }

  // What the marks of the OPTIONS column stand for, when the pool has options.
  void printOptionsLegend() {
    std::string legend;
    if (rules_.gamesRightOffered) legend += "GR: GAMES RIGHT OPTION   ";
    // With both options offered in a Monday night pool, the line reads "GR: GAMES RIGHT OPTION
    // MN: MONDAY NIGHT OPTION   *: WON IT".
    if (rules_.mondayTieOffered) legend += mondayNight_ ? "MN: MONDAY NIGHT OPTION   " : "TB: TIE BREAKER OPTION   ";
    if (legend.empty()) return;
    report_.keepTogether(2);
    out_.at(8, legend + "*: WON IT");
    out_.endLine();
  }

  // The amount at column 34; the winners from column 43, wrapped under it.
  void moneyLine(std::string_view label, std::int64_t dollars, const std::vector<std::string>& after = {}) {
    out_.at(7, label);
    out_.at(34, rightAligned(dollars, 7));
    // The first line of after shares the amount's line at column 43; each later line starts a new
    // line at column 45.
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (i > 0) out_.endLine();
      out_.at(i == 0 ? kWinnersColumn : kWinnersNextColumn, after[i]);
    }
    out_.endLine();
  }

  // "WON BY #7 Bob Ray, #12 Di Fox", in lines that end by column 80.
  std::vector<std::string> winnersOf(OptionStatus PlayerWeek::*status) const {
    std::vector<std::string> winners;
    for (const PlayerWeek& p : score_.players)
      if (p.*status == OptionStatus::Won) winners.push_back("#" + std::to_string(p.number) + " " + p.name);
    if (winners.empty()) return {};
    // The first line has columns 43 to 80, which is 38 characters; each later line has columns 45
    // to 80, which is 36.
    return wrappedList("WON BY ", winners, kLineEnd - kWinnersColumn + 1, kLineEnd - kWinnersNextColumn + 1);
  }

  bool printMoney() {
    static constexpr std::array<std::string_view, scoring::kPrizePlaces> kPrizeNames{"1ST PRIZE", "2ND PRIZE",
                                                                                     "3RD PRIZE"};
    std::vector<std::string> gamesRightWinners, mondayTieWinners;
    if (rules_.gamesRightOffered) gamesRightWinners = winnersOf(&PlayerWeek::gamesRightOption);
    if (rules_.mondayTieOffered) mondayTieWinners = winnersOf(&PlayerWeek::mondayTieOption);
    // The pot, three prizes, the options, the season pot twice and a blank line.
    const int optionLines = (rules_.gamesRightOffered ? std::max<int>(1, static_cast<int>(gamesRightWinners.size())) : 0) +
                            (rules_.mondayTieOffered ? std::max<int>(1, static_cast<int>(mondayTieWinners.size())) : 0);
    report_.keepTogether(7 + optionLines);
    moneyLine("POT", score_.pot);
    // Integer division drops any fraction: a pot of 250 at 33 percent gives 82.
    for (std::size_t k = 0; k < kPrizeNames.size(); ++k) moneyLine(kPrizeNames[k], score_.pot * rules_.prizePercents[k] / 100);
    if (rules_.gamesRightOffered) moneyLine("GAMES RIGHT OPTION POT", score_.gamesRightPot, gamesRightWinners);
    if (rules_.mondayTieOffered) {
      moneyLine(mondayNight_ ? "MONDAY NIGHT OPTION POT" : "TIE BREAKER OPTION POT", score_.mondayTiePot,
                mondayTieWinners);
    }
    moneyLine("TO THE SEASON POT", score_.remainder);
    moneyLine("SEASON POT", score_.seasonPot);
    out_.endLine();
    return !out_.cancelRequested();
  }

  bool printNoSheets() {
    const std::vector<int>& missing = score_.withoutSheet;
    report_.keepTogether(2);
    out_.at(1, "NO SHEET: ");
    out_.writeNumber(static_cast<std::int64_t>(missing.size()));
    out_.endLine();
    // Three players to a line, starting at columns 1, 27 and 53, each with a 3-wide number, a
    // blank and a name of 21 characters. Seven missing give lines of 3, 3 and 1.
    constexpr int kPerLine = 3;
    constexpr int kColumnWidth = 26;
    std::vector<std::vector<int>> lines;
    for (std::size_t i = 0; i < missing.size(); i += kPerLine)
      lines.emplace_back(missing.begin() + static_cast<std::ptrdiff_t>(i),
                         missing.begin() + static_cast<std::ptrdiff_t>(std::min(missing.size(), i + kPerLine)));
    return report_.printBlocks(lines, 1, [this](const std::vector<int>& line) {
      for (std::size_t k = 0; k < line.size(); ++k) {
        const int column = 1 + static_cast<int>(k) * kColumnWidth;
        out_.at(column, rightAligned(line[k], 3) + " " + fitted(scoring::poolPlayerName(state_, line[k]), kColumnWidth - 5));
      }
      out_.endLine();
    });
  }

  Program& program_;
  const SharedState& state_;
  const WeekScore& score_;
  PagedReport report_;
  ReportOutput& out_;
  scoring::WeekRules rules_;
  bool points_;
  bool mondayNight_;
};

// ------------------------------------------------------------ season standings

constexpr std::string_view kStandingsFile = "STANDING.RPT";
constexpr ReportText kStandingsTitle{25, "S E A S O N   S T A N D I N G S"};
constexpr ReportText kStandingsUpper[] = {{58, "- PLACES -"}};
constexpr ReportText kStandingsColumns[] = {{2, "PL"},     {5, " #"},   {8, "NAME"},  {29, "WKS"},   {33, "RIGHT"},
                                            {39, "WRONG"}, {46, "PCT"}, {51, "POINTS"}, {58, "1ST"}, {62, "2ND"},
                                            {66, "3RD"},   {72, "WON"}, {76, "THRU"}};

// Points and games right are kept with the number so each line can be compared with the one before
// it for a shared place.
struct StandingLine {
  int number;
  std::int64_t points;
  std::int64_t right;
};

// Right of every game decided, to a tenth of a percent: "75.0".
std::string percentRight(std::int64_t right, std::int64_t wrong) {
  // Rounded half up to tenths. 9 right and 3 wrong: (9000 + 6) / 12 = 750, printed as " 75.0". 2
  // of 3 gives 667, printed as " 66.7". With nothing decided it prints "  0.0".
  const std::int64_t decided = right + wrong;
  if (decided <= 0) return "  0.0";
  const std::int64_t tenths = (right * 1000 + decided / 2) / decided;
  return rightAligned(tenths / 10, 3) + "." + std::to_string(tenths % 10);
}

ReportOutcome printStandings(Program& program) {
  const SharedState& state = program.state;
  PagedReport report(program, kStandingsFile, "Season Standings");
  ReportOutput& out = report.out();
  report.open();
  // The year-to-date fields hold the closed weeks: "AFTER WEEK 4", or before
  // the first close "BEFORE WEEK 1".
  const int closed = state.control(cv::lastClosedWeek);
  // With no closed week, the heading names the current week with "BEFORE".
  report.startPages({kStandingsTitle, kStandingsUpper, kStandingsColumns,
                     closed > 0 ? closed : state.control(cv::currentWeek), closed > 0 ? "AFTER " : "BEFORE "});

  const std::vector<int> order = scoring::standingsOrder(state);
  std::vector<StandingLine> lines;
  for (const int p : order)
    lines.push_back({p, playerNumberField(state, p, field::ytdTotalPoints), playerNumberField(state, p, field::ytdRight)});
  // Places as in sport: equal on points and games right share one.
  int place = 0;
  std::size_t index = 0;
  // index counts the lines as they print. A line differs from the one before it on points or games
  // right takes its own position as its place; otherwise it shares the place. Points 120, 120, 118
  // with equal games right print places 1, 1, 3.
  const bool whole = report.printBlocks(lines, 1, [&](const StandingLine& line) {
    if (index == 0 || line.points != lines[index - 1].points || line.right != lines[index - 1].right) {
      place = static_cast<int>(index) + 1;
    }
    ++index;
    const int n = line.number;
    const auto field = [&](const RecordField& f) { return static_cast<std::int64_t>(playerNumberField(state, n, f)); };
    // WON adds up the five winnings fields of the year so far.
    const std::int64_t won = field(field::ytdRegular1stAmount) + field(field::ytdRegular2ndAmount) +
                             field(field::extraLong1) + field(field::ytdRightOptionWinnings) +
                             field(field::ytdMondayTieWinnings);
    out.at(1, placeText(place));
    out.at(5, rightAligned(n, 2));
    out.at(8, fitted(scoring::poolPlayerName(state, n), kNameWidth));
    out.at(29, rightAligned(field(field::ytdWeeksPlayed), 3));
    out.at(33, rightAligned(line.right, 5));
    out.at(39, rightAligned(field(field::ytdWrong), 5));
    out.at(45, percentRight(line.right, field(field::ytdWrong)));
    out.at(51, rightAligned(line.points, 6));
    out.at(58, rightAligned(field(field::ytdRegular1stCount), 3));
    out.at(62, rightAligned(field(field::ytdRegular2ndCount), 3));
    out.at(66, rightAligned(field(field::ytdRegular3rdCount), 3));
    out.at(70, rightAligned(won, 5));
    const std::int64_t paid = field(field::weekPrepaidThrough);
    // THRU prints only for a player prepaid past week 0.
    if (paid > 0) out.at(77, rightAligned(paid, 2));
    out.endLine();
  });
  if (whole) {
    report.keepTogether(3);
    report.countLine(lines.size());
    out.at(7, "SEASON POT");
    out.writeNumber(state.control(cv::seasonPot));
    out.endLine();
    out.at(7, "THRU: PREPAID THROUGH THAT WEEK");
    out.endLine();
  }
  report.close(true);
  return out.outcome();
}

// ----------------------------------------------------------- master pick sheet

constexpr std::string_view kMasterFile = "MASTER.RPT";
constexpr ReportText kMasterTitle{24, "M A S T E R   P I C K   S H E E T"};
constexpr int kMasterNameColumn = 4;
constexpr int kFirstGameColumn = 15;
// A sheet's line ends with its tie-breaker guess, a letter for each side
// option entered and, once a result is in, its score and place so far, in
// columns 68 to 80 ("101 GM 171 12"), where eighteen games of three columns
// still leave the name nine: the games end before column 68.
constexpr int kGuessColumn = 68;
constexpr int kGuessWidth = 3;
constexpr int kOptionsColumn = 72;
constexpr int kScoreColumn = 75;
constexpr int kScoreWidth = 3;
constexpr int kPlaceColumn = 79;
constexpr int kPlaceWidth = 2;
// Four columns a game (an abbreviation of three and a blank) while they fit
// beside a name of at least seven letters; else three, for two letters.
constexpr int kWideCell = 4;
constexpr int kNarrowCell = 3;
constexpr int kShortestName = 7;

// A pick that lost, and a team that lost, print in small letters; accented
// capitals through the code page's own pairs.
std::string smallLetters(std::string text) {
  for (char& c : text) c = static_cast<char>(runtime::cp437LowerCase(static_cast<unsigned char>(c)));
  return text;
}

class MasterPickSheet {
 public:
  MasterPickSheet(Program& program, const scoring::MasterSheet& sheet)
      : state_(program.state),
        sheet_(sheet),
        rules_(scoring::readRules(state_)),
        games_(static_cast<int>(sheet.score.games.size())),
        cell_(games_ * kWideCell <= kGuessColumn - (kMasterNameColumn + kShortestName + 1) ? kWideCell : kNarrowCell),
        firstGame_(std::min(kFirstGameColumn, kGuessColumn - games_ * cell_)),
        tieBreaker_(sheet.score.tieBreakerGame),
        teams_(weekTeamAbbreviations(state_, sheet.score.week, static_cast<std::size_t>(cell_ - 1))),
        report_(program, kMasterFile, "Master Pick Sheet"),
        out_(report_.out()) {}

  ReportOutcome print() {
    report_.open();
    report_.startPages({kMasterTitle, {}, {}, sheet_.score.week});
    report_.setPageTop([this](ReportOutput& out) { gameColumns(out); });
    report_.printPageTop();
    // An unverified sheet's second line stays on its page.
    bool whole = report_.printBlocks(sheet_.sheets, 0, [this](const scoring::MasterLine& line) {
      report_.keepTogether(line.verified ? 1 : 2);
      printSheet(line);
    });
    // The pick counts print only once results are in; the page top is cleared before the footer,
    // so the footer does not bring the game columns onto a new page.
    if (whole && sheet_.resultsIn) whole = printPickCounts();
    report_.setPageTop({});
    if (whole) printFooter();
    report_.close(true);
    return out_.outcome();
  }

 private:
  int columnOf(int game) const { return firstGame_ + (game - 1) * cell_; }
  const GameAbbreviations& teamsOf(int game) const { return teams_[static_cast<std::size_t>(game - 1)]; }
  GameResult resultOf(int game) const { return sheet_.score.games[static_cast<std::size_t>(game - 1)].result; }
  bool anyOption() const { return rules_.gamesRightOffered || rules_.mondayTieOffered; }

  // The team picked, in small letters once it has lost.
  std::string pickText(int game, std::int16_t pick) const {
    // Any pick other than kPickAway is taken as the home team.
    const std::string& team = pick == scoring::kPickAway ? teamsOf(game).away : teamsOf(game).home;
    return scoring::countGame(resultOf(game), pick) == scoring::GameCount::Wrong ? smallLetters(team) : team;
  }

  // Game numbers over the columns, the tie-breaker game's with a "*", the
  // away teams and the home teams under them, each as a pick of it would
  // print: the results so far read off the top of every page.
  void gameColumns(ReportOutput& out) const {
    out.at(1, " #");
    out.at(kMasterNameColumn, "GAME");
    // The game numbers are right-aligned to the abbreviation width, with "*" in the blank after
    // the tie-breaker game's number.
    for (int g = 1; g <= games_; ++g) out.at(columnOf(g), rightAligned(g, cell_ - 1) + (g == tieBreaker_ ? "*" : ""));
    out.at(kGuessColumn, " TB");
    if (anyOption()) out.at(kOptionsColumn, "OP");
    if (sheet_.resultsIn) {
      out.at(kScoreColumn, rules_.pointsColumn ? "PTS" : " RT");
      out.at(kPlaceColumn, "PL");
    }
    out.endLine();
    out.at(kMasterNameColumn, "AWAY");
    for (int g = 1; g <= games_; ++g) out.at(columnOf(g), pickText(g, scoring::kPickAway));
    out.endLine();
    out.at(kMasterNameColumn, "HOME");
    for (int g = 1; g <= games_; ++g) out.at(columnOf(g), pickText(g, scoring::kPickHome));
    out.endLine();
    out.endLine();
  }

  // The letters of the side options entered, each in its own column.
  std::string optionsText(const PlayerWeek& p) const {
    // Two fixed places, games right first then the other option, so "G ", " M" and "GT" all line
    // up.
    std::string text = "  ";
    if (p.gamesRightOption != OptionStatus::Out) text[0] = 'G';
    if (p.mondayTieOption != OptionStatus::Out) text[1] = rules_.mondayNight ? 'M' : 'T';
    return text;
  }

  // From the guess's column on, written as one piece: a guess longer than its
  // column moves the rest along the line rather than breaking it.
  std::string lineEnd(const scoring::MasterLine& line) const {
    std::string text;
    const auto put = [&text](int column, const std::string& item) {
      // Each item goes at its column's offset from kGuessColumn when the text is still short of
      // it; otherwise it goes after one blank. A guess "101" fills offsets 0 to 2, so the options
      // pad to offset 4: "101 GM". A four-digit guess reaches offset 4, so the options follow it
      // one place later.
      const auto offset = static_cast<std::size_t>(column - kGuessColumn);
      if (text.size() < offset) {
        text.resize(offset, ' ');
      } else if (!text.empty()) {
        text += ' ';
      }
      text += item;
    };
    const PlayerWeek& p = line.week;
    put(kGuessColumn, p.guess ? rightAligned(*p.guess, kGuessWidth) : std::string());
    put(kOptionsColumn, optionsText(p));
    if (sheet_.resultsIn) {
      put(kScoreColumn, rightAligned(p.score, kScoreWidth));
      put(kPlaceColumn, rightAligned(p.place, kPlaceWidth));
    }
    // With no guess, no options and no results, everything trims away and printSheet prints
    // nothing past the picks.
    return runtime::trimRight(text);
  }

  void printSheet(const scoring::MasterLine& line) {
    const int player = line.week.number;
    out_.at(1, rightAligned(player, 2));
    // The name gets the columns before the first game, less one blank: 10 characters when the
    // games start at 15.
    out_.at(kMasterNameColumn, fitted(runtime::trimRight(playerText(state_, player, field::lastName)),
                                      firstGame_ - 1 - kMasterNameColumn));
    for (int g = 1; g <= games_; ++g) {
      // picks is indexed by game number, from 1; only a value that isPick accepts prints, so a
      // game left unpicked stays blank.
      const std::int16_t pick = line.picks[static_cast<std::size_t>(g)];
      if (scoring::isPick(pick)) out_.at(columnOf(g), pickText(g, pick));
    }
    if (const std::string end = lineEnd(line); !end.empty()) out_.at(kGuessColumn, end);
    out_.endLine();
    if (!line.verified) {
      out_.at(kMasterNameColumn, "UNVERIFIED");
      out_.endLine();
    }
  }

  // Under the sheets, how many picked the away team and the home team of
  // each game.
  bool printPickCounts() {
    report_.keepTogether(3);
    out_.endLine();
    const auto row = [this](std::string_view label, const std::array<int, kPickGames>& counts) {
      out_.at(kMasterNameColumn, label);
      for (int g = 1; g <= games_; ++g)
        out_.at(columnOf(g), rightAligned(counts[static_cast<std::size_t>(g)], cell_ - 1));
      out_.endLine();
    };
    row("AWAY", sheet_.pickedAway);
    row("HOME", sheet_.pickedHome);
    return !out_.cancelRequested();
  }

  void printFooter() {
    std::vector<std::string> legend;
    // The tie-breaker line appears only when the tie-breaker game is one of this week's games.
    if (tieBreaker_ >= 1 && tieBreaker_ <= games_)
      legend.emplace_back("*: THE TIE-BREAKER GAME   TB: THE TIE-BREAKER POINTS");
    if (anyOption()) {
      std::string options;
      if (rules_.gamesRightOffered) options += "G: GAMES RIGHT OPTION   ";
      if (rules_.mondayTieOffered) options += rules_.mondayNight ? "M: MONDAY NIGHT OPTION" : "T: TIE BREAKER OPTION";
      legend.push_back(runtime::trimRight(options));
    }
    if (sheet_.resultsIn)
      legend.push_back(std::string(rules_.pointsColumn ? "PTS: POINTS" : "RT: GAMES RIGHT") +
                       "   PL: PLACE   LOWER CASE: A PICK THAT LOST");
    // One line for the count of sheets and one for each line of the legend.
    report_.keepTogether(1 + static_cast<int>(legend.size()));
    report_.countLine(sheet_.sheets.size());
    for (const std::string& line : legend) {
      out_.at(7, line);
      out_.endLine();
    }
  }

  const SharedState& state_;
  const scoring::MasterSheet& sheet_;
  scoring::WeekRules rules_;
  int games_;
  int cell_;
  int firstGame_;
  int tieBreaker_;
  std::vector<GameAbbreviations> teams_;
  PagedReport report_;
  ReportOutput& out_;
};

}  // namespace

std::optional<ReportOutcome> printWeekResults(Program& program) {
  // A refused score puts its reason on the status line and returns no outcome. StatusLineKept is
  // only made once the report will print.
  const scoring::Refusable<WeekScore> score = scoring::scoreWeek(program.state, scoring::heldWeek(program.state));
  if (!score) {
    tellOnStatusLine(program, score.reason());
    return std::nullopt;
  }
  StatusLineKept kept(program);
  return WeekResultsReport(program, *score).print();
}

std::optional<ReportOutcome> printSeasonStandings(Program& program) {
  StatusLineKept kept(program);
  return printStandings(program);
}

std::optional<ReportOutcome> printMasterPickSheet(Program& program) {
  const scoring::Refusable<scoring::MasterSheet> sheet =
      scoring::masterSheet(program.state, scoring::heldWeek(program.state));
  if (!sheet) {
    tellOnStatusLine(program, sheet.reason());
    return std::nullopt;
  }
  StatusLineKept kept(program);
  return MasterPickSheet(program, *sheet).print();
}

}  // namespace poolsheets
