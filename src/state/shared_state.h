#pragma once
// The shared state: the one block of the pool's data that the suite's main
// program hands over at start and takes back at the end. Every element is here
// under its own name, in the order of the block.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace poolsheets {

// Row 25 of the screen: characters and colour bytes of columns 0..80 (1..80 used).
struct ScreenSnapshot {
  std::array<std::string, 81> characters{};  // one-character texts
  std::array<std::int16_t, 81> colours{};
  bool operator==(const ScreenSnapshot&) const = default;
};

// The field editor's parameters, in block order.
struct FieldRequest {
  std::int16_t fieldRow = 0;
  std::int16_t fieldColumn = 0;
  std::int16_t fieldType = 0;
  std::int16_t fieldLength = 0;
  std::int16_t autoAccept = 0;
  std::string fieldText;
  std::int16_t keepHighlight = 0;
  bool operator==(const FieldRequest&) const = default;
};

// Enable and pressed flags of the keys that may end a field, in block order.
struct KeyFlags {
  std::int16_t plusEnabled = 0, enterEnabled = 0, escEnabled = 0, downEnabled = 0, upEnabled = 0,
               pgUpEnabled = 0, pgDnEnabled = 0;
  std::int16_t f1Enabled = 0, f2Enabled = 0, f3Enabled = 0, f4Enabled = 0, f5Enabled = 0,
               f6Enabled = 0, f7Enabled = 0, f8Enabled = 0, f9Enabled = 0, f10Enabled = 0;
  std::int16_t enterPressed = 0, escPressed = 0, downPressed = 0, upPressed = 0, pgUpPressed = 0,
               pgDnPressed = 0;
  std::int16_t f1Pressed = 0, f2Pressed = 0, f3Pressed = 0, f4Pressed = 0, f5Pressed = 0,
               f6Pressed = 0, f7Pressed = 0, f8Pressed = 0, f9Pressed = 0, f10Pressed = 0;
  bool operator==(const KeyFlags&) const = default;
};

// The printer types of the printer set-up (printerType). A state may hold
// another number: it keeps its page length and gets the strings of `Other`.
enum class PrinterType : std::int16_t { Epson = 1, LaserJet = 2, Other = 3 };

inline constexpr std::int16_t kSet = -1;  // a set flag
inline constexpr std::int16_t kClear = 0;

inline constexpr int kWeeks = 22;         // weeks 0..21
inline constexpr int kSlots = 19;         // game slots 0..18
inline constexpr int kItems = 4;          // items 0..3
inline constexpr int kTeams = 401;        // team numbers 0..400
inline constexpr int kPlayers = 100;      // player numbers 0..99
inline constexpr int kRecordSize = 226;   // bytes of one player record
inline constexpr int kPickGames = 19;     // PlayerPicks games 0..18
inline constexpr int kPickEntries = 3;    // PlayerPicks entries 0..2
inline constexpr int kPlayerEntries = 4;  // PlayerEntries entries 0..3

// The highest index in use of each table.
inline constexpr int kMaxPlayers = kPlayers - 1;  // player numbers 1..99
inline constexpr int kMaxWeeks = kWeeks - 1;      // weeks 1..21
inline constexpr int kMaxGames = kSlots - 1;      // games 1..18 of a week

using ScheduleTable = std::array<std::int32_t, kWeeks * kSlots * kItems>;
// Where item `item` of slot `slot` of week `week` lies in a ScheduleTable.
constexpr std::size_t scheduleIndex(int week, int slot, int item) {
  return static_cast<std::size_t>((week * kSlots + slot) * kItems + item);
}
using TeamNames = std::array<std::string, kTeams>;
using PlayerTable = std::array<std::uint8_t, kPlayers * kRecordSize>;
using PlayerPicks = std::array<std::int16_t, kPlayers * kPickGames * kPickEntries>;
using PlayerEntries = std::array<std::string, kPlayers * kPlayerEntries>;
using PrinterStrings = std::array<std::string, 16>;
using ControlValues = std::array<std::int32_t, 71>;

