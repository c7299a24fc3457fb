#include "poolstate/schedule_csv.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <set>

#include "picksheets/schedule.h"
#include "poolstate/text_escapes.h"

namespace poolsheets::tools {

namespace {

namespace chr = std::chrono;

constexpr int kLastWeek = kWeeks - 1;       // 21
constexpr int kLastSlot = kSlots - 1;       // 18
constexpr int kLastTeam = kTeams - 1;       // 400
constexpr std::size_t kNameWidth = 12;      // what a sheet prints of a name

std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// YYYY-MM-DD, or M/D/YYYY as US spreadsheets write it.
std::optional<chr::year_month_day> parseDate(std::string_view text) {
  int y = 0, m = 0, d = 0;
  auto parts = [&](char separator, int& a, int& b, int& c) {
    const auto one = text.find(separator);
    const auto two = one == std::string_view::npos ? one : text.find(separator, one + 1);
    if (two == std::string_view::npos) return false;
    auto pa = wholeNumber(text.substr(0, one));
    auto pb = wholeNumber(text.substr(one + 1, two - one - 1));
    auto pc = wholeNumber(text.substr(two + 1));
    if (!pa || !pb || !pc) return false;
    a = *pa, b = *pb, c = *pc;
    return true;
  };
  if (text.size() == 10 && text[4] == '-') {
    if (!parts('-', y, m, d)) return std::nullopt;
  } else if (text.find('/') != std::string_view::npos) {
    if (!parts('/', m, d, y) || text.size() - text.rfind('/') != 5) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  chr::year_month_day date{chr::year{y}, chr::month{static_cast<unsigned>(m)}, chr::day{static_cast<unsigned>(d)}};
  if (!date.ok() || y < 1900 || y > 2099) return std::nullopt;
  return date;
}

// Minutes after midnight of "20:15", "8:20", "13:00:00" or "8:20 PM"; -1 for
// no time, which sorts before every time of the day.
std::optional<int> parseTime(std::string_view text) {
  if (text.empty()) return -1;
  enum { Clock24, Am, Pm } clock = Clock24;
  std::string lower = lowerAscii(text);
  if (lower.ends_with("am") || lower.ends_with("pm")) {
    clock = lower.ends_with("am") ? Am : Pm;
    lower = trimmed(lower.substr(0, lower.size() - 2));
  }
  const auto colon = lower.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(lower).substr(colon + 1);
  if (rest.size() == 5 && rest[2] == ':') rest = rest.substr(0, 2);  // seconds
  auto h = wholeNumber(std::string_view(lower).substr(0, colon));
  auto m = wholeNumber(rest);
  if (!h || !m || rest.size() != 2 || *m < 0 || *m > 59) return std::nullopt;
  if (clock != Clock24) {
    if (*h < 1 || *h > 12) return std::nullopt;
    *h = *h % 12 + (clock == Pm ? 12 : 0);
  } else if (*h < 0 || *h > 23) {
    return std::nullopt;
  }
  return *h * 60 + *m;
}

bool printableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; });
}

// What is wrong with a name a sheet is to print, or "".
std::string nameProblem(const std::string& name, const std::string& text) {
  const std::string shown = "\"" + messageText(name) + "\"";
  const std::string mapped = name == text ? "" : " (given for \"" + messageText(text) + "\")";
  if (!printableAscii(name)) return "team " + shown + mapped + " holds a character that is not printable ASCII";
  if (name.size() > kNameWidth)
    return "team " + shown + mapped + " is longer than 12 characters, what a pick sheet prints (--teams maps it to a shorter name)";
  return "";
}

struct Game {
  int line;
  int week;
  chr::sys_days date;
  int time;
  std::string away;
  std::string home;
};

// --teams: the schedule's texts to the names to print.
std::map<std::string, std::string> readTeamMap(const ScheduleImport& import, CsvProblems& problems) {
  std::map<std::string, std::string> names;
  auto table = readCsv(*import.teams, problems);
  if (!table) return names;
  const auto team = table->column({"team"});
  const auto name = table->column({"name"});
  if (!team || !name) {
    problems.add(table->headerLine, std::string("no \"") + (team ? "name" : "team") + "\" column (--teams takes the columns team and name)");
    return names;
  }
  std::map<std::string, int> lineOf;
  for (const auto& row : table->rows) {
    const std::string text = trimmed(row.at(team));
    const std::string printed = trimmed(row.at(name));
    if (text.empty() || printed.empty()) {
      problems.add(row.line, "a team and its name are both needed");
      continue;
    }
    if (lineOf.contains(text) && names[text] != printed) {
      problems.add(row.line, "team \"" + messageText(text) + "\" is mapped already on line " + std::to_string(lineOf[text]));
      continue;
    }
    lineOf[text] = row.line;
    names[text] = printed;
  }
  return names;
}

