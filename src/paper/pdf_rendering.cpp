/*
 * Adapts a PageRenderer that draws onto PdfPages to runtime's PdfRendering. Fed bytes go to the
 * renderer, and finish flushes the renderer before closing the PDF. Page-limit refusals from the
 * renderer are rethrown as runtime::RenderingRefused.
 */
#include "paper/pdf_rendering.h"

#include "paper/cairo_pages.h"
#include "paper/page_renderer.h"

namespace poolsheets::paper {

namespace {

class RenderedPdf : public runtime::PdfRendering {
 public:
  RenderedPdf(const runtime::PrintJob& job, runtime::ByteSink out)
      : pdf_(std::move(out), job.title), renderer_(printerType(job.printerType), pdf_) {}

  void feed(std::string_view bytes) override {
    try {
      renderer_.feed(bytes);
    } catch (const PageLimitError& refused) {
      throw runtime::RenderingRefused(refused.what());
    }
  }

  void finish() override {
    try {
      renderer_.finish();
    } catch (const PageLimitError& refused) {
      throw runtime::RenderingRefused(refused.what());
    }
    // Reached only when the renderer finished without a refusal.
    pdf_.finish();
  }

 private:
  // Any type outside the Epson..Other range is read as Other.
  static int printerType(int type) { return type >= kPrinterEpson && type <= kPrinterOther ? type : kPrinterOther; }

  // Declared before renderer_, so it is constructed first and already exists when renderer_ is
  // handed it.
  PdfPages pdf_;
  PageRenderer renderer_;
};

}  // namespace

std::unique_ptr<runtime::PdfRendering> makePdfRendering(const runtime::PrintJob& job, runtime::ByteSink out) {
  return std::make_unique<RenderedPdf>(job, std::move(out));
}

}  // namespace poolsheets::paper
