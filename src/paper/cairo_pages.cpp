/*
 * Draws pages of text runs with cairo, either as one streamed PDF or as one PNG per page. Both
 * sinks hold a Faces object that loads the regular and bold faces once and measures a character's
 * advance at unit size. Faces draws every run so that each character lands on its printer column.
 * PdfPages gives cairo a write callback that gathers output into blocks for the caller's sink and
 * keeps any exception the sink throws, rethrowing it after the page or in finish, which comes
 * last. PngPages renders each page on its own white image surface and passes the encoded bytes on
 * with the page number.
 */
#include "paper/cairo_pages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <exception>

#include "runtime/cp437.h"
#include "runtime/freed_memory.h"

namespace poolsheets::paper {

namespace {

constexpr const char* kFamily = "DejaVu Sans Mono";
constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// Finds the face through fontconfig; when fontconfig knows another family by
// that name (or none), the file that fonts-dejavu-core installs is used.
cairo_font_face_t* loadFace(bool bold) {
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcPatternAddInteger(wanted, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  FcChar8* family = nullptr;
  int weight = 0;
  // Fontconfig returns its closest match even from another family, so the result counts only when
  // the family is exactly kFamily and the weight falls on the asked side of FC_WEIGHT_BOLD;
  // otherwise a pattern naming the font file directly is built.
  const bool right = found != nullptr && FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
                     std::string_view(reinterpret_cast<const char*>(family)) == kFamily &&
                     FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                     (weight >= FC_WEIGHT_BOLD) == bold;
  if (!right) {
    if (found != nullptr) FcPatternDestroy(found);
    found = FcPatternCreate();
    FcPatternAddString(found, FC_FILE, reinterpret_cast<const FcChar8*>(bold ? kBoldFile : kRegularFile));
    FcPatternAddInteger(found, FC_INDEX, 0);
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(found);
  FcPatternDestroy(found);
  return face;
}

// The two faces and the width of one character as a share of the em, so that
// a font matrix can make the advance exactly the printer's pitch.
class Faces {
 public:
  Faces() {
    faces_[0] = loadFace(false);
    faces_[1] = loadFace(true);
    options_ = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    for (int i = 0; i < 2; ++i) {
      cairo_matrix_t unit;
      cairo_matrix_init_identity(&unit);
      // At the identity matrix the font is one unit high, so the advance of "M" is the advance of
      // any character of this monospaced face, as a share of the em.
      cairo_scaled_font_t* probe = cairo_scaled_font_create(faces_[i], &unit, &unit, options_);
      cairo_text_extents_t extents{};
      cairo_scaled_font_text_extents(probe, "M", &extents);
      const bool usable = cairo_scaled_font_status(probe) == CAIRO_STATUS_SUCCESS && extents.x_advance > 0;
      cairo_scaled_font_destroy(probe);
      if (!usable) {
        // A constructor that throws runs no destructor, so whatever was made so far is freed here.
        release();
        throw PaperError("font DejaVu Sans Mono not found (package fonts-dejavu-core)");
      }
      emAdvance_[i] = extents.x_advance;
    }
  }
  ~Faces() { release(); }
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;

  void draw(cairo_t* cr, const Page& page) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_options(cr, options_);
    for (const TextRun& run : page.runs) drawRun(cr, run);
  }

 private:
  void drawRun(cairo_t* cr, const TextRun& run) {
    const int which = run.bold ? 1 : 0;
    const double step = 72.0 / run.charsPerInch;
    cairo_set_font_face(cr, faces_[which]);
    cairo_matrix_t matrix;
    // A horizontal scale of step / emAdvance makes each advance exactly one column: at 10
    // characters per inch the step is 7.2 pt, and with an advance of 0.5 em the scale is 14.4; the
    // vertical scale is the point size alone.
    cairo_matrix_init_scale(&matrix, step / emAdvance_[which], run.pointSize);
    cairo_set_font_matrix(cr, &matrix);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    const std::string utf8 = runtime::cp437ToUtf8(run.text);
    cairo_glyph_t* glyphs = nullptr;
    int glyphCount = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int clusterCount = 0;
    cairo_text_cluster_flags_t flags{};
    const cairo_status_t status =
        cairo_scaled_font_text_to_glyphs(font, run.x, run.y, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                                         &glyphCount, &clusters, &clusterCount, &flags);
    if (status != CAIRO_STATUS_SUCCESS) throw PaperError(cairo_status_to_string(status));
    // Put every glyph on its column: the font's own advances would drift.
    int glyph = 0;
    std::size_t byte = 0;
    std::size_t column = 0;
    // Each cluster's glyphs are set on the column where the cluster starts, and the column then
    // advances once per byte that is not 10xxxxxx, that is, once per character; text "AB" at x 36
    // with 7.2 pt steps puts A at 36 and B at 43.2.
    for (int c = 0; c < clusterCount; ++c) {
      for (int g = 0; g < clusters[c].num_glyphs && glyph < glyphCount; ++g, ++glyph) {
        glyphs[glyph].x = run.x + static_cast<double>(column) * step;
        glyphs[glyph].y = run.y;
      }
      for (int b = 0; b < clusters[c].num_bytes; ++b, ++byte) {
        if ((static_cast<unsigned char>(utf8[byte]) & 0xC0) != 0x80) ++column;
      }
    }
    // Passing the clusters along with the glyphs lets the PDF map each glyph back to its text.
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyphCount, clusters,
                           clusterCount, flags);
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
  }

  void release() {
    for (auto*& face : faces_) {
      if (face != nullptr) cairo_font_face_destroy(face);
      face = nullptr;
    }
    if (options_ != nullptr) cairo_font_options_destroy(options_);
    options_ = nullptr;
  }

  cairo_font_face_t* faces_[2] = {nullptr, nullptr};
  double emAdvance_[2] = {0.6, 0.6};
  cairo_font_options_t* options_ = nullptr;
};

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) throw PaperError(cairo_status_to_string(status));
}

}  // namespace