std::string caseless(const std::string& s) { return lowerAscii(s); }

}  // namespace

std::int32_t gameDateCode(int year, int month, int day) {
  const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                chr::day{static_cast<unsigned>(day)}};
  const unsigned isoDay = chr::weekday{chr::sys_days{ymd}}.iso_encoding();  // Monday 1 .. Sunday 7
  return static_cast<std::int32_t>(isoDay) * 1000000 + month * 10000 + day * 100 + year % 100;
}

std::optional<ScheduleImported> importSchedule(SharedState& state, const ScheduleImport& import,
                                               std::vector<std::string>& problems) {
  CsvProblems bad{import.csvName, {}};
  CsvProblems badTeams{import.teamsName, {}};
  std::map<std::string, std::string> teamMap;
  if (import.teams) teamMap = readTeamMap(import, badTeams);

  auto finish = [&]() -> std::optional<ScheduleImported> {
    problems = badTeams.lines;
    problems.insert(problems.end(), bad.lines.begin(), bad.lines.end());
    return std::nullopt;
  };

  auto table = readCsv(import.csv, bad);
  if (!table) return finish();
  const auto week = table->column({"week"});
  const auto date = table->column({"date", "gameday"});
  const auto away = table->column({"away", "away_team", "visitor"});
  const auto home = table->column({"home", "home_team"});
  const auto time = table->column({"time", "gametime"});
  const auto season = table->column({"season"});
  const auto gameType = table->column({"game_type"});
  for (auto [column, name] : {std::pair{week, "week"}, std::pair{date, "date"}, std::pair{away, "away"},
                              std::pair{home, "home"}})
    if (!column) bad.add(table->headerLine, std::string("no \"") + name + "\" column");
  if (import.season && !season) bad.add(table->headerLine, "--season needs a \"season\" column");
  if (!bad.empty() || !badTeams.empty()) return finish();

  // The rows of the season asked for, regular-season games only.
  std::vector<const CsvRow*> rows;
  std::optional<std::string> onlySeason;
  for (const auto& row : table->rows) {
    if (gameType && lowerAscii(trimmed(row.at(gameType))) != "reg") continue;
    if (season) {
      const std::string s = trimmed(row.at(season));
      if (import.season) {
        if (wholeNumber(s) != import.season) continue;
      } else if (!onlySeason) {
        onlySeason = s;
      } else if (*onlySeason != s) {
        bad.add(row.line, "season \"" + messageText(s) + "\" after season \"" + messageText(*onlySeason) +
                              "\" (--season picks one)");
        return finish();
      }
    }
    rows.push_back(&row);
  }
  if (rows.empty()) {
    bad.add(table->headerLine, import.season ? "no regular-season games of season " + std::to_string(*import.season)
                                             : "no games");
    return finish();
  }

  std::vector<Game> games;
  for (const CsvRow* row : rows) {
    Game g{row->line, 0, {}, -1, {}, {}};
    const std::string weekText = trimmed(row->at(week));
    auto w = wholeNumber(weekText);
    if (!w || *w < 1) bad.add(row->line, "week \"" + messageText(weekText) + "\" is not a week number 1 to 21");
    else if (*w > kLastWeek) bad.add(row->line, "week " + weekText + ": a season has at most 21 weeks");
    else g.week = *w;
    const std::string dateText = trimmed(row->at(date));
    auto d = parseDate(dateText);
    if (!d) bad.add(row->line, "date \"" + messageText(dateText) + "\" is not a date (YYYY-MM-DD or M/D/YYYY)");
    else g.date = chr::sys_days{*d};
    const std::string timeText = trimmed(row->at(time));
    auto t = parseTime(timeText);
    if (!t) bad.add(row->line, "time \"" + messageText(timeText) + "\" is not a time of day (20:15 or 8:15 PM)");
    else g.time = *t;
    bool teamsGood = true;
    for (auto [column, side, name] : {std::tuple{away, "away", &g.away}, std::tuple{home, "home", &g.home}}) {
      const std::string text = trimmed(row->at(column));
      if (text.empty()) {
        bad.add(row->line, std::string("no ") + side + " team");
        teamsGood = false;
        continue;
      }
      auto mapped = teamMap.find(text);
      *name = mapped == teamMap.end() ? text : mapped->second;
      if (std::string problem = nameProblem(*name, text); !problem.empty()) {
        bad.add(row->line, problem);
        teamsGood = false;
      }
    }
    if (teamsGood && g.away == g.home) bad.add(row->line, "team \"" + messageText(g.away) + "\" plays itself");
    games.push_back(std::move(g));
  }
  if (!bad.empty()) return finish();

  // Slots follow the date, then the time, then the order of the file.
  std::stable_sort(games.begin(), games.end(), [](const Game& a, const Game& b) {
    if (a.week != b.week) return a.week < b.week;
    if (a.date != b.date) return a.date < b.date;
    return a.time < b.time;
  });
  std::map<int, int> gamesOfWeek;
  std::map<std::pair<int, std::string>, int> playsIn;  // (week, team) -> line
  for (const Game& g : games) {
    if (++gamesOfWeek[g.week] == kLastSlot + 1)
      bad.add(g.line, "week " + std::to_string(g.week) + " has more than 18 games");
    for (const std::string* team : {&g.away, &g.home}) {
      auto [at, first] = playsIn.try_emplace({g.week, *team}, g.line);
      if (!first)
        bad.add(g.line, "team \"" + messageText(*team) + "\" plays twice in week " + std::to_string(g.week) +
                            " (also on line " + std::to_string(at->second) + ")");
    }
  }
  if (!bad.empty()) return finish();

  // Names the pool knows keep their numbers; new ones take the free numbers
  // from 1 up, in alphabetical order.
  TeamNames names = state.teamNames;
  std::map<std::string, int> numberOf;
  for (int t = kLastTeam; t >= 1; --t)
    if (!names[static_cast<std::size_t>(t)].empty()) numberOf[names[static_cast<std::size_t>(t)]] = t;
  std::set<std::string> scheduled;
  for (const Game& g : games) scheduled.insert({g.away, g.home});
  std::vector<std::string> newTeams;
  for (const auto& name : scheduled)
    if (!numberOf.contains(name)) newTeams.push_back(name);
  std::stable_sort(newTeams.begin(), newTeams.end(),
                   [](const std::string& a, const std::string& b) { return caseless(a) < caseless(b); });
  std::size_t next = 0;
  for (int t = 1; t <= kLastTeam && next < newTeams.size(); ++t) {
    if (!names[static_cast<std::size_t>(t)].empty()) continue;
    names[static_cast<std::size_t>(t)] = newTeams[next];
    numberOf[newTeams[next++]] = t;
  }
  if (next < newTeams.size()) {
    bad.add(table->headerLine, std::to_string(scheduled.size()) + " teams: more than the 400 team numbers hold (" +
                                   std::to_string(newTeams.size() - next) + " new teams find no free number)");
    return finish();
  }

  SharedState result = state;
  result.scheduleTable = ScheduleTable{};
  int lastWeek = 0, mostGames = 0;
  std::map<int, int> slot;
  for (const Game& g : games) {
    const int s = ++slot[g.week];
    const chr::year_month_day ymd{g.date};
    result.schedule(g.week, s, 1) = numberOf[g.away];
    result.schedule(g.week, s, 2) = numberOf[g.home];
    result.schedule(g.week, s, 3) = gameDateCode(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                                          static_cast<int>(static_cast<unsigned>(ymd.day())));
    lastWeek = std::max(lastWeek, g.week);
    mostGames = std::max(mostGames, s);
  }
  result.teamNames = std::move(names);
  result.control(cv::weeksInSeason) = lastWeek;
  result.control(cv::slotsPerWeek) = mostGames;
  state = std::move(result);
  return ScheduleImported{static_cast<int>(games.size()), static_cast<int>(slot.size()),
                          static_cast<int>(scheduled.size())};
}

