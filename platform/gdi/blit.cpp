// BitBlt and StretchBlt between DCs through any ternary raster operation.
//
// Source pixels are read before any destination pixel is written, so a blit
// within one surface that overlaps itself copies what was there. Source
// pixels outside the source surface are left out of the blit. A stretch
// that shrinks merges the source pixels of each destination pixel by the
// destination's stretch mode: BLACKONWHITE ANDs them (black wins),
// WHITEONBLACK ORs them, COLORONCOLOR keeps the first.
#include "gdi/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/gdi_objects.h"
#include "gdi/mapping.h"
#include "gdi/raster.h"
#include "gdi/rop.h"

namespace platform {
namespace {

// A source pixel in the destination's format: monochrome to colour makes
// white the destination's background colour and black its text colour;
// colour to monochrome makes the source's background colour white and every
// other colour black.
uint32_t converted(Dc& from, Dc& to, uint32_t p)
{
    bool mono_in = draws_monochrome(from), mono_out = draws_monochrome(to);
    if (mono_in && !mono_out)
        return device_pixel(to, p ? to.attributes.bk_color : to.attributes.text_color);
    if (!mono_in && mono_out)
        return p == device_pixel(from, from.attributes.bk_color) ? PIXEL_WHITE : 0;
    return p;
}

// Where each destination column (or row) reads: source cells [first, first + count).
struct Axis {
    std::vector<int> first;
    std::vector<int> count;
};

Axis sample_axis(int source_start, int source_length, int dest_length, bool mirrored, bool merges)
{
    Axis axis;
    axis.first.resize(static_cast<size_t>(dest_length));
    axis.count.resize(static_cast<size_t>(dest_length));
    for (int i = 0; i < dest_length; ++i) {
        int from = static_cast<int>(static_cast<int64_t>(i) * source_length / dest_length);
        int to = static_cast<int>(static_cast<int64_t>(i + 1) * source_length / dest_length);
        int count = merges && to > from ? to - from : 1;
        int at = mirrored ? source_length - from - count : from;
        axis.first[static_cast<size_t>(i)] = source_start + at;
        axis.count[static_cast<size_t>(i)] = count;
    }
    return axis;
}

// The source pixels of a destination pixel merged by the stretch mode;
// false when none lies inside the source surface.
bool merged_source(const Surface& in, const Axis& columns, const Axis& rows, int col, int row, int mode,
                   uint32_t& out)
{
    bool any = false;
    uint32_t value = mode == WHITEONBLACK ? 0 : PIXEL_MASK;
    int y0 = rows.first[static_cast<size_t>(row)], x0 = columns.first[static_cast<size_t>(col)];
    int y1 = std::min(in.height, y0 + rows.count[static_cast<size_t>(row)]);
    int x1 = std::min(in.width, x0 + columns.count[static_cast<size_t>(col)]);
    for (int y = std::max(0, y0); y < y1; ++y) {
        for (int x = std::max(0, x0); x < x1; ++x) {
            uint32_t p = in.row(y)[x];
            value = mode == WHITEONBLACK ? value | p : value & p;
            any = true;
        }
    }
    out = value;
    return any;
}

// SRCCOPY of same-format pixels without stretching, the source wholly
// inside its surface: rows copied straight, in the order that keeps an
// overlapping copy within one surface intact.
void copy_rows(Dc& to, Surface& out, const Surface& in, const IntRect& box, int sx, int sy)
{
    IntRect inside = intersect(box, {0, 0, out.width, out.height});
    for (const IntRect& clip : clip_rects(to)) {
        IntRect r = intersect(inside, clip);
        if (r.is_empty())
            continue;
        size_t bytes = static_cast<size_t>(r.right - r.left) * sizeof(uint32_t);
        int dx = sx - box.left, dy = sy - box.top;
        // Copy bottom-up when the source lies above the destination in the
        // same surface: a top-down copy would smear the first rows downwards.
        bool bottom_up = out.pixels == in.pixels && dy < 0;
        for (int i = 0; i < r.bottom - r.top; ++i) {
            int y = bottom_up ? r.bottom - 1 - i : r.top + i;
            std::memmove(out.row(y) + r.left, in.row(y + dy) + r.left + dx, bytes);
        }
        if (to.device)
            to.device->painted(to, r, std::nullopt);
    }
}

// The pixels an area covers from corner a to corner b: from a up to b when b
// lies right of (below) a; a negative extent covers a itself and runs
// leftwards (upwards), so (x + w - 1, -w) mirrors the pixels of (x, w).
IntRect covered(IntPoint a, IntPoint b)
{
    IntRect r{a.x, a.y, b.x, b.y};
    if (b.x < a.x)
        r = IntRect{b.x + 1, r.top, a.x + 1, r.bottom};
    if (b.y < a.y)
        r = IntRect{r.left, b.y + 1, r.right, a.y + 1};
    return r;
}

} // namespace

BOOL stretch_blit(HDC dest, const BlitArea& to_area, HDC source, const BlitArea& from_area, DWORD rop)
{
    Dc* to = dc_from_handle(dest);
    if (!to)
        return FALSE;
    uint8_t index = static_cast<uint8_t>(rop >> 16);
    if (!rop3_uses_source(index))
        return PatBlt(dest, to_area.x, to_area.y, to_area.width, to_area.height, rop);
    Dc* from = dc_from_handle(source);
    Surface* in = from ? target_surface(*from) : nullptr;
    Surface* out = target_surface(*to);
    if (!in || !out)
        return FALSE;
    IntPoint d0 = to_surface(*to, to_area.x, to_area.y);
    IntPoint d1 = to_surface(*to, to_area.x + to_area.width, to_area.y + to_area.height);
    IntPoint s0 = to_surface(*from, from_area.x, from_area.y);
    IntPoint s1 = to_surface(*from, from_area.x + from_area.width, from_area.y + from_area.height);
    IntRect box = covered(d0, d1);
    IntRect from_box = covered(s0, s1);
    int sw = from_box.right - from_box.left, sh = from_box.bottom - from_box.top;
    int w = box.right - box.left, h = box.bottom - box.top;
    if (w == 0 || h == 0 || sw == 0 || sh == 0)
        return TRUE;
    // A screen DC as source or destination: both areas as the screen shows them.
    compose_for_drawing(*from, from_box);
    compose_for_drawing(*to, box);
    bool same_format = draws_monochrome(*from) == draws_monochrome(*to);
    int sx = from_box.left, sy = from_box.top;
    bool mirror_x = (d1.x < d0.x) != (s1.x < s0.x), mirror_y = (d1.y < d0.y) != (s1.y < s0.y);
    // Several clipping rectangles within one surface could overwrite each
    // other's source, so those go through the general loop.
    bool one_pass = in->pixels != out->pixels || clip_rects(*to).size() <= 1;
    if (index == 0xCC && same_format && one_pass && sw == w && sh == h && !mirror_x && !mirror_y && sx >= 0 &&
        sy >= 0 && sx + w <= in->width && sy + h <= in->height) {
        copy_rows(*to, *out, *in, box, sx, sy);
        scatter_after_drawing(*to, box);
        return TRUE;
    }

    int mode = to->attributes.stretch_mode;
    bool merges = mode == BLACKONWHITE || mode == WHITEONBLACK;
    Axis columns = sample_axis(sx, sw, w, mirror_x, merges);
    Axis rows = sample_axis(sy, sh, h, mirror_y, merges);
    // Only the part of the area inside the destination surface is staged.
    IntRect inside = intersect(box, {0, 0, out->width, out->height});
    if (inside.is_empty())
        return TRUE;
    int iw = inside.right - inside.left, ih = inside.bottom - inside.top;
    std::vector<uint32_t> copy(static_cast<size_t>(iw) * static_cast<size_t>(ih));
    std::vector<bool> present(copy.size(), false);
    for (int row = 0; row < ih; ++row)
        for (int col = 0; col < iw; ++col) {
            size_t at = static_cast<size_t>(row) * static_cast<size_t>(iw) + static_cast<size_t>(col);
            uint32_t p = 0;
            if (merged_source(*in, columns, rows, col + inside.left - box.left, row + inside.top - box.top, mode, p)) {
                copy[at] = converted(*from, *to, p);
                present[at] = true;
            }
        }
    std::optional<Paint> pattern = brush_paint(*to, to->attributes.brush, R2_COPYPEN);
    bool hides = to->device && !rop3_uses_destination(index);
    for (const IntRect& clip : clip_rects(*to)) {
        IntRect r = intersect(inside, clip);
        if (hides && !r.is_empty())
            to->device->painted(*to, r, std::nullopt);
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* line = out->row(y);
            for (int x = r.left; x < r.right; ++x) {
                size_t at = static_cast<size_t>(y - inside.top) * static_cast<size_t>(iw) +
                            static_cast<size_t>(x - inside.left);
                if (!present[at])
                    continue;
                uint32_t p = 0;
                if (pattern)
                    p = pattern->is_pattern
                            ? pattern->pattern[static_cast<size_t>(((y - pattern->org_y) & 7) * 8 +
                                                                   ((x - pattern->org_x) & 7))]
                            : pattern->color;
                line[x] = apply_truth_table(index, p, copy[at], line[x]);
            }
        }
    }
    scatter_after_drawing(*to, inside);
    return TRUE;
}

} // namespace platform

