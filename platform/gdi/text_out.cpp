// TextOut, ExtTextOut, TabbedTextOut and the extents. Alignment (SetTextAlign)
// places the run's reference point: left, centre or right of the run, and
// its top, baseline or bottom; with TA_UPDATECP the run starts at the current
// position, which then moves past it.
#include <algorithm>
#include <cstring>

#include "gdi/raster.h"
#include "gdi/text_layout.h"

using namespace platform;

namespace {

// The width of a run in logical units and, in `height`, the font's cell.
int run_extent(Dc& dc, const char* text, int count, int* height)
{
    FontInstance& font = dc_font(dc);
    TEXTMETRIC tm = logical_metrics(dc, font);
    *height = tm.tmHeight;
    // The overhang is added once for the whole run, because run_width leaves it out. An empty run
    // has width 0 but still reports the cell height.
    return count > 0 ? run_width(dc, font, text, count) + tm.tmOverhang : 0;
}

// An extent packed in a DWORD: a run wider than its 16 bits hold (some
// thousand characters) answers the widest they hold, never a narrow width
// wrapped around; the signed fields of SIZE stop GetTextExtentPoint at 32767.
DWORD packed_extent(int width, int height) { return pack_point(std::min(width, 0xFFFF), height); }

// Turns a logical rectangle into surface pixels. The pointer is dereferenced at once, so callers
// test for null first.
IntRect surface_clip(Dc& dc, const RECT* rect)
{
    return rect_to_surface(dc, rect->left, rect->top, rect->right, rect->bottom);
}

// Draws a run at logical (x, y) with the alignment; returns its width in
// logical units.
int output_run(Dc& dc, int x, int y, UINT align, const char* text, int count, const int* dx, const RECT* clip)
{
    FontInstance& font = dc_font(dc);
    // These are the font's own metrics in device pixels, not the logical ones of run_extent,
    // because the baseline below is worked out on the surface.
    const TEXTMETRIC& tm = font_metrics(font);
    DcAttributes& a = dc.attributes;
    bool update_cp = align & TA_UPDATECP;
    // With TA_UPDATECP the caller's x and y are ignored.
    if (update_cp) {
        x = a.current_x;
        y = a.current_y;
    }
    // TextRun keeps only a pointer to this vector, so it has to live until draw_text_run returns.
    std::vector<int> advances = char_advances(dc, font, text, count, dx);
    int width = sum_of(advances);
    IntPoint p = to_surface(dc, x, y);
    int start = p.x;
    // TA_CENTER holds both horizontal bits and so serves as the mask. With p.x = 100 and a width
    // of 25, the run starts at 100 for left, 75 for right and 88 for centre (25 / 2 gives 12).
    switch (align & TA_CENTER) {
    case TA_RIGHT: start = p.x - width; break;
    case TA_CENTER: start = p.x - width / 2; break;
    default: break;
    }
    int baseline = p.y + tm.tmAscent;
    // TA_BASELINE includes the TA_BOTTOM bit, so the whole value is compared first; testing
    // TA_BOTTOM first would catch baseline text too. With p.y = 100, ascent 12 and descent 3, the
    // baseline is 112 for top, 100 for baseline and 97 for bottom.
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = p.y;
    else if (align & TA_BOTTOM)
        baseline = p.y - tm.tmDescent;
    IntRect clip_rect = clip ? surface_clip(dc, clip) : IntRect{};
    draw_text_run(dc, font, TextRun{start, baseline, text, count, &advances}, a.bk_mode == OPAQUE,
                  clip ? &clip_rect : nullptr);
    // The current position is kept in logical units, so the pixel width is converted before it is
    // applied.
    int logical_width = width_to_logical(a, width);
    // Left-aligned text moves the position right, right-aligned text moves it left, and centred
    // text leaves it where it was. The y position does not change.
    if (update_cp) {
        if ((align & TA_CENTER) == TA_LEFT)
            a.current_x = x + logical_width;
        else if ((align & TA_CENTER) == TA_RIGHT)
            a.current_x = x - logical_width;
    }
    return logical_width;
}

} // namespace