// Control value indices used by the program.
namespace cv {
inline constexpr int currentWeek = 2;
inline constexpr int highestPlayerNumber = 3;
inline constexpr int weeksInSeason = 4;
inline constexpr int slotsPerWeek = 5;
inline constexpr int pointsColumn = 8;
inline constexpr int gamesRightOption = 14;
inline constexpr int mondayTieOption = 17;
inline constexpr int toneFrequency = 25;
inline constexpr int toneDuration = 26;
inline constexpr int shortLabels = 28;
inline constexpr int listSequence = 30;
inline constexpr int poolNumber = 31;
inline constexpr int mondayNightTieBreaker = 32;
inline constexpr int firstGameNotice = 33;
inline constexpr int labelSequence = 40;
inline constexpr int labelLines = 41;
inline constexpr int reportToFile = 44;
inline constexpr int paperSize = 66;
inline constexpr int headingMethod = 67;
// Scoring: the week whose picks the pick tables hold, the last week closed
// into the records (0: none), and the money.
inline constexpr int picksWeek = 50;
inline constexpr int lastClosedWeek = 51;
inline constexpr int weeklyFee = 52;
inline constexpr int firstPrizePercent = 53;
inline constexpr int secondPrizePercent = 54;
inline constexpr int thirdPrizePercent = 55;
inline constexpr int gamesRightOptionFee = 56;
inline constexpr int mondayTieOptionFee = 57;
inline constexpr int tieBreakerRule = 59;
inline constexpr int seasonPot = 60;
}  // namespace cv

// PlayerPicks entries of a game of the held week; game 0 entry 0 keeps the
// player's lastWeekPlayed from before the week was closed, game 0 entry 1
// whether the held sheet was verified by a second keying.
namespace pickItem {
inline constexpr int keptLastWeekPlayed = 0;
inline constexpr int verified = 1;  // game 0: 1 verified
inline constexpr int choice = 1;  // 0 none, 1 away team, 2 home team
inline constexpr int points = 2;  // 0 none
}  // namespace pickItem

// PlayerEntries of the held week.
namespace sheetEntry {
inline constexpr int guess = 1;             // tie-breaker points, digits only
inline constexpr int gamesRightOption = 2;  // "X": entered
inline constexpr int mondayTieOption = 3;   // "X": entered
}  // namespace sheetEntry

// Shared text indices.
namespace text {
inline constexpr int printerPort = 1;
inline constexpr int reportTitle = 2;
inline constexpr int reportDirectory = 15;
}  // namespace text

// PrinterStrings indices (0-based position in the block).
namespace ps {
inline constexpr int printerDevice = 0;
inline constexpr int startOfReport = 1;
inline constexpr int formFeed = 2;
inline constexpr int letterPageSetup = 3;
inline constexpr int legalPageSetup = 4;
inline constexpr int letterLineSpacing = 5;
inline constexpr int letterTightSpacing = 6;
inline constexpr int legalLineSpacing = 7;
inline constexpr int legalTightSpacing = 8;
inline constexpr int boldOn = 9;
inline constexpr int boldOff = 10;
inline constexpr int condensedOn = 11;
inline constexpr int condensedOff = 12;
inline constexpr int condensedNarrowOn = 13;
inline constexpr int condensedNarrowOff = 14;
inline constexpr int endOfReport = 15;
}  // namespace ps

struct SharedState {
  std::int16_t runMode = 0;
  std::string programPath;
  std::array<std::string, 3> dataFileNames{};
  std::int16_t stateReady = 0;
  ControlValues controlValues{};
  std::array<std::string, 41> sharedTexts{};
  ScheduleTable scheduleTable{};
  TeamNames teamNames{};
  PlayerTable playerTable{};
  PlayerPicks playerPicks{};
  PlayerEntries playerEntries{};
  std::int16_t normalForeground = 7;
  std::int16_t normalBackground = 0;
  ScreenSnapshot errorStatusSave{};
  ScreenSnapshot promptStatusSave{};
  std::string dataFileName;
  FieldRequest fieldRequest{};
  KeyFlags keyFlags{};
  std::int16_t printerType = 0;
  PrinterStrings printerStrings{};
  // The suite's elements after PrinterStrings that this program does not know;
  // carried as bytes and written back unchanged.
  std::vector<std::uint8_t> tail;

  bool operator==(const SharedState&) const = default;

  std::int32_t& control(int index) { return controlValues.at(index); }
  std::int32_t control(int index) const { return controlValues.at(index); }
  std::int32_t& schedule(int week, int slot, int item) { return scheduleTable.at(scheduleIndex(week, slot, item)); }
  std::int32_t schedule(int week, int slot, int item) const { return scheduleTable.at(scheduleIndex(week, slot, item)); }
  std::int16_t& pick(int player, int game, int entry) {
    return playerPicks.at((player * kPickGames + game) * kPickEntries + entry);
  }
  std::int16_t pick(int player, int game, int entry) const {
    return playerPicks.at((player * kPickGames + game) * kPickEntries + entry);
  }
  std::string& playerEntry(int player, int entry) { return playerEntries.at(player * kPlayerEntries + entry); }
  const std::string& playerEntry(int player, int entry) const {
    return playerEntries.at(player * kPlayerEntries + entry);
  }
  const std::string& printerString(int index) const { return printerStrings.at(index); }
  PrinterType printer() const { return static_cast<PrinterType>(printerType); }
};

}  // namespace poolsheets
