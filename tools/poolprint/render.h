#pragma once
// poolprint's two renderings of a report file. The input is read twice: once
// to judge it (a cut-short escape sequence, a binary file) before anything is
// written, once to draw it.

#include <optional>
#include <string>

namespace poolprint {

struct RenderSummary {
  int pages = 0;
  int cutLines = 0;
  int printerType = 0;
};

RenderSummary renderPdf(const std::string& input, const std::string& output, std::optional<int> printerType);
RenderSummary renderPng(const std::string& input, const std::string& directory, double dotsPerInch,
                        std::optional<int> printerType);

}  // namespace poolprint