std::string exportSchedule(const SharedState& state) {
  std::string out = csvLine({"week", "date", "day", "time", "away", "home"});
  for (int w = 1; w <= weeksInSeason(state); ++w) {
    for (int g = 1; g <= gamesInWeek(state, w); ++g) {
      const int day = dayCode(state, w, g);
      // "MM-DD-YY" back to a full date: of the two centuries a pool may run
      // in, the one whose calendar puts the date on the game's day.
      std::string date;
      const std::string pairs = gameDateText(state, w, g);
      int m = 0, d = 0, y = 0;
      if (pairs.size() == 8 && std::sscanf(pairs.c_str(), "%2d-%2d-%2d", &m, &d, &y) == 3) {
        for (int century : {2000, 1900}) {
          const chr::year_month_day ymd{chr::year{century + y}, chr::month{static_cast<unsigned>(m)},
                                        chr::day{static_cast<unsigned>(d)}};
          if (!ymd.ok()) break;
          char text[16];
          std::snprintf(text, sizeof text, "%04d-%02d-%02d", century + y, m, d);
          if (date.empty()) date = text;
          if (static_cast<int>(chr::weekday{chr::sys_days{ymd}}.iso_encoding()) == day) {
            date = text;
            break;
          }
        }
      }
      out += csvLine({std::to_string(w), date, std::to_string(day), "", awayTeamName(state, w, g),
                      homeTeamName(state, w, g)});
    }
  }
  return out;
}

}  // namespace poolsheets::tools
