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
#include "gdi/gdi_objects.h"
#include "gdi/surface.h"
#include "user/painting.h"
#include "user/pending_presents.h"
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

uint32_t background_pixel() { return pixel_of(GetSysColor(COLOR_BACKGROUND)); }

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
// is the surface's point (x - left, y - top).
struct ScreenPiece {
    Surface* surface;
    Rect on_screen;
    int left;
    int top;
};

// Where a top-level window shows on the screen (its surface may lag behind
// a change of size); empty when it does not show.
Rect shown_rect(const Window& w)
{
    if (!w.surface || !is_shown(w))
        return {};
    const Surface& s = w.surface->surface;
    return w.rect.intersect({w.rect.left, w.rect.top, w.rect.left + s.width, w.rect.top + s.height});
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

// Copies `area` of the screen, from the top-level window at z-order
// position `from` downwards, between the staging surface and the surfaces
// that show there: the first window that shows in it takes its part, and
// the bands around that part go on to the windows below; what no window
// covers is the desktop's. Screen DCs draw a pixel at a time, so this
// allocates nothing.
void copy_area(const Rect& area, size_t from, Direction direction)
{
    const std::vector<HWND>& tops = desktop_window().children;
    for (size_t i = from; i < tops.size(); ++i) {
        Window* w = window_of(tops[i]);
        Rect part = w ? area.intersect(shown_rect(*w)) : Rect{};
        if (part.is_empty())
            continue;
        copy_piece({&w->surface->surface, part, w->rect.left, w->rect.top}, direction);
        if (direction == Direction::FromStaging)
            keep_for_present(w->hwnd, part.offset(-w->rect.left, -w->rect.top));
        Rect bands[] = {{area.left, area.top, area.right, part.top},
                        {area.left, part.bottom, area.right, area.bottom},
                        {area.left, part.top, part.left, part.bottom},
                        {part.right, part.top, area.right, part.bottom}};
        for (const Rect& band : bands)
            if (!band.is_empty())
                copy_area(band, i + 1, direction);
        return;
    }
    copy_piece({&desktop_buffer().surface, area, 0, 0}, direction);
}

Rect on_screen(const RECT& area)
{
    const Surface& staging = staging_buffer().surface;
    return rect_from(area).intersect({0, 0, staging.width, staging.height});
}

} // namespace

Surface* screen_staging_surface() { return &staging_buffer().surface; }

void compose_screen_area(const RECT& area)
{
    if (Rect r = on_screen(area); !r.is_empty())
        copy_area(r, 0, Direction::ToStaging);
}

void scatter_screen_area(const RECT& area)
{
    if (Rect r = on_screen(area); !r.is_empty())
        copy_area(r, 0, Direction::FromStaging);
    // Screen DCs draw a pixel at a time.
    present_waiting_if_due();
}

void flush_screen_presents() { present_waiting(); }

void repaint_desktop()
{
    ScreenBuffer& desktop = desktop_buffer();
    std::fill(desktop.pixels.begin(), desktop.pixels.end(), background_pixel());
}

} // namespace platform
