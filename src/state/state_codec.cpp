/*
 * Converts a SharedState to and from the state file's bytes. decodeState checks the header and
 * version, then reads every element in block order through a Reader whose position only moves
 * forward; a short or malformed file throws StateFormatError naming the element and byte offset.
 * encodeState writes the same elements in the same order through a Writer, so the two functions
 * must list identical elements, counts and types, or a written file will not read back. Whatever
 * follows PrinterStrings is kept as `tail` and appended unchanged, so a decode followed by an
 * encode returns those bytes as they were.
 */
#include "state/state_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace poolsheets {

namespace {

constexpr std::string_view kMagic = "POOLSTAT";
constexpr std::uint16_t kVersion = 1;
// The largest length a signed 16-bit count can hold; both directions refuse longer texts, so on
// reading a count whose top bit is set (above 32767) is rejected rather than taken as a length.
constexpr std::size_t kMaxTextLength = 32767;

// The name of the element being read, with its indices. Built into a string
// only when a refusal has to name it, because the block holds thousands of
// elements and almost every file is sound.
struct ElementName {
  // Points at a string literal from `names` or the field tables; an index left at -1 is left out
  // of the built name.
  const char* base;
  int i = -1;
  int j = -1;
  int k = -1;

  // Appends each index that was set, in order: {"ScheduleTable", 2, 5, 1} gives
  // "ScheduleTable[2][5][1]" and {"sharedTexts", 15} gives "sharedTexts[15]".
  std::string str() const {
    std::string s = base;
    for (int index : {i, j, k}) {
      if (index >= 0) s += "[" + std::to_string(index) + "]";
    }
    return s;
  }
};

// Used by both Reader and Writer; for the Writer the offset is the number of bytes written so far,
// not a position in any file.
[[noreturn]] void refuse(const ElementName& name, std::size_t offset, const std::string& reason) {
  std::string element = name.str();
  throw StateFormatError(element, offset, element + " at byte " + std::to_string(offset) + ": " + reason);
}

// Holds only a reference to the bytes, so the vector must outlive the Reader; every read goes
// through take, which is the single place that checks for running off the end.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  std::size_t offset() const { return pos_; }
  std::size_t left() const { return bytes_.size() - pos_; }

  // The returned pointer is valid only while the vector is unchanged; on refusal pos_ is not
  // advanced and the offset reported is where the element would have started.
  const std::uint8_t* take(std::size_t count, const ElementName& name) {
    if (left() < count) {
      refuse(name, pos_, "the file is cut short (" + std::to_string(count) + " bytes needed, " +
                             std::to_string(left()) + " left)");
    }
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += count;
    return p;
  }

  // Little-endian: bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF gives -1 (kSet) through the
  // unsigned-then-signed cast.
  std::int16_t int16(const ElementName& name) {
    const std::uint8_t* p = take(2, name);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
  }

  // Assembled in an unsigned value so the top byte's shift cannot overflow a signed int; bytes FF
  // FF FF FF give -1.
  std::int32_t int32(const ElementName& name) {
    const std::uint8_t* p = take(4, name);
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);
  }

  // Both refusals report the offset of the count itself, not the byte after it, so the error
  // points at where this text begins; for example a count of 5 with 3 bytes left is refused at
  // `start`.
  std::string text(const ElementName& name) {
    const std::size_t start = pos_;
    const std::uint8_t* p = take(2, name);
    const std::size_t count = static_cast<std::size_t>(p[0] | (p[1] << 8));
    if (count > kMaxTextLength) {
      refuse(name, start, "text length " + std::to_string(count) + " is above " + std::to_string(kMaxTextLength));
    }
    if (left() < count) {
      refuse(name, start, "the text of " + std::to_string(count) + " bytes runs past the end of the file (" +
                              std::to_string(left()) + " bytes left)");
    }
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), count);
    pos_ += count;
    return s;
  }

  // Takes every byte not yet read and leaves the Reader at the end; it is empty when the block
  // ends exactly after the last known element.
  std::vector<std::uint8_t> rest() {
    std::vector<std::uint8_t> r(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.end());
    pos_ = bytes_.size();
    return r;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

// Appends to `bytes`, which encodeState moves out when done; every integer is written low byte
// first to mirror the Reader.
class Writer {
 public:
  std::vector<std::uint8_t> bytes;

  // -1 is written as FF FF and read back as -1 by Reader::int16.
  void int16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes.push_back(static_cast<std::uint8_t>(u & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }

  // Shifts 0, 8, 16 and 24 give the four bytes lowest first.
  void int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>((u >> shift) & 0xff));
  }

  // A text longer than the format can carry is refused rather than cut, so
  // that nothing is silently lost on the way back to the suite.
  void text(const std::string& s, const ElementName& name) {
    if (s.size() > kMaxTextLength) {
      refuse(name, bytes.size(), "text length " + std::to_string(s.size()) + " is above " +
                                     std::to_string(kMaxTextLength) + " and cannot be written");
    }
    // After the check the size is 0..32767, so the cast keeps the count unchanged.
    int16(static_cast<std::int16_t>(static_cast<std::uint16_t>(s.size())));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }

  // No length prefix: used only for the header, the fixed-size PlayerTable and the tail, whose
  // sizes are known from their position in the block.
  void raw(const std::uint8_t* p, std::size_t count) { bytes.insert(bytes.end(), p, p + count); }
};

