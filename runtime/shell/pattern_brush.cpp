// Pattern brushes made from the 8 x 8 monochrome bitmaps among the
// program's resources.
//
// The loaded bitmap is first copied into a monochrome bitmap (its white
// pixels become 1 bits, every other pixel a 0 bit), so the pattern comes out
// the same whether the resource was loaded as a monochrome or as a colour
// bitmap; the monochrome copy then goes into a colour bitmap with the given
// text and background colours.
#include "shell/pattern_brush.h"

#include "win/gdi.h"
#include "win/gdi_bitmaps.h"

namespace {

constexpr int pattern_size = 8;
constexpr COLORREF white = RGB(255, 255, 255);

// Copies the pattern in source_bitmap into target_bitmap; the DCs' colours
// decide how pixels change between monochrome and colour.
void copy_pattern(HDC source, HBITMAP source_bitmap, HDC target, HBITMAP target_bitmap)
{
    HGDIOBJ old_source = SelectObject(source, source_bitmap);
    HGDIOBJ old_target = SelectObject(target, target_bitmap);
    BitBlt(target, 0, 0, pattern_size, pattern_size, source, 0, 0, SRCCOPY);
    SelectObject(source, old_source);
    SelectObject(target, old_target);
}

// The pattern in the two colours, in a bitmap compatible with the display;
// 0 on failure.
HBITMAP colored_pattern(HBITMAP pattern, COLORREF foreground, COLORREF background)
{
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!display)
        return 0;
    HDC source = CreateCompatibleDC(display);
    HDC target = CreateCompatibleDC(display);
    HBITMAP monochrome = CreateBitmap(pattern_size, pattern_size, 1, 1, nullptr);
    HBITMAP colored = CreateCompatibleBitmap(display, pattern_size, pattern_size);
    if (source && target && monochrome && colored) {
        SetBkColor(source, white);
        copy_pattern(source, pattern, target, monochrome);
        SetTextColor(target, foreground);
        SetBkColor(target, background);
        copy_pattern(source, monochrome, target, colored);
    } else if (colored) {
        DeleteObject(colored);
        colored = 0;
    }
    if (monochrome)
        DeleteObject(monochrome);
    if (source)
        DeleteDC(source);
    if (target)
        DeleteDC(target);
    DeleteDC(display);
    return colored;
}

} // namespace

HBRUSH make_pattern_brush(HINSTANCE instance, WORD bitmap_id, COLORREF foreground, COLORREF background)
{
    HBITMAP pattern = LoadBitmap(instance, MAKEINTRESOURCE(bitmap_id));
    if (!pattern)
        return 0;
    HBITMAP colored = colored_pattern(pattern, foreground, background);
    DeleteObject(pattern);
    if (!colored)
        return 0;
    // The brush keeps a copy of the pixels, so the bitmap can go.
    HBRUSH brush = CreatePatternBrush(colored);
    DeleteObject(colored);
    return brush;
}
