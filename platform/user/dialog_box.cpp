// Dialogs: made from templates, run modal or modeless, and DefDlgProc.
//
// A dialog is a window of its template's class (the dialog class "#32770"
// unless the template names one) whose procedure is DefDlgProc: it hands each
// message to the dialog procedure first, and does the default work for the
// messages that procedure leaves. Controls are placed in dialog units of the
// template's font (DS_SETFONT) or the system font, and get that font.
#include <map>
#include <memory>
#include <string>

#include "user/dialog_state.h"
#include "user/dialog_template.h"
#include "win/controls.h"
#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/kernel_system.h"
#include "win/menus.h"
#include "win/resources.h"
#include "win/user.h"

namespace platform {

namespace {

constexpr const char* dialog_class_name = "#32770";
constexpr int screen_dpi = 96;

// Owns the state of every dialog whose window has been created. An entry goes in once
// CreateWindowEx succeeds and comes out at WM_NCDESTROY, so a DialogState pointer must not be kept
// across a message that may destroy the dialog.
std::map<HWND, std::unique_ptr<DialogState>>& dialogs()
{
    static std::map<HWND, std::unique_ptr<DialogState>> table;
    return table;
}

// The dialog being created, until its window exists in the table.
DialogState* s_creating = nullptr;

LRESULT CALLBACK dialog_class_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefDlgProc(hwnd, message, wparam, lparam);
}

// Only success is remembered: a failed RegisterClass is tried again for the next dialog.
bool register_dialog_class()
{
    static bool is_registered = false;
    if (is_registered)
        return true;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = dialog_class_proc;
    // The extra bytes hold the DWL_MSGRESULT slot, which DefDlgProc clears and reads around each
    // call of the dialog procedure.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = dialog_class_name;
    is_registered = RegisterClass(&wc) != 0;
    return is_registered;
}

// Horizontal units are quarters of the font's average character width, vertical ones eighths of
// its height. With a base of 8 by 16, 50 units across give 100 pixels and 14 units down give 28.
int to_pixels_x(const DialogState& d, int units) { return MulDiv(units, d.base_x, 4); }
int to_pixels_y(const DialogState& d, int units) { return MulDiv(units, d.base_y, 8); }

HFONT create_template_font(const DialogTemplate& t)
{
    // Zero stands for the system font here: font_base_units measures that font instead, and no
    // WM_SETFONT is sent.
    if (!(t.style & DS_SETFONT))
        return 0;
    // A negative height asks for the character height without internal leading. 8 points at 96 dpi
    // is 10.67, which MulDiv rounds to 11, so the font is created with -11.
    return CreateFont(-MulDiv(t.point_size, screen_dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0,
                      t.face.c_str());
}

// Climbs out of child windows to the window that can own a dialog and be disabled for it. Gives 0
// for no owner.
HWND owner_top_level(HWND owner)
{
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    return owner;
}

// Creates the controls in template order, which is also the order that Tab and the arrow keys
// follow. The dialog's font and base units must be set by then.
void create_controls(DialogState& d, const DialogTemplate& t, HINSTANCE instance)
{
    for (const DialogItemTemplate& item : t.items) {
        HWND control = CreateWindowEx(WS_EX_NOPARENTNOTIFY, item.class_name.c_str(), item.text.c_str(),
                                      item.style | WS_CHILD, to_pixels_x(d, item.x), to_pixels_y(d, item.y),
                                      to_pixels_x(d, item.cx), to_pixels_y(d, item.cy), d.hwnd, item.id,
                                      instance, nullptr);
        if (control && d.font)
            SendMessage(control, WM_SETFONT, d.font, 0);
        // Style type 1 is BS_DEFPUSHBUTTON. If several buttons have it, the last one becomes the
        // default that DM_GETDEFID reports.
        if (control && item.class_name == "BUTTON" && (item.style & 0x0F) == 0x01)
            d.default_id = item.id;
    }
}

// The window of a dialog made from template t; 0 when it cannot be made.
HWND create_dialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                   bool is_modal)
{
    if (!register_dialog_class())
        return 0;
    // The state stays at one address when its owner moves into the table, so d remains usable
    // until the dialog is destroyed. WM_INITDIALOG may do that, so nothing after it touches d.
    auto state = std::make_unique<DialogState>();
    DialogState& d = *state;
    d.proc = proc;
    d.is_modal = is_modal;
    d.font = create_template_font(t);
    LONG units = font_base_units(d.font);
    d.base_x = LOWORD(units);
    d.base_y = HIWORD(units);

    // WS_VISIBLE is held back so that the window appears only after its controls exist and
    // WM_INITDIALOG has run.
    DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE | DS_SETFONT | DS_MODALFRAME | DS_SYSMODAL |
                                                DS_ABSALIGN | DS_LOCALEDIT | DS_NOIDLEMSG);
    DWORD ex_style = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    if (t.style & DS_SYSMODAL)
        ex_style |= WS_EX_TOPMOST;
    HMENU menu = t.menu.empty() ? 0 : LoadMenu(instance, t.menu.c_str());
    RECT r;
    // The template gives the size of the client area; AdjustWindowRectEx grows it by the frame,
    // caption and menu.
    SetRect(&r, 0, 0, to_pixels_x(d, t.cx), to_pixels_y(d, t.cy));
    AdjustWindowRectEx(&r, style, menu != 0, ex_style);
    POINT at{static_cast<int16_t>(to_pixels_x(d, t.x)), static_cast<int16_t>(to_pixels_y(d, t.y))};
    HWND parent = owner_top_level(owner);
    // Template positions are relative to the owner's client area. DS_ABSALIGN means they are
    // already screen positions, and a child dialog keeps them relative to its parent.
    if (parent && !(t.style & DS_ABSALIGN) && !(style & WS_CHILD))
        ClientToScreen(parent, &at);
    // A child dialog belongs in the very window it was given, not in that window's top-level
    // ancestor.
    if (style & WS_CHILD)
        parent = owner;
    std::string class_name = t.class_name.empty() ? dialog_class_name : t.class_name;
    // Messages arrive before CreateWindowEx returns, when the table has no entry yet. Through this
    // pointer dialog_state can still find the state, and DefDlgProc fills in the handle at the
    // first message.
    s_creating = &d;
    d.hwnd = CreateWindowEx(ex_style, class_name.c_str(), t.caption.c_str(), style, at.x, at.y, r.right - r.left,
                            r.bottom - r.top, parent, menu, instance, nullptr);
    s_creating = nullptr;
    // The state never reached the table, so on_dialog_destroyed could not have deleted the font;
    // it is released here, with the menu.
    if (!d.hwnd) {
        if (d.font)
            DeleteObject(d.font);
        if (menu)
            DestroyMenu(menu);
        return 0;
    }
    HWND hwnd = d.hwnd;
    dialogs()[hwnd] = std::move(state);
    if (d.font)
        SendMessage(hwnd, WM_SETFONT, d.font, 0);
    create_controls(d, t, instance);
    HWND first = GetNextDlgTabItem(hwnd, 0, FALSE);
    // TRUE from the dialog procedure asks for the focus to go to the first tab stop; FALSE means
    // it has placed the focus itself. The procedure may also have destroyed the control or the
    // whole dialog, hence the IsWindow tests.
    if (SendMessage(hwnd, WM_INITDIALOG, first, param) && first && IsWindow(first)) {
        SetFocus(first);
        // An edit control gets its whole text selected, from 0 to 0x7FFF, so that typing replaces
        // it.
        if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessage(first, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    }
    if (IsWindow(hwnd) && (t.style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return IsWindow(hwnd) ? hwnd : 0;
}

bool template_from_resource(HINSTANCE instance, LPCSTR name, DialogTemplate* t)
{
    HRSRC resource = FindResource(instance, name, RT_DIALOG);
    HGLOBAL block = resource ? LoadResource(instance, resource) : 0;
    const auto* bytes = static_cast<const BYTE*>(LockResource(block));
    if (!bytes)
        return false;
    // The template is decoded while the resource is locked, with the resource's size as the limit
    // for the reader.
    bool ok = read_dialog_template({bytes, SizeofResource(instance, resource)}, t);
    UnlockResource(block);
    FreeResource(block);
    return ok;
}

bool template_from_block(HGLOBAL block, DialogTemplate* t)
{
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes)
        return false;
    bool ok = read_dialog_template({bytes, GlobalSize(block)}, t);
    GlobalUnlock(block);
    return ok;
}

// A template in memory: inside a global block it ends with the block,
// elsewhere it can be no longer than a segment.
bool template_from_memory(const void* memory, DialogTemplate* t)
{
    if (!memory)
        return false;
    size_t size = 0xFFFF;
    // Only the part of the block from the pointer on counts: at offset 0x100 in a block of 0x400
    // bytes, 0x300 remain. An offset at or past the end leaves 0.
    if (FarPtr far = native_to_far(memory)) {
        DWORD block_size = GlobalSize(static_cast<HGLOBAL>(LOWORD(GlobalHandle(SELECTOROF(far)))));
        size = block_size > OFFSETOF(far) ? block_size - OFFSETOF(far) : 0;
    }
    return read_dialog_template({static_cast<const BYTE*>(memory), size}, t);
}


// Frees what the dialog owns. Any DialogState reference for this window is dead afterwards.
void on_dialog_destroyed(HWND hwnd)
{
    auto it = dialogs().find(hwnd);
    if (it == dialogs().end())
        return;
    if (it->second->font)
        DeleteObject(it->second->font);
    dialogs().erase(it);
}

// What DefDlgProc does with a message the dialog procedure left.
LRESULT default_dialog_message(DialogState& d, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CLOSE:
        // Closing acts as a press of Cancel, so the dialog procedure decides whether the dialog
        // ends. The control handle is 0 if there is no such button.
        PostMessage(d.hwnd, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(d.hwnd, IDCANCEL), 0));
        return 0;
    case WM_ACTIVATE:
        // Losing activation records which control had the focus; gaining it again gives the focus
        // back if that control still exists.
        if (LOWORD(wparam) == 0) {
            HWND focus = GetFocus();
            if (focus && IsChild(d.hwnd, focus))
                d.focus = focus;
        } else if (d.focus && IsWindow(d.focus)) {
            SetFocus(d.focus);
        }
        return 0;
    case WM_SETFOCUS: {
        // The dialog window does not keep the focus itself: it passes it to the remembered
        // control, or else to the first tab stop.
        HWND target = d.focus && IsWindow(d.focus) ? d.focus : GetNextDlgTabItem(d.hwnd, 0, FALSE);
        if (target)
            SetFocus(target);
        return 0;
    }
    case WM_GETFONT: return d.font;
    case DM_GETDEFID: return MAKELONG(d.default_id, DC_HASDEFID);
    case DM_SETDEFID: d.default_id = static_cast<WORD>(wparam); return TRUE;
    case WM_NEXTDLGCTL: {
        // A nonzero low word of lparam means wparam is the control's handle. Otherwise wparam is a
        // direction: zero for the next tab stop, nonzero for the previous one.
        HWND target = LOWORD(lparam) ? static_cast<HWND>(wparam) : GetNextDlgTabItem(d.hwnd, GetFocus(), wparam != 0);
        if (target)
            SetFocus(target);
        return 0;
    }
    case WM_NCDESTROY: {
        // Default work comes first, because on_dialog_destroyed frees d; after that only the saved
        // result may be used.
        LRESULT r = DefWindowProc(d.hwnd, message, wparam, lparam);
        on_dialog_destroyed(d.hwnd);
        return r;
    }
    }
    return DefWindowProc(d.hwnd, message, wparam, lparam);
}