// cairo writes a page in dozens of small pieces; the sink gets them gathered
// into blocks of this size (a destination writes each block it gets).
constexpr std::size_t kSinkBlock = 64 * 1024;

struct PdfPages::Impl {
  ByteSink out;
  Faces faces;
  std::exception_ptr sinkError;
  bool abandoned = false;
  bool finished = false;
  int pages = 0;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::string gathered;

  // This is cairo's stream callback. Once the pages are abandoned or the sink has failed, it
  // reports a write error so that cairo stops; otherwise it gathers the piece and sends the
  // gathered bytes once a whole block has built up.
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<Impl*>(closure);
    if (self->abandoned || self->sinkError) return CAIRO_STATUS_WRITE_ERROR;
    self->gathered.append(reinterpret_cast<const char*>(data), length);
    if (self->gathered.size() >= kSinkBlock && !self->sendGathered()) return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
  }

  // The sink's exception is kept, not thrown, because this runs inside a cairo callback; false
  // tells the caller that the sink failed.
  bool sendGathered() {
    if (gathered.empty() || sinkError) return !sinkError;
    try {
      out(gathered);
    } catch (...) {
      sinkError = std::current_exception();
    }
    gathered.clear();
    return !sinkError;
  }

  // The sink's own exception goes first, so the caller sees what the sink threw and not the cairo
  // write error that followed from it.
  void rethrow() {
    if (sinkError) std::rethrow_exception(sinkError);
    check(cairo_surface_status(surface));
    check(cairo_status(cr));
  }

  ~Impl() {
    // Unfinished pages are marked abandoned, so anything cairo writes while being destroyed is
    // refused instead of reaching the sink.
    if (!finished) abandoned = true;
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
};

