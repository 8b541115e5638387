// Fill patterns (see fill_patterns.h). The fifteen patterns are the
// program's own 8x8 monochrome bitmaps: one byte per row, top row first,
// most significant bit leftmost, 1 a white pixel.
#include "shell/fill_patterns.h"

#include "win/gdi_bitmaps.h"
#include "win/user.h"

#include <array>

namespace {

using PatternRows = std::array<BYTE, 8>;

// The order is part of the data: make_pattern_brush takes the entry at the id minus
// FIRST_FILL_PATTERN, so 401 is entry 0 and 415 entry 14. A row put in the middle would give every
// later id another pattern.
constexpr PatternRows fill_patterns[] = {
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}, // 401
    {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}, // 402
    {0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB}, // 403
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}, // 404
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, // 405
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}, // 406
    {0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB}, // 407
    {0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD}, // 408
    {0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}, // 409
    {0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77}, // 410
    {0x7F, 0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF}, // 411
    {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}, // 412
    {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}, // 413
    {0x00, 0x77, 0x77, 0x77, 0x00, 0x77, 0x77, 0x77}, // 414
    {0x7F, 0x7F, 0x7F, 0x7F, 0x00, 0x7F, 0x7F, 0x7F}, // 415
};
static_assert(std::size(fill_patterns) == LAST_FILL_PATTERN - FIRST_FILL_PATTERN + 1);

} // namespace

HBRUSH make_pattern_brush(WORD pattern_id, COLORREF foreground, COLORREF background)
{
    if (pattern_id < FIRST_FILL_PATTERN || pattern_id > LAST_FILL_PATTERN)
        return 0;
    const PatternRows& rows = fill_patterns[pattern_id - FIRST_FILL_PATTERN];
    // 32-bit rows of blue, green, red and a spare byte.
    BYTE bits[8 * 8 * 4];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The mask moves right from bit 7: in a row of 0x77 (01110111) x = 0 and x = 4 take
            // the foreground, the other six the background.
            COLORREF color = (rows[y] & (0x80 >> x)) ? background : foreground;
            BYTE* pixel = &bits[(y * 8 + x) * 4];
            pixel[0] = GetBValue(color);
            pixel[1] = GetGValue(color);
            pixel[2] = GetRValue(color);
            pixel[3] = 0;
        }
    }
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, bits);
    if (!bitmap)
        return 0;
    HBRUSH brush = CreatePatternBrush(bitmap);
    // The brush does not depend on the bitmap once it is made, so the bitmap is deleted here
    // whether or not the brush could be created.
    DeleteObject(bitmap);
    return brush;
}

HBRUSH make_fill_brush(const ObjectStyle& style)
{
    COLORREF fill = style.fill_color;
    // Any other value goes on as a pattern id, and an unknown one comes back as 0 from
    // make_pattern_brush.
    switch (style.fill_pattern) {
    case FILL_HOLLOW:
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case FILL_SOLID:
        return CreateSolidBrush(fill == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOW) : fill);
    }
    COLORREF background = style.pattern_bk_color;
    // A system fill colour replaces both colours, so the style's own pattern background is ignored
    // then. With a fixed fill only a marked background is replaced.
    if (fill == SYSTEM_COLOR) {
        fill = GetSysColor(COLOR_WINDOWTEXT);
        background = GetSysColor(COLOR_WINDOW);
    }
    if (background == SYSTEM_COLOR)
        background = GetSysColor(COLOR_WINDOW);
    return make_pattern_brush(style.fill_pattern, fill, background);
}

void delete_fill_brush(HBRUSH brush, const ObjectStyle& style)
{
    // The style tells whether the brush is a stock one, so its fill pattern must still be the one
    // the brush was made with.
    if (style.fill_pattern != FILL_HOLLOW)
        DeleteObject(brush);
}