// Element names as a refusal reports them.
namespace names {
constexpr const char* header = "header";
constexpr const char* version = "version";
constexpr const char* runMode = "runMode";
constexpr const char* programPath = "programPath";
constexpr const char* dataFileNames = "dataFileNames";
constexpr const char* stateReady = "stateReady";
constexpr const char* controlValues = "controlValues";
constexpr const char* sharedTexts = "sharedTexts";
constexpr const char* scheduleTable = "ScheduleTable";
constexpr const char* teamNames = "TeamNames";
constexpr const char* playerTable = "PlayerTable";
constexpr const char* playerPicks = "PlayerPicks";
constexpr const char* playerEntries = "PlayerEntries";
constexpr const char* normalForeground = "normalForeground";
constexpr const char* normalBackground = "normalBackground";
constexpr const char* errorCharacters = "errorStatusSave.characters";
constexpr const char* errorColours = "errorStatusSave.colours";
constexpr const char* promptCharacters = "promptStatusSave.characters";
constexpr const char* promptColours = "promptStatusSave.colours";
constexpr const char* dataFileName = "dataFileName";
constexpr const char* fieldText = "fieldText";
constexpr const char* keyFlags = "KeyFlags";
constexpr const char* printerType = "printerType";
constexpr const char* printerStrings = "PrinterStrings";
}  // namespace names

// The FieldRequest's integers around its one text, in block order.
struct FieldRequestIntegers {
  const char* name;
  std::int16_t FieldRequest::*member;
};
// Pointers to members let decodeState and encodeState walk the same five integers in the same
// order from one table.
constexpr std::array<FieldRequestIntegers, 5> kFieldRequestHead{{
    {"fieldRow", &FieldRequest::fieldRow},
    {"fieldColumn", &FieldRequest::fieldColumn},
    {"fieldType", &FieldRequest::fieldType},
    {"fieldLength", &FieldRequest::fieldLength},
    {"autoAccept", &FieldRequest::autoAccept},
}};
// keepHighlight comes after fieldText in the block, so it sits outside the table that precedes the
// text.
constexpr FieldRequestIntegers kFieldRequestLast{"keepHighlight", &FieldRequest::keepHighlight};

// The 33 key flags in the order of the field editor's table: 17 enable flags,
// then 16 pressed flags.
constexpr std::array<std::int16_t KeyFlags::*, 33> kKeyFlagOrder{
    &KeyFlags::plusEnabled,  &KeyFlags::enterEnabled, &KeyFlags::escEnabled,  &KeyFlags::downEnabled,
    &KeyFlags::upEnabled,    &KeyFlags::pgUpEnabled,  &KeyFlags::pgDnEnabled, &KeyFlags::f1Enabled,
    &KeyFlags::f2Enabled,    &KeyFlags::f3Enabled,    &KeyFlags::f4Enabled,   &KeyFlags::f5Enabled,
    &KeyFlags::f6Enabled,    &KeyFlags::f7Enabled,    &KeyFlags::f8Enabled,   &KeyFlags::f9Enabled,
    &KeyFlags::f10Enabled,   &KeyFlags::enterPressed, &KeyFlags::escPressed,  &KeyFlags::downPressed,
    &KeyFlags::upPressed,    &KeyFlags::pgUpPressed,  &KeyFlags::pgDnPressed, &KeyFlags::f1Pressed,
    &KeyFlags::f2Pressed,    &KeyFlags::f3Pressed,    &KeyFlags::f4Pressed,   &KeyFlags::f5Pressed,
    &KeyFlags::f6Pressed,    &KeyFlags::f7Pressed,    &KeyFlags::f8Pressed,   &KeyFlags::f9Pressed,
    &KeyFlags::f10Pressed,
};

