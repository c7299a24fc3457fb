#pragma once
// What a printer destination learns about the report it prints, and the door
// through which the PDF destinations reach the page renderer. Runtime does not
// know how pages are laid out: whoever builds the output devices hands it a
// factory that turns a report's printer bytes into PDF bytes.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace poolsheets::runtime {

struct PrintJob {
  std::string deviceName;  // "LPT1:" or "LPT2:"
  std::string title;       // the job's name in the queue, the PDF's title
  int printerType = 0;     // whose printer language the bytes speak; 0 unknown
};

// Printer bytes in, PDF bytes out through the sink given at creation.
class PdfRendering {
 public:
  virtual ~PdfRendering() = default;
  virtual void feed(std::string_view bytes) = 0;
  // Ends the document; the sink has every byte when this returns.
  virtual void finish() = 0;
};

// Thrown by feed() and finish() for bytes that lay out beyond anything a
// report of the pool makes (more pages, more text on a page); the rendering
// is then spent. A destination fails it as a device I/O error.
class RenderingRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using ByteSink = std::function<void(std::string_view)>;
using PdfRenderer = std::function<std::unique_ptr<PdfRendering>(const PrintJob&, ByteSink)>;

}  // namespace poolsheets::runtime