using namespace platform;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xsource, int ysource, DWORD rop)
{
    Dc* to = dc_from_handle(dest);
    if (!to)
        return FALSE;
    LONG result = 0;
    if (to_device(*to, {DeviceCall::BitBlt, {x, y, width, height, source, xsource, ysource, static_cast<LONG>(rop)}},
                  result))
        return static_cast<BOOL>(result);
    return stretch_blit(dest, {x, y, width, height}, source, {xsource, ysource, width, height}, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xsource, int ysource,
                int source_width, int source_height, DWORD rop)
{
    Dc* to = dc_from_handle(dest);
    if (!to)
        return FALSE;
    LONG result = 0;
    if (to_device(*to,
                  {DeviceCall::StretchBlt,
                   {x, y, width, height, source, xsource, ysource, source_width, source_height,
                    static_cast<LONG>(rop)}},
                  result))
        return static_cast<BOOL>(result);
    return stretch_blit(dest, {x, y, width, height}, source, {xsource, ysource, source_width, source_height}, rop);
}

int SetStretchBltMode(HDC hdc, int mode)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || mode < BLACKONWHITE || mode > COLORONCOLOR)
        return 0;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::SetStretchBltMode, {mode}}, result))
        return static_cast<int>(result);
    int previous = dc->attributes.stretch_mode;
    dc->attributes.stretch_mode = mode;
    return previous;
}

int GetStretchBltMode(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    return dc ? dc->attributes.stretch_mode : 0;
}
