// PDF pages through cairo (see pdf_pages.h). Cairo works in points; the
// page is scaled from device pixels once, so images and text share one
// coordinate system.
#include "gdi/pdf_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace platform {

struct PdfDocument::State {
    cairo_surface_t* surface = nullptr;
    int width = 0, height = 0;
    double scale = 1;
};

PdfDocument::PdfDocument(const std::string& path, int width, int height, int dpi) : m_state(std::make_unique<State>())
{
    m_state->width = width;
    m_state->height = height;
    m_state->scale = 72.0 / dpi;
    m_state->surface = cairo_pdf_surface_create(path.c_str(), width * m_state->scale, height * m_state->scale);
    if (cairo_surface_status(m_state->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_state->surface);
        m_state->surface = nullptr;
    }
}

PdfDocument::~PdfDocument() { close(); }

bool PdfDocument::is_open() const { return m_state->surface != nullptr; }

namespace {

void show_text(cairo_t* cr, const PdfText& text)
{
    cairo_save(cr);
    if (!text.clip.empty()) {
        for (const IntRect& r : text.clip)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
    }
    cairo_select_font_face(cr, text.family.c_str(), text.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, text.em);
    cairo_set_source_rgb(cr, ((text.color >> 16) & 0xFF) / 255.0, ((text.color >> 8) & 0xFF) / 255.0,
                         (text.color & 0xFF) / 255.0);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_text_to_glyphs(font, text.x, text.baseline, text.utf8.c_str(),
                                         static_cast<int>(text.utf8.size()), &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS) {
        // Each glyph at the raster engine's advance, so the text lies where
        // the page's layout measured it.
        double x = text.x;
        for (int i = 0; i < count; ++i) {
            glyphs[i].x = x;
            glyphs[i].y = text.baseline;
            if (static_cast<size_t>(i) < text.advances.size())
                x += text.advances[static_cast<size_t>(i)];
        }
        cairo_show_glyphs(cr, glyphs, count);
        cairo_glyph_free(glyphs);
    }
    cairo_restore(cr);
}

} // namespace

void PdfDocument::add_page(const Surface& page, const std::vector<PdfText>& texts)
{
    if (!m_state->surface)
        return;
    cairo_t* cr = cairo_create(m_state->surface);
    cairo_scale(cr, m_state->scale, m_state->scale);
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(page.pixels), CAIRO_FORMAT_RGB24,
                                            page.width, page.height, page.pitch * 4);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(image);
    for (const PdfText& text : texts)
        show_text(cr, text);
    cairo_show_page(cr);
    cairo_destroy(cr);
}

bool PdfDocument::close()
{
    if (!m_state->surface)
        return false;
    cairo_surface_finish(m_state->surface);
    bool ok = cairo_surface_status(m_state->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(m_state->surface);
    m_state->surface = nullptr;
    return ok;
}

} // namespace platform
