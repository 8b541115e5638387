// Painting rows of pixels. Every entry point cuts its area to the DC's
// clipping rectangles and then paints whole rows: the ROP2 mode is chosen
// once per row (a template per mode), so the inner loops carry no switch.
// Each row loop is built for the widest vector stores of the processors it
// may run on, and the one that fits the processor at hand is picked on the
// first paint from what the C library found out about the processor when
// the program started. (Function multi-versioning would pick them while the
// program is loaded, asking the processor again for every program, even
// one that never paints.)
#include "gdi/raster.h"

#include <algorithm>
#include <array>
#include <utility>

#if defined(__x86_64__) && !defined(__clang__)
#include <sys/platform/x86.h>
#define ROWS_FOR_EACH_STORE_WIDTH 1
#endif

#include "gdi/gdi_objects.h"
#include "gdi/palette.h"
#include "gdi/rop.h"

namespace platform {
namespace {

template <int MODE>
[[gnu::always_inline]] inline void paint_row(uint32_t* row, int x0, int x1, const Paint& paint, int y)
{
    if (!paint.is_pattern) {
        uint32_t p = paint.color;
        for (int x = x0; x < x1; ++x)
            row[x] = apply_rop2(MODE, p, row[x]);
        return;
    }
    int base = ((y - paint.org_y) & 7) * 8;
    for (int x = x0; x < x1; ++x) {
        int index = base + ((x - paint.org_x) & 7);
        if ((paint.mask >> index) & 1)
            row[x] = apply_rop2(MODE, paint.pattern[static_cast<size_t>(index)], row[x]);
    }
}

using RowPainter = void (*)(uint32_t*, int, int, const Paint&, int);

// The row loops of one store width, one for each ROP2 mode.
struct PlainStores {
    template <int MODE>
    static void row(uint32_t* row, int x0, int x1, const Paint& paint, int y) { paint_row<MODE>(row, x0, x1, paint, y); }
};
#ifdef ROWS_FOR_EACH_STORE_WIDTH
struct Avx2Stores {
    template <int MODE>
    __attribute__((target("avx2"))) static void row(uint32_t* row, int x0, int x1, const Paint& paint, int y)
    {
        paint_row<MODE>(row, x0, x1, paint, y);
    }
};
struct Avx512Stores {
    template <int MODE>
    __attribute__((target("avx512f"))) static void row(uint32_t* row, int x0, int x1, const Paint& paint, int y)
    {
        paint_row<MODE>(row, x0, x1, paint, y);
    }
};
#endif

// The row loops of R2_BLACK (1) to R2_WHITE (16), in that order.
template <typename Stores, size_t... Index>
constexpr std::array<RowPainter, 16> painters_of(std::index_sequence<Index...>)
{
    return {&Stores::template row<static_cast<int>(Index) + 1>...};
}
template <typename Stores>
constexpr std::array<RowPainter, 16> row_painters = painters_of<Stores>(std::make_index_sequence<16>());

const std::array<RowPainter, 16>& painters_for_this_processor()
{
#ifdef ROWS_FOR_EACH_STORE_WIDTH
    if (CPU_FEATURE_ACTIVE(AVX512F))
        return row_painters<Avx512Stores>;
    if (CPU_FEATURE_ACTIVE(AVX2))
        return row_painters<Avx2Stores>;
#endif
    return row_painters<PlainStores>;
}

RowPainter painter_for(int rop2)
{
    static const std::array<RowPainter, 16>& painters = painters_for_this_processor();
    return painters[static_cast<size_t>((rop2 - 1) & 15)];
}

} // namespace

uint32_t device_pixel(Dc& dc, COLORREF color)
{
    uint32_t pixel = pixel_of(resolved_color(dc, color));
    return draws_monochrome(dc) ? mono_pixel(pixel) : pixel;
}

Paint solid_paint(Dc& dc, COLORREF color, int rop2)
{
    Paint paint;
    paint.rop2 = rop2;
    paint.color = device_pixel(dc, color);
    return paint;
}

std::optional<Paint> brush_paint(Dc& dc, HBRUSH handle, int rop2)
{
    Brush* brush = gdi_object_as<Brush>(handle);
    if (!brush)
        return std::nullopt;
    const DcAttributes& a = dc.attributes;
    Paint paint;
    paint.rop2 = rop2;
    paint.org_x = dc.origin_x + a.brush_org_x;
    paint.org_y = dc.origin_y + a.brush_org_y;
    switch (brush->log.lbStyle) {
    case BS_SOLID: paint.color = device_pixel(dc, brush->log.lbColor); return paint;
    case BS_HATCHED: {
        paint.is_pattern = true;
        uint32_t line = device_pixel(dc, brush->log.lbColor);
        uint32_t background = device_pixel(dc, a.bk_color);
        paint.mask = 0;
        for (int i = 0; i < 64; ++i) {
            bool on_line = hatch_bit(brush->log.lbHatch, i % 8, i / 8);
            paint.pattern[static_cast<size_t>(i)] = on_line ? line : background;
            if (on_line || a.bk_mode == OPAQUE)
                paint.mask |= uint64_t{1} << i;
        }
        return paint;
    }
    case BS_PATTERN: {
        paint.is_pattern = true;
        uint32_t zero = device_pixel(dc, a.text_color);
        uint32_t one = device_pixel(dc, a.bk_color);
        for (size_t i = 0; i < 64; ++i) {
            uint32_t p = brush->pattern[i];
            if (brush->pattern_is_monochrome)
                paint.pattern[i] = p ? one : zero;
            else
                paint.pattern[i] = draws_monochrome(dc) ? mono_pixel(p) : p;
        }
        return paint;
    }
    default: return std::nullopt;
    }
}

namespace {
// The part of the rectangle on the DC's surface: a window's surface may
// have been resized since the DC's clipping was computed.
IntRect on_surface(const Surface& surface, const IntRect& rect)
{
    return intersect(rect, {0, 0, surface.width, surface.height});
}
} // namespace

namespace {
// The colour a solid paint that ignores the destination leaves.
uint32_t painted_color(const Paint& paint) { return apply_rop2(paint.rop2, paint.color, 0) & PIXEL_MASK; }
} // namespace

void paint_rect_in_staged_area(Dc& dc, const IntRect& rect, const Paint& paint)
{
    Surface* surface = target_surface(dc);
    if (!surface || rect.is_empty())
        return;
    RowPainter painter = painter_for(paint.rop2);
    IntRect inside = on_surface(*surface, rect);
    // A paint that hides what lay under it, for the device that keeps what
    // it drew apart from the surface (the printer's texts).
    bool hides = dc.device && !rop3_uses_destination(rop3_index_of_rop2(paint.rop2)) &&
                 (!paint.is_pattern || paint.mask == ~uint64_t{0});
    for (const IntRect& clip : clip_rects(dc)) {
        IntRect r = intersect(inside, clip);
        for (int y = r.top; y < r.bottom; ++y)
            painter(surface->row(y), r.left, r.right, paint, y);
        if (hides && !r.is_empty())
            dc.device->painted(dc, r, paint.is_pattern ? std::nullopt : std::optional(painted_color(paint)));
    }
}

void paint_rect(Dc& dc, const IntRect& rect, const Paint& paint)
{
    Surface* surface = target_surface(dc);
    if (!surface || rect.is_empty())
        return;
    IntRect inside = on_surface(*surface, rect);
    compose_for_drawing(dc, inside);
    paint_rect_in_staged_area(dc, inside, paint);
    scatter_after_drawing(dc, inside);
}

void paint_span(Dc& dc, const Span& span, const Paint& paint)
{
    paint_rect(dc, IntRect{span.x0, span.y, span.x1, span.y + 1}, paint);
}

void paint_spans(Dc& dc, const std::vector<Span>& spans, const Paint& paint)
{
    for (const Span& span : spans)
        paint_span(dc, span, paint);
}

void paint_region(Dc& dc, const Region& region, const Paint& paint)
{
    for (const IntRect& r : region.rects)
        paint_rect(dc, r, paint);
}

} // namespace platform