// Messages whose result is the dialog procedure's own return value.
bool returns_directly(UINT message)
{
    // For these the return value is the answer itself, such as the brush for WM_CTLCOLOR. For
    // other messages it only says "handled", and the answer is in DWL_MSGRESULT.
    return message == WM_CTLCOLOR || message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
           message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

} // namespace

int run_modal_dialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param)
{
    HWND top = owner_top_level(owner);
    // An owner that was already disabled, for instance by an outer modal dialog, must stay
    // disabled when this one ends.
    bool owner_was_enabled = top && IsWindowEnabled(top);
    HWND hwnd = create_dialog(instance, t, owner, proc, param, true);
    if (!hwnd)
        return -1;
    DialogState* d = dialog_state(hwnd);
    // WM_INITDIALOG has already run, and EndDialog may have been called in it. Then the owner is
    // not disabled, and the dialog is neither shown nor given a message loop.
    if (owner_was_enabled && !d->is_ended)
        EnableWindow(top, FALSE);
    if (!d->is_ended) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
    }
    while (!d->is_ended && IsWindow(hwnd)) {
        MSG msg;
        if (!GetMessage(&msg, 0, 0, 0)) {
            // WM_QUIT is meant for the program's main loop, so it is posted again with its exit
            // code before this loop stops.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    int result = d && IsWindow(hwnd) ? d->result : -1;
    // The owner is enabled before the dialog goes away, since a disabled window cannot take over
    // the activation.
    if (owner_was_enabled)
        EnableWindow(top, TRUE);
    if (top && IsWindow(top))
        SetActiveWindow(top);
    // Destroying the window frees its state through WM_NCDESTROY, which is why the result was read
    // beforehand.
    DestroyWindow(hwnd);
    return result;
}

DialogState* dialog_state(HWND hwnd)
{
    auto it = dialogs().find(hwnd);
    if (it != dialogs().end())
        return it->second.get();
    // While a dialog is being created its handle is still 0, and any window not in the table
    // matches; once the handle is set, only that window does.
    return s_creating && (s_creating->hwnd == hwnd || s_creating->hwnd == 0) ? s_creating : nullptr;
}

LONG font_base_units(HFONT font)
{
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int width = LOWORD(GetTextExtent(hdc, alphabet, 52));
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    // Rounds the average width of the 52 letters to the nearest pixel: a width of 400 gives 400 /
    // 26 = 15, then (15 + 1) / 2 = 8. The width goes in the low word, the height in the high word.
    return MAKELONG((width / 26 + 1) / 2, tm.tmHeight);
}

} // namespace platform

