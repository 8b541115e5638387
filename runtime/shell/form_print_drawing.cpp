// The printer's drawing primitives in twips (see form_printing.h): object
// text, framed rectangles and bitmaps, as the screen's primitives draw them
// but in the printer's units and bands.
#include "shell/form_printing.h"

#include "forms/forms.h"
#include "shell/object_drawing.h"

#include "win/gdi_bitmaps.h"
#include "win/kernel_system.h"
#include "win/printer.h"

#include <algorithm>

namespace {

// A length in twips in device units along an axis of the given resolution.
int device_units(int twips, int units_per_inch) { return MulDiv(twips, units_per_inch, TWIPS_PER_INCH); }

// Each plain side as a black DRAWPATTERNRECT in device units: the escape
// draws in every band, whatever the border colour. A border of width 0 has
// no sides, as on the screen; any other keeps at least one device unit.
void draw_pattern_sides(HDC hdc, const RECT& rect, int w, WORD frame_style)
{
    if (w <= 0)
        return;
    int per_inch_x = GetDeviceCaps(hdc, LOGPIXELSX);
    int per_inch_y = GetDeviceCaps(hdc, LOGPIXELSY);
    RECT device;
    SetRect(&device, device_units(rect.left, per_inch_x), device_units(rect.top, per_inch_y),
            device_units(rect.right, per_inch_x), device_units(rect.bottom, per_inch_y));
    int width_x = std::max(1, device_units(w, per_inch_x));
    int width_y = std::max(1, device_units(w, per_inch_y));
    RECT sides[4];
    int count = plain_frame_sides(device, width_x, width_y, frame_style, sides);
    for (int i = 0; i < count; ++i) {
        DRAWPATRECT record{{sides[i].left, sides[i].top},
                           {static_cast<int16_t>(sides[i].right - sides[i].left),
                            static_cast<int16_t>(sides[i].bottom - sides[i].top)},
                           0,
                           0};
        Escape(hdc, DRAWPATTERNRECT, sizeof record, reinterpret_cast<LPCSTR>(&record), nullptr);
    }
}

// The bitmap copied, through a memory DC of the screen, into a bitmap the
// printer can take, and that copy stretched onto the page.
void stretch_printer_copy(HDC hdc, HBITMAP bitmap, const BITMAP& info, const PicturePlacement& dest, DWORD rop)
{
    HDC screen_memory = CreateCompatibleDC(0);
    HGDIOBJ old_source = SelectObject(screen_memory, bitmap);
    HDC printer_memory = CreateCompatibleDC(hdc);
    HBITMAP copy = CreateCompatibleBitmap(hdc, info.bmWidth, info.bmHeight);
    HGDIOBJ old_copy = SelectObject(printer_memory, copy);
    BitBlt(printer_memory, 0, 0, info.bmWidth, info.bmHeight, screen_memory, 0, 0, SRCCOPY);
    StretchBlt(hdc, dest.x, dest.y, dest.width, dest.height, printer_memory, 0, 0, info.bmWidth, info.bmHeight, rop);
    SelectObject(printer_memory, old_copy);
    DeleteObject(copy);
    DeleteDC(printer_memory);
    SelectObject(screen_memory, old_source);
    DeleteDC(screen_memory);
}

// The bitmap as a packed DIB through the palette, realised on the printer.
void stretch_dib(HDC hdc, HBITMAP bitmap, HPALETTE palette, const BITMAP& info, const PicturePlacement& dest,
                 DWORD rop)
{
    HGLOBAL dib = dib_from_bitmap(bitmap, BI_RGB, 0, palette);
    if (!dib)
        return;
    HPALETTE old_palette = SelectPalette(hdc, palette, FALSE);
    RealizePalette(hdc);
    draw_dib(hdc, dest.x, dest.y, dest.width, dest.height, dib, 0, 0, info.bmWidth, info.bmHeight, rop);
    SelectPalette(hdc, old_palette, FALSE);
    GlobalFree(dib);
}

} // namespace

int print_object_text(HDC hdc, HGLOBAL text, const RECT& rect, HGLOBAL style, BOOL no_prefix)
{
    return draw_object_text(hdc, text, rect, style, no_prefix, DrawingUnits::Twips);
}

void print_framed_rect(HDC hdc, const RECT& rect, HBRUSH fill, const ObjectStyle& style)
{
    FillRect(hdc, &rect, fill);
    HBRUSH border = CreateSolidBrush(border_color_of(style));
    int w = pixels_to_twips(style.border_pen.lopnWidth.x, screen_dpi_x);
    if (has_frame_edge(style.frame_style)) {
        if (band_takes_graphics)
            draw_frame_edge(hdc, rect, w, style.frame_style, border);
    } else if (pattern_rect_escape) {
        draw_pattern_sides(hdc, rect, w, style.frame_style);
    } else if (band_takes_graphics) {
        draw_plain_sides(hdc, rect, w, style.frame_style, border);
    }
    DeleteObject(border);
}

void print_bitmap(HDC hdc, HBITMAP bitmap, HPALETTE palette, int x, int y, int width, int height, BOOL fit,
                  DWORD rop)
{
    BITMAP info{};
    if (!bitmap_to_draw(bitmap, &palette, &info))
        return;
    // The bitmap's natural size is its size on the screen.
    PicturePlacement dest = place_picture(pixels_to_twips(info.bmWidth, screen_dpi_x),
                                          pixels_to_twips(info.bmHeight, screen_dpi_y), {x, y, width, height}, fit);
    if (GetDeviceCaps(hdc, RASTERCAPS) & RC_DIBTODEV)
        stretch_dib(hdc, bitmap, palette, info, dest, rop);
    else
        stretch_printer_copy(hdc, bitmap, info, dest, rop);
}
