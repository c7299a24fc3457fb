/*
 * Tests encodeState and decodeState, which turn a SharedState into a flat little-endian byte file
 * and back. The file is "POOLSTAT", a 16-bit version and then each element in a fixed order.
 * Integers have fixed widths, and each text is a 16-bit count followed by its bytes. Any bytes
 * after the last element are kept as the tail. The tests check round trips of rich, random and
 * tailed states, the offsets of elements, the limit on text length, and that broken files raise
 * StateFormatError naming the element and offset.
 */
#include "state/state_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/harness.h"

namespace poolsheets {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets of the elements in a block whose texts are all empty, worked out by
// hand from the widths of the file layout.
namespace at {
// These hold only when every text is empty, at two bytes each. Each text byte moves every later
// offset by one.
constexpr std::size_t version = 8;
constexpr std::size_t runMode = 10;
constexpr std::size_t programPath = 12;
constexpr std::size_t dataFileNames = 14;
constexpr std::size_t stateReady = 20;
// 71 control values of four bytes end at 22 + 284 = 306, and 41 empty texts end at 306 + 82 = 388.
constexpr std::size_t controlValues = 22;
constexpr std::size_t sharedTexts = 306;
// 22 weeks × 19 slots × 4 items × 4 bytes = 6688, so the team names start at 7076.
constexpr std::size_t scheduleTable = 388;
constexpr std::size_t teamNames = 7076;
// 100 records of 226 bytes make 22600, which gives 30478. Then 100 players × 19 games × 3 items ×
// 2 bytes = 11400, which gives 41878.
constexpr std::size_t playerTable = 7878;
constexpr std::size_t playerPicks = 30478;
constexpr std::size_t playerEntries = 41878;
constexpr std::size_t normalForeground = 42678;
constexpr std::size_t normalBackground = 42680;
constexpr std::size_t errorCharacters = 42682;
constexpr std::size_t errorColours = 42844;
constexpr std::size_t promptCharacters = 43006;
constexpr std::size_t promptColours = 43168;
constexpr std::size_t dataFileName = 43330;
constexpr std::size_t fieldRow = 43332;
constexpr std::size_t fieldText = 43342;
constexpr std::size_t keepHighlight = 43344;
// 33 flags of two bytes end at 43412.
constexpr std::size_t keyFlags = 43346;
constexpr std::size_t printerType = 43412;
constexpr std::size_t printerStrings = 43414;
constexpr std::size_t tail = 43446;
}  // namespace at

// Low byte first. at() throws on a short vector, so a file shorter than expected fails the test
// instead of reading past it.
std::uint16_t u16At(const Bytes& b, std::size_t offset) {
  return static_cast<std::uint16_t>(b.at(offset) | (b.at(offset + 1) << 8));
}

std::uint32_t u32At(const Bytes& b, std::size_t offset) {
  return static_cast<std::uint32_t>(u16At(b, offset)) | (static_cast<std::uint32_t>(u16At(b, offset + 2)) << 16);
}

// Reads the two-byte count, then exactly that many bytes after it.
std::string textAt(const Bytes& b, std::size_t offset) {
  const std::size_t n = u16At(b, offset);
  return std::string(reinterpret_cast<const char*>(b.data() + offset + 2), n);
}

// A block in which every element holds something of its own, so that a
// swapped, skipped or mis-sized element shows up in the round trip.
SharedState richState() {
  SharedState s = testing::sampleState();
  s.runMode = 2;
  s.programPath = "C:\\POOL\\";
  s.stateReady = -1;
  // Signs alternate and magnitudes grow, so every control value differs. Then 70 and 69 get the
  // two extremes.
  for (int i = 0; i < 71; ++i) s.control(i) = (i % 2 == 0 ? 1 : -1) * (i * 65537 + 3);
  s.control(70) = INT32_MIN;
  s.control(69) = INT32_MAX;
  // Text i is i characters long, so a count read from the wrong place shifts everything after it.
  for (int i = 0; i < 41; ++i) s.sharedTexts[static_cast<std::size_t>(i)] = std::string(static_cast<std::size_t>(i), static_cast<char>('A' + i % 26));
  // Every code page 437 byte, NUL and 255 included, in one text.
  std::string allBytes;
  for (int c = 0; c < 256; ++c) allBytes += static_cast<char>(c);
  s.sharedTexts[15] = allBytes;
  for (int w = 0; w < kWeeks; ++w)
    for (int g = 0; g < kSlots; ++g)
      for (int item = 0; item < kItems; ++item) s.schedule(w, g, item) = w * 10000 + g * 10 + item - 5000;
  for (int t = 0; t < kTeams; ++t) s.teamNames[static_cast<std::size_t>(t)] = "TEAM " + std::to_string(t);
  for (std::size_t i = 0; i < s.playerTable.size(); ++i) s.playerTable[i] = static_cast<std::uint8_t>(i * 7 + 1);
  for (std::size_t i = 0; i < s.playerPicks.size(); ++i) s.playerPicks[i] = static_cast<std::int16_t>(static_cast<int>(i) - 6000);
  for (std::size_t i = 0; i < s.playerEntries.size(); ++i) s.playerEntries[i] = std::string(i % 5, 'x');
  s.normalForeground = 14;
  s.normalBackground = 4;
  for (int c = 0; c <= 80; ++c) {
    s.errorStatusSave.characters[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(c + 32));
    s.errorStatusSave.colours[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(c * 3);
    // Every third prompt character is empty, and the rest are bytes from 200 to 249.
    s.promptStatusSave.characters[static_cast<std::size_t>(c)] = c % 3 == 0 ? "" : std::string(1, static_cast<char>(200 + c % 50));
    s.promptStatusSave.colours[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(255 - c);
  }
  s.dataFileName = "WKCU01.DAT";
  s.fieldRequest = {25, 80, 9, -3, -1, "typed text", -1};
  // Each flag a different value, so a flag in the wrong place is seen.
  std::int16_t v = 1;
  // The 33 flags get 1 to 33 in this order.
  for (auto* f : {&s.keyFlags.plusEnabled, &s.keyFlags.enterEnabled, &s.keyFlags.escEnabled, &s.keyFlags.downEnabled,
                  &s.keyFlags.upEnabled, &s.keyFlags.pgUpEnabled, &s.keyFlags.pgDnEnabled, &s.keyFlags.f1Enabled,
                  &s.keyFlags.f2Enabled, &s.keyFlags.f3Enabled, &s.keyFlags.f4Enabled, &s.keyFlags.f5Enabled,
                  &s.keyFlags.f6Enabled, &s.keyFlags.f7Enabled, &s.keyFlags.f8Enabled, &s.keyFlags.f9Enabled,
                  &s.keyFlags.f10Enabled, &s.keyFlags.enterPressed, &s.keyFlags.escPressed, &s.keyFlags.downPressed,
                  &s.keyFlags.upPressed, &s.keyFlags.pgUpPressed, &s.keyFlags.pgDnPressed, &s.keyFlags.f1Pressed,
                  &s.keyFlags.f2Pressed, &s.keyFlags.f3Pressed, &s.keyFlags.f4Pressed, &s.keyFlags.f5Pressed,
                  &s.keyFlags.f6Pressed, &s.keyFlags.f7Pressed, &s.keyFlags.f8Pressed, &s.keyFlags.f9Pressed,
                  &s.keyFlags.f10Pressed}) {
    *f = v++;
  }
  s.printerType = 2;
  s.tail = {0x00, 0xff, 'P', 'O', 'O', 'L', 0x7f};
  return s;
}

TEST(StateCodec, RichStateSurvivesTheRoundTrip) {
  const SharedState s = richState();
  const Bytes bytes = encodeState(s);
  const SharedState back = decodeState(bytes);
  EXPECT_EQ(back, s);
  // Encoding the decoded state must give the same bytes again, not merely an equal state.
  EXPECT_EQ(encodeState(back), bytes);
}

TEST(StateCodec, UnknownTailComesBackByteForByte) {
  // The fixed seed makes every run draw the same values.
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 3000);
  for (int round = 0; round < 20; ++round) {
    // Even rounds use the rich state and odd rounds a default one, each with a random tail of 0 to
    // 3000 bytes.
    SharedState s = round % 2 == 0 ? richState() : SharedState{};
    s.tail.resize(static_cast<std::size_t>(length(rng)));
    for (auto& b : s.tail) b = static_cast<std::uint8_t>(byte(rng));
    const Bytes bytes = encodeState(s);
    const SharedState back = decodeState(bytes);
    EXPECT_EQ(back.tail, s.tail) << "round " << round;
    EXPECT_EQ(encodeState(back), bytes) << "round " << round;
  }
}

// Random texts of random lengths and random integers everywhere: whatever the
// contents, decoding and encoding give the same file back.
TEST(StateCodec, RandomContentsRoundTripThroughTheFile) {
  std::mt19937 rng(4711);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> shortLength(0, 40);
  auto randomText = [&] {
    std::string t(static_cast<std::size_t>(shortLength(rng)), ' ');
    for (auto& c : t) c = static_cast<char>(byte(rng));
    return t;
  };
  // Two random bytes together can make any 16-bit value.
  auto randomInt16 = [&] { return static_cast<std::int16_t>(byte(rng) << 8 | byte(rng)); };
  for (int round = 0; round < 3; ++round) {
    SharedState s;
    s.runMode = randomInt16();
    s.programPath = randomText();
    for (auto& t : s.dataFileNames) t = randomText();
    for (auto& v : s.controlValues) v = static_cast<std::int32_t>(rng());
    for (auto& t : s.sharedTexts) t = randomText();
    for (auto& v : s.scheduleTable) v = static_cast<std::int32_t>(rng());
    for (auto& t : s.teamNames) t = randomText();
    for (auto& b : s.playerTable) b = static_cast<std::uint8_t>(byte(rng));
    for (auto& v : s.playerPicks) v = randomInt16();
    for (auto& t : s.playerEntries) t = randomText();
    for (auto* snap : {&s.errorStatusSave, &s.promptStatusSave}) {
      for (auto& t : snap->characters) t = randomText();
      for (auto& v : snap->colours) v = randomInt16();
    }
    s.dataFileName = randomText();
    s.fieldRequest.fieldText = randomText();
    s.fieldRequest.fieldLength = randomInt16();
    s.keyFlags.f10Pressed = randomInt16();
    s.printerType = randomInt16();
    for (auto& t : s.printerStrings) t = randomText();
    const Bytes bytes = encodeState(s);
    EXPECT_EQ(decodeState(bytes), s);
    EXPECT_EQ(encodeState(decodeState(bytes)), bytes);
  }
}

TEST(StateCodec, LayoutStartsWithHeaderVersionAndRunMode) {
  SharedState s;
  s.runMode = 0x0102;
  s.programPath = "/p/";
  const Bytes b = encodeState(s);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "POOLSTAT");
  // Version 1 as two bytes, low first.
  EXPECT_EQ(b[8], 1);
  EXPECT_EQ(b[9], 0);
  EXPECT_EQ(b[10], 0x02);  // little-endian
  EXPECT_EQ(b[11], 0x01);
  // The path's count, 3, as two bytes, followed directly by its three bytes.
  EXPECT_EQ(b[12], 3);
  EXPECT_EQ(b[13], 0);
  EXPECT_EQ(std::string(b.begin() + 14, b.begin() + 17), "/p/");
}

// One marker per element, found at the offset the file layout gives it.
TEST(StateCodec, ElementsSitAtTheirOffsets) {
  SharedState s;
  s.stateReady = -1;
  s.control(0) = 0x11223344;
  s.control(31) = -2;
  s.schedule(1, 2, 3) = 0x0a0b0c0d;
  s.playerTable[3 * kRecordSize + 149] = 0xee;
  s.pick(99, 18, 2) = 0x5566;
  s.normalForeground = 0x0f0e;
  s.normalBackground = 0x0102;
  s.errorStatusSave.colours[80] = 0x1234;
  s.promptStatusSave.colours[0] = 0x4321;
  s.fieldRequest.fieldRow = 0x0019;
  s.fieldRequest.keepHighlight = -1;
  s.keyFlags.plusEnabled = 0x0101;
  s.keyFlags.enterPressed = 0x0202;  // the 18th flag
  s.keyFlags.f10Pressed = 0x0303;    // the 33rd
  s.printerType = 3;
  s.tail = {0xab, 0xcd};

  const Bytes b = encodeState(s);
  // All texts are empty, so only the two tail bytes lie beyond at::tail.
  ASSERT_EQ(b.size(), at::tail + 2);
  EXPECT_EQ(u16At(b, at::stateReady), 0xffff);
  EXPECT_EQ(u32At(b, at::controlValues), 0x11223344u);
  EXPECT_EQ(u32At(b, at::controlValues + 31 * 4), 0xfffffffeu);
  // The index is ((week × 19 + slot) × 4 + item) × 4. For week 1, slot 2, item 3 that is (21 × 4 +
  // 3) × 4 = 348.
  EXPECT_EQ(u32At(b, at::scheduleTable + ((1 * 19 + 2) * 4 + 3) * 4), 0x0a0b0c0du);
  EXPECT_EQ(b[at::playerTable + 3 * 226 + 149], 0xee);
  // ((99 × 19 + 18) × 3 + 2) × 2 = 11398, the last two bytes of the 11400-byte picks block.
  EXPECT_EQ(u16At(b, at::playerPicks + ((99 * 19 + 18) * 3 + 2) * 2), 0x5566);
  EXPECT_EQ(u16At(b, at::normalForeground), 0x0f0e);
  EXPECT_EQ(u16At(b, at::normalBackground), 0x0102);
  EXPECT_EQ(u16At(b, at::errorColours + 80 * 2), 0x1234);
  EXPECT_EQ(u16At(b, at::promptColours), 0x4321);
  EXPECT_EQ(u16At(b, at::fieldRow), 0x0019);
  EXPECT_EQ(u16At(b, at::keepHighlight), 0xffff);
  EXPECT_EQ(u16At(b, at::keyFlags), 0x0101);
  // Flag n sits at (n − 1) × 2, so enterPressed is at 34 and f10Pressed at 64.
  EXPECT_EQ(u16At(b, at::keyFlags + 17 * 2), 0x0202);
  EXPECT_EQ(u16At(b, at::keyFlags + 32 * 2), 0x0303);
  EXPECT_EQ(u16At(b, at::printerType), 3);
  EXPECT_EQ(b[at::tail], 0xab);
  EXPECT_EQ(b[at::tail + 1], 0xcd);
}

TEST(StateCodec, TextsAreCountThenBytesInIndexOrder) {
  SharedState s;
  s.sharedTexts[15] = "REPORTS/";
  s.printerStrings[1] = "\x1b" "E";
  s.dataFileName = "WKCU01.DAT";
  const Bytes b = encodeState(s);
  // sharedTexts 0..14 are empty: two bytes each.
  EXPECT_EQ(textAt(b, at::sharedTexts + 15 * 2), "REPORTS/");
  // Everything behind the eight bytes of the text moves along by them.
  EXPECT_EQ(textAt(b, at::dataFileName + 8), "WKCU01.DAT");
  // 8 for the shared text, 10 for the data file name, and 2 for printerStrings[0]'s empty count.
  EXPECT_EQ(textAt(b, at::printerStrings + 8 + 10 + 2), "\x1b" "E");
}

TEST(StateCodec, TheLongestTextFitsAndALongerOneIsRefusedOnWriting) {
  SharedState s;
  // 32767 is the largest count accepted. One byte more makes encoding throw, naming programPath at
  // its offset 12.
  s.programPath = std::string(32767, 'p');
  EXPECT_EQ(decodeState(encodeState(s)).programPath.size(), 32767u);
  s.programPath += 'p';
  try {
    encodeState(s);
    FAIL() << "a text of 32768 bytes was written";
  } catch (const StateFormatError& e) {
    EXPECT_EQ(e.element, "programPath");
    EXPECT_EQ(e.offset, at::programPath);
  }
}

// One broken file, with the element and offset the error must name and a piece of its message.
struct Refusal {
  const char* what;
  Bytes bytes;
  std::string element;
  std::size_t offset;
  std::string reason;  // a piece of the message
};

Bytes cut(Bytes b, std::size_t length) {
  b.resize(length);
  return b;
}

// at() throws if a patch would reach past the end of the bytes.
Bytes patched(Bytes b, std::size_t offset, std::initializer_list<std::uint8_t> values) {
  for (auto v : values) b.at(offset++) = v;
  return b;
}

TEST(StateCodec, BrokenFilesAreRefusedNamingElementAndOffset) {
  SharedState s;
  s.sharedTexts[15] = "REPORTS/";
  // Text 15 is eight bytes long, so every element after it moves on by eight.
  const Bytes good = encodeState(s);
  // With text 15 eight bytes long, the elements behind it move on by eight.
  const std::vector<Refusal> cases = {
      {"empty file", {}, "header", 0, "not a state file"},
      {"other file", patched(good, 0, {'P', 'K'}), "header", 0, "not a state file"},
      {"header cut", cut(good, 5), "header", 0, "cut short"},
      {"version 2", patched(good, 8, {2, 0}), "version", 8, "version 2"},
      {"version 0", patched(good, 8, {0, 0}), "version", 8, "version 0"},
      {"version cut", cut(good, 9), "version", 8, "cut short"},
      {"runMode cut", cut(good, 11), "runMode", 10, "cut short"},
      {"programPath count cut", cut(good, 13), "programPath", 12, "cut short"},
      {"programPath past end", patched(cut(good, 300), 12, {0xff, 0x7f}), "programPath", 12, "runs past the end"},
      {"count above 32767", patched(good, 12, {0x00, 0x80}), "programPath", 12, "above 32767"},
      {"controlValues[5] cut", cut(good, at::controlValues + 5 * 4 + 3), "controlValues[5]", at::controlValues + 20, "cut short"},
      {"sharedTexts[15] past end", cut(good, at::sharedTexts + 30 + 5), "sharedTexts[15]", at::sharedTexts + 30, "runs past the end"},
      {"ScheduleTable cut", cut(good, at::scheduleTable + 8 + 80), "ScheduleTable[0][5][0]", at::scheduleTable + 8 + 80, "cut short"},
      {"TeamNames[400] cut", cut(good, at::teamNames + 8 + 800 + 1), "TeamNames[400]", at::teamNames + 8 + 800, "cut short"},
      {"PlayerTable cut", cut(good, at::playerTable + 8 + 1000), "PlayerTable", at::playerTable + 8, "cut short"},
      {"PlayerPicks cut", cut(good, at::playerPicks + 8 + 1), "PlayerPicks[0][0][0]", at::playerPicks + 8, "cut short"},
      {"KeyFlags cut", cut(good, at::keyFlags + 8 + 7), "KeyFlags[3]", at::keyFlags + 8 + 6, "cut short"},
      {"last printer string cut", cut(good, good.size() - 1), "PrinterStrings[15]", good.size() - 2, "cut short"},
  };
  for (const auto& c : cases) {
    // Only StateFormatError is caught. A file that decodes is recorded as a failure, and the loop
    // goes on.
    try {
      decodeState(c.bytes);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const StateFormatError& e) {
      EXPECT_EQ(e.element, c.element) << c.what;
      EXPECT_EQ(e.offset, c.offset) << c.what;
      const std::string message = e.what();
      EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.element), std::string::npos) << c.what << ": " << message;
      // The offset must appear in the message in decimal.
      EXPECT_NE(message.find(std::to_string(c.offset)), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(StateCodec, AFileEndingRightAfterThePrinterStringsHasAnEmptyTail) {
  const Bytes b = encodeState(SharedState{});
  // With every text empty and no tail, the file ends exactly at offset 43446.
  EXPECT_EQ(b.size(), at::tail);
  EXPECT_TRUE(decodeState(b).tail.empty());
}

}  // namespace
}  // namespace poolsheets
