// BitBlt between DCs through any ternary raster operation. Source pixels
// are read before any destination pixel is written, so a blit within one
// surface that overlaps itself copies what was there.
#include <vector>

#include "gdi/gdi_objects.h"
#include "gdi/mapping.h"
#include "gdi/raster.h"
#include "gdi/rop.h"

using namespace platform;

namespace {

// A source pixel in the destination's format: monochrome to colour makes
// white the destination's background colour and black its text colour;
// colour to monochrome makes the source's background colour white and every
// other colour black.
uint32_t converted(Dc& from, Dc& to, uint32_t p)
{
    bool mono_in = draws_monochrome(from), mono_out = draws_monochrome(to);
    if (mono_in && !mono_out)
        return pixel_of(p ? to.attributes.bk_color : to.attributes.text_color);
    if (!mono_in && mono_out)
        return p == pixel_of(from.attributes.bk_color) ? PIXEL_WHITE : 0;
    return p;
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xsource, int ysource, DWORD rop)
{
    Dc* to = dc_from_handle(dest);
    if (!to)
        return FALSE;
    uint8_t index = static_cast<uint8_t>(rop >> 16);
    if (!rop3_uses_source(index))
        return PatBlt(dest, x, y, width, height, rop);
    Dc* from = dc_from_handle(source);
    Surface* in = from ? target_surface(*from) : nullptr;
    Surface* out = target_surface(*to);
    if (!in || !out)
        return FALSE;
    IntRect box = rect_to_surface(*to, x, y, x + width, y + height);
    IntPoint origin = to_surface(*from, xsource, ysource);
    int w = box.right - box.left, h = box.bottom - box.top;
    // Source pixels outside the source surface are left out of the blit.
    std::vector<uint32_t> copy(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::vector<bool> present(copy.size(), false);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int sx = origin.x + col, sy = origin.y + row;
            if (sx < 0 || sy < 0 || sx >= in->width || sy >= in->height)
                continue;
            copy[static_cast<size_t>(row * w + col)] = converted(*from, *to, in->row(sy)[sx]);
            present[static_cast<size_t>(row * w + col)] = true;
        }
    std::optional<Paint> pattern = brush_paint(*to, to->attributes.brush, R2_COPYPEN);
    IntRect inside = intersect(box, {0, 0, out->width, out->height});
    for (const IntRect& clip : clip_rects(*to)) {
        IntRect r = intersect(inside, clip);
        for (int sy = r.top; sy < r.bottom; ++sy) {
            uint32_t* line = out->row(sy);
            for (int sx = r.left; sx < r.right; ++sx) {
                size_t at = static_cast<size_t>((sy - box.top) * w + (sx - box.left));
                if (!present[at])
                    continue;
                uint32_t p = 0;
                if (pattern)
                    p = pattern->is_pattern
                            ? pattern->pattern[static_cast<size_t>(((sy - pattern->org_y) & 7) * 8 +
                                                                   ((sx - pattern->org_x) & 7))]
                            : pattern->color;
                line[sx] = apply_truth_table(index, p, copy[at], line[sx]);
            }
        }
    }
    return TRUE;
}