namespace platform {

int next_tab_stop(int position, int tab_count, const int* stops, int default_width)
{
    if (tab_count == 1 && stops && stops[0] > 0)
        default_width = stops[0];
    // Returns the first entry in list order that exceeds the position, so the stops must ascend
    // for this to be the nearest one.
    if (tab_count > 1 && stops)
        for (int i = 0; i < tab_count; ++i)
            if (stops[i] > position)
                return stops[i];
    // Avoids dividing by zero; a tab then adds no width.
    if (default_width <= 0)
        return position;
    // A position already on a stop moves on to the next: with a width of 64, both 64 and 100 give
    // 128, and 63 gives 64.
    return (position / default_width + 1) * default_width;
}

int tabbed_run(Dc& dc, bool draws, int x, int y, const char* text, int count, const TabStops& tabs, const RECT* clip)
{
    FontInstance& font = dc_font(dc);
    int position = x;
    int start = 0;
    // The loop goes one step past the text so that the last run, which no tab ends, passes through
    // the same code. For "a\tbc" (count 4) it handles one character at i = 1 and two at i = 4.
    for (int i = 0; i <= count; ++i) {
        if (i < count && text[i] != '\t')
            continue;
        int run = i - start;
        if (draws && run > 0)
            draw_run_top_left(dc, position, y, text + start, run, clip);
        // This advance is the same whether drawing or measuring, so a measuring pass gives the
        // width the drawing pass will cover.
        position += run_width(dc, font, text + start, run);
        // Stops count from the tab origin, so it is taken off and added back: origin 10, position
        // 50 and an interval of 64 give 40, then 64, then 74.
        if (i < count)
            position = tabs.origin + next_tab_stop(position - tabs.origin, tabs.count, tabs.stops, tabs.default_width);
        start = i + 1;
    }
    return position - x;
}

int run_width(Dc& dc, FontInstance& font, const char* text, int count)
{
    // The pixel advances are summed before the conversion, so rounding happens once per run and
    // not once per character.
    return width_to_logical(dc.attributes, sum_of(char_advances(dc, font, text, count, nullptr)));
}

void draw_run_top_left(Dc& dc, int x, int y, const char* text, int count, const RECT* clip)
{
    LONG result = 0;
    // When the device takes the call, nothing is drawn on the surface here.
    if (to_device(dc,
                  {.call = DeviceCall::ExtTextOut,
                   .values = {x, y, clip ? ETO_CLIPPED : 0},
                   .text = text,
                   .text_length = count,
                   .rect = clip},
                  result))
        return;
    // These flags leave out TA_UPDATECP, so x and y are used as given and the current position
    // stays put.
    output_run(dc, x, y, TA_LEFT | TA_TOP, text, count, nullptr, clip);
}

} // namespace platform

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx)
{
    Dc* dc = dc_from_handle(hdc);
    // Null text is accepted with a count of 0, which lets a caller just fill the rectangle.
    if (!dc || (!text && count > 0))
        return FALSE;
    LONG result = 0;
    if (to_device(*dc,
                  {.call = DeviceCall::ExtTextOut,
                   .values = {x, y, static_cast<LONG>(options)},
                   .text = text,
                   .text_length = static_cast<int>(count),
                   .rect = rect,
                   .dx = dx},
                  result))
        return static_cast<BOOL>(result);
    // The fill comes before the text, which it would otherwise cover, and does not depend on the
    // background mode.
    if (rect && (options & ETO_OPAQUE))
        paint_rect(*dc, surface_clip(*dc, rect), solid_paint(*dc, dc->attributes.bk_color, R2_COPYPEN));
    const RECT* clip = rect && (options & ETO_CLIPPED) ? rect : nullptr;
    output_run(*dc, x, y, dc->attributes.text_align, text, static_cast<int>(count), dx, clip);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || count < 0 || (!text && count > 0))
        return FALSE;
    LONG result = 0;
    if (to_device(*dc, {.call = DeviceCall::TextOut, .values = {x, y}, .text = text, .text_length = count}, result))
        return static_cast<BOOL>(result);
    output_run(*dc, x, y, dc->attributes.text_align, text, count, nullptr, nullptr);
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || count < 0 || (!text && count > 0))
        return 0;
    int height = 0;
    int width = run_extent(*dc, text, count, &height);
    return packed_extent(width, height);
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0))
        return FALSE;
    int height = 0;
    int width = run_extent(*dc, text, count, &height);
    *size = SIZE{static_cast<int16_t>(std::min(width, 0x7FFF)), static_cast<int16_t>(height)};
    return TRUE;
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tab_count, const int* tab_stops,
                   int tab_origin)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || count < 0 || (!text && count > 0))
        return 0;
    FontInstance& font = dc_font(*dc);
    TEXTMETRIC tm = logical_metrics(*dc, font);
    TabStops tabs{tab_count, tab_stops, tab_origin, 8 * tm.tmAveCharWidth};
    // A first pass only measures, since the background must be painted at its full width before
    // any glyph is drawn.
    int width = tabbed_run(*dc, false, x, y, text, count, tabs, nullptr);
    if (dc->attributes.bk_mode == OPAQUE && !device_takes(*dc, DeviceCall::ExtTextOut)) {
        IntRect cell = rect_to_surface(*dc, x, y, x + width, y + tm.tmHeight);
        paint_rect(*dc, cell, solid_paint(*dc, dc->attributes.bk_color, R2_COPYPEN));
    }
    // The cell painted above already covers the runs and the gaps between them. Transparent mode
    // keeps output_run from painting backgrounds again, and the DC's own mode is put back
    // afterwards.
    int saved_mode = dc->attributes.bk_mode;
    dc->attributes.bk_mode = TRANSPARENT;
    tabbed_run(*dc, true, x, y, text, count, tabs, nullptr);
    dc->attributes.bk_mode = saved_mode;
    return static_cast<LONG>(packed_extent(width, tm.tmHeight));
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tab_count, const int* tab_stops)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || count < 0 || (!text && count > 0))
        return 0;
    FontInstance& font = dc_font(*dc);
    TEXTMETRIC tm = logical_metrics(*dc, font);
    // Both the origin and the start are 0, so the result matches TabbedTextOut when its tab origin
    // equals its x.
    TabStops tabs{tab_count, tab_stops, 0, 8 * tm.tmAveCharWidth};
    int width = tabbed_run(*dc, false, 0, 0, text, count, tabs, nullptr);
    return packed_extent(width, tm.tmHeight);
}
