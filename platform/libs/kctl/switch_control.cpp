// KSWITCH.DLL: a control DLL of one class, "KctlSwitch", an on/off switch
// with its text beside it (see kctl.h). Its init hook registers the class,
// its exit hook removes it.
//
// Window words after the font: the check state, and 1 while the mouse
// button that went down on the switch is held.
#include "control_faces.h"
#include "kctl.h"

#include "win/modules.h"

namespace {

// Runs an on/off switch whose state sits in two window words, and registers its class. A mouse
// press only takes the focus, marks the switch pressed and captures the mouse; the release decides
// whether to toggle, while Space toggles directly. Both paths end in toggle, which changes the
// state through set_check and then notifies the parent. BM_SETCHECK calls set_check alone, so a
// parent can set the switch without getting its own notification back.
constexpr int check_word = kctl::first_own_word;
constexpr int pressed_word = check_word + 2;
constexpr int lever_width = 28;
constexpr int lever_height = 14;
constexpr int text_gap = 6;

HINSTANCE s_instance = 0;

RECT lever_rect(const RECT& client)
{
    // Centres the lever vertically: in a client area 20 high, top is (20 - 14) / 2 = 3 and the
    // bottom 17.
    int top = (client.top + client.bottom - lever_height) / 2;
    return kctl::rect_of(client.left + 1, top, client.left + 1 + lever_width, top + lever_height);
}

void draw(HWND hwnd, HDC dc, const RECT& client)
{
    bool is_on = GetWindowWord(hwnd, check_word) != 0;
    RECT lever = lever_rect(client);
    // A disabled switch keeps the shadow colour even when on, so only the knob's side then shows
    // its state.
    HBRUSH track = CreateSolidBrush(GetSysColor(is_on && IsWindowEnabled(hwnd) ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    FillRect(dc, &lever, track);
    DeleteObject(track);
    kctl::draw_bevel(dc, lever, true, 1);
    // The knob stands at the right when on.
    int half = lever_width / 2;
    // With the lever from x 1 to 29, the knob covers 15 to 29 when on and 1 to 15 when off.
    RECT knob = kctl::rect_of(is_on ? lever.right - half : lever.left, lever.top,
                              is_on ? lever.right : lever.left + half, lever.bottom);
    kctl::fill_face(dc, knob);
    kctl::draw_bevel(dc, knob, false, 2);
    RECT text = kctl::rect_of(lever.right + text_gap, client.top, client.right, client.bottom);
    kctl::draw_control_text(hwnd, dc, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (GetFocus() == hwnd) {
        RECT focus = kctl::rect_of(text.left - 2, client.top + 1, client.right - 1, client.bottom - 1);
        DrawFocusRect(dc, &focus);
    }
}

void set_check(HWND hwnd, WPARAM check)
{
    // Any nonzero value is stored as 1, so BM_GETCHECK answers just 0 or 1.
    SetWindowWord(hwnd, check_word, check ? 1 : 0);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void toggle(HWND hwnd)
{
    // The new state is stored before the message is sent, so a parent that asks with BM_GETCHECK
    // while handling it reads the new value.
    set_check(hwnd, GetWindowWord(hwnd, check_word) == 0);
    SendMessage(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), MAKELONG(hwnd, 0));
}

void on_button_up(HWND hwnd, LPARAM lparam)
{
    // A release whose press did not begin on this switch is ignored.
    if (!GetWindowWord(hwnd, pressed_word))
        return;
    SetWindowWord(hwnd, pressed_word, 0);
    ReleaseCapture();
    RECT client;
    GetClientRect(hwnd, &client);
    POINT at = {static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))};
    // Dragging off the switch before letting go cancels the click.
    if (PtInRect(&client, at))
        toggle(hwnd);
}

LRESULT CALLBACK SwitchWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    LRESULT result;
    if (kctl::handle_common_message(hwnd, message, wparam, lparam, &result))
        return result;
    switch (message) {
    case WM_PAINT: kctl::paint_control(hwnd, draw); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        SetWindowWord(hwnd, pressed_word, 1);
        // Capture brings the release here even when the pointer has left the window; otherwise the
        // pressed word would stay set.
        SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP: on_button_up(hwnd, lparam); return 0;
    case WM_CHAR:
        if (wparam == ' ')
            toggle(hwnd);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS;
    case BM_GETCHECK: return GetWindowWord(hwnd, check_word);
    case BM_SETCHECK: set_check(hwnd, wparam); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

BOOL init_switch(HINSTANCE instance) noexcept
{
    s_instance = instance;
    WNDCLASS wc{};
    // Without CS_DBLCLKS the second press of a double click arrives as another WM_LBUTTONDOWN, so
    // quick clicks are not lost.
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = SwitchWndProc;
    // Three words of two bytes: font, check state and pressed mark. A further word needs this
    // raised.
    wc.cbWndExtra = 6;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = KCTL_SWITCH_CLASS;
    return RegisterClass(&wc) != 0;
}

void exit_switch(int) noexcept { UnregisterClass(KCTL_SWITCH_CLASS, s_instance); }

// The DLL's version, its one export.
extern "C" int SwitchVersion() { return 1; }

const ModuleExport s_exports[] = {ZENDREL_EXPORT(1, SwitchVersion)};

} // namespace

ZENDREL_MODULE("KSWITCH", s_exports, init_switch, exit_switch);
