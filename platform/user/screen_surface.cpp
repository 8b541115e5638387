// The screen as one surface, for DCs of the whole screen (gdi/surface.h).
//
// Every top-level window keeps its own surface and the desktop keeps one of
// the screen's size (its background, and whatever screen DCs drew on it).
// The screen is those surfaces stacked in z-order. A screen DC draws on a
// staging surface of the screen's size: an area of it is composed from the
// pieces that show there before a drawing step, and handed back to them
// after it, so what is drawn lands on the windows under it, as on a frame
// buffer, and stays there until they repaint.
#include <algorithm>

#include "display/display.h"
#include "gdi/surface.h"
#include "user/painting.h"
#include "user/window.h"
#include "user/window_layout.h"
#include "win/gdi.h"

namespace platform {
namespace {

struct ScreenBuffer {
    std::vector<uint32_t> pixels;
    Surface surface;
};

ScreenBuffer make_screen_buffer(uint32_t fill)
{
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    ScreenBuffer b;
    b.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
    b.surface = Surface{b.pixels.data(), w, h, w};
    return b;
}

uint32_t background_pixel()
{
    COLORREF bg = GetSysColor(COLOR_BACKGROUND);
    return (static_cast<uint32_t>(GetRValue(bg)) << 16) | (static_cast<uint32_t>(GetGValue(bg)) << 8) |
           GetBValue(bg);
}

ScreenBuffer& desktop_buffer()
{
    static ScreenBuffer s_buffer = make_screen_buffer(background_pixel());
    return s_buffer;
}

ScreenBuffer& staging_buffer()
{
    static ScreenBuffer s_buffer = make_screen_buffer(0);
    return s_buffer;
}

// A part of the screen and the surface that shows it: screen point (x, y)
// is the surface's point (x - left, y - top). `hwnd` is 0 for the desktop.
struct ScreenPiece {
    Surface* surface;
    Rect on_screen;
    int left;
    int top;
    HWND hwnd;
};

// The pieces that make up `area` of the screen: disjoint, the topmost
// window's first, the desktop's last.
std::vector<ScreenPiece> screen_pieces(const Rect& area)
{
    const Surface& desktop = desktop_buffer().surface;
    RectSet remaining;
    remaining.add(area.intersect({0, 0, desktop.width, desktop.height}));
    std::vector<ScreenPiece> pieces;
    for (HWND h : desktop_window().children) {
        Window* w = window_of(h);
        if (!w || !w->surface || !is_shown(*w))
            continue;
        Surface* s = &w->surface->surface;
        Rect shows = w->rect.intersect({w->rect.left, w->rect.top, w->rect.left + s->width, w->rect.top + s->height});
        for (const Rect& r : remaining.rects())
            if (Rect part = r.intersect(shows); !part.is_empty())
                pieces.push_back({s, part, w->rect.left, w->rect.top, h});
        remaining.subtract(shows);
    }
    for (const Rect& r : remaining.rects())
        pieces.push_back({&desktop_buffer().surface, r, 0, 0, 0});
    return pieces;
}

enum class Direction { ToStaging, FromStaging };

void copy_piece(const ScreenPiece& piece, Direction direction)
{
    Surface& staging = staging_buffer().surface;
    const Rect& r = piece.on_screen;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* screen_row = staging.row(y) + r.left;
        uint32_t* piece_row = piece.surface->row(y - piece.top) + (r.left - piece.left);
        switch (direction) {
        case Direction::ToStaging: std::copy_n(piece_row, r.width(), screen_row); break;
        case Direction::FromStaging: std::copy_n(screen_row, r.width(), piece_row); break;
        }
    }
}

} // namespace

Surface* screen_staging_surface() { return &staging_buffer().surface; }

void compose_screen_area(const RECT& area)
{
    for (const ScreenPiece& piece : screen_pieces(rect_from(area)))
        copy_piece(piece, Direction::ToStaging);
}

void scatter_screen_area(const RECT& area)
{
    for (const ScreenPiece& piece : screen_pieces(rect_from(area))) {
        copy_piece(piece, Direction::FromStaging);
        if (piece.hwnd)
            display().present(piece.hwnd, piece.on_screen.offset(-piece.left, -piece.top));
    }
}

void repaint_desktop()
{
    ScreenBuffer& desktop = desktop_buffer();
    std::fill(desktop.pixels.begin(), desktop.pixels.end(), background_pixel());
}

} // namespace platform
