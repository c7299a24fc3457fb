/*
 * Checks printerStringsFor against a table written out in full. For each printer type, the strings
 * it returns must match the table entry by entry, with the port argument as the first string. Any
 * type value outside the enum must give the same strings as PrinterType::Other.
 */
#include "state/printer_setup.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace poolsheets {
namespace {

using testing::visible;

// One table row: a printer type and every string printerStringsFor must return for it when the
// port is "LPT2:". The port appears first in each expected row because it is passed through
// unchanged.
struct PrinterCase {
  PrinterType type;
  PrinterStrings expected;
};

// The printer-string table, written out in full so that every byte is checked.
const PrinterCase kCases[] = {
    {PrinterType::Epson,
     {"LPT2:", "\x1bP", "\x0c", "", "", "\x1b" "2", "\x1b" "0", "", "", "\x1bG\x1b" "E", "\x1bH\x1b" "F",
      "\x1b\x0f", "\x12", "\x1bM\x0f", "\x1bP\x12", ""}},
    {PrinterType::LaserJet,
     {"LPT2:",
      "\x1b" "E\x1b(10U\x1b(s0p10.00h12.00v0s0b3T",
      "\x1b&l0H",
      "\x1b&l66P\x1b&l2A",
      "\x1b&l84P\x1b&l3A",
      "\x1b&l7.27C",
      "\x1b&l6.23C",
      "\x1b&l7.34C",
      "\x1b&l6.24C",
      "\x1b(s3B",
      "\x1b(s0B",
      "\x1b(10U\x1b(s0p16.66h8.5v0s0b0T",
      "\x1b(10U\x1b(s0p10.00h12.00v0s0b3T",
      "\x1b(10U\x1b(s0p16.66h8.5v0s0b0T\x1b&k6.00H",
      "\x1b(10U\x1b(s0p10.00h12.00v0s0b3T\x1b&k12.00H",
      "\x1b" "E"}},
    {PrinterType::Other, {"LPT2:", "", "\x0c", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
};

TEST(PrinterStringsFor, GivesEveryStringOfTheTableByteForByte) {
  for (const auto& c : kCases) {
    const PrinterStrings got = printerStringsFor(c.type, "LPT2:");
    // The loop runs over got.size(), so each expected row must hold at least that many strings.
    // Failures number the strings from 1 and show both sides through visible, so control bytes can
    // be read in the report.
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(got[i], c.expected[i]) << "type " << static_cast<int>(c.type) << ", string " << i + 1 << ": got "
                                       << visible(got[i]) << ", expected " << visible(c.expected[i]);
  }
}

TEST(PrinterStringsFor, PutsThePortFirstAndTreatsUnknownTypesAsPlainPrinters) {
  EXPECT_EQ(printerStringsFor(PrinterType::LaserJet, "LPT1:")[ps::printerDevice], "LPT1:");
  // Both a value below the enum's range and a value above it fall back to the Other strings.
  for (int unknown : {0, 9})
    EXPECT_EQ(printerStringsFor(static_cast<PrinterType>(unknown), "LPT1:"),
              printerStringsFor(PrinterType::Other, "LPT1:"));
}

}  // namespace
}  // namespace poolsheets