using namespace platform;

LRESULT WINAPI DefDlgProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    DialogState* d = dialog_state(hwnd);
    if (!d)
        return DefWindowProc(hwnd, message, wparam, lparam);
    if (d->hwnd == 0)
        d->hwnd = hwnd;
    if (d->proc) {
        // Cleared first, so that a procedure that returns TRUE without setting a result gives 0
        // and not the result of an earlier message.
        SetWindowLong(hwnd, DWL_MSGRESULT, 0);
        BOOL handled = d->proc(hwnd, message, wparam, lparam);
        // The procedure may have destroyed the dialog, so the state is looked up again before it
        // is used.
        if (!(d = dialog_state(hwnd)))
            return 0;
        // WM_NCDESTROY reaches the default work even when handled, or the state and font would
        // never be freed.
        if (handled && message != WM_NCDESTROY)
            return returns_directly(message) ? handled : GetWindowLong(hwnd, DWL_MSGRESULT);
    }
    return default_dialog_message(*d, message, wparam, lparam);
}

int WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param)
{
    DialogTemplate t;
    if (!template_from_resource(instance, template_name, &t))
        return -1;
    return run_modal_dialog(instance, t, owner, proc, param);
}

int WINAPI DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, template_name, owner, proc, 0);
}

int WINAPI DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialog_template, HWND owner, DLGPROC proc,
                                  LPARAM param)
{
    DialogTemplate t;
    if (!template_from_block(dialog_template, &t))
        return -1;
    return run_modal_dialog(instance, t, owner, proc, param);
}

