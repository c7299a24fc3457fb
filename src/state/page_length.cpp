/*
 * Derives the player reports' page length from the printer type, paper size and heading method,
 * and recognises the LaserJet legal lengths.
 */
#include "state/page_length.h"

namespace poolsheets {

namespace {

constexpr int kEpsonPageLength = 60;
constexpr int kLaserLetterPageLength = 62;
constexpr int kLaserLegalPageLength = 81;
constexpr int kOtherPrinterPageLength = 60;

}  // namespace

std::int16_t derivePageLength(const SharedState& state, std::int16_t pageLength) {
  int length = pageLength;
  // Example: a LaserJet on legal paper with first-page-only headings gives 81, then 281; run again
  // on 281, it strips 200 and returns 281 once more.
  if (length >= kFirstPageHeadingsAllowance) length -= kFirstPageHeadingsAllowance;
  switch (state.printer()) {
    case PrinterType::Epson: length = kEpsonPageLength; break;
    case PrinterType::LaserJet:
      length = state.control(cv::paperSize) == kLetterPaper ? kLaserLetterPageLength : kLaserLegalPageLength;
      break;
    case PrinterType::Other: length = kOtherPrinterPageLength; break;
  }
  if (headingsOnFirstPageOnly(state)) length += kFirstPageHeadingsAllowance;
  return static_cast<std::int16_t>(length);
}

bool isLegalPageLength(int pageLength) {
  return pageLength == kLaserLegalPageLength || pageLength == kLaserLegalPageLength + kFirstPageHeadingsAllowance;
}

}  // namespace poolsheets
