#pragma once
// Pages of the page renderer drawn with cairo: PDF for printing and mailing,
// PNG for a quick look. Text is set in DejaVu Sans Mono, which has a glyph for
// every code page 437 character; each character sits exactly on its printer
// column, and the PDF embeds the font and keeps the text selectable.
//
// The byte sinks are the caller's: nothing here opens a file.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "paper/page_renderer.h"

namespace poolsheets::paper {

// Drawing failed: the font is missing, cairo ran out of memory, or the byte
// sink threw (its exception is passed on as it was, not wrapped).
class PaperError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PdfPages : public PageSink {
 public:
  using ByteSink = std::function<void(std::string_view)>;
  // The title (UTF-8) goes into the document's information.
  PdfPages(ByteSink out, const std::string& title);
  ~PdfPages() override;
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // Each page goes out through the sink as it comes, in blocks of 64 KiB:
  // memory stays flat.
  void page(const Page& page) override;
  // Writes the rest of the document (fonts, page tree). A document needs one
  // page at least: with none, it holds one blank letter page.
  void finish();
  int pages() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class PngPages : public PageSink {
 public:
  // One PNG per page, numbered from 1.
  using PageOut = std::function<void(int pageNumber, std::string_view png)>;
  PngPages(double dotsPerInch, PageOut out);
  ~PngPages() override;
  PngPages(const PngPages&) = delete;
  PngPages& operator=(const PngPages&) = delete;

  void page(const Page& page) override;
  int pages() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace poolsheets::paper
