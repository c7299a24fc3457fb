/*
 * Reads schedule files and team-map files in CSV form into the stored schedule, and writes the
 * schedule back out as CSV. importSchedule runs three steps in order. parseSchedule reads the rows
 * into ParsedGame values with checked weeks, dates and times. checkSchedule turns team texts into
 * printable code page 437 names, orders and numbers the games and builds a SchedulePlan that
 * carries over weeks already scored. applySchedule then copies the plan into the state. Each step
 * collects every problem it finds and returns nothing if the shared count grew, so the state is
 * written only when the whole file passes.
 */
#include "poolstate/schedule_csv.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <set>
#include <tuple>

#include "picksheets/schedule.h"
#include "state/schedule.h"
#include "poolstate/cp437_text.h"
#include "poolstate/text_escapes.h"
#include "runtime/text.h"
#include "state/schedule.h"

namespace poolsheets::tools {

namespace {

namespace chr = std::chrono;

// Longer names are refused, or cut when --truncate is given.
constexpr std::size_t kNameWidth = 12;      // what a sheet prints of a name

// YYYY-MM-DD, or M/D/YYYY as US spreadsheets write it.
std::optional<chr::year_month_day> parseDate(std::string_view text) {
  int y = 0, m = 0, d = 0;
  // Splits at the first two separators into three whole numbers; fewer than two separators, or a
  // part that is not a whole number, fails.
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
  // The ISO form is told apart by its length of 10 and a dash at index 4; otherwise any slash
  // picks the US form, whose year must be the 4 characters after the last slash.
  if (text.size() == 10 && text[4] == '-') {
    if (!parts('-', y, m, d)) return std::nullopt;
  } else if (text.find('/') != std::string_view::npos) {
    if (!parts('/', m, d, y) || text.size() - text.rfind('/') != 5) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // Month and day are range-checked before building the chrono date; date.ok() then refuses a day
  // past the month's end, such as 2/30/2026.
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  chr::year_month_day date{chr::year{y}, chr::month{static_cast<unsigned>(m)}, chr::day{static_cast<unsigned>(d)}};
  // Years run 1900 to 2099, the two centuries exportSchedule tries when it turns a two-digit year
  // back into a full date.
  if (!date.ok() || y < 1900 || y > 2099) return std::nullopt;
  return date;
}

// Minutes after midnight of "20:15", "8:20", "13:00:00" or "8:20 PM"; -1 for
// no time, which sorts before every time of the day.
std::optional<int> parseTime(std::string_view text) {
  // An empty cell is accepted, and in checkSchedule's sort such games come before timed games of
  // the same date.
  if (text.empty()) return -1;
  enum { Clock24, Am, Pm } clock = Clock24;
  std::string lower = lowerAscii(text);
  // The suffix is matched after lower-casing, so "PM" and "pm" both work, and a space before it is
  // trimmed.
  if (lower.ends_with("am") || lower.ends_with("pm")) {
    clock = lower.ends_with("am") ? Am : Pm;
    lower = trimmed(lower.substr(0, lower.size() - 2));
  }
  const auto colon = lower.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(lower).substr(colon + 1);
  // Seconds are dropped: "13:00:00" leaves rest as "00".
  if (rest.size() == 5 && rest[2] == ':') rest = rest.substr(0, 2);  // seconds
  auto h = wholeNumber(std::string_view(lower).substr(0, colon));
  auto m = wholeNumber(rest);
  // The minutes must be exactly two digits, so "8:5" is refused.
  if (!h || !m || rest.size() != 2 || *m < 0 || *m > 59) return std::nullopt;
  if (clock != Clock24) {
    // Twelve-hour hours must be 1 to 12; h % 12 maps 12 AM to 0 and 12 PM to 12, so "8:20 PM"
    // gives 20 * 60 + 20 = 1220.
    if (*h < 1 || *h > 12) return std::nullopt;
    *h = *h % 12 + (clock == Pm ? 12 : 0);
  } else if (*h < 0 || *h > 23) {
    return std::nullopt;
  }
  return *h * 60 + *m;
}

// A team's name as the sheets print it, or the problem with it.
struct TeamName {
  std::string bytes;  // code page 437
  // Set when --truncate shortened the name, so checkSchedule can catch two names that cut to the
  // same bytes.
  bool cut = false;
  // A remark on transliteration or cutting, which goes into the summary's notes and does not stop
  // the import.
  std::string note;
  // When set, checkSchedule reports it as a problem instead of using the name.
  std::string problem;
};

// text is the name to print (the mapped name or the schedule's own text) and given is the schedule
// text it stands for; messages name both when they differ.
TeamName teamName(const std::string& text, const std::string& given, const ScheduleImport& import) {
  TeamName out;
  const std::string shown = "team " + quotedValue(text) + (text == given ? "" : " (given for " + quotedValue(given) + ")");
  // folds lists the replacements made when import.transliterate allows them; each is named in the
  // note.
  Cp437Text converted = cp437FromUtf8(text, import.transliterate);
  if (!converted.refusal.empty()) {
    out.problem = shown + " " + converted.refusal;
    return out;
  }
  out.bytes = std::move(converted.bytes);
  std::string notes;
  for (const auto& f : converted.folds) notes += (notes.empty() ? "transliterated " : ", ") + f;
  // The length counts code page 437 bytes, one per printed character, so a 13-character name is
  // over.
  if (out.bytes.size() > kNameWidth) {
    const std::string length = std::to_string(out.bytes.size()) + " characters, a pick sheet prints 12";
    if (!import.truncate) {
      out.problem = shown + ": " + length + " (--teams maps it to a shorter name, --truncate cuts it)";
      return out;
    }
    // Trailing spaces left by the cut are removed: "Kansas City Chiefs" cut at 12 is "Kansas City
    // " and ends as "Kansas City".
    out.bytes = runtime::trimRight(out.bytes.substr(0, kNameWidth));
    out.cut = true;
    notes += (notes.empty() ? "" : "; ") + std::string("cut to 12 characters (") + length + ")";
  }
  // Checked after cutting, so a name of only spaces is refused even with --truncate.
  if (out.bytes.empty()) out.problem = shown + " is blank";
  if (!notes.empty()) out.note = shown + " becomes \"" + shownCp437(out.bytes) + "\": " + notes;
  return out;
}

// What the pool has scored stays with the games it was scored on: a week
// whose games the file leaves as they are keeps its results (item 0 of each
// game) and its slot 0 (total, tie-breaker game, fingerprint, flags), and
// week 0 keeps what the last close changed. A week the file changes must have
// nothing of the kind: its results would then belong to other games, and the
// picks held for it to another sheet.
void keepScoredWeeks(const SharedState& state, const ParsedSchedule& parsed, SchedulePlan& plan, CsvProblems& bad) {
  auto at = [](ScheduleTable& table, int week, int slot, int item) -> std::int32_t& {
    return table[scheduleIndex(week, slot, item)];
  };
  // The week 0 slot is copied item by item over whatever the fresh plan holds there.
  for (int item = 0; item < kItems; ++item)
    at(plan.table, sched::keptWeek, sched::weekSlot, item) =
        scheduleItem(state, sched::keptWeek, sched::weekSlot, item);
  // A week counts as the same only if every slot up to kMaxGames matches on away team, home team
  // and date code, empty slots included, so adding, dropping or moving a game changes it.
  for (int week = 1; week <= kMaxWeeks; ++week) {
    bool same = true;
    for (int slot = 1; slot <= kMaxGames && same; ++slot)
      for (int item : {sched::awayTeam, sched::homeTeam, sched::dateCode})
        same = same && at(plan.table, week, slot, item) == scheduleItem(state, week, slot, item);
    // The plan's table came from the file alone, so an unchanged week gets its result items and
    // its whole week slot back from the state.
    if (same) {
      for (int slot = 1; slot <= kMaxGames; ++slot)
        at(plan.table, week, slot, sched::result) = scheduleItem(state, week, slot, sched::result);
      for (int item = 0; item < kItems; ++item)
        at(plan.table, week, sched::weekSlot, item) = scheduleItem(state, week, sched::weekSlot, item);
      continue;
    }
    std::string why;
    bool results = false;
    // Any non-zero result item in any slot counts as a result.
    for (int slot = 1; slot <= kMaxGames; ++slot) results = results || scheduleItem(state, week, slot, sched::result) != 0;
    // The first reason in this order is reported: closed, then held picks, then results, then a
    // total.
    if (isWeekClosed(state, week)) why = "is closed";
    else if (state.control(cv::picksWeek) == week) why = "holds the players' picks";
    else if (results) why = "has results";
    else if (tieBreakerTotal(state, week)) why = "has a tie-breaker total";
    // A changed week with no picks, results or total takes its new games without a message.
    if (why.empty()) continue;
    // The line of the week's first game in the file, or the header when the
    // file drops the week.
    int line = parsed.headerLine;
    for (const ParsedGame& g : parsed.games)
      if (g.week == week) {
        line = g.line;
        break;
      }
    bad.add(line, "week " + std::to_string(week) + " " + why + " and the file changes its games (a week keeps its games once it has "
                      "picks or results; new-season starts afresh)");
  }
}

}  // namespace

void readTeamMap(std::string_view teams, std::map<std::string, MappedName>& teamMap, CsvProblems& problems) {
  auto table = readCsv(teams, problems);
  if (!table) return;
  // Only problems added by the two column lookups stop here; a column that is simply missing gets
  // its own message below.
  const std::size_t before = problems.list.count();
  const auto team = columnOnce(*table, {"team"}, problems);
  const auto name = columnOnce(*table, {"name"}, problems);
  if (problems.list.count() != before) return;
  // When both columns are missing, the message names "team".
  if (!team || !name) {
    problems.add(table->headerLine, std::string("no \"") + (team ? "name" : "team") + "\" column (--teams takes the columns team and name)");
    return;
  }
  for (const auto& row : table->rows) {
    const std::string text = trimmed(unguardedCell(row.at(team)));
    const std::string printed = trimmed(unguardedCell(row.at(name)));
    if (text.empty() || printed.empty()) {
      problems.add(row.line, "a team and its name are both needed");
      continue;
    }
    // The first line of each text wins; a later line with the same name is a harmless repeat, and
    // one with a different name is a problem naming the first line.
    auto [at, first] = teamMap.try_emplace(text, MappedName{printed, row.line});
    if (!first && at->second.name != printed)
      problems.add(row.line, "team " + quotedValue(text) + " is mapped already on line " + std::to_string(at->second.line));
  }
}

// The year, month and day must form a valid date; checkSchedule passes dates that parseDate has
// already checked.
std::int32_t gameDateCode(int year, int month, int day) {
  const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                chr::day{static_cast<unsigned>(day)}};
  // iso_encoding numbers Monday 1 to Sunday 7, the same digits a date code starts with: 2026-09-10
  // is a Thursday, day 4.
  const unsigned isoDay = chr::weekday{chr::sys_days{ymd}}.iso_encoding();  // Monday 1 .. Sunday 7
  return dateCodeOf({static_cast<int>(isoDay), month, day, year % 100});
}

std::optional<ParsedSchedule> parseSchedule(const ScheduleImport& import, ImportProblems& problems) {
  CsvProblems bad{import.csvName, problems};
  CsvProblems badTeams{import.teamsName, problems};
  // Progress is measured on the shared problems count, so a problem in the teams file also stops
  // the import here.
  const std::size_t before = problems.count();
  ParsedSchedule parsed;
  if (import.teams) readTeamMap(*import.teams, parsed.teamMap, badTeams);

  auto table = readCsv(import.csv, bad);
  if (!table) return std::nullopt;
  const auto week = columnOnce(*table, {"week"}, bad);
  const auto date = columnOnce(*table, {"date", "gameday"}, bad);
  const auto away = columnOnce(*table, {"away", "away_team", "visitor"}, bad);
  const auto home = columnOnce(*table, {"home", "home_team"}, bad);
  const auto time = columnOnce(*table, {"time", "gametime"}, bad);
  const auto season = columnOnce(*table, {"season"}, bad);
  const auto gameType = columnOnce(*table, {"game_type"}, bad);
  // Week, date, away and home are required; time, season and game_type may be missing.
  for (auto [column, name] : {std::pair{week, "week"}, std::pair{date, "date"}, std::pair{away, "away"},
                              std::pair{home, "home"}})
    if (!column) bad.add(table->headerLine, std::string("no \"") + name + "\" column");
  if (import.season && !season) bad.add(table->headerLine, "--season needs a \"season\" column");
  if (problems.count() != before) return std::nullopt;
  parsed.headerLine = table->headerLine;

  // The rows of the season asked for, regular-season games only.
  const auto seasonGames = seasonRows(*table, gameType, season, import.season, bad);
  if (!seasonGames) return std::nullopt;
  const std::vector<const CsvRow*>& rows = *seasonGames;
  if (rows.empty()) {
    bad.add(table->headerLine, import.season ? "no regular-season games of season " + std::to_string(*import.season)
                                             : "no games");
    return std::nullopt;
  }

  for (const CsvRow* row : rows) {
    ParsedGame g;
    g.line = row->line;
    const std::string weekText = trimmed(row->at(week));
    auto w = wholeNumber(weekText);
    // A bad cell is reported and the row is still kept, so one pass names every bad cell; the
    // count check after the loop then refuses the file.
    if (!w || *w < 1) bad.add(row->line, "week " + quotedValue(weekText) + " is not a week number 1 to 21");
    else if (*w > kMaxWeeks) bad.add(row->line, "week " + weekText + ": a season has at most 21 weeks");
    else g.week = *w;
    const std::string dateText = trimmed(row->at(date));
    auto d = parseDate(dateText);
    if (!d) bad.add(row->line, "date " + quotedValue(dateText) + " is not a date (YYYY-MM-DD or M/D/YYYY)");
    else g.date = chr::sys_days{*d};
    const std::string timeText = trimmed(row->at(time));
    auto t = parseTime(timeText);
    if (!t) bad.add(row->line, "time " + quotedValue(timeText) + " is not a time of day (20:15 or 8:15 PM)");
    else g.time = *t;
    // The same trimming and unguarding is used here as for the teams file, so the map keys match
    // these texts.
    for (auto [column, side, text] : {std::tuple{away, "away", &g.away}, std::tuple{home, "home", &g.home}}) {
      *text = trimmed(unguardedCell(row->at(column)));
      if (text->empty()) bad.add(row->line, std::string("no ") + side + " team");
    }
    parsed.games.push_back(std::move(g));
  }
  if (problems.count() != before) return std::nullopt;
  return parsed;
}

std::optional<SchedulePlan> checkSchedule(const SharedState& state, const ParsedSchedule& parsed,
                                          const ScheduleImport& import, ImportProblems& problems) {
  CsvProblems bad{import.csvName, problems};
  CsvProblems badTeams{import.teamsName, problems};
  const std::size_t before = problems.count();
  SchedulePlan plan;

  // Each name once: a name of the teams file on its line there, a text of
  // the schedule that the file does not map on the first line it is on.
  std::map<std::string, TeamName> nameOf;  // the schedule's text -> the name
  std::map<std::string, std::string> cutFrom;  // a cut name -> the text it came from
  // take converts one name and reports its problem or note against the file and line it came from,
  // then records it under the schedule text even when it failed, so each text is converted once.
  auto take = [&](const std::string& text, const std::string& given, int line, CsvProblems& where) {
    TeamName name = teamName(text, given, import);
    if (!name.problem.empty()) {
      where.add(line, name.problem);
    } else {
      if (!name.note.empty()) plan.summary.notes.push_back(where.fileName + ":" + std::to_string(line) + ": " + name.note);
      if (name.cut) {
        // Two different texts that cut to the same 12 bytes would become one team, so they are
        // refused.
        auto [at, first] = cutFrom.try_emplace(name.bytes, text);
        if (!first && at->second != text)
          where.add(line, "teams " + quotedValue(at->second) + " and " + quotedValue(text) + " both become \"" +
                              shownCp437(name.bytes) + "\" when cut (--teams names them apart)");
      }
    }
    nameOf[given] = std::move(name);
  };
  std::map<std::string, TeamName> mappedName;  // the teams file's names, checked once
  // The mapped names are converted first, each distinct printed name once: two codes mapped to
  // "Dallas" share one conversion and one note.
  for (const auto& [text, mapped] : parsed.teamMap) {
    auto known = mappedName.find(mapped.name);
    if (known != mappedName.end()) {
      nameOf[text] = known->second;
      continue;
    }
    take(mapped.name, text, mapped.line, badTeams);
    mappedName[mapped.name] = nameOf[text];
  }
  // Texts the map does not cover are converted as written.
  for (const ParsedGame& g : parsed.games)
    for (const std::string* text : {&g.away, &g.home})
      if (!nameOf.contains(*text)) take(*text, *text, g.line, bad);
  if (problems.count() != before) return std::nullopt;

  struct Game {
    const ParsedGame* parsed;
    std::string away, home;  // code page 437
  };
  std::vector<Game> games;
  for (const ParsedGame& g : parsed.games) {
    Game game{&g, nameOf[g.away].bytes, nameOf[g.home].bytes};
    // Compared after mapping and cutting, so two texts that become the same name count as a team
    // playing itself.
    if (game.away == game.home) bad.add(g.line, "team \"" + shownCp437(game.away) + "\" plays itself");
    games.push_back(std::move(game));
  }
  if (problems.count() != before) return std::nullopt;

  // Slots follow the date, then the time, then the order of the file.
  std::stable_sort(games.begin(), games.end(), [](const Game& a, const Game& b) {
    if (a.parsed->week != b.parsed->week) return a.parsed->week < b.parsed->week;
    if (a.parsed->date != b.parsed->date) return a.parsed->date < b.parsed->date;
    return a.parsed->time < b.parsed->time;
  });
  std::map<int, int> gamesOfWeek;
  std::map<std::pair<int, std::string>, int> playsIn;  // (week, team) -> line
  for (const Game& g : games) {
    const int week = g.parsed->week;
    // Reported once, on the first game past kMaxGames in a week, not on each game after it.
    if (++gamesOfWeek[week] == kMaxGames + 1)
      bad.add(g.parsed->line, "week " + std::to_string(week) + " has more than 18 games");
    for (const std::string* team : {&g.away, &g.home}) {
      auto [at, first] = playsIn.try_emplace({week, *team}, g.parsed->line);
      if (!first)
        bad.add(g.parsed->line, "team \"" + shownCp437(*team) + "\" plays twice in week " + std::to_string(week) +
                                    " (also on line " + std::to_string(at->second) + ")");
    }
  }
  if (problems.count() != before) return std::nullopt;

  std::set<std::string> scheduled;
  // Teams are collected by their printed bytes, so names spelled alike in the file are one team.
  for (const Game& g : games) scheduled.insert({g.away, g.home});
  std::vector<std::string> names(scheduled.begin(), scheduled.end());
  // Names are numbered in case-insensitive order, with the stored team names passed to numberTeams
  // as well.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return cp437Lower(a) < cp437Lower(b); });
  auto numbered = numberTeams(state.teamNames, names);
  if (!numbered) {
    bad.add(parsed.headerLine, std::to_string(scheduled.size()) + " teams: more than the 400 team numbers hold");
    return std::nullopt;
  }
  plan.teamNames = *numbered;
  std::map<std::string, std::int32_t> numberOf;
  // Reverse lookup from printed name to team number; empty entries of the table are skipped.
  for (int t = 1; t < kTeams; ++t)
    if (const auto& name = plan.teamNames[static_cast<std::size_t>(t)]; !name.empty()) numberOf[name] = t;

  std::vector<SeasonGame> season;
  for (const Game& g : games) {
    const chr::year_month_day ymd{g.parsed->date};
    season.push_back({g.parsed->week, numberOf[g.away], numberOf[g.home],
                      gameDateCode(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                                   static_cast<int>(static_cast<unsigned>(ymd.day())))});
  }
  // fillSlots receives the games in sorted order, each with its week, team numbers and date code.
  const SeasonTable filled = fillSlots(season);
  plan.table = filled.table;
  plan.lastWeek = filled.lastWeek;
  plan.mostGames = filled.mostGames;
  plan.summary.games = static_cast<int>(games.size());
  plan.summary.weeks = filled.weeks;
  plan.summary.teams = static_cast<int>(scheduled.size());
  // This runs last because it compares the filled table slot by slot with the state and copies the
  // scoring of unchanged weeks back into the plan.
  keepScoredWeeks(state, parsed, plan, bad);
  if (problems.count() != before) return std::nullopt;
  return plan;
}

// The plan is copied without further checks, so it must come from checkSchedule against this same
// state.
void applySchedule(SharedState& state, const SchedulePlan& plan) {
  state.scheduleTable = plan.table;
  state.teamNames = plan.teamNames;
  state.control(cv::weeksInSeason) = plan.lastWeek;
  state.control(cv::slotsPerWeek) = plan.mostGames;
}

std::optional<ScheduleImported> importSchedule(SharedState& state, const ScheduleImport& import,
                                               ImportProblems& problems) {
  auto parsed = parseSchedule(import, problems);
  if (!parsed) return std::nullopt;
  auto plan = checkSchedule(state, *parsed, import, problems);
  if (!plan) return std::nullopt;
  applySchedule(state, *plan);
  return plan->summary;
}

std::string exportSchedule(const SharedState& state) {
  // Each slot gives one row, with its day digit and an empty time column; team names go back to
  // UTF-8 and through guardedCell.
  std::string out = csvLine({"week", "date", "day", "time", "away", "home"});
  for (int w = 1; w <= weeksInSeason(state); ++w) {
    for (int g = 1; g <= gamesInWeek(state, w); ++g) {
      const int day = dayCode(state, w, g);
      // "MM-DD-YY" back to a full date: of the two centuries a pool may run
      // in, the one whose calendar puts the date on the game's day.
      std::string date;
      const std::string pairs = gameDateText(state, w, g);
      int m = 0, d = 0, y = 0;
      // Only a stored date of exactly the "MM-DD-YY" form gets a full date; anything else leaves
      // the date cell empty.
      if (pairs.size() == 8 && std::sscanf(pairs.c_str(), "%2d-%2d-%2d", &m, &d, &y) == 3) {
        // 2000 is tried first and kept if no century's weekday matches: "09-10-26" with day 4
        // gives 2026-09-10, a Thursday.
        for (int century : {2000, 1900}) {
          const chr::year_month_day ymd{chr::year{century + y}, chr::month{static_cast<unsigned>(m)},
                                        chr::day{static_cast<unsigned>(d)}};
          // An impossible date stops the search, and whatever was already found stays.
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
      out += csvLine({std::to_string(w), date, std::to_string(day), "",
                      guardedCell(utf8FromCp437(awayTeamName(state, w, g))),
                      guardedCell(utf8FromCp437(homeTeamName(state, w, g)))});
    }
  }
  return out;
}

}  // namespace poolsheets::tools