// All 81 characters come first, then all 81 colours, not interleaved; each character is read as a
// full text, so its length is not checked to be one.
void readSnapshot(Reader& in, ScreenSnapshot& snapshot, const char* charactersName, const char* coloursName) {
  for (int i = 0; i < 81; ++i) snapshot.characters[static_cast<std::size_t>(i)] = in.text({charactersName, i});
  for (int i = 0; i < 81; ++i) snapshot.colours[static_cast<std::size_t>(i)] = in.int16({coloursName, i});
}

// Only the characters' name is needed because int16 writes cannot refuse.
void writeSnapshot(Writer& out, const ScreenSnapshot& snapshot, const char* charactersName) {
  for (int i = 0; i < 81; ++i) out.text(snapshot.characters[static_cast<std::size_t>(i)], {charactersName, i});
  for (std::int16_t colour : snapshot.colours) out.int16(colour);
}

}  // namespace

SharedState decodeState(const std::vector<std::uint8_t>& bytes) {
  Reader in(bytes);

  // A file shorter than the header that still begins like one was cut short;
  // anything else is not a state file at all.
  const std::size_t headerBytes = std::min(bytes.size(), kMagic.size());
  // Comparing only as many bytes as the file has tells the two failures apart: a 5-byte file
  // "POOLS" passes here and the take below refuses it as cut short, while an empty file or one
  // starting "XYZ" is refused as not a state file.
  if (bytes.empty() || std::memcmp(bytes.data(), kMagic.data(), headerBytes) != 0) {
    refuse({names::header}, 0, "not a state file (it does not begin with POOLSTAT)");
  }
  // Skips the header bytes already compared.
  in.take(kMagic.size(), {names::header});
  const std::int16_t version = in.int16({names::version});
  // Only version 1 is accepted; the refusal is reported at byte 8, just after the header.
  if (version != kVersion) {
    refuse({names::version}, kMagic.size(),
           "state file format version " + std::to_string(version) + " is not supported (expected " +
               std::to_string(kVersion) + ")");
  }

  // Filled element by element; any refusal throws, so no partly read state is ever returned.
  SharedState s;
  s.runMode = in.int16({names::runMode});
  s.programPath = in.text({names::programPath});
  for (int i = 0; i < 3; ++i) s.dataFileNames[static_cast<std::size_t>(i)] = in.text({names::dataFileNames, i});
  s.stateReady = in.int16({names::stateReady});

  for (int i = 0; i < static_cast<int>(s.controlValues.size()); ++i) {
    s.controlValues[static_cast<std::size_t>(i)] = in.int32({names::controlValues, i});
  }
  for (int i = 0; i < static_cast<int>(s.sharedTexts.size()); ++i) {
    s.sharedTexts[static_cast<std::size_t>(i)] = in.text({names::sharedTexts, i});
  }

  // Week, then slot, then item matches scheduleIndex's layout, so this reads in the same order as
  // encodeState's flat walk of the table.
  for (int w = 0; w < kWeeks; ++w) {
    for (int g = 0; g < kSlots; ++g) {
      for (int item = 0; item < kItems; ++item) s.schedule(w, g, item) = in.int32({names::scheduleTable, w, g, item});
    }
  }
  for (int t = 0; t < kTeams; ++t) s.teamNames[static_cast<std::size_t>(t)] = in.text({names::teamNames, t});

  // 100 records of 226 bytes, 22600 bytes in all, copied without any check of their contents.
  const std::uint8_t* table = in.take(s.playerTable.size(), {names::playerTable});
  std::copy(table, table + s.playerTable.size(), s.playerTable.begin());
  // 100 players × 19 games × 3 entries = 5700 integers, player outermost as in pick().
  for (int p = 0; p < kPlayers; ++p) {
    for (int g = 0; g < kPickGames; ++g) {
      for (int e = 0; e < kPickEntries; ++e) s.pick(p, g, e) = in.int16({names::playerPicks, p, g, e});
    }
  }
  for (int p = 0; p < kPlayers; ++p) {
    for (int e = 0; e < kPlayerEntries; ++e) s.playerEntry(p, e) = in.text({names::playerEntries, p, e});
  }

  s.normalForeground = in.int16({names::normalForeground});
  s.normalBackground = in.int16({names::normalBackground});
  readSnapshot(in, s.errorStatusSave, names::errorCharacters, names::errorColours);
  readSnapshot(in, s.promptStatusSave, names::promptCharacters, names::promptColours);

  s.dataFileName = in.text({names::dataFileName});

  for (const auto& f : kFieldRequestHead) s.fieldRequest.*f.member = in.int16({f.name});
  s.fieldRequest.fieldText = in.text({names::fieldText});
  s.fieldRequest.*kFieldRequestLast.member = in.int16({kFieldRequestLast.name});

  // Flags are named by their position in kKeyFlagOrder, such as KeyFlags[17] for enterPressed, not
  // by member name.
  for (int i = 0; i < static_cast<int>(kKeyFlagOrder.size()); ++i) {
    s.keyFlags.*kKeyFlagOrder[static_cast<std::size_t>(i)] = in.int16({names::keyFlags, i});
  }

  s.printerType = in.int16({names::printerType});
  for (int i = 0; i < static_cast<int>(s.printerStrings.size()); ++i) {
    s.printerStrings[static_cast<std::size_t>(i)] = in.text({names::printerStrings, i});
  }

  // Nothing about the tail is checked; it is only carried to encodeState.
  s.tail = in.rest();
  return s;
}

