/*
 * Writes to std::cout and std::cerr, flushing after each raw text; single lines pass through
 * visibleText and get a newline.
 */
#include "runtime/standard_streams.h"

#include <iostream>
#include <string>

#include "runtime/errors.h"

namespace poolsheets::runtime {

void writeStandardOutput(std::string_view text) { std::cout << text << std::flush; }

void writeStandardError(std::string_view text) { std::cerr << text << std::flush; }

void sayOnStandardError(std::string_view line) { std::cerr << visibleText(line) << '\n'; }

}  // namespace poolsheets::runtime
