// Glyph runs: realising the DC's font, measuring, and painting ink and
// background through the clipping of the DC (and an optional rectangle).
#include "gdi/text_layout.h"

#include <algorithm>
#include <cstdlib>

#include "gdi/device_caps.h"
#include "gdi/gdi_objects.h"
#include "gdi/raster.h"
#include "win/kernel_system.h"

namespace platform {
namespace {

void paint_clipped(Dc& dc, IntRect r, const Paint& paint, const IntRect* clip)
{
    if (clip)
        r = intersect(r, *clip);
    paint_rect(dc, r, paint);
}

constexpr int part_margin = 2;

// Paints the glyph's ink with its origin at (x, baseline).
void paint_glyph(Dc& dc, const Glyph& glyph, int x, int baseline, const Paint& ink, const IntRect* clip)
{
    int gx = x + glyph.left, gy = baseline - glyph.top;
    for (int row = 0; row < glyph.height; ++row) {
        const uint8_t* bits = glyph.bits.data() + static_cast<ptrdiff_t>(row) * glyph.width;
        int col = 0;
        while (col < glyph.width) {
            if (!bits[col]) {
                ++col;
                continue;
            }
            int start = col;
            while (col < glyph.width && bits[col])
                ++col;
            paint_clipped(dc, {gx + start, gy + row, gx + col, gy + row + 1}, ink, clip);
        }
    }
}

// The box that drawing on the DC can reach: its clipping cut to `clip`.
IntRect reachable_box(Dc& dc, const IntRect* clip)
{
    Region reachable;
    reachable.rects = clip_rects(dc);
    IntRect box = reachable.bounds();
    return clip ? intersect(box, *clip) : box;
}

int to_logical_x(const DcAttributes& a, int v) { return width_to_logical(a, v); }
int to_logical_y(const DcAttributes& a, int v) { return height_to_logical(a, v); }

} // namespace

BitmapFaces bitmap_faces_of(Dc& dc)
{
    return (device_caps(dc, TEXTCAPS) & TC_RA_ABLE) ? BitmapFaces::Drawn : BitmapFaces::NotDrawn;
}

FontInstance& dc_font(Dc& dc)
{
    Font* font = gdi_object_as<Font>(dc.attributes.font);
    LOGFONT lf = font ? font->log : stock_font_description(SYSTEM_FONT);
    const DcAttributes& a = dc.attributes;
    int height = height_to_device(a, std::abs(lf.lfHeight));
    lf.lfHeight = static_cast<int16_t>(lf.lfHeight < 0 ? -height : height);
    if (lf.lfHeight == 0 && dc.metrics.dpi_y != SCREEN_DPI) {
        // A font of no height has the mapper's default size, made for the
        // screen's pixels: on a printer it keeps its size in inches rather
        // than its size in pixels.
        int on_screen = font_metrics(*realize_font(lf)).tmHeight;
        lf.lfHeight = static_cast<int16_t>(MulDiv(on_screen, dc.metrics.dpi_y, SCREEN_DPI));
    }
    lf.lfWidth = static_cast<int16_t>(width_to_device(a, std::abs(lf.lfWidth)));
    return *realize_font(lf, bitmap_faces_of(dc));
}

TEXTMETRIC logical_metrics(Dc& dc, const FontInstance& font)
{
    TEXTMETRIC tm = font_metrics(font);
    const DcAttributes& a = dc.attributes;
    if (a.map_mode == MM_TEXT)
        return tm;
    // TEXTMETRIC is packed: its fields are read and written by value.
    auto y = [&](int16_t v) { return static_cast<int16_t>(to_logical_y(a, v)); };
    auto x = [&](int16_t v) { return static_cast<int16_t>(to_logical_x(a, v)); };
    tm.tmHeight = y(tm.tmHeight);
    tm.tmAscent = y(tm.tmAscent);
    tm.tmDescent = y(tm.tmDescent);
    tm.tmInternalLeading = y(tm.tmInternalLeading);
    tm.tmExternalLeading = y(tm.tmExternalLeading);
    tm.tmAveCharWidth = x(tm.tmAveCharWidth);
    tm.tmMaxCharWidth = x(tm.tmMaxCharWidth);
    tm.tmOverhang = x(tm.tmOverhang);
    return tm;
}

std::vector<int> char_advances(Dc& dc, FontInstance& font, const char* text, int count, const int* dx)
{
    std::vector<int> advances(static_cast<size_t>(std::max(count, 0)));
    int extra = dc.attributes.char_extra;
    int extra_device = extra < 0 ? -width_to_device(dc.attributes, -extra) : width_to_device(dc.attributes, extra);
    for (int i = 0; i < count; ++i) {
        advances[static_cast<size_t>(i)] =
            dx ? width_to_device(dc.attributes, dx[i])
               : font_glyph(font, static_cast<uint8_t>(text[i])).advance + extra_device;
    }
    return advances;
}

int sum_of(const std::vector<int>& advances)
{
    int total = 0;
    for (int a : advances)
        total += a;
    return total;
}

void draw_text_run(Dc& dc, FontInstance& font, const TextRun& run, bool opaque, const IntRect* clip)
{
    const TEXTMETRIC& tm = font_metrics(font);
    int width = sum_of(*run.advances);
    int top = run.baseline - tm.tmAscent;
    if (opaque)
        paint_clipped(dc, {run.x, top, run.x + width + font_overhang(font), top + tm.tmHeight},
                      solid_paint(dc, dc.attributes.bk_color, R2_COPYPEN), clip);
    Paint ink = solid_paint(dc, dc.attributes.text_color, R2_COPYPEN);
    // The lines go under the glyphs, in their ink: a device that keeps the
    // glyphs apart from the page (the printer) would take a line painted
    // after them for a drawing over the run.
    int thickness = std::max(1, tm.tmHeight / 16);
    if (tm.tmUnderlined) {
        int y = run.baseline + std::min(1, tm.tmDescent - thickness);
        paint_clipped(dc, {run.x, y, run.x + width, y + thickness}, ink, clip);
    }
    if (tm.tmStruckOut) {
        int y = run.baseline - (tm.tmAscent - tm.tmInternalLeading) / 3;
        paint_clipped(dc, {run.x, y, run.x + width, y + thickness}, ink, clip);
    }
    bool glyphs_drawn = dc.device && dc.device->draws_text(dc, font, run, clip);
    int x = run.x;
    IntRect reachable = glyphs_drawn ? IntRect{} : reachable_box(dc, clip);
    for (int i = 0; i < run.count && !glyphs_drawn; ++i) {
        uint8_t character = static_cast<uint8_t>(run.text[i]);
        const Glyph& glyph = font_glyph(font, character);
        // A glyph too large to keep is rendered only where it can be seen,
        // with a margin: the rasteriser's dropout control looks at the
        // pixels beside an edge, so the margin makes the seen pixels those
        // of the whole glyph.
        if (glyph.is_drawn_in_parts && !reachable.is_empty()) {
            IntRect part{reachable.left - part_margin, reachable.top - part_margin, reachable.right + part_margin,
                         reachable.bottom + part_margin};
            part.offset_by(-x, -run.baseline);
            paint_glyph(dc, font_glyph_part(font, character, part), x, run.baseline, ink, clip);
        } else if (!glyph.is_drawn_in_parts) {
            paint_glyph(dc, glyph, x, run.baseline, ink, clip);
        }
        x += (*run.advances)[static_cast<size_t>(i)];
    }
}

void underline_cell(Dc& dc, FontInstance& font, int x, int baseline, int width, const IntRect* clip)
{
    const TEXTMETRIC& tm = font_metrics(font);
    int thickness = std::max(1, tm.tmHeight / 16);
    int y = baseline + std::min(1, tm.tmDescent - thickness);
    paint_clipped(dc, {x, y, x + width, y + thickness}, solid_paint(dc, dc.attributes.text_color, R2_COPYPEN),
                  clip);
}

} // namespace platform
