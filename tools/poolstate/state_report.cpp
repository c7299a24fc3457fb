#include "poolstate/state_report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "players/player_table.h"
#include "poolstate/text_escapes.h"
#include "runtime/text.h"
#include "state/printer_setup.h"

namespace poolsheets::tools {

namespace {

struct Named {
  int index;
  const char* name;
};

constexpr Named kControlNames[] = {
    {cv::currentWeek, "currentWeek"},
    {cv::highestPlayerNumber, "highestPlayerNumber"},
    {cv::weeksInSeason, "weeksInSeason"},
    {cv::slotsPerWeek, "slotsPerWeek"},
    {cv::pointsColumn, "pointsColumn"},
    {cv::gamesRightOption, "gamesRightOption"},
    {cv::mondayTieOption, "mondayTieOption"},
    {cv::toneFrequency, "toneFrequency"},
    {cv::toneDuration, "toneDuration"},
    {cv::shortLabels, "shortLabels"},
    {cv::listSequence, "listSequence"},
    {cv::poolNumber, "poolNumber"},
    {cv::mondayNightTieBreaker, "mondayNightTieBreaker"},
    {cv::firstGameNotice, "firstGameNotice"},
    {cv::labelSequence, "labelSequence"},
    {cv::labelLines, "labelLines"},
    {cv::reportToFile, "reportToFile"},
    {cv::paperSize, "paperSize"},
    {cv::headingMethod, "headingMethod"},
};

constexpr Named kTextNames[] = {
    {text::printerPort, "printerPort"},
    {text::reportTitle, "reportTitle"},
    {text::reportDirectory, "reportDirectory"},
};

constexpr const char* kPrinterStringNames[16] = {
    "printerDevice",      "startOfReport",       "formFeed",         "letterPageSetup",
    "legalPageSetup",     "letterLineSpacing",   "letterTightSpacing", "legalLineSpacing",
    "legalTightSpacing",  "boldOn",              "boldOff",          "condensedOn",
    "condensedOff",       "condensedNarrowOn",   "condensedNarrowOff", "endOfReport",
};

struct NamedField {
  const char* name;
  RecordField field;
};

constexpr NamedField kPlayerFields[] = {
    {"status", field::status},
    {"firstName", field::firstName},
    {"middleInitial", field::middleInitial},
    {"lastName", field::lastName},
    {"addressLine1", field::addressLine1},
    {"addressLine2", field::addressLine2},
    {"addressLine3", field::addressLine3},
    {"homePhone", field::homePhone},
    {"workPhone", field::workPhone},
    {"notes", field::notes},
    {"printIndividually", field::printIndividually},
    {"ytdRight", field::ytdRight},
    {"ytdWrong", field::ytdWrong},
    {"ytdTotalPoints", field::ytdTotalPoints},
    {"ytdRegular1stCount", field::ytdRegular1stCount},
    {"ytdRegular1stAmount", field::ytdRegular1stAmount},
    {"ytdRegular2ndCount", field::ytdRegular2ndCount},
    {"ytdRegular2ndAmount", field::ytdRegular2ndAmount},
    {"ytdRegular3rdCount", field::ytdRegular3rdCount},
    {"ytdRightOptionWeeks", field::ytdRightOptionWeeks},
    {"ytdRightOptionWins", field::ytdRightOptionWins},
    {"ytdRightOptionWinnings", field::ytdRightOptionWinnings},
    {"ytdMondayTieWeeks", field::ytdMondayTieWeeks},
    {"ytdMondayTieWins", field::ytdMondayTieWins},
    {"ytdMondayTieWinnings", field::ytdMondayTieWinnings},
    {"extraLong1", field::extraLong1},
    {"ytdWeeksPlayed", field::ytdWeeksPlayed},
    {"lastWeekPlayed", field::lastWeekPlayed},
    {"weekPrepaidThrough", field::weekPrepaidThrough},
    {"deptCode", field::deptCode},
    {"yearsPlayed", field::yearsPlayed},
    {"extraInt1", field::extraInt1},
    {"extraInt2", field::extraInt2},
    {"extraLong2", field::extraLong2},
    {"extraLong3", field::extraLong3},
    {"extraText", field::extraText},
};

// Day marks of the schedule's day codes; 7 is how the suite writes Sunday,
// which the sheets print without a letter.
std::string dayAbbreviation(int dayCode) {
  static constexpr const char* kDays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
  return dayCode >= 1 && dayCode <= 7 ? kDays[dayCode - 1] : "---";
}

int dayCodeOf(std::int32_t dateCode) {
  if (dateCode <= 0) return dateCode < 0 ? -1 : 0;
  std::string digits = std::to_string(dateCode);
  return digits[0] - '0';
}

// The six date digits after the day digit as three pairs joined by "-".
std::string dateOf(std::int32_t dateCode) {
  std::string digits = runtime::numberText(dateCode);
  std::string rest = digits.size() > 2 ? digits.substr(2, 6) : "";
  return rest.substr(0, std::min<std::size_t>(2, rest.size())) + "-" +
         (rest.size() > 2 ? rest.substr(2, 2) : "") + "-" + (rest.size() > 4 ? rest.substr(4, 2) : "");
}

int lastWeek(const SharedState& s) { return std::clamp(s.control(cv::weeksInSeason), 0, kWeeks - 1); }
int lastSlot(const SharedState& s) { return std::clamp(s.control(cv::slotsPerWeek), 0, kSlots - 1); }

int gamesInWeek(const SharedState& s, int week) {
  int games = 0;
  while (games < lastSlot(s) && s.schedule(week, games + 1, 1) != 0) ++games;
  return games;
}

std::string teamName(const SharedState& s, std::int32_t team) {
  if (team < 0 || team >= kTeams) return "#" + std::to_string(team);
  return s.teamNames[static_cast<std::size_t>(team)];
}

std::vector<int> activePlayers(const SharedState& s) {
  std::vector<int> players;
  for (int n = 1; n < kPlayers; ++n)
    if (isActivePlayer(s, n)) players.push_back(n);
  return players;
}

std::string quoted(const std::string& bytes) { return "\"" + escapeText(bytes) + "\""; }

std::string padded(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string trimmedField(const SharedState& s, int n, const RecordField& f) {
  return runtime::trimRight(playerText(s, n, f));
}

// --- JSON ------------------------------------------------------------------

// Strings are the escaped notation, which is plain ASCII; only quote and
// backslash need JSON's own escapes on top.
std::string jsonString(const std::string& bytes) {
  std::string out = "\"";
  for (char c : escapeText(bytes)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class JsonList {
 public:
  explicit JsonList(std::ostringstream& out, char open) : out_(out), close_(open == '{' ? '}' : ']') { out_ << open; }
  void item() {
    if (!first_) out_ << ",";
    first_ = false;
  }
  void key(const std::string& k) {
    item();
    out_ << "\"" << k << "\":";
  }
  void end() { out_ << close_; }

 private:
  std::ostringstream& out_;
  char close_;
  bool first_ = true;
};

}  // namespace

std::string controlValueName(int index) {
  for (const auto& n : kControlNames)
    if (n.index == index) return n.name;
  return "";
}

std::string sharedTextName(int index) {
  for (const auto& n : kTextNames)
    if (n.index == index) return n.name;
  return "";
}

std::string printerStringName(int number) {
  return number >= 1 && number <= 16 ? kPrinterStringNames[number - 1] : "";
}

std::string stateReport(const SharedState& s, const std::string& path) {
  std::ostringstream out;
  out << "State file " << path << "\n\n";
  out << "Settings\n";
  out << "  runMode           " << s.runMode << (s.runMode == 2 ? "  (pick sheets)" : "  (player records)") << "\n";
  out << "  stateReady        " << s.stateReady << (s.stateReady == kSet ? "  (set up)" : "  (not set up)") << "\n";
  out << "  programPath       " << quoted(s.programPath) << "\n";
  out << "  dataFileNames     " << quoted(s.dataFileNames[0]) << " " << quoted(s.dataFileNames[1]) << " "
      << quoted(s.dataFileNames[2]) << "\n";
  out << "  dataFileName      " << quoted(s.dataFileName) << "\n";
  out << "  normalForeground  " << s.normalForeground << "\n";
  out << "  normalBackground  " << s.normalBackground << "\n";
  out << "  printerType       " << s.printerType << "  (" << printerTypeName(s.printer()) << ")\n";
  out << "  tail              " << s.tail.size() << " bytes\n\n";

  out << "Control values (named, and any other that is not 0)\n";
  for (int i = 0; i < static_cast<int>(s.controlValues.size()); ++i) {
    std::string name = controlValueName(i);
    if (name.empty() && s.control(i) == 0) continue;
    out << "  " << padded("cv." + std::to_string(i), 7) << padded(name, 23) << s.control(i) << "\n";
  }

  out << "\nTexts (those not empty)\n";
  for (int i = 0; i < static_cast<int>(s.sharedTexts.size()); ++i) {
    if (s.sharedTexts[static_cast<std::size_t>(i)].empty()) continue;
    out << "  " << padded("text." + std::to_string(i), 9) << padded(sharedTextName(i), 17)
        << quoted(s.sharedTexts[static_cast<std::size_t>(i)]) << "\n";
  }

  out << "\nPrinter strings\n";
  for (int i = 1; i <= 16; ++i)
    out << "  " << padded("printer." + std::to_string(i), 12) << padded(printerStringName(i), 20)
        << quoted(s.printerStrings[static_cast<std::size_t>(i - 1)]) << "\n";

  const std::vector<int> players = activePlayers(s);
  out << "\nPlayers (" << players.size() << " active)\n";
  for (int n : players) {
    auto t = [&](const RecordField& f) { return trimmedField(s, n, f); };
    auto v = [&](const RecordField& f) { return std::to_string(playerNumberField(s, n, f)); };
    std::string name = t(field::firstName);
    if (!t(field::middleInitial).empty()) name += " " + t(field::middleInitial);
    name += " " + t(field::lastName);
    char number[16];
    std::snprintf(number, sizeof number, "%3d", n);
    out << "  " << number << "  " << padded(escapeText(name), 28) << padded(escapeText(t(field::deptCode)), 6)
        << " home " << padded(escapeText(t(field::homePhone)), 16) << " work " << escapeText(t(field::workPhone))
        << "\n";
    std::string address = t(field::addressLine1);
    for (const auto* f : {&field::addressLine2, &field::addressLine3})
      if (!t(*f).empty()) address += " / " + t(*f);
    out << "       " << escapeText(address) << "\n";
    out << "       notes " << quoted(t(field::notes)) << "  prepaid thru week " << v(field::weekPrepaidThrough)
        << "  print individually " << (playerNumberField(s, n, field::printIndividually) != 0 ? "yes" : "no")
        << "\n";
    out << "       YTD right " << v(field::ytdRight) << " wrong " << v(field::ytdWrong) << " points "
        << v(field::ytdTotalPoints) << "  weeks " << v(field::ytdWeeksPlayed) << " last "
        << v(field::lastWeekPlayed) << "  years " << v(field::yearsPlayed) << "  1st " << v(field::ytdRegular1stCount)
        << "/" << v(field::ytdRegular1stAmount) << " 2nd " << v(field::ytdRegular2ndCount) << "/"
        << v(field::ytdRegular2ndAmount) << " 3rd " << v(field::ytdRegular3rdCount) << "\n";
  }

  out << "\nSchedule (weeks 1-" << lastWeek(s) << ", up to " << lastSlot(s) << " games a week)\n";
  int weeksShown = 0;
  for (int w = 1; w <= lastWeek(s); ++w) {
    const int games = gamesInWeek(s, w);
    ++weeksShown;
    // A week without games still prints a sheet, dated from its first slot.
    out << "  Week " << w << "  " << games << (games == 1 ? " game" : " games") << "  from "
        << dateOf(s.schedule(w, 1, 3)) << "\n";
    for (int g = 1; g <= games; ++g) {
      const std::int32_t code = s.schedule(w, g, 3);
      char slot[16];
      std::snprintf(slot, sizeof slot, "%4d", g);
      out << "  " << slot << "  " << padded(escapeText(teamName(s, s.schedule(w, g, 1))), 13) << "@ "
          << padded(escapeText(teamName(s, s.schedule(w, g, 2))), 13) << dayAbbreviation(dayCodeOf(code)) << " "
          << dateOf(code) << "\n";
    }
  }
  if (weeksShown == 0) out << "  (no games)\n";
  return out.str();
}

std::string stateJson(const SharedState& s, const std::string& path) {
  std::ostringstream out;
  JsonList top(out, '{');
  top.key("file");
  out << jsonString(path);
  top.key("runMode");
  out << s.runMode;
  top.key("stateReady");
  out << s.stateReady;
  top.key("programPath");
  out << jsonString(s.programPath);
  top.key("dataFileNames");
  {
    JsonList l(out, '[');
    for (const auto& n : s.dataFileNames) {
      l.item();
      out << jsonString(n);
    }
    l.end();
  }
  top.key("dataFileName");
  out << jsonString(s.dataFileName);
  top.key("normalForeground");
  out << s.normalForeground;
  top.key("normalBackground");
  out << s.normalBackground;
  top.key("printerType");
  out << s.printerType;
  top.key("printerTypeName");
  out << jsonString(printerTypeName(s.printer()));
  top.key("tailBytes");
  out << s.tail.size();

  top.key("controlValues");
  {
    JsonList l(out, '[');
    for (auto v : s.controlValues) {
      l.item();
      out << v;
    }
    l.end();
  }
  top.key("namedControlValues");
  {
    JsonList l(out, '{');
    for (const auto& n : kControlNames) {
      l.key(n.name);
      out << s.control(n.index);
    }
    l.end();
  }
  top.key("sharedTexts");
  {
    JsonList l(out, '[');
    for (const auto& t : s.sharedTexts) {
      l.item();
      out << jsonString(t);
    }
    l.end();
  }
  top.key("printerStrings");
  {
    JsonList l(out, '{');
    for (int i = 1; i <= 16; ++i) {
      l.key(printerStringName(i));
      out << jsonString(s.printerStrings[static_cast<std::size_t>(i - 1)]);
    }
    l.end();
  }
  top.key("teamNames");
  {
    JsonList l(out, '{');
    for (int t = 0; t < kTeams; ++t) {
      if (s.teamNames[static_cast<std::size_t>(t)].empty()) continue;
      l.key(std::to_string(t));
      out << jsonString(s.teamNames[static_cast<std::size_t>(t)]);
    }
    l.end();
  }
  top.key("players");
  {
    JsonList l(out, '[');
    for (int n : activePlayers(s)) {
      l.item();
      JsonList p(out, '{');
      p.key("number");
      out << n;
      for (const auto& f : kPlayerFields) {
        p.key(f.name);
        if (f.field.kind == RecordField::Text) out << jsonString(trimmedField(s, n, f.field));
        else out << playerNumberField(s, n, f.field);
      }
      p.end();
    }
    l.end();
  }
  top.key("schedule");
  {
    JsonList l(out, '[');
    for (int w = 1; w <= lastWeek(s); ++w) {
      l.item();
      JsonList week(out, '{');
      week.key("week");
      out << w;
      week.key("games");
      JsonList games(out, '[');
      for (int g = 1; g <= gamesInWeek(s, w); ++g) {
        games.item();
        JsonList game(out, '{');
        const std::int32_t code = s.schedule(w, g, 3);
        game.key("slot");
        out << g;
        game.key("away");
        out << s.schedule(w, g, 1);
        game.key("awayName");
        out << jsonString(teamName(s, s.schedule(w, g, 1)));
        game.key("home");
        out << s.schedule(w, g, 2);
        game.key("homeName");
        out << jsonString(teamName(s, s.schedule(w, g, 2)));
        game.key("dateCode");
        out << code;
        game.key("day");
        out << jsonString(dayAbbreviation(dayCodeOf(code)));
        game.key("date");
        out << jsonString(dateOf(code));
        game.end();
      }
      games.end();
      week.end();
    }
    l.end();
  }
  top.end();
  out << "\n";
  return out.str();
}

}  // namespace poolsheets::tools
