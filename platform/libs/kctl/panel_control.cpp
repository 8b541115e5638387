// "KctlPanel": a raised (or, with KPS_SUNKEN, sunken) button-face panel with
// its text centred on one line.
#include "control_faces.h"
#include "kctl.h"
#include "kctl_classes.h"

namespace {

// Paints a static panel and leaves other behaviour to the common handler and DefWindowProc. The
// window procedure offers each message to handle_common_message first, and WM_PAINT reaches draw
// through paint_control.
constexpr int bevel_depth = 2;

void draw(HWND hwnd, HDC dc, const RECT& client)
{
    bool is_sunken = (GetWindowLong(hwnd, GWL_STYLE) & KPS_SUNKEN) != 0;
    kctl::draw_bevel(dc, client, is_sunken, bevel_depth);
    // Shrinking by the bevel keeps the text off the edges.
    RECT inside = kctl::rect_of(client.left + bevel_depth, client.top + bevel_depth, client.right - bevel_depth,
                                client.bottom - bevel_depth);
    kctl::draw_control_text(hwnd, dc, inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

LRESULT CALLBACK PanelWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    LRESULT result;
    if (kctl::handle_common_message(hwnd, message, wparam, lparam, &result))
        return result;
    switch (message) {
    case WM_PAINT: kctl::paint_control(hwnd, draw); return 0;
    // Claiming the erase avoids a second fill, as paint_control covers the whole client area.
    case WM_ERASEBKGND: return 1;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}
