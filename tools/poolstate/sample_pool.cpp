// The sample pool: a recognisable season of 32 teams and an office's worth of
// players, five weeks in. Week 4 is closed with its results into the players'
// records; week 5 holds most players' sheets and the results of the games
// played so far. Everything is fixed data or derived from it, so two runs give
// the same file.

#include <algorithm>
#include <chrono>
#include <vector>

#include "poolstate/pool_setup.h"
#include "scoring/closing.h"
#include "scoring/held_week.h"
#include "state/player_table.h"
#include "state/schedule.h"

namespace poolsheets::tools {

namespace {

// Team numbers are 1..32 in this order. Names fit the sheets' 12 columns.
constexpr const char* kTeams[kSampleTeams] = {
    "Atlanta",     "Baltimore",  "Boston",      "Buffalo",      "Charlotte",    "Chicago",
    "Cincinnati",  "Cleveland",  "Dallas",      "Denver",       "Detroit",      "Green Bay",
    "Houston",     "Indianapolis", "Jacksonville", "Kansas City", "Las Vegas",  "Los Angeles",
    "Miami",       "Minneapolis", "Nashville",  "New Orleans",  "New York",     "Oakland",
    "Philadelphia", "Phoenix",   "Pittsburgh",  "San Diego",    "Seattle",      "Tampa Bay",
    "Washington",  "St. Louis",
};

// Day codes of the schedule: the first digit of a date code.
enum DayCode { Monday = 1, Thursday = 4, Friday = 5, Saturday = 6, Sunday = 7 };

// How a week's games spread over the days, in slot order: the Thursday games
// first, the Monday night game last (its total points break ties).
struct WeekShape {
  int byeGames;  // pairs of teams that rest this week
  int thursday;
  int saturday;
  int monday;
};

constexpr WeekShape kWeekShapes[kSampleWeeks] = {
    {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1},  // weeks 1-4
    {2, 1, 0, 1}, {2, 1, 0, 1}, {2, 1, 0, 1}, {2, 1, 0, 1},  // weeks 5-8
    {2, 1, 0, 1}, {2, 1, 0, 1}, {1, 1, 0, 1}, {1, 3, 0, 1},  // weeks 9-12, 12: Thanksgiving
    {1, 1, 0, 1}, {1, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 0, 1},  // weeks 13-16
    {0, 1, 0, 1}, {0, 0, 2, 0},                              // weeks 17-18
};

struct Game {
  int away;
  int home;
};

// Round-robin positions are spread over the team numbers so that the
// opening weeks do not look alphabetical.
int teamAt(int position) { return (position * 13 + 5) % kSampleTeams + 1; }

// Round r of a round robin of the 32 teams (circle method): every team plays
// once, and no two rounds repeat a game.
std::vector<Game> roundRobinRound(int round) {
  constexpr int n = kSampleTeams;
  std::vector<int> circle(n);
  circle[0] = 0;
  for (int i = 1; i < n; ++i) circle[i] = 1 + (i - 1 + round) % (n - 1);
  std::vector<Game> games;
  for (int i = 0; i < n / 2; ++i) {
    int a = teamAt(circle[i]);
    int b = teamAt(circle[n - 1 - i]);
    // Alternate home fields so that no team stays home or away all season.
    if ((round + i) % 2 == 0) games.push_back({a, b});
    else games.push_back({b, a});
  }
  return games;
}

bool plays(const Game& g, int team) { return g.away == team || g.home == team; }
int opponent(const Game& g, int team) { return g.away == team ? g.home : g.away; }

// Teams 1 and 2 rest together, then 3 and 4, and so on: every team has one
// bye week. The two opponents left without a game meet each other instead.
void restPair(std::vector<Game>& games, int a, int b) {
  auto gameOf = [&](int team) {
    for (std::size_t i = 0; i < games.size(); ++i)
      if (plays(games[i], team)) return i;
    return games.size();
  };
  const std::size_t ga = gameOf(a);
  if (opponent(games[ga], a) == b) {
    games.erase(games.begin() + static_cast<std::ptrdiff_t>(ga));
    return;
  }
  const std::size_t gb = gameOf(b);
  const int x = opponent(games[ga], a);
  const int y = opponent(games[gb], b);
  games[ga] = {x, y};
  games.erase(games.begin() + static_cast<std::ptrdiff_t>(gb));
}

// Thanksgiving: Detroit and Dallas play at home in the early Thursday slots.
constexpr int kDetroit = 11;
constexpr int kDallas = 9;

void thanksgivingHosts(std::vector<Game>& games) {
  int front = 0;
  for (int host : {kDetroit, kDallas}) {
    for (std::size_t i = static_cast<std::size_t>(front); i < games.size(); ++i) {
      if (!plays(games[i], host)) continue;
      Game g{opponent(games[i], host), host};
      games.erase(games.begin() + static_cast<std::ptrdiff_t>(i));
      games.insert(games.begin() + front, g);
      ++front;
      break;
    }
  }
}

// Day digit, then month, day and two-digit year: 4091026 is Thursday 09-10-26.
std::int32_t dateCode(DayCode day, std::chrono::sys_days date) {
  std::chrono::year_month_day ymd{date};
  return dateCodeOf({day, static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(ymd.year()) % 100});
}

void addSchedule(SharedState& state) {
  using namespace std::chrono;
  for (int t = 0; t < kSampleTeams; ++t) state.teamNames[static_cast<std::size_t>(t + 1)] = kTeams[t];

  int restingPair = 0;
  // The season opens on the Thursday after Labor Day.
  const sys_days firstThursday = sys_days{year{2026} / September / 10};
  for (int w = 0; w < kSampleWeeks; ++w) {
    const sys_days thursday = firstThursday + days{7 * w};
    const WeekShape& shape = kWeekShapes[w];
    std::vector<Game> games = roundRobinRound(w);
    for (int b = 0; b < shape.byeGames; ++b, ++restingPair) restPair(games, 2 * restingPair + 1, 2 * restingPair + 2);
    if (shape.thursday == 3) thanksgivingHosts(games);
    const int count = static_cast<int>(games.size());
    for (int slot = 1; slot <= count; ++slot) {
      const int i = slot - 1;
      std::int32_t code;
      if (i < shape.thursday) code = dateCode(Thursday, thursday);
      else if (i < shape.thursday + shape.saturday) code = dateCode(Saturday, thursday + days{2});
      else if (i >= count - shape.monday) code = dateCode(Monday, thursday + days{4});
      else code = dateCode(Sunday, thursday + days{3});
      setGame(state, w + 1, slot, games[static_cast<std::size_t>(i)].away, games[static_cast<std::size_t>(i)].home, code);
    }
  }
}

struct SamplePlayer {
  int number;
  const char* firstName;
  const char* middleInitial;
  const char* lastName;
  const char* deptCode;
  const char* notes;
  int weekPrepaidThrough;
  bool printIndividually;
};

// Number 23 is free: that player left the pool in week 3.
constexpr SamplePlayer kPlayers[kSamplePlayers] = {
    {1, "Robert", "J", "Anderson", "ACCT", "POOL TREASURER", 17, true},
    {2, "Linda", "M", "Baker", "SALES", "", 8, true},
    {3, "Michael", "T", "Chen", "ENG", "EMAIL PICKS", 17, true},
    {4, "Patricia", "A", "Davis", "HR", "", 4, true},
    {5, "James", "R", "Edwards", "SHIP", "PAYS CASH", 6, false},
    {6, "Barbara", "L", "Foster", "ACCT", "", 17, true},
    {7, "William", "C", "Garcia", "ENG", "", 10, true},
    {8, "Susan", "K", "Harris", "SALES", "2ND SHIFT", 5, true},
    {9, "David", "P", "Iverson", "IT", "", 17, true},
    {10, "Jennifer", "S", "Johnson", "MKTG", "", 4, true},
    {11, "Richard", "E", "Kowalski", "SHIP", "PAYS CASH", 8, false},
    {12, "Karen", "D", "Lopez", "ACCT", "", 17, true},
    {13, "Thomas", "F", "Martin", "ENG", "", 5, true},
    {14, "Nancy", "B", "Nguyen", "HR", "NEW THIS YEAR", 9, true},
    {15, "Charles", "W", "O'Brien", "SALES", "", 4, true},
    {16, "Lisa", "G", "Patel", "IT", "", 17, true},
    {17, "Daniel", "H", "Quinn", "MKTG", "", 6, true},
    {18, "Betty", "J", "Robinson", "ACCT", "", 12, true},
    {19, "Mark", "A", "Schmidt", "ENG", "EMAIL PICKS", 17, true},
    {20, "Sandra", "L", "Thompson", "SALES", "", 4, true},
    {21, "Paul", "V", "Underwood", "SHIP", "NIGHT SHIFT", 7, false},
    {22, "Donna", "R", "Vasquez", "HR", "", 17, true},
    {24, "Steven", "M", "Walker", "IT", "", 5, true},
    {25, "Carol", "E", "Young", "ACCT", "", 8, true},
    {26, "Kevin", "J", "Zimmerman", "ENG", "", 17, true},
    {27, "Michelle", "T", "Brooks", "MKTG", "NEW THIS YEAR", 4, true},
    {28, "Brian", "K", "Carter", "SALES", "", 9, true},
    {29, "Dorothy", "A", "Mitchell", "EXEC", "", 17, true},
    {30, "George", "N", "Murphy", "SHIP", "PAYS CASH", 5, false},
    {31, "Sharon", "P", "Rivera", "ENG", "", 17, true},
    {32, "Edward", "S", "Campbell", "IT", "", 6, true},
    {33, "Deborah", "L", "Stewart", "ACCT", "", 4, true},
    {34, "Ronald", "C", "Morris", "EXEC", "", 17, true},
    {35, "Laura", "M", "Reed", "MKTG", "", 10, true},
    {36, "Anthony", "D", "Cook", "SHIP", "", 5, true},
    {37, "Kimberly", "R", "Bell", "SALES", "", 17, true},
};

constexpr const char* kStreets[] = {
    "Maple Avenue", "Oak Street", "Elm Drive", "Cedar Lane", "Park Road", "Lincoln Way",
    "Washington St", "Lakeview Drive", "Hillcrest Road", "Meadow Lane", "Church Street",
    "Sunset Blvd",
};

constexpr const char* kTowns[] = {
    "Springfield, IL 62704", "Chatham, IL 62629", "Rochester, IL 62563",
    "Sherman, IL 62684",     "Riverton, IL 62561", "Petersburg, IL 62675",
};

// A small deterministic spread of figures per player, so the statistics look
// like a season's and stay the same from run to run.
int spread(int playerNumber, int salt, int range) {
  unsigned x = static_cast<unsigned>(playerNumber) * 2654435761u + static_cast<unsigned>(salt) * 40503u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return static_cast<int>(x % static_cast<unsigned>(range));
}

std::string twoDigits(int n) { return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

// The figures of weeks 1 to 3 are made up; week 4 is played and closed by
// the scoring itself (see playWeekFour).
constexpr int kMadeUpWeeks = 3;
constexpr int kClosedWeek = kSampleCurrentWeek - 1;

// The money: $5 a sheet, half of the pot to 1st, 30% to 2nd, 10% to 3rd, the
// rest to the season's pot; $2 for each side option.
constexpr int kWeeklyFee = 5;
constexpr int kPrizePercents[] = {50, 30, 10};
constexpr int kOptionFee = 2;
// What weeks 1 to 3 left in the season pot.
constexpr int kMadeUpSeasonPot = 54;

void addPlayers(SharedState& state) {
  constexpr int gamesPerWeek = 16;  // weeks 1-4 have no byes
  const int weeksDone = kMadeUpWeeks;
  int highest = 1;
  for (const auto& p : kPlayers) {
    PlayerRecord r(state, p.number);
    const int n = p.number;
    r.setText(field::status, "A");
    r.setText(field::firstName, p.firstName);
    r.setText(field::middleInitial, p.middleInitial);
    r.setText(field::lastName, p.lastName);
    r.setText(field::addressLine1, std::to_string(100 + spread(n, 1, 9800)) + " " + kStreets[spread(n, 2, 12)]);
    if (n % 5 == 0) {
      r.setText(field::addressLine2, "Apt " + std::to_string(1 + spread(n, 3, 30)));
      r.setText(field::addressLine3, kTowns[spread(n, 4, 6)]);
    } else {
      r.setText(field::addressLine2, kTowns[spread(n, 4, 6)]);
    }
    r.setText(field::homePhone, "(217) 555-" + twoDigits(spread(n, 5, 100)) + twoDigits(spread(n, 6, 100)));
    r.setText(field::workPhone, "555-7000 x" + std::to_string(200 + spread(n, 7, 300)));
    r.setText(field::notes, p.notes);
    r.setText(field::deptCode, p.deptCode);
    r.setNumber(field::printIndividually, p.printIndividually ? kSet : kClear);

    // One in six missed a week; everyone else played every week so far.
    const int played = spread(n, 8, 6) == 0 ? weeksDone - 1 : weeksDone;
    const int picks = played * gamesPerWeek;
    const int right = picks * (52 + spread(n, 9, 20)) / 100;
    r.setNumber(field::ytdRight, right);
    r.setNumber(field::ytdWrong, picks - right);
    r.setNumber(field::ytdTotalPoints, right * 9 + spread(n, 10, 40));
    const int firsts = spread(n, 11, 9) == 0 ? 1 : 0;
    const int seconds = spread(n, 12, 8) == 0 ? 1 : 0;
    r.setNumber(field::ytdRegular1stCount, firsts);
    r.setNumber(field::ytdRegular1stAmount, firsts * 90);
    r.setNumber(field::ytdRegular2ndCount, seconds);
    r.setNumber(field::ytdRegular2ndAmount, seconds * 54);
    const int thirds = spread(n, 13, 10) == 0 ? 1 : 0;
    r.setNumber(field::ytdRegular3rdCount, thirds);
    r.setNumber(field::extraLong1, thirds * 18);  // the 3rd-place amount
    const int rightWins = spread(n, 14, 12) == 0 ? 1 : 0;
    r.setNumber(field::ytdRightOptionWeeks, played);
    r.setNumber(field::ytdRightOptionWins, rightWins);
    r.setNumber(field::ytdRightOptionWinnings, rightWins * 48);
    const int mondayWins = spread(n, 15, 12) == 0 ? 1 : 0;
    r.setNumber(field::ytdMondayTieWeeks, played);
    r.setNumber(field::ytdMondayTieWins, mondayWins);
    r.setNumber(field::ytdMondayTieWinnings, mondayWins * 36);
    r.setNumber(field::ytdWeeksPlayed, played);
    r.setNumber(field::lastWeekPlayed, weeksDone);
    r.setNumber(field::weekPrepaidThrough, p.weekPrepaidThrough);
    r.setNumber(field::yearsPlayed, 1 + spread(n, 16, 12));
    highest = n;
  }
  state.control(cv::highestPlayerNumber) = highest;
}

// The winner of a game of the sample season; the home team a little more often.
GameResult sampleResult(int week, int game) {
  return spread(week, 40 + game, 100) < 57 ? GameResult::HomeWon : GameResult::AwayWon;
}

// A sheet as a player fills it in: most picks right (how many depends on the
// player), the points 1 to N each once, a guess near a football total, and
// the side options for some.
scoring::Sheet sampleSheet(const SharedState& state, int player, int week) {
  scoring::Sheet sheet;
  const int games = gamesInWeek(state, week);
  const int skill = 50 + spread(player, 20, 25);
  std::vector<std::pair<int, int>> confidence;  // (how sure, game)
  for (int g = 1; g <= games; ++g) {
    const GameResult winner = sampleResult(week, g);
    const bool right = spread(player * 31 + week, 60 + g, 100) < skill;
    const bool home = (winner == GameResult::HomeWon) == right;
    sheet.picks[static_cast<std::size_t>(g)] = home ? scoring::kPickHome : scoring::kPickAway;
    confidence.push_back({spread(player * 17 + week, 80 + g, 1000) + (right ? 300 : 0), g});
  }
  std::sort(confidence.begin(), confidence.end());
  for (std::size_t i = 0; i < confidence.size(); ++i)
    sheet.points[static_cast<std::size_t>(confidence[i].second)] = static_cast<std::int16_t>(i + 1);
  sheet.guess = 31 + spread(player + week, 21, 30);
  sheet.gamesRightOption = spread(player + week, 22, 3) != 0;
  sheet.mondayTieOption = spread(player + week, 23, 2) == 0;
  return sheet;
}

// Week 4: every player's sheet, every result and the Monday night total, then
// closed as the pool manager closes it.
void playWeekFour(SharedState& state) {
  state.control(cv::picksWeek) = kClosedWeek;
  for (const auto& p : kPlayers) scoring::writeSheet(state, p.number, sampleSheet(state, p.number, kClosedWeek));
  for (int g = 1; g <= gamesInWeek(state, kClosedWeek); ++g) setGameResult(state, kClosedWeek, g, sampleResult(kClosedWeek, g));
  setTieBreakerTotal(state, kClosedWeek, 44);
  state = scoring::closeWeek(state, kClosedWeek).value();
}

// Week 5 under way: sheets of all but a few players, and the results of the
// Thursday game and the early Sunday games.
void startWeekFive(SharedState& state) {
  state = scoring::startWeekPicks(state, kSampleCurrentWeek).value();
  for (const auto& p : kPlayers)
    if (spread(p.number, 24, 7) != 0)
      scoring::writeSheet(state, p.number, sampleSheet(state, p.number, kSampleCurrentWeek));
  for (int g = 1; g <= 8; ++g) setGameResult(state, kSampleCurrentWeek, g, sampleResult(kSampleCurrentWeek, g));
}

}  // namespace

void addSamplePool(SharedState& state, const std::string& reportDirectory) {
  state.control(cv::currentWeek) = kSampleCurrentWeek;
  state.control(cv::weeksInSeason) = kSampleWeeks;
  state.control(cv::slotsPerWeek) = kSampleSlots;
  state.control(cv::pointsColumn) = kSet;
  state.control(cv::gamesRightOption) = kSet;
  state.control(cv::mondayTieOption) = kSet;
  state.control(cv::poolNumber) = kSamplePoolNumber;
  state.control(cv::mondayNightTieBreaker) = kSet;
  state.control(cv::firstGameNotice) = kSet;
  state.control(cv::reportToFile) = 1;
  state.sharedTexts[text::reportTitle] = "ACME CORP OFFICE POOL";
  state.sharedTexts[text::reportDirectory] = reportDirectory;
  state.control(cv::weeklyFee) = kWeeklyFee;
  state.control(cv::firstPrizePercent) = kPrizePercents[0];
  state.control(cv::secondPrizePercent) = kPrizePercents[1];
  state.control(cv::thirdPrizePercent) = kPrizePercents[2];
  state.control(cv::gamesRightOptionFee) = kOptionFee;
  state.control(cv::mondayTieOptionFee) = kOptionFee;
  state.control(cv::seasonPot) = kMadeUpSeasonPot;
  addSchedule(state);
  addPlayers(state);
  playWeekFour(state);
  startWeekFive(state);
}

}  // namespace poolsheets::tools
