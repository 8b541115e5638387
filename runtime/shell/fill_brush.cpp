// Fill brushes of object styles (see fill_brush.h).
#include "shell/fill_brush.h"

#include "shell/pattern_brush.h"

#include "win/user.h"

// Picks the brush for a style's fill pattern, putting system colours in for SYSTEM_COLOR, and can
// align it to an object's corner; hollow fills share a stock brush that delete_fill_brush leaves
// alone.
HBRUSH make_fill_brush(HINSTANCE instance, const ObjectStyle& style)
{
    COLORREF fill = style.fill_color;
    switch (style.fill_pattern) {
    case FILL_HOLLOW:
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case FILL_SOLID:
        return CreateSolidBrush(fill == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOW) : fill);
    }
    COLORREF background = style.pattern_bk_color;
    if (fill == SYSTEM_COLOR) {
        fill = GetSysColor(COLOR_WINDOWTEXT);
        background = GetSysColor(COLOR_WINDOW);
    }
    if (background == SYSTEM_COLOR)
        background = GetSysColor(COLOR_WINDOW);
    return make_pattern_brush(instance, style.fill_pattern, fill, background);
}

void delete_fill_brush(HBRUSH brush, const ObjectStyle& style)
{
    if (brush && style.fill_pattern != FILL_HOLLOW)
        DeleteObject(brush);
}

HBRUSH select_fill_brush(HDC hdc, HINSTANCE instance, const ObjectStyle& style, POINT origin, HGDIOBJ* previous)
{
    HBRUSH fill = make_fill_brush(instance, style);
    // A brush that is realized already keeps its old origin, so it is unrealized before the origin
    // is set and the brush selected.
    UnrealizeObject(fill);
    // Brush origins are in device units, not logical ones.
    LPtoDP(hdc, &origin, 1);
    SetBrushOrg(hdc, origin.x, origin.y);
    *previous = SelectObject(hdc, fill);
    return fill;
}
