/*
 * Renders a SharedState for reading. stateReport writes a plain-text report of the settings,
 * control values, texts, printer strings, active players and schedule, and stateJson writes the
 * same data, more fully, as one JSON object. Stored texts go through escapeText, and player and
 * team texts go through shownCp437, so each code page 437 byte shows as its UTF-8 letter. The name
 * tables here also supply the element names that poolstate set accepts.
 */
#include "poolstate/state_report.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "picksheets/schedule.h"
#include "poolstate/cp437_text.h"
#include "poolstate/text_escapes.h"
#include "runtime/text.h"
#include "state/player_table.h"
#include "state/printer_setup.h"
#include "state/settings.h"

namespace poolsheets::tools {

namespace {

struct Named {
  int index;
  const char* name;
};

// Only these three shared texts have names; the others are shown and set as text.N alone.
constexpr Named kTextNames[] = {
    {text::printerPort, "printerPort"},
    {text::reportTitle, "reportTitle"},
    {text::reportDirectory, "reportDirectory"},
};

// Kept in printer.N order: printer.N is kPrinterStringNames[N - 1] and printerStrings[N - 1].
constexpr const char* kPrinterStringNames[16] = {
    "printerDevice",      "startOfReport",       "formFeed",         "letterPageSetup",
    "legalPageSetup",     "letterLineSpacing",   "letterTightSpacing", "legalLineSpacing",
    "legalTightSpacing",  "boldOn",              "boldOff",          "condensedOn",
    "condensedOff",       "condensedNarrowOn",   "condensedNarrowOff", "endOfReport",
};

// The day as the sheets know it: its code, and the first three letters of
// its name, "---" for a code the sheets print no day for (Sunday's 7 among
// them).
std::string dayShown(int code) {
  const std::string name = dayName(code);
  // Only the first three letters of the name follow the code, so a code whose name is "Monday"
  // shows as the code and "Mon".
  return std::to_string(code) + " " + (name.empty() ? "---" : name.substr(0, 3));
}

std::string teamName(const SharedState& s, std::int32_t team) {
  // A team number outside the table is shown as "#N", e.g. -1 as "#-1", and teamNames is not read.
  if (team < 0 || team >= kTeams) return "#" + std::to_string(team);
  return s.teamNames[static_cast<std::size_t>(team)];
}

std::vector<int> activePlayers(const SharedState& s) {
  std::vector<int> players;
  // Player 0 is never listed; numbers 1 to kPlayers - 1 are kept when isActivePlayer holds.
  for (int n = 1; n < kPlayers; ++n)
    if (isActivePlayer(s, n)) players.push_back(n);
  return players;
}

std::string quoted(const std::string& bytes) { return "\"" + escapeText(bytes) + "\""; }

// Padded to a width in characters: a UTF-8 letter is one, however many
// bytes it takes.
std::string padded(const std::string& s, std::size_t width) {
  // Bytes of the form 10xxxxxx continue a UTF-8 letter and are not counted: "Zoë" is four bytes
  // but three letters, so a width of 5 adds two spaces. A text already at the width or wider comes
  // back unchanged, not cut, which pushes later columns right.
  const auto shown = static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  return shown >= width ? s : s + std::string(width - shown, ' ');
}

std::string trimmedField(const SharedState& s, int n, const RecordField& f) {
  // The field is trimmed on the right before it is shown or padded.
  return runtime::trimRight(playerText(s, n, f));
}

}  // namespace

std::string controlValueName(int index) {
  const Setting* s = settingAt(index);
  return s ? s->name : "";
}

// Gives "" for any index other than the three named texts; textIndexOf in state_edit scans this
// when it looks up a name.
std::string sharedTextName(int index) {
  for (const auto& n : kTextNames)
    if (n.index == index) return n.name;
  return "";
}

std::string printerStringName(int number) {
  // Gives "" outside 1..16, so out-of-range numbers never index the table.
  return number >= 1 && number <= 16 ? kPrinterStringNames[number - 1] : "";
}

std::string stateReport(const SharedState& s, const std::string& path) {
  std::ostringstream out;
  out << "State file " << escapeText(path) << "\n\n";
  out << "Settings\n";
  // Only 2 is labelled pick sheets; every other value reads as player records.
  out << "  runMode           " << s.runMode << (s.runMode == 2 ? "  (pick sheets)" : "  (player records)") << "\n";
  out << "  stateReady        " << s.stateReady << (s.stateReady == kSet ? "  (set up)" : "  (not set up)") << "\n";
  out << "  programPath       " << quoted(s.programPath) << "\n";
  out << "  dataFileNames     " << quoted(s.dataFileNames[0]) << " " << quoted(s.dataFileNames[1]) << " "
      << quoted(s.dataFileNames[2]) << "\n";
  out << "  dataFileName      " << quoted(s.dataFileName) << "\n";
  out << "  normalForeground  " << s.normalForeground << "\n";
  out << "  normalBackground  " << s.normalBackground << "\n";
  out << "  printerType       " << s.printerType << "  (" << printerTypeName(s.printer()) << ")\n";
  // The tail is shown only by its size in bytes.
  out << "  tail              " << s.tail.size() << " bytes\n\n";

  out << "Control values (named, and any other that is not 0)\n";
  for (int i = 0; i < static_cast<int>(s.controlValues.size()); ++i) {
    std::string name = controlValueName(i);
    // A named control value shows even at 0; an unnamed one shows only when it is not 0.
    if (name.empty() && s.control(i) == 0) continue;
    out << "  " << padded("cv." + std::to_string(i), 7) << padded(name, 23) << s.control(i) << "\n";
  }

  out << "\nTexts (those not empty)\n";
  for (int i = 0; i < static_cast<int>(s.sharedTexts.size()); ++i) {
    // Empty texts are left out, so the text numbers listed can skip.
    if (s.sharedTexts[static_cast<std::size_t>(i)].empty()) continue;
    out << "  " << padded("text." + std::to_string(i), 9) << padded(sharedTextName(i), 17)
        << quoted(s.sharedTexts[static_cast<std::size_t>(i)]) << "\n";
  }

  out << "\nPrinter strings\n";
  // All 16 printer strings are listed, empty ones as "".
  for (int i = 1; i <= 16; ++i)
    out << "  " << padded("printer." + std::to_string(i), 12) << padded(printerStringName(i), 20)
        << quoted(s.printerStrings[static_cast<std::size_t>(i - 1)]) << "\n";

  const std::vector<int> players = activePlayers(s);
  out << "\nPlayers (" << players.size() << " active)\n";
  for (int n : players) {
    auto t = [&](const RecordField& f) { return trimmedField(s, n, f); };
    auto v = [&](const RecordField& f) { return std::to_string(playerNumberField(s, n, f)); };
    // First name, then the middle initial only when there is one, then the last name, each
    // trimmed.
    std::string name = t(field::firstName);
    if (!t(field::middleInitial).empty()) name += " " + t(field::middleInitial);
    name += " " + t(field::lastName);
    char number[16];
    std::snprintf(number, sizeof number, "%3d", n);
    // Names go through shownCp437 before padded, so the columns count letters, not the bytes those
    // letters take in UTF-8.
    out << "  " << number << "  " << padded(shownCp437(name), 28)
        << padded(shownCp437(t(field::deptCode)), 6) << " home "
        << padded(shownCp437(t(field::homePhone)), 16) << " work "
        << shownCp437(t(field::workPhone)) << "\n";
    std::string address = t(field::addressLine1);
    for (const auto* f : {&field::addressLine2, &field::addressLine3})
      if (!t(*f).empty()) address += " / " + t(*f);
    out << "       " << shownCp437(address) << "\n";
    // printIndividually reads as yes for any value other than 0.
    out << "       notes \"" << shownCp437(t(field::notes)) << "\"" << "  prepaid thru week " << v(field::weekPrepaidThrough)
        << "  print individually " << (playerNumberField(s, n, field::printIndividually) != 0 ? "yes" : "no")
        << "\n";
    out << "       YTD right " << v(field::ytdRight) << " wrong " << v(field::ytdWrong) << " points "
        << v(field::ytdTotalPoints) << "  weeks " << v(field::ytdWeeksPlayed) << " last "
        << v(field::lastWeekPlayed) << "  years " << v(field::yearsPlayed) << "  1st " << v(field::ytdRegular1stCount)
        << "/" << v(field::ytdRegular1stAmount) << " 2nd " << v(field::ytdRegular2ndCount) << "/"
        << v(field::ytdRegular2ndAmount) << " 3rd " << v(field::ytdRegular3rdCount) << "\n";
  }

  out << "\nSchedule (weeks 1-" << weeksInSeason(s) << ", up to " << slotsPerWeek(s) << " games a week)\n";
  int gamesShown = 0;
  for (int w = 1; w <= weeksInSeason(s); ++w) {
    const int games = gamesInWeek(s, w);
    // Summed over the season, so the hint below appears only when no week has a game.
    gamesShown += games;
    // A week without games still prints a sheet, dated from its first slot.
    out << "  Week " << w << "  " << games << (games == 1 ? " game" : " games") << "  from "
        << dateText(s, w) << "\n";
    for (int g = 1; g <= games; ++g) {
      char slot[16];
      std::snprintf(slot, sizeof slot, "%4d", g);
      const std::string away = teamName(s, awayTeam(s, w, g)), home = teamName(s, homeTeam(s, w, g));
      out << "  " << slot << "  " << padded(shownCp437(away), 13) << "@ "
          << padded(shownCp437(home), 13) << dayShown(dayCode(s, w, g)) << " "
          << gameDateText(s, w, g) << "\n";
    }
  }
  if (gamesShown == 0)
    out << "  (no games: poolstate import-schedule " << escapeText(path) << " SEASON.csv brings a season in)\n";
  return out.str();
}

std::string stateJson(const SharedState& s, const std::string& path) {
  // Texts in the escaped notation; the players' and the teams' texts show
  // the letters of code page 437 as themselves (UTF-8).
  using Json = nlohmann::ordered_json;
  auto text = [](const std::string& bytes) { return escapeText(bytes); };
  Json out;
  out["file"] = text(path);
  out["runMode"] = s.runMode;
  out["stateReady"] = s.stateReady;
  out["programPath"] = text(s.programPath);
  out["dataFileNames"] = Json::array();
  for (const auto& n : s.dataFileNames) out["dataFileNames"].push_back(text(n));
  out["dataFileName"] = text(s.dataFileName);
  out["normalForeground"] = s.normalForeground;
  out["normalBackground"] = s.normalBackground;
  out["printerType"] = s.printerType;
  out["printerTypeName"] = printerTypeName(s.printer());
  out["tailBytes"] = s.tail.size();
  // Every control value is written by index, named or not; namedControlValues repeats the named
  // ones by name.
  out["controlValues"] = s.controlValues;
  Json& named = out["namedControlValues"] = Json::object();
  for (const Setting& n : namedSettings()) named[n.name] = s.control(n.index);
  out["sharedTexts"] = Json::array();
  for (const auto& t : s.sharedTexts) out["sharedTexts"].push_back(text(t));
  Json& printer = out["printerStrings"] = Json::object();
  for (int i = 1; i <= 16; ++i) printer[printerStringName(i)] = text(s.printerStrings[static_cast<std::size_t>(i - 1)]);
  Json& teams = out["teamNames"] = Json::object();
  // Only teams with a name are written, keyed by their number as a string, e.g. "12".
  for (int t = 0; t < kTeams; ++t)
    if (!s.teamNames[static_cast<std::size_t>(t)].empty())
      teams[std::to_string(t)] = shownCp437(s.teamNames[static_cast<std::size_t>(t)]);
  Json& players = out["players"] = Json::array();
  for (int n : activePlayers(s)) {
    Json p;
    p["number"] = n;
    for (const auto& f : playerFields()) {
      const std::string name(f.name);
      // Each field from playerFields goes in under its own name: texts are trimmed and shown in
      // UTF-8, and every other kind is written as a number.
      if (f.member.kind == RecordField::Text) p[name] = shownCp437(trimmedField(s, n, f.member));
      else p[name] = playerNumberField(s, n, f.member);
    }
    players.push_back(std::move(p));
  }
  Json& schedule = out["schedule"] = Json::array();
  for (int w = 1; w <= weeksInSeason(s); ++w) {
    Json week;
    week["week"] = w;
    Json& games = week["games"] = Json::array();
    for (int g = 1; g <= gamesInWeek(s, w); ++g) {
      Json game;
      game["slot"] = g;
      game["away"] = awayTeam(s, w, g);
      game["awayName"] = shownCp437(teamName(s, awayTeam(s, w, g)));
      game["home"] = homeTeam(s, w, g);
      game["homeName"] = shownCp437(teamName(s, homeTeam(s, w, g)));
      // The stored date and day codes go out beside their readable forms.
      game["dateCode"] = gameDateCode(s, w, g);
      game["dayCode"] = dayCode(s, w, g);
      game["day"] = dayName(dayCode(s, w, g));
      game["date"] = gameDateText(s, w, g);
      games.push_back(std::move(game));
    }
    schedule.push_back(std::move(week));
  }
  // dump() with no indent writes the whole object on one line, followed by a newline.
  return out.dump() + "\n";
}

}  // namespace poolsheets::tools
