// Arranging MDI children and icons, by the Windows 3.x rules.
//
// Icons: minimized windows, in z-order, fill slots of SM_CXICONSPACING x
// SM_CYICONSPACING from the bottom left of the parent's client area, left to
// right, then row above row; each icon is centred in its slot.
//
// Cascade and tile move the visible children that are not minimized (a
// maximized one is restored first) within the client area less the rows of
// icons:
//  - Cascade: the bottom child of the z-order at (0, 0), each child above it
//    one step further right and down, the step being a caption and a frame
//    (SM_CYCAPTION + SM_CYFRAME), so every caption stays in sight. The stack
//    goes back to (0, 0) after `slots` children, slots = area height / (3
//    steps) (at least 1); every child is the area less (slots - 1) steps in
//    both directions.
//  - Tile: with n children and k = floor(sqrt(n)), MDITILE_VERTICAL makes
//    children taller than wide: k rows, each of n / k children side by side,
//    the last n % k rows one child more; MDITILE_HORIZONTAL makes them wider
//    than tall: k columns, each of n / k children one above the other, the
//    last n % k columns one more. The topmost child takes the first place
//    (top left), the others follow in z-order.
// MDITILE_SKIPDISABLED leaves disabled children where they are.
#include <algorithm>
#include <cmath>

#include "user/controls/mdi_client.h"
#include "user/window.h"
#include "user/window_layout.h"

namespace platform {
namespace {

int cascade_step() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME); }

int cascade_slots(int area_height) { return std::max(1, area_height / (3 * cascade_step())); }

bool is_icon_window(const Window& w) { return (w.style & WS_MINIMIZE) && (w.style & WS_VISIBLE) && !w.is_destroying; }

// Places the icons; returns how many rows they take.
int arrange_icons(HWND parent)
{
    Window* p = window_of(parent);
    if (!p)
        return 0;
    std::vector<HWND> icons;
    for (HWND h : p->children)
        if (Window* w = window_of(h); w && is_icon_window(*w))
            icons.push_back(h);
    int count = 0;
    for (HWND h : icons) {
        if (!(p = window_of(parent)))
            return 0;
        Rect slot = icon_slot_rect(p, count++);
        SetWindowPos(h, 0, slot.left, slot.top, slot.width(), slot.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (count == 0 || !(p = window_of(parent)))
        return 0;
    int per_row = std::max(1, p->client.width() / GetSystemMetrics(SM_CXICONSPACING));
    return (count + per_row - 1) / per_row;
}

// The children to move, topmost first, each restored when maximized; and
// the area for them: the client area above the icons.
std::vector<HWND> children_to_arrange(HWND client, UINT flags, Rect* area)
{
    std::vector<HWND> out;
    MdiClient* c = mdi_client_of(client);
    Window* w = window_of(client);
    if (!c || !w)
        return out;
    for (HWND h : mdi_children_in_z_order(*c, (flags & MDITILE_SKIPDISABLED) != 0))
        if (IsZoomed(h))
            SendMessage(client, WM_MDIRESTORE, h, 0);
    if (!(c = mdi_client_of(client)) || !(w = window_of(client)))
        return out;
    int icon_rows = arrange_icons(client);
    if (!(c = mdi_client_of(client)) || !(w = window_of(client)))
        return out;
    *area = {0, 0, w->client.width(), w->client.height() - icon_rows * GetSystemMetrics(SM_CYICONSPACING)};
    for (HWND h : mdi_children_in_z_order(*c, (flags & MDITILE_SKIPDISABLED) != 0))
        if (!IsIconic(h))
            out.push_back(h);
    return out;
}

void move_child(HWND child, const Rect& r)
{
    SetWindowPos(child, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect cascade_rect(const Rect& area, int index)
{
    int step = cascade_step();
    int slots = cascade_slots(area.height());
    int offset = (index % slots) * step;
    int width = std::max(area.width() - (slots - 1) * step, GetSystemMetrics(SM_CXMINTRACK));
    int height = std::max(area.height() - (slots - 1) * step, GetSystemMetrics(SM_CYMINTRACK));
    return {area.left + offset, area.top + offset, area.left + offset + width, area.top + offset + height};
}

// In integers: n counts windows, and the layer takes no function of the
// maths library where integers do (the batch compiler, which carries the
// layer inside itself, then loads no maths library).
int whole_sqrt(int n)
{
    int k = 0;
    while (static_cast<long long>(k + 1) * (k + 1) <= n)
        ++k;
    return k;
}

// Place `index` of n tiles. Bands are the k rows (tall tiles) or k columns
// (wide tiles); band b holds n / k tiles, one more for the last n % k bands.
Rect tile_rect(const Rect& area, int n, int index, bool wide)
{
    int bands = std::max(1, whole_sqrt(n));
    int per_band = n / bands;
    int plain_bands = bands - n % bands;
    int band = 0, place = index;
    for (; band < bands; ++band) {
        int in_band = per_band + (band >= plain_bands ? 1 : 0);
        if (place < in_band)
            break;
        place -= in_band;
    }
    int in_band = per_band + (band >= plain_bands ? 1 : 0);
    // Along the bands and across them.
    int across = wide ? area.width() : area.height();
    int along = wide ? area.height() : area.width();
    int a0 = band * across / bands, a1 = (band + 1) * across / bands;
    int b0 = place * along / in_band, b1 = (place + 1) * along / in_band;
    if (wide)
        return {area.left + a0, area.top + b0, area.left + a1, area.top + b1};
    return {area.left + b0, area.top + a0, area.left + b1, area.top + a1};
}

} // namespace

BOOL cascade_mdi_children(HWND client, UINT flags)
{
    Rect area;
    std::vector<HWND> children = children_to_arrange(client, flags, &area);
    // The bottom child takes the first place, so the topmost ends in front.
    int index = 0;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        move_child(*it, cascade_rect(area, index++));
    return children.empty() ? FALSE : TRUE;
}

BOOL tile_mdi_children(HWND client, UINT flags)
{
    Rect area;
    std::vector<HWND> children = children_to_arrange(client, flags, &area);
    int n = static_cast<int>(children.size());
    for (int i = 0; i < n; ++i)
        move_child(children[static_cast<size_t>(i)], tile_rect(area, n, i, (flags & MDITILE_HORIZONTAL) != 0));
    return children.empty() ? FALSE : TRUE;
}

Rect default_mdi_child_rect(const MdiClient& c)
{
    Window* w = window_of(c.hwnd);
    Rect area = w ? Rect{0, 0, w->client.width(), w->client.height()} : Rect{};
    return cascade_rect(area, static_cast<int>(c.children.size()));
}

} // namespace platform

using namespace platform;

UINT WINAPI ArrangeIconicWindows(HWND hwnd)
{
    if (arrange_icons(hwnd) == 0)
        return 0;
    return static_cast<UINT>(GetSystemMetrics(SM_CYICONSPACING));
}
