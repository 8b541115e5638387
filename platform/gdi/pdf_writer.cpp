// The PDF writer of the layer's module "pdf" (libplatform_pdf.so): pages
// through cairo (see pdf_writer.h). Cairo works in points; the page is
// scaled from device pixels once, so images and text share one coordinate
// system. Text is set in the very font file the raster engine measured it
// with, opened through FreeType for cairo.
#include "gdi/pdf_writer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <map>
#include <utility>

namespace platform {
namespace {

// The FreeType library of the PDF writer: it lives for the process, since
// cairo may release its faces only when its own caches let go of them.
FT_Library pdf_freetype()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

const cairo_user_data_key_t FACE_KEY{};

void done_face(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

void show_text(cairo_t* cr, cairo_font_face_t* face, const PdfText& text)
{
    cairo_save(cr);
    if (!text.is_inside_clip) {
        for (const IntRect& r : text.shown.rects)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
    }
    cairo_set_font_face(cr, face);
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

class CairoPdfWriter final : public PdfWriter {
public:
    CairoPdfWriter(const char* path, int width, int height, int dpi) : m_scale(72.0 / dpi)
    {
        m_surface = cairo_pdf_surface_create(path, width * m_scale, height * m_scale);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_surface);
            m_surface = nullptr;
        }
    }
    ~CairoPdfWriter() override
    {
        close();
        for (auto& [key, face] : m_faces)
            if (face)
                cairo_font_face_destroy(face);
    }

    bool is_open() const override { return m_surface != nullptr; }

    void add_page(const Surface& page, bool is_blank, const std::vector<PdfText>& texts) override
    {
        if (!m_surface)
            return;
        cairo_t* cr = cairo_create(m_surface);
        cairo_scale(cr, m_scale, m_scale);
        if (!is_blank) {
            cairo_surface_t* image =
                cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(page.pixels),
                                                    CAIRO_FORMAT_RGB24, page.width, page.height, page.pitch * 4);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_surface_destroy(image);
        }
        // A run painted over wholly shows nowhere, and a reader finds it
        // no more than it is seen.
        for (const PdfText& text : texts)
            if (!text.shown.is_empty())
                if (cairo_font_face_t* face = this->face(text.font_file, text.face_index))
                    show_text(cr, face, text);
        cairo_show_page(cr);
        cairo_destroy(cr);
    }

    bool close() override
    {
        if (!m_surface)
            return false;
        cairo_surface_finish(m_surface);
        bool ok = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return ok;
    }

private:
    // The cairo face of a font file; nullptr when it cannot be opened.
    cairo_font_face_t* face(const std::string& file, int index)
    {
        auto key = std::pair(file, index);
        if (auto found = m_faces.find(key); found != m_faces.end())
            return found->second;
        FT_Face ft = nullptr;
        cairo_font_face_t* face = nullptr;
        if (pdf_freetype() && FT_New_Face(pdf_freetype(), file.c_str(), index, &ft) == 0) {
            face = cairo_ft_font_face_create_for_ft_face(ft, 0);
            if (cairo_font_face_set_user_data(face, &FACE_KEY, ft, done_face) != CAIRO_STATUS_SUCCESS) {
                cairo_font_face_destroy(face);
                FT_Done_Face(ft);
                face = nullptr;
            }
        }
        m_faces[key] = face;
        return face;
    }

    cairo_surface_t* m_surface = nullptr;
    double m_scale;
    std::map<std::pair<std::string, int>, cairo_font_face_t*> m_faces;
};

} // namespace
} // namespace platform

platform::PdfWriter* zendrel_open_pdf_writer(const char* path, int width, int height, int dpi)
{
    return new platform::CairoPdfWriter(path, width, height, dpi);
}
