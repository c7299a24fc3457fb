#pragma once
// The page-length rule of the player reports: the lines a page holds by
// printer type and paper, and the heading allowance. pageLength carries 200
// more when the headings go on the first page only, so a report can tell both
// from the one number.

#include <cstdint>

#include "state/shared_state.h"

namespace poolsheets {

// Paper sizes and heading methods as the print options store them.
inline constexpr int kLetterPaper = 1;
inline constexpr int kLegalPaper = 2;
inline constexpr int kHeadingsOnFirstPageOnly = 2;
inline constexpr int kFirstPageHeadingsAllowance = 200;

// The page length for the state's printer type, paper and heading method.
// It gives the same result however often it runs: for an unknown printer type
// the length without the allowance is kept and the allowance added afresh.
std::int16_t derivePageLength(const SharedState& state, std::int16_t pageLength);

// Legal paper on the LaserJet: 81 lines, 281 with the allowance.
bool isLegalPageLength(int pageLength);

// Whether the state asks for headings on the first page only.
inline bool headingsOnFirstPageOnly(const SharedState& state) {
  return state.control(cv::headingMethod) == kHeadingsOnFirstPageOnly;
}

// Whether the LaserJet is set to legal paper (the menu's "(LEGAL)" tag).
inline bool legalPaperSelected(const SharedState& state) { return state.control(cv::paperSize) == kLegalPaper; }

}  // namespace poolsheets