int WINAPI DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialog_template, HWND owner, DLGPROC proc)
{
    return DialogBoxIndirectParam(instance, dialog_template, owner, proc, 0);
}

// Returns as soon as the dialog is set up. The caller's own message loop must pass messages to
// IsDialogMessage for the dialog keys to work.
HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param)
{
    DialogTemplate t;
    if (!template_from_resource(instance, template_name, &t))
        return 0;
    return create_dialog(instance, t, owner, proc, param, false);
}

HWND WINAPI CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, template_name, owner, proc, 0);
}

HWND WINAPI CreateDialogIndirectParam(HINSTANCE instance, const void* dialog_template, HWND owner, DLGPROC proc,
                                      LPARAM param)
{
    DialogTemplate t;
    if (!template_from_memory(dialog_template, &t))
        return 0;
    return create_dialog(instance, t, owner, proc, param, false);
}

HWND WINAPI CreateDialogIndirect(HINSTANCE instance, const void* dialog_template, HWND owner, DLGPROC proc)
{
    return CreateDialogIndirectParam(instance, dialog_template, owner, proc, 0);
}

BOOL WINAPI EndDialog(HWND dialog, int result)
{
    DialogState* d = dialog_state(dialog);
    if (!d)
        return FALSE;
    // This only marks the end. The loop in run_modal_dialog sees the flag after the current
    // message and destroys the window, so the procedure can still use its controls after this
    // call.
    d->is_ended = true;
    d->result = result;
    // No loop watches a modeless dialog: it is hidden, and its window and state last until
    // DestroyWindow is called.
    if (!d->is_modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
