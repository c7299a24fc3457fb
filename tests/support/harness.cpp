/*
 * Builds the state a harness starts from when a test gives none, and turns raw output bytes into
 * readable text for failure messages. sampleState sets control values, file names, colours, Epson
 * printer strings for LPT1:, and blank player records and status snapshots. visible works on any
 * byte string and does not use the state.
 */
#include "support/harness.h"
#include "state/printer_setup.h"

#include "runtime/text.h"

namespace poolsheets::testing {

SharedState sampleState() {
  SharedState s;
  s.runMode = 1;
  s.stateReady = -1;
  s.programPath = "/opt/pool/";
  s.dataFileNames = {"WKCU01.DAT", "WKPR01.DAT", "WKRS01.DAT"};
  s.dataFileName = "WKCU01.DAT";
  s.normalForeground = 15;
  s.normalBackground = 1;
  s.control(cv::currentWeek) = 5;
  s.control(cv::highestPlayerNumber) = 1;
  s.control(cv::weeksInSeason) = 17;
  s.control(cv::slotsPerWeek) = 16;
  s.control(cv::toneFrequency) = 800;
  s.control(cv::toneDuration) = 4;
  s.control(cv::listSequence) = 1;
  s.control(cv::poolNumber) = 12;
  s.control(cv::labelSequence) = 1;
  s.control(cv::labelLines) = 6;
  s.control(cv::paperSize) = 1;
  s.control(cv::headingMethod) = 1;
  s.sharedTexts[text::printerPort] = "LPT1:";
  s.printerType = 1;
  s.printerStrings = printerStringsFor(PrinterType::Epson, "LPT1:");
  // Every player record starts free: blank texts, print individually yes.
  for (int n = 0; n < kPlayers; ++n) {
    // Each record is kRecordSize bytes at n * kRecordSize; the cast keeps the multiplication in
    // size_t.
    auto* r = &s.playerTable[static_cast<std::size_t>(n) * kRecordSize];
    // Zeroing first means every byte outside the blank ranges below ends as zero, whatever the
    // table held before.
    for (int i = 0; i < kRecordSize; ++i) r[i] = 0;
    for (int i = 0; i < 149; ++i) r[i] = ' ';
    r[149] = 0xff;
    r[150] = 0xff;
    for (int i = 197; i < 202; ++i) r[i] = ' ';
    for (int i = 216; i < 226; ++i) r[i] = ' ';
  }
  for (auto& snap : {&s.errorStatusSave, &s.promptStatusSave}) {
    for (auto& c : snap->characters) c = " ";
    for (auto& c : snap->colours) c = 7;
  }
  return s;
}

std::string visible(const std::string& bytes) {
  std::string out;
  // Reading the bytes as unsigned char makes 0x80 to 0xFF compare as 128 to 255, not as negative
  // values.
  for (unsigned char c : bytes) {
    switch (c) {
      case 27: out += "<ESC>"; break;
      case 13: out += "<CR>"; break;
      case 10: out += "<LF>\n"; break;
      case 12: out += "<FF>"; break;
      default:
        // Any other control byte, and every byte from 127 to 255, becomes <x> plus two capital hex
        // digits, for example 0x82 becomes <x82>.
        if (c < 32 || c >= 127) {
          static const char* hex = "0123456789ABCDEF";
          out += "<x";
          out += hex[c >> 4];
          out += hex[c & 15];
          out += ">";
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace poolsheets::testing
