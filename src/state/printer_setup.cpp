#include "state/printer_setup.h"

namespace poolsheets {

namespace {

#define ESC "\x1b"

// Rows in block order, after printerDevice. Each string is sent exactly as
// stored, without a line end; "\x0c" is the form feed, "\x0f" condensed on
// (SI), "\x12" condensed off (DC2).
constexpr const char* kEpson[15] = {
    ESC "P",                // startOfReport: 10 characters per inch
    "\x0c",                 // formFeed
    "",                     // letterPageSetup
    "",                     // legalPageSetup
    ESC "2",                // letterLineSpacing: 6 lines per inch
    ESC "0",                // tighter letter spacing: 8 lines per inch
    "",                     // legalLineSpacing
    "",                     // tighter legal spacing
    ESC "G" ESC "E",        // bold on: double strike, emphasised
    ESC "H" ESC "F",        // bold off
    ESC "\x0f",             // condensed on
    "\x12",                 // condensed off
    ESC "M\x0f",            // condensed narrow pitch on: elite, condensed
    ESC "P\x12",            // condensed narrow pitch off
    "",                     // endOfReport
};

#define LJ_PICA ESC "(10U" ESC "(s0p10.00h12.00v0s0b3T"
#define LJ_CONDENSED ESC "(10U" ESC "(s0p16.66h8.5v0s0b0T"

constexpr const char* kLaserJet[15] = {
    ESC "E" LJ_PICA,                      // startOfReport: reset, PC-8 symbols, 10 cpi Courier
    ESC "&l0H",                           // formFeed: eject the page
    ESC "&l66P" ESC "&l2A",               // letterPageSetup: 66 lines, letter
    ESC "&l84P" ESC "&l3A",               // legalPageSetup: 84 lines, legal
    ESC "&l7.27C",                        // letterLineSpacing
    ESC "&l6.23C",                        // tighter letter spacing
    ESC "&l7.34C",                        // legalLineSpacing
    ESC "&l6.24C",                        // tighter legal spacing
    ESC "(s3B",                           // bold on
    ESC "(s0B",                           // bold off
    LJ_CONDENSED,                         // condensed on: line printer 16.66 cpi
    LJ_PICA,                              // condensed off
    LJ_CONDENSED ESC "&k6.00H",           // condensed narrow pitch on
    LJ_PICA ESC "&k12.00H",               // condensed narrow pitch off
    ESC "E",                              // endOfReport: reset
};

constexpr const char* kOther[15] = {
    "", "\x0c", "", "", "", "", "", "", "", "", "", "", "", "", "",
};

#undef LJ_CONDENSED
#undef LJ_PICA
#undef ESC

}  // namespace

PrinterStrings printerStringsFor(PrinterType printerType, const std::string& port) {
  const char* const* rows = printerType == PrinterType::Epson      ? kEpson
                            : printerType == PrinterType::LaserJet ? kLaserJet
                                                              : kOther;
  PrinterStrings strings;
  strings[ps::printerDevice] = port;
  for (std::size_t i = 0; i < 15; ++i) strings[i + 1] = rows[i];
  return strings;
}

std::string printerTypeName(PrinterType printerType) {
  switch (printerType) {
    case PrinterType::Epson: return "Epson";
    case PrinterType::LaserJet: return "LaserJet II";
    case PrinterType::Other: return "other";
    default: return "unknown";
  }
}

}  // namespace poolsheets