// Throws StateFormatError only when a text is longer than kMaxTextLength; otherwise every state
// can be written.
std::vector<std::uint8_t> encodeState(const SharedState& s) {
  Writer out;
  // Only sets capacity; the bytes written do not depend on it.
  out.bytes.reserve(96 * 1024 + s.tail.size());

  out.raw(reinterpret_cast<const std::uint8_t*>(kMagic.data()), kMagic.size());
  out.int16(static_cast<std::int16_t>(kVersion));

  out.int16(s.runMode);
  out.text(s.programPath, {names::programPath});
  for (int i = 0; i < 3; ++i) out.text(s.dataFileNames[static_cast<std::size_t>(i)], {names::dataFileNames, i});
  out.int16(s.stateReady);

  for (std::int32_t v : s.controlValues) out.int32(v);
  for (int i = 0; i < static_cast<int>(s.sharedTexts.size()); ++i) {
    out.text(s.sharedTexts[static_cast<std::size_t>(i)], {names::sharedTexts, i});
  }

  // The flat arrays already run with the last index fastest.
  for (std::int32_t v : s.scheduleTable) out.int32(v);
  for (int t = 0; t < kTeams; ++t) out.text(s.teamNames[static_cast<std::size_t>(t)], {names::teamNames, t});

  // Raw bytes to match the single take that decodeState uses for this table.
  out.raw(s.playerTable.data(), s.playerTable.size());
  for (std::int16_t v : s.playerPicks) out.int16(v);
  for (int i = 0; i < static_cast<int>(s.playerEntries.size()); ++i) {
    // The flat index is split back into player and entry for the refusal's name: index 9 gives
    // PlayerEntries[2][1].
    out.text(s.playerEntries[static_cast<std::size_t>(i)], {names::playerEntries, i / kPlayerEntries, i % kPlayerEntries});
  }

  out.int16(s.normalForeground);
  out.int16(s.normalBackground);
  writeSnapshot(out, s.errorStatusSave, names::errorCharacters);
  writeSnapshot(out, s.promptStatusSave, names::promptCharacters);

  out.text(s.dataFileName, {names::dataFileName});

  for (const auto& f : kFieldRequestHead) out.int16(s.fieldRequest.*f.member);
  out.text(s.fieldRequest.fieldText, {names::fieldText});
  out.int16(s.fieldRequest.*kFieldRequestLast.member);

  for (auto member : kKeyFlagOrder) out.int16(s.keyFlags.*member);

  out.int16(s.printerType);
  for (int i = 0; i < static_cast<int>(s.printerStrings.size()); ++i) {
    out.text(s.printerStrings[static_cast<std::size_t>(i)], {names::printerStrings, i});
  }

  // Written last so that decoding this output puts the same bytes back in `tail`.
  out.raw(s.tail.data(), s.tail.size());
  return std::move(out.bytes);
}

}  // namespace poolsheets
