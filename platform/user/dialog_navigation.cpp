// The dialog keys: IsDialogMessage, and the tab and group order of controls.
//
// Tab order is the order of the dialog's children (the template's order);
// a group runs from a control with WS_GROUP up to the next one. Each key is
// left to the focused control when its WM_GETDLGCODE asks for it.
#include <cctype>
#include <vector>

#include "user/dialog_state.h"
#include "win/controls.h"
#include "win/user.h"

namespace platform {

namespace {

std::vector<HWND> children_of(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

DWORD style_of(HWND c) { return static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)); }

// By the control's own style: a dialog not shown yet still has an order.
bool can_take_focus(HWND c) { return (style_of(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// The control of dialog that holds hwnd (hwnd itself, or its ancestor).
HWND control_holding(HWND dialog, HWND hwnd)
{
    while (hwnd && GetParent(hwnd) != dialog)
        hwnd = GetParent(hwnd);
    return hwnd;
}

// Sends the click notification of a button as the button itself would.
void click_button(HWND button)
{
    SendMessage(button, WM_LBUTTONDOWN, 0, MAKELONG(1, 1));
    SendMessage(button, WM_LBUTTONUP, 0, MAKELONG(1, 1));
}

char mnemonic_of(HWND control)
{
    char text[256];
    GetWindowText(control, text, sizeof text);
    for (const char* p = text; p[0] && p[1]; ++p) {
        if (p[0] != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
    }
    return 0;
}

void focus_control(HWND control)
{
    SetFocus(control);
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
}

// A mnemonic typed in the dialog: a button is clicked (a push button just
// sends its command), a static label gives the focus to the control after it.
bool on_mnemonic(HWND dialog, char ch)
{
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::vector<HWND> controls = children_of(dialog);
    for (size_t i = 0; i < controls.size(); ++i) {
        HWND c = controls[i];
        if (!can_take_focus(c) || mnemonic_of(c) != wanted)
            continue;
        LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            if (style_of(c) & SS_NOPREFIX)
                continue;
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (can_take_focus(controls[j]) && !(SendMessage(controls[j], WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
                    focus_control(controls[j]);
                    return true;
                }
            return true;
        }
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessage(dialog, WM_COMMAND, GetDlgCtrlID(c), MAKELONG(c, BN_CLICKED));
            return true;
        }
        if (code & DLGC_BUTTON) {
            bool clicks_on_focus = (code & DLGC_RADIOBUTTON) && GetFocus() != c;
            SetFocus(c);
            if (!clicks_on_focus)
                click_button(c);
            return true;
        }
        focus_control(c);
        return true;
    }
    return false;
}

bool is_push_button(HWND c) { return (SendMessage(c, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// Gives a push button the default frame, or takes it away (only when it
// changes, so that nothing is drawn for nothing).
void set_default_frame(HWND button, bool is_default)
{
    LRESULT code = SendMessage(button, WM_GETDLGCODE, 0, 0);
    bool was_default = (code & DLGC_DEFPUSHBUTTON) != 0;
    if (was_default == is_default)
        return;
    DWORD style = static_cast<DWORD>(GetWindowLong(button, GWL_STYLE));
    WPARAM low = (style & 0xFFF0) | static_cast<DWORD>(is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    SendMessage(button, BM_SETSTYLE, low, MAKELONG(TRUE, 0));
}

void press_default(HWND dialog, HWND focus)
{
    LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
    WORD id = 0;
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        id = static_cast<WORD>(GetDlgCtrlID(focus));
    } else {
        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    }
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(button, BN_CLICKED));
}

bool on_key(HWND dialog, HWND focus, WPARAM key, LRESULT code)
{
    switch (key) {
    case VK_TAB: {
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
            return false;
        HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0);
        if (next)
            focus_control(next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
            return false;
        HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
        if (!next || next == focus)
            return true;
        focus_control(next); // a radio button clicks itself when focused by a key
        return true;
    }
    case VK_RETURN:
        if (code & DLGC_WANTALLKEYS)
            return false;
        press_default(dialog, focus);
        return true;
    case VK_ESCAPE:
        if (code & DLGC_WANTALLKEYS)
            return false;
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
        return true;
    }
    return false;
}

} // namespace

void show_default_button_for_focus(HWND focus)
{
    HWND dialog = GetParent(focus);
    DialogState* d = dialog ? dialog_state(dialog) : nullptr;
    if (!d || d->hwnd != dialog)
        return;
    HWND framed = is_push_button(focus) ? focus : GetDlgItem(dialog, d->default_id);
    for (HWND c : children_of(dialog))
        if (is_push_button(c))
            set_default_frame(c, c == framed);
}

} // namespace platform

using namespace platform;

BOOL WINAPI IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    HWND focus = control_holding(dialog, GetFocus());
    // The control sees the message itself: a multi-line edit keeps Enter
    // only with ES_WANTRETURN.
    LRESULT code = msg->hwnd ? SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, pointer_to_lparam(msg)) : 0;
    if (msg->message == WM_KEYDOWN && on_key(dialog, focus, msg->wParam, code))
        return TRUE;
    bool is_char = msg->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS));
    if ((is_char || msg->message == WM_SYSCHAR) && on_mnemonic(dialog, static_cast<char>(msg->wParam)))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = children_of(dialog);
    size_t n = controls.size();
    if (n == 0)
        return 0;
    size_t start = n;
    for (size_t i = 0; i < n; ++i)
        if (controls[i] == control)
            start = i;
    for (size_t step = 1; step <= n; ++step) {
        size_t i = start == n ? (previous ? n - step : step - 1)
                              : (previous ? (start + n - step) % n : (start + step) % n);
        HWND c = controls[i];
        if ((style_of(c) & WS_TABSTOP) && can_take_focus(c))
            return c;
    }
    return 0;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = children_of(dialog);
    size_t n = controls.size();
    size_t at = n;
    for (size_t i = 0; i < n; ++i)
        if (controls[i] == control)
            at = i;
    if (at == n)
        return 0;
    // The group: back to its WS_GROUP control, forward to before the next.
    size_t first = at;
    while (first > 0 && !(style_of(controls[first]) & WS_GROUP))
        --first;
    size_t last = at;
    while (last + 1 < n && !(style_of(controls[last + 1]) & WS_GROUP))
        ++last;
    size_t size = last - first + 1;
    for (size_t step = 1; step < size; ++step) {
        size_t offset = previous ? (at - first + size - step) % size : (at - first + step) % size;
        HWND c = controls[first + offset];
        if (can_take_focus(c))
            return c;
    }
    return control;
}