namespace {

// Titles are file names: bytes that are no UTF-8 become '?', and control
// characters a blank, so the document information stays valid.
std::string cleanTitle(const std::string& title) {
  std::string clean;
  for (std::size_t i = 0; i < title.size();) {
    const auto lead = static_cast<unsigned char>(title[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                        : (lead & 0xF8) == 0xF0 ? 4 : 0;
    // A valid lead byte needs its whole length within the title, and leads 0xC0 and 0xC1 are
    // refused; a byte that fits no lead pattern, such as a stray continuation byte, gets length 0.
    // For example, "a\x01\xC3\xA9\xFF" becomes "a", a blank, the two bytes of é, and "?".
    bool valid = length > 0 && i + length <= title.size() && !(length > 1 && lead < 0xC2);
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(title[i + k]) & 0xC0) == 0x80;
    }
    if (!valid) {
      clean.push_back('?');
      ++i;
    } else if (length == 1 && (lead < 32 || lead == 127)) {
      clean.push_back(' ');
      ++i;
    } else {
      clean.append(title, i, length);
      i += length;
    }
  }
  return clean;
}

}  // namespace

PdfPages::PdfPages(ByteSink out, const std::string& title) : impl_(std::make_unique<Impl>()) {
  runtime::keepFreedMemoryForReuse();
  impl_->out = std::move(out);
  impl_->gathered.reserve(kSinkBlock + 4096);
  // Created at the paper width by letter height; page() sets each page's own size.
  impl_->surface = cairo_pdf_surface_create_for_stream(&Impl::write, impl_.get(), kPaperWidthPt, kLetterHeightPt);
  check(cairo_surface_status(impl_->surface));
  cairo_pdf_surface_set_metadata(impl_->surface, CAIRO_PDF_METADATA_TITLE, cleanTitle(title).c_str());
  cairo_pdf_surface_set_metadata(impl_->surface, CAIRO_PDF_METADATA_CREATOR, "poolsheets");
  impl_->cr = cairo_create(impl_->surface);
  check(cairo_status(impl_->cr));
}

PdfPages::~PdfPages() = default;

void PdfPages::page(const Page& page) {
  // The size is set before anything is drawn, so it applies to this page.
  cairo_pdf_surface_set_size(impl_->surface, page.widthPt, page.heightPt);
  impl_->faces.draw(impl_->cr, page);
  cairo_show_page(impl_->cr);
  ++impl_->pages;
  // Checked after every page, so a failure is reported at the page that met it.
  impl_->rethrow();
}

void PdfPages::finish() {
  if (impl_->finished) return;
  if (impl_->pages == 0) page(Page{});
  // The context is released before the surface is finished, which writes the rest of the document
  // through write. Marking the pages finished before the last partial block goes out keeps the
  // destructor from treating them as abandoned.
  cairo_destroy(impl_->cr);
  impl_->cr = nullptr;
  cairo_surface_finish(impl_->surface);
  impl_->finished = true;
  impl_->sendGathered();
  if (impl_->sinkError) std::rethrow_exception(impl_->sinkError);
  check(cairo_surface_status(impl_->surface));
}

int PdfPages::pages() const { return impl_->pages; }

struct PngPages::Impl {
  double dotsPerInch;
  PageOut out;
  Faces faces;
  int pages = 0;
};

PngPages::PngPages(double dotsPerInch, PageOut out) : impl_(std::make_unique<Impl>()) {
  runtime::keepFreedMemoryForReuse();
  impl_->dotsPerInch = dotsPerInch;
  impl_->out = std::move(out);
}

PngPages::~PngPages() = default;

void PngPages::page(const Page& page) {
  const double scale = impl_->dotsPerInch / 72.0;
  // Pixels are rounded up from points at dotsPerInch / 72, so a 612 pt width at 150 dpi is 1275
  // pixels.
  const int width = static_cast<int>(std::ceil(page.widthPt * scale));
  const int height = static_cast<int>(std::ceil(page.heightPt * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  std::string png;
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  // A surface that could not be made shows up in the context's status, and painting is then
  // skipped.
  cairo_status_t status = cairo_status(cr);
  if (status == CAIRO_STATUS_SUCCESS) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    try {
      impl_->faces.draw(cr, page);
    } catch (...) {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
      throw;
    }
    cairo_surface_flush(surface);
    status = cairo_status(cr);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, append, &png);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // Throws only after both are freed, so a failed page is not counted and reaches no sink.
  check(status);
  // Counted first, so the first page is numbered 1.
  ++impl_->pages;
  impl_->out(impl_->pages, png);
}

int PngPages::pages() const { return impl_->pages; }

}  // namespace poolsheets::paper
