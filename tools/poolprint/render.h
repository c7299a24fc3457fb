#pragma once
// poolprint's two renderings of a report file. The input is read once: its
// first bytes tell the printer language, and it is judged (a cut-short escape
// sequence, a binary file, more than any report makes) as it is drawn; the
// output is kept out of sight until the whole input has passed.

#include <optional>
#include <string>

namespace poolprint {

struct RenderSummary {
  int pages = 0;
  int cutLines = 0;
  int printerType = 0;
  // PNG only: pages of an earlier run that were removed from the folder.
  int removedPages = 0;
};

RenderSummary renderPdf(const std::string& input, const std::string& output, std::optional<int> printerType);
RenderSummary renderPng(const std::string& input, const std::string& directory, double dotsPerInch,
                        std::optional<int> printerType);

}  // namespace poolprint
