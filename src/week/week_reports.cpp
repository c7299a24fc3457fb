#include "week/week_reports.h"

#include <array>
#include <string>
#include <vector>

#include "console/screen_helpers.h"
#include "reports/paged_report.h"
#include "runtime/text.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "scoring/messages.h"
#include "scoring/week_score.h"
#include "state/player_table.h"
#include "state/schedule.h"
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

// ---------------------------------------------------------------- week results

constexpr std::string_view kResultsFile = "WKRESULT.RPT";
constexpr ReportText kResultsTitle{29, "W E E K   R E S U L T S"};
constexpr ReportText kUnofficial[] = {{35, "UNOFFICIAL"}};

std::string winnerText(const scoring::GameLine& g) {
  switch (g.result) {
    case GameResult::AwayWon: return g.away;
    case GameResult::HomeWon: return g.home;
    case GameResult::Tie: return "TIE";
    case GameResult::NoContest: return "NO CONTEST";
    case GameResult::NotIn: break;
  }
  return "NOT IN";
}

// "GR" entered, "GR*" won; "MN" or "TB" the same for the other option.
std::string optionsText(const PlayerWeek& p, bool mondayNight) {
  std::string text;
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

class WeekResultsReport {
 public:
  WeekResultsReport(Program& program, const WeekScore& score)
      : program_(program),
        state_(program.state),
        score_(score),
        report_(program, kResultsFile, "Week Results"),
        out_(report_.out()),
        points_(state_.control(cv::pointsColumn) != 0),
        mondayNight_(state_.control(cv::mondayNightTieBreaker) != 0) {}

  void print() {
    report_.open();
    const ReportHeading heading{kResultsTitle,
                                score_.closed ? std::span<const ReportText>{} : std::span<const ReportText>(kUnofficial),
                                {},
                                score_.week};
    report_.startPages(heading);
    if (printGames() && printPlayers() && printMoney()) printNoSheets();
    report_.close(true);
  }

 private:
  bool printGames() {
    report_.keepTogether(static_cast<int>(score_.games.size()) + 4);
    out_.at(1, "GAME");
    out_.at(7, "AWAY TEAM");
    out_.at(21, "HOME TEAM");
    out_.at(35, "WINNER");
    out_.endLine();
    for (const scoring::GameLine& g : score_.games) {
      out_.at(2, rightAligned(g.game, 2));
      out_.at(7, g.away);
      out_.at(21, g.home);
      out_.at(35, winnerText(g));
      if (g.game == score_.tieBreakerGame) out_.at(50, "TIE-BREAKER");
      out_.endLine();
    }
    out_.at(7, "TIE-BREAKER TOTAL ");
    out_.writeText(score_.total ? std::to_string(*score_.total) : "NOT IN");
    out_.blankLines(2);
    return !out_.cancelRequested();
  }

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
    if (whole) out_.endLine();
    return whole;
  }

  void moneyLine(std::string_view label, std::int64_t dollars, const std::string& after = {}) {
    out_.at(7, label);
    out_.at(34, rightAligned(dollars, 7));
    if (!after.empty()) out_.at(43, after);
    out_.endLine();
  }

  std::string winnersOf(OptionStatus PlayerWeek::*status) const {
    std::string names;
    for (const PlayerWeek& p : score_.players)
      if (p.*status == OptionStatus::Won) names += (names.empty() ? "WON BY #" : ", #") + std::to_string(p.number) + " " + p.name;
    return names;
  }

  bool printMoney() {
    report_.keepTogether(10);
    moneyLine("POT", score_.pot);
    static constexpr std::array<std::string_view, scoring::kPrizePlaces> kPrizeNames{"1ST PRIZE", "2ND PRIZE",
                                                                                     "3RD PRIZE"};
    const scoring::WeekRules rules = scoring::readRules(state_);
    for (std::size_t k = 0; k < kPrizeNames.size(); ++k) moneyLine(kPrizeNames[k], score_.pot * rules.prizePercents[k] / 100);
    if (rules.gamesRightOffered) moneyLine("GAMES RIGHT OPTION POT", score_.gamesRightPot, winnersOf(&PlayerWeek::gamesRightOption));
    if (rules.mondayTieOffered) {
      moneyLine(mondayNight_ ? "MONDAY NIGHT OPTION POT" : "TIE BREAKER OPTION POT", score_.mondayTiePot,
                winnersOf(&PlayerWeek::mondayTieOption));
    }
    moneyLine("TO THE SEASON POT", score_.remainder);
    moneyLine("SEASON POT", score_.seasonPot);
    out_.endLine();
    return !out_.cancelRequested();
  }

  void printNoSheets() {
    // The scoring has found the sheets already: every active player not among them.
    std::array<bool, kPlayers> hasSheet{};
    for (const PlayerWeek& p : score_.players) hasSheet[static_cast<std::size_t>(p.number)] = true;
    std::vector<int> missing;
    for (int p = 1; p <= kMaxPlayers; ++p)
      if (isActivePlayer(state_, p) && !hasSheet[static_cast<std::size_t>(p)]) missing.push_back(p);
    report_.keepTogether(2);
    out_.at(1, "NO SHEET: ");
    out_.writeNumber(static_cast<std::int64_t>(missing.size()));
    out_.endLine();
    constexpr int kPerLine = 3;
    constexpr int kColumnWidth = 26;
    std::vector<std::vector<int>> lines;
    for (std::size_t i = 0; i < missing.size(); i += kPerLine)
      lines.emplace_back(missing.begin() + static_cast<std::ptrdiff_t>(i),
                         missing.begin() + static_cast<std::ptrdiff_t>(std::min(missing.size(), i + kPerLine)));
    report_.printBlocks(lines, 1, [this](const std::vector<int>& line) {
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

struct StandingLine {
  int number;
  std::int64_t points;
  std::int64_t right;
};

// Right of every game decided, to a tenth of a percent: "75.0".
std::string percentRight(std::int64_t right, std::int64_t wrong) {
  const std::int64_t decided = right + wrong;
  if (decided <= 0) return "  0.0";
  const std::int64_t tenths = (right * 1000 + decided / 2) / decided;
  return rightAligned(tenths / 10, 3) + "." + std::to_string(tenths % 10);
}

void printStandings(Program& program) {
  const SharedState& state = program.state;
  PagedReport report(program, kStandingsFile, "Season Standings");
  ReportOutput& out = report.out();
  report.open();
  report.startPages({kStandingsTitle, kStandingsUpper, kStandingsColumns});

  const std::vector<int> order = scoring::standingsOrder(state);
  std::vector<StandingLine> lines;
  for (const int p : order)
    lines.push_back({p, playerNumberField(state, p, field::ytdTotalPoints), playerNumberField(state, p, field::ytdRight)});
  // Places as in sport: equal on points and games right share one.
  int place = 0;
  std::size_t index = 0;
  const bool whole = report.printBlocks(lines, 1, [&](const StandingLine& line) {
    if (index == 0 || line.points != lines[index - 1].points || line.right != lines[index - 1].right) {
      place = static_cast<int>(index) + 1;
    }
    ++index;
    const int n = line.number;
    const auto field = [&](const RecordField& f) { return static_cast<std::int64_t>(playerNumberField(state, n, f)); };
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
    if (paid > 0) out.at(77, rightAligned(paid, 2));
    out.endLine();
  });
  if (whole) report.countLine(lines.size());
  report.close(true);
}

// ----------------------------------------------------------- master pick sheet

constexpr std::string_view kMasterFile = "MASTER.RPT";
constexpr ReportText kMasterTitle{24, "M A S T E R   P I C K   S H E E T"};
constexpr int kFirstGameColumn = 15;
constexpr int kGuessColumn = 76;
constexpr int kMasterNameWidth = 10;
// Four columns a game (three letters and a blank) while they fit, else three.
constexpr int kWideCellGames = 15;

class MasterPickSheet {
 public:
  MasterPickSheet(Program& program, int week)
      : state_(program.state),
        week_(week),
        games_(gamesInWeek(state_, week)),
        cell_(games_ <= kWideCellGames ? 4 : 3),
        report_(program, kMasterFile, "Master Pick Sheet"),
        out_(report_.out()) {}

  void print() {
    report_.open();
    report_.startPages({kMasterTitle, {}, {}, week_});
    report_.setPageTop([this](ReportOutput& out) { gameColumns(out); });
    report_.printPageTop();
    std::vector<int> sheets;
    for (int p = 1; p <= kMaxPlayers; ++p)
      if (scoring::hasSheet(state_, p, week_)) sheets.push_back(p);
    const bool whole = report_.printBlocks(sheets, 1, [this](int p) { printSheet(p); });
    report_.setPageTop({});
    if (whole) report_.countLine(sheets.size());
    report_.close(true);
  }

 private:
  int columnOf(int game) const { return kFirstGameColumn + (game - 1) * cell_; }
  std::string shortName(const std::string& team) const { return runtime::left(team, static_cast<std::size_t>(cell_ - 1)); }

  // Game numbers over the columns, the away teams and the home teams under them.
  void gameColumns(ReportOutput& out) const {
    out.at(1, " #");
    out.at(4, "GAME");
    for (int g = 1; g <= games_; ++g) out.at(columnOf(g), rightAligned(g, cell_ - 1));
    out.at(kGuessColumn, "  TB");
    out.endLine();
    out.at(4, "AWAY");
    for (int g = 1; g <= games_; ++g) out.at(columnOf(g), shortName(awayTeamName(state_, week_, g)));
    out.endLine();
    out.at(4, "HOME");
    for (int g = 1; g <= games_; ++g) out.at(columnOf(g), shortName(homeTeamName(state_, week_, g)));
    out.endLine();
    out.endLine();
  }

  void printSheet(int player) {
    const scoring::Sheet sheet = scoring::readSheet(state_, player);
    out_.at(1, rightAligned(player, 2));
    out_.at(4, fitted(runtime::trimRight(playerText(state_, player, field::lastName)), kMasterNameWidth));
    for (int g = 1; g <= games_; ++g) {
      const std::int16_t pick = sheet.picks[static_cast<std::size_t>(g)];
      if (pick == scoring::kPickAway) out_.at(columnOf(g), shortName(awayTeamName(state_, week_, g)));
      if (pick == scoring::kPickHome) out_.at(columnOf(g), shortName(homeTeamName(state_, week_, g)));
    }
    if (sheet.guess) out_.at(kGuessColumn, rightAligned(*sheet.guess, 4));
    out_.endLine();
  }

  const SharedState& state_;
  int week_;
  int games_;
  int cell_;
  PagedReport report_;
  ReportOutput& out_;
};

}  // namespace

void printWeekResults(Program& program) {
  const scoring::Refusable<WeekScore> score = scoring::scoreWeek(program.state, scoring::heldWeek(program.state));
  if (!score) {
    tellOnStatusLine(program, score.reason());
    return;
  }
  StatusLineKept kept(program);
  WeekResultsReport(program, *score).print();
}

void printSeasonStandings(Program& program) {
  StatusLineKept kept(program);
  printStandings(program);
}

void printMasterPickSheet(Program& program) {
  const int week = scoring::heldWeek(program.state);
  if (const std::string why = scoring::heldWeekProblem(program.state, week); !why.empty()) {
    tellOnStatusLine(program, why);
    return;
  }
  StatusLineKept kept(program);
  MasterPickSheet(program, week).print();
}

}  // namespace poolsheets
