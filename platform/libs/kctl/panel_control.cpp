// "KctlPanel": a raised (or, with KPS_SUNKEN, sunken) button-face panel with
// its text centred on one line.
#include "control_faces.h"
#include "kctl.h"
#include "kctl_classes.h"

namespace {

constexpr int bevel_depth = 2;

void on_paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    kctl::fill_face(dc, client);
    bool is_sunken = (GetWindowLong(hwnd, GWL_STYLE) & KPS_SUNKEN) != 0;
    kctl::draw_bevel(dc, client, is_sunken, bevel_depth);
    RECT inside = kctl::rect_of(client.left + bevel_depth, client.top + bevel_depth, client.right - bevel_depth,
                                client.bottom - bevel_depth);
    kctl::draw_control_text(hwnd, dc, inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT CALLBACK PanelWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    LRESULT result;
    if (kctl::handle_common_message(hwnd, message, wparam, lparam, &result))
        return result;
    switch (message) {
    case WM_PAINT: on_paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}
