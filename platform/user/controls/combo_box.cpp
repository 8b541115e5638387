// The COMBOBOX class: its window procedure, its parts and the CB_
// messages, most of which pass to the list or the edit.
//
// The parent hears CBN_SELCHANGE when the user picks an item, CBN_DBLCLK
// for a double click in a simple combo box's list, CBN_EDITUPDATE and
// CBN_EDITCHANGE when the user changes the edit's text (the combo box's
// own changes of it are silent), CBN_SETFOCUS and CBN_KILLFOCUS when the
// focus enters and leaves the combo box and its parts, CBN_DROPDOWN before
// the list drops down and CBN_CLOSEUP after it closes, CBN_ERRSPACE when
// the list is full. The list's WM_CTLCOLOR and owner-draw messages reach
// the parent as the combo box's own (ODT_COMBOBOX).
#include "user/controls/combo_box.h"

#include <algorithm>
#include <string>

#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"

namespace platform {
namespace {

// Runs each combo box as a field plus a list window that holds the items and the selection.
// ComboBoxWndProc creates a window's state at WM_NCCREATE, looks it up here for later messages and
// hands them to dispatch, which answers them, passes them to a part or leaves them to
// DefWindowProc. The parts report back through WM_COMMAND, where on_command sorts their codes by
// sender and turns them into CBN_ notifications. Two flags steer that path: is_setting_text
// silences edits made by the code itself, and is_dropped keeps a moving mark from counting as a
// pick. The state ends at WM_NCDESTROY.
ControlStates<ComboBoxState> s_combos;

// The scroll bar bits come from the state because WM_NCCREATE has already removed them from the
// window's own style. LBS_NOTIFY is what makes the list send the codes on_list_notification waits
// for. The popup form lacks WS_VISIBLE, so it stays hidden until show_dropdown.
DWORD list_style(const ComboBoxState& s)
{
    DWORD combo = static_cast<DWORD>(GetWindowLong(s.hwnd, GWL_STYLE));
    DWORD style = LBS_NOTIFY | WS_BORDER | LBS_NOINTEGRALHEIGHT | s.list_scroll_bars;
    if (combo & CBS_SORT)
        style |= LBS_SORT;
    if (combo & CBS_OWNERDRAWFIXED)
        style |= LBS_OWNERDRAWFIXED;
    if (combo & CBS_OWNERDRAWVARIABLE)
        style |= LBS_OWNERDRAWVARIABLE;
    if (combo & CBS_HASSTRINGS)
        style |= LBS_HASSTRINGS;
    if (combo & CBS_DISABLENOSCROLL)
        style |= LBS_DISABLENOSCROLL;
    return style | (s.is_simple() ? WS_CHILD | WS_VISIBLE : WS_POPUP);
}

std::string window_text(HWND hwnd)
{
    // The extra byte is for the terminator; WM_GETTEXT returns the count without it, so the resize
    // below cuts it off again.
    std::string text(static_cast<size_t>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(text.size()), pointer_to_lparam(text.data()))));
    return text;
}

std::string item_text(const ComboBoxState& s, int index)
{
    // A negative length is LB_ERR, which an index outside the list gives, -1 included; the text is
    // then empty.
    LRESULT length = SendMessage(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return {};
    std::string text(static_cast<size_t>(length) + 4, '\0');
    SendMessage(s.list, LB_GETTEXT, static_cast<WPARAM>(index), pointer_to_lparam(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void set_edit_text(ComboBoxState& s, const std::string& text)
{
    // The edit sends EN_UPDATE and EN_CHANGE while WM_SETTEXT is still running, so the flag must
    // be up around the call. Without it, on_edit_notification would report the change as typing
    // and search the list again.
    s.is_setting_text = true;
    SendMessage(s.edit, WM_SETTEXT, 0, pointer_to_lparam(text.c_str()));
    SendMessage(s.edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    s.is_setting_text = false;
}

// Places the parts inside the current client area, so field_height must be set first. The edit
// sits one pixel inside the field on each side: a field 82 wide and 20 high gives an edit of 80 by
// 18 at (1, 1). The maxima keep a tiny window from producing negative sizes. A drop-down list is
// left alone here, as show_dropdown places it each time it opens.
void layout(ComboBoxState& s)
{
    RECT client = client_rect(s.hwnd);
    RECT field = field_rect(s);
    if (s.edit)
        MoveWindow(s.edit, field.left + 1, field.top + 1, std::max(0, field.right - field.left - 2),
                   std::max(0, field.bottom - field.top - 2), TRUE);
    if (s.is_simple())
        MoveWindow(s.list, 0, s.field_height, client.right, std::max(0, client.bottom - s.field_height), TRUE);
}

// Builds the parts in dependency order: heights, edit, list, then the final size and layout.
// Returning -1 when a part can't be made makes the creation of the combo box fail.
LRESULT on_create(ComboBoxState& s, const CREATESTRUCT* cs)
{
    HINSTANCE instance = GetWindowWord(s.hwnd, GWW_HINSTANCE);
    s.field_height = font_metrics(0).tmHeight + 4;
    int width = cs ? cs->cx : 100, height = cs ? cs->cy : 100;
    // The height asked for at creation covers field and list together. With a field of 20, a
    // height of 100 leaves 80 for the list, while a height of 30 would leave 10 and is raised to
    // 20.
    s.dropped_height = std::max(s.field_height, height - s.field_height);
    if (s.has_edit()) {
        DWORD autoscroll = (GetWindowLong(s.hwnd, GWL_STYLE) & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0;
        s.edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | autoscroll, 0, 0, 10, 10, s.hwnd, COMBO_EDIT_ID,
                              instance, nullptr);
        if (!s.edit)
            return -1;
        // ComboEditProc passes what it doesn't handle to this saved procedure, and falls back to
        // DefWindowProc while it is null.
        s.edit_proc = wndproc_from_long(SetWindowLong(s.edit, GWL_WNDPROC, wndproc_to_long(ComboEditProc)));
    }
    s.list = CreateWindow("LISTBOX", "", list_style(s), 0, 0, width, s.dropped_height, s.hwnd,
                          s.is_simple() ? COMBO_LIST_ID : 0, instance, nullptr);
    if (!s.list)
        return -1;
    // The dropped list is a popup owned by the combo box itself, so that
    // its notifications come here.
    if (!s.is_simple()) {
        // DroppedListProc finds its combo box through this same window word, so it is set before
        // the list is subclassed.
        SetWindowWord(s.list, GWW_HWNDPARENT, s.hwnd);
        subclass_dropped_list(s.list);
    }
    // The closed window shrinks to the field alone; the height it was created with lives on in
    // dropped_height, which therefore has to be computed before this.
    if (!s.is_simple())
        SetWindowPos(s.hwnd, 0, 0, 0, width, s.field_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layout(s);
    return 0;
}

LRESULT on_destroy(ComboBoxState& s)
{
    if (GetCapture() == s.hwnd)
        ReleaseCapture();
    // A simple combo box's list is a child and goes with its parent; the popup list is not a child
    // and is destroyed here.
    if (s.list && !s.is_simple())
        DestroyWindow(s.list);
    s.list = 0;
    return 0;
}

void focus_entered(ComboBoxState& s)
{
    // Focus moving between the field and its parts calls this again; the flag keeps that to one
    // CBN_SETFOCUS per stay.
    if (s.has_focus)
        return;
    s.has_focus = true;
    InvalidateRect(s.hwnd, nullptr, FALSE);
    notify_parent(s.hwnd, CBN_SETFOCUS);
}

// Called as the focus leaves a part; GetFocus is already the new owner.
void focus_left(ComboBoxState& s)
{
    // IsChild covers the edit and a simple list, but the dropped list is a popup and needs its own
    // comparison. A null focus window counts as leaving.
    HWND now = GetFocus();
    if (now && (now == s.hwnd || IsChild(s.hwnd, now) || now == s.list))
        return;
    if (!s.has_focus)
        return;
    // The item marked with the arrows is kept, as Tab keeps it: a form that
    // takes Enter in the edit for itself moves the focus away and back.
    if (s.is_dropped)
        close_dropdown(s, true);
    // Cleared after the list has closed, so the parent hears CBN_SELCHANGE, if the pick changed,
    // and CBN_CLOSEUP before CBN_KILLFOCUS.
    s.has_focus = false;
    InvalidateRect(s.hwnd, nullptr, FALSE);
    notify_parent(s.hwnd, CBN_KILLFOCUS);
}

// With an edit the focus is passed on, and focus_entered runs when the edit's EN_SETFOCUS comes
// back. The WM_KILLFOCUS this causes here is ignored by focus_left, since the new owner is a
// child.
LRESULT on_set_focus(ComboBoxState& s)
{
    if (s.edit) {
        SetFocus(s.edit);
        SendMessage(s.edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        return 0;
    }
    focus_entered(s);
    return 0;
}

LRESULT on_list_notification(ComboBoxState& s, int code)
{
    switch (code) {
    case LBN_SELCHANGE:
        // In an open list a change just moves the mark, and close_dropdown decides later whether
        // it becomes the pick. In a closed or simple one the change is the pick itself.
        if (!s.is_dropped)
            user_selected(s, combo_selection(s));
        return 0;
    case LBN_DBLCLK: notify_parent(s.hwnd, CBN_DBLCLK); return 0;
    case LBN_ERRSPACE: notify_parent(s.hwnd, CBN_ERRSPACE); return 0;
    case LBN_SETFOCUS:
        // The simple combo box's list takes no keys: the field keeps them.
        if (s.edit)
            SetFocus(s.edit);
        else
            focus_entered(s);
        return 0;
    case LBN_KILLFOCUS: focus_left(s); return 0;
    }
    return 0;
}

// The edit's text typed by the user marks the first item it begins.
void follow_typed_text(ComboBoxState& s)
{
    std::string text = window_text(s.edit);
    // An empty string is a prefix of every item, so it is treated as not found instead of marking
    // the first one. The start of -1 searches from the top: "b" against "apple", "banana" gives 1.
    LRESULT found = text.empty() ? LB_ERR
                                 : SendMessage(s.list, LB_FINDSTRING, static_cast<WPARAM>(-1), pointer_to_lparam(text.c_str()));
    // Sent straight to the list, because set_selection would overwrite what the user is typing
    // with the whole item. LB_ERR is -1, which clears the selection.
    SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

LRESULT on_edit_notification(ComboBoxState& s, int code)
{
    switch (code) {
    case EN_SETFOCUS: focus_entered(s); return 0;
    case EN_KILLFOCUS: focus_left(s); return 0;
    case EN_UPDATE:
        if (!s.is_setting_text)
            notify_parent(s.hwnd, CBN_EDITUPDATE);
        return 0;
    case EN_CHANGE:
        if (s.is_setting_text)
            return 0;
        // The list follows before the parent is told, so a parent asking for CB_GETCURSEL during
        // CBN_EDITCHANGE gets the item matching the new text.
        follow_typed_text(s);
        notify_parent(s.hwnd, CBN_EDITCHANGE);
        return 0;
    case EN_ERRSPACE: notify_parent(s.hwnd, CBN_ERRSPACE); return 0;
    }
    return 0;
}

LRESULT on_command(ComboBoxState& s, LPARAM lparam)
{
    HWND from = LOWORD(static_cast<DWORD>(lparam));
    // The code is the signed high word: LBN_ERRSPACE arrives as 0xFFFE and must become -2 to match
    // its case.
    int code = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lparam)));
    if (from == s.list)
        return on_list_notification(s, code);
    if (from == s.edit)
        return on_edit_notification(s, code);
    return 0;
}

// Owner-draw messages of the list go to the parent as the combo box's.
LRESULT forward_owner_draw(ComboBoxState& s, UINT message, LPARAM lparam)
{
    HWND parent = GetParent(s.hwnd);
    void* record = lparam_to_pointer(lparam);
    if (!parent || !record)
        return 0;
    WORD id = static_cast<WORD>(GetDlgCtrlID(s.hwnd));
    // The list's own record is relabelled in place and passed on, so what the parent writes into
    // it, such as an item height for WM_MEASUREITEM, is there for the list to read. The parent's
    // return value goes back too, which WM_COMPAREITEM needs for its ordering.
    switch (message) {
    case WM_DRAWITEM: {
        auto* d = static_cast<DRAWITEMSTRUCT*>(record);
        d->CtlType = ODT_COMBOBOX, d->CtlID = id, d->hwndItem = s.hwnd;
        break;
    }
    case WM_MEASUREITEM: {
        auto* m = static_cast<MEASUREITEMSTRUCT*>(record);
        m->CtlType = ODT_COMBOBOX, m->CtlID = id;
        break;
    }
    case WM_DELETEITEM: {
        auto* d = static_cast<DELETEITEMSTRUCT*>(record);
        d->CtlType = ODT_COMBOBOX, d->CtlID = id, d->hwndItem = s.hwnd;
        break;
    }
    case WM_COMPAREITEM: {
        auto* c = static_cast<COMPAREITEMSTRUCT*>(record);
        c->CtlType = ODT_COMBOBOX, c->CtlID = id, c->hwndItem = s.hwnd;
        break;
    }
    }
    return SendMessage(parent, message, id, lparam);
}

LRESULT on_ctl_color(ComboBoxState& s, WPARAM hdc, LPARAM lparam)
{
    HWND parent = GetParent(s.hwnd);
    // The low word, which names the part, is replaced by the combo box's window, while the control
    // type in the high word is kept. A zero brush means the parent made no choice, and the default
    // colours apply.
    LRESULT brush = parent ? SendMessage(parent, WM_CTLCOLOR, hdc, MAKELONG(s.hwnd, HIWORD(static_cast<DWORD>(lparam)))) : 0;
    return brush ? brush : DefWindowProc(s.hwnd, WM_CTLCOLOR, hdc, lparam);
}

LRESULT on_set_font(ComboBoxState& s, HFONT font, bool is_redraw)
{
    s.font = font;
    if (s.edit)
        SendMessage(s.edit, WM_SETFONT, font, is_redraw);
    SendMessage(s.list, WM_SETFONT, font, is_redraw);
    // The field's height follows the font, so a window that is not simple is resized to it below.
    // The explicit layout call is still needed for a simple one, whose outer size stays the same
    // while its list has to move.
    s.field_height = font_metrics(font).tmHeight + 4;
    if (!s.is_simple()) {
        RECT outer;
        GetWindowRect(s.hwnd, &outer);
        SetWindowPos(s.hwnd, 0, 0, 0, outer.right - outer.left, s.field_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    layout(s);
    if (is_redraw)
        InvalidateRect(s.hwnd, nullptr, TRUE);
    return 0;
}

// The program's way of selecting: the field follows, but unlike user_selected no CBN_SELCHANGE is
// sent. An index of -1 clears the selection and empties the edit.
LRESULT set_selection(ComboBoxState& s, int index)
{
    LRESULT result = SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    show_selection_in_field(s);
    return result;
}

LRESULT select_string(ComboBoxState& s, WPARAM start, LPARAM text)
{
    LRESULT result = SendMessage(s.list, LB_SELECTSTRING, start, text);
    // When nothing matches, both the selection and the field's text stay as they were.
    if (result != LB_ERR)
        show_selection_in_field(s);
    return result;
}

LRESULT reset_content(ComboBoxState& s)
{
    SendMessage(s.list, LB_RESETCONTENT, 0, 0);
    // The emptied list has no selection, so this also clears the edit's text.
    show_selection_in_field(s);
    return CB_OKAY;
}

// With an edit any text is accepted and the list's selection does not follow it, because
// is_setting_text holds back follow_typed_text. Without one the text must equal a whole item,
// which is then selected; otherwise nothing changes and CB_ERR is returned.
LRESULT set_text(ComboBoxState& s, LPARAM text)
{
    if (s.edit) {
        set_edit_text(s, lparam_to_text(text));
        return TRUE;
    }
    LRESULT found = SendMessage(s.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text);
    if (found == LB_ERR)
        return CB_ERR;
    set_selection(s, static_cast<int>(found));
    return TRUE;
}

// Serves both WM_GETTEXT and WM_GETTEXTLENGTH, so the two agree on what the field holds.
std::string field_text(const ComboBoxState& s)
{
    if (s.edit)
        return window_text(s.edit);
    int index = combo_selection(s);
    return index >= 0 ? item_text(s, index) : std::string();
}

LRESULT get_text(const ComboBoxState& s, int size, char* buffer)
{
    if (!buffer || size <= 0)
        return 0;
    std::string text = field_text(s);
    // The size includes the terminator: "Lisbon" into a buffer of 4 stores "Lis" and returns 3,
    // and a size of 1 stores just the terminator.
    size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buffer, count);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT dropped_rect(const ComboBoxState& s, RECT* out)
{
    if (!out)
        return CB_ERR;
    GetWindowRect(s.hwnd, out);
    // The window itself is only as tall as the field, so the list's height is added whether or not
    // it is open. With a top of 100, a field of 20 and a list of 80, the bottom is 200.
    if (!s.is_simple())
        out->bottom = static_cast<int16_t>(out->top + s.field_height + s.dropped_height);
    return CB_OKAY;
}

LRESULT on_paint(ComboBoxState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(s.hwnd, &ps);
    paint_combo_box(s, hdc);
    EndPaint(s.hwnd, &ps);
    return 0;
}

LRESULT to_list(const ComboBoxState& s, UINT message, WPARAM wparam, LPARAM lparam)
{
    return SendMessage(s.list, message, wparam, lparam);
}

LRESULT to_edit(const ComboBoxState& s, UINT message, WPARAM wparam, LPARAM lparam)
{
    return s.edit ? SendMessage(s.edit, message, wparam, lparam) : CB_ERR;
}

LRESULT dispatch(ComboBoxState& s, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE: return on_create(s, static_cast<const CREATESTRUCT*>(lparam_to_pointer(lparam)));
    case WM_DESTROY: return on_destroy(s);
    case WM_PAINT: return on_paint(s);
    case WM_SIZE: layout(s); return 0;
    case WM_ENABLE:
        if (s.edit)
            EnableWindow(s.edit, wparam != 0);
        EnableWindow(s.list, wparam != 0);
        InvalidateRect(s.hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT: return on_set_font(s, static_cast<HFONT>(wparam), LOWORD(static_cast<DWORD>(lparam)) != 0);
    case WM_GETFONT: return s.font;
    case WM_SETTEXT: return set_text(s, lparam);
    case WM_GETTEXT:
        return get_text(s, static_cast<int>(lparam_buffer_room(lparam, wparam)), static_cast<char*>(lparam_to_pointer(lparam)));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(field_text(s).size());
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | dropped_list_keys(s, wparam);
    case WM_SETFOCUS: return on_set_focus(s);
    case WM_KILLFOCUS: focus_left(s); return 0;
    case WM_COMMAND: return on_command(s, lparam);
    case WM_CTLCOLOR: return on_ctl_color(s, wparam, lparam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM: return forward_owner_draw(s, message, lparam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return combo_button_down(s, MAKEPOINT(lparam));
    case WM_MOUSEMOVE: return combo_mouse_move(s, MAKEPOINT(lparam));
    case WM_LBUTTONUP: return combo_button_up(s, MAKEPOINT(lparam));
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
        // Keys that combo_key declines go on to DefWindowProc, which system keys such as Alt+F4
        // depend on.
        if (combo_key(s, message, wparam))
            return 0;
        break;
    case CB_ADDSTRING: return to_list(s, LB_ADDSTRING, wparam, lparam);
    case CB_INSERTSTRING: return to_list(s, LB_INSERTSTRING, wparam, lparam);
    case CB_DELETESTRING: return to_list(s, LB_DELETESTRING, wparam, lparam);
    case CB_RESETCONTENT: return reset_content(s);
    case CB_GETCOUNT: return to_list(s, LB_GETCOUNT, wparam, lparam);
    // While the list is open this returns the marked item, since the mark is the list's selection;
    // close_dropdown restores the earlier one if the mark is not taken.
    case CB_GETCURSEL: return to_list(s, LB_GETCURSEL, wparam, lparam);
    // The cast turns a 16-bit 0xFFFF into -1, the request to clear the selection.
    case CB_SETCURSEL: return set_selection(s, static_cast<int16_t>(wparam));
    case CB_GETLBTEXT: return to_list(s, LB_GETTEXT, wparam, lparam);
    case CB_GETLBTEXTLEN: return to_list(s, LB_GETTEXTLEN, wparam, lparam);
    case CB_FINDSTRING: return to_list(s, LB_FINDSTRING, wparam, lparam);
    case CB_FINDSTRINGEXACT: return to_list(s, LB_FINDSTRINGEXACT, wparam, lparam);
    case CB_SELECTSTRING: return select_string(s, wparam, lparam);
    case CB_GETITEMDATA: return to_list(s, LB_GETITEMDATA, wparam, lparam);
    case CB_SETITEMDATA: return to_list(s, LB_SETITEMDATA, wparam, lparam);
    case CB_DIR: return to_list(s, LB_DIR, wparam, lparam);
    case CB_SETITEMHEIGHT: return to_list(s, LB_SETITEMHEIGHT, wparam, lparam);
    case CB_GETITEMHEIGHT:
        // Item -1 stands for the field, whose height is kept here and not in the list.
        return static_cast<int16_t>(wparam) == -1 ? s.field_height : to_list(s, LB_GETITEMHEIGHT, wparam, lparam);
    case CB_SHOWDROPDOWN: show_dropdown(s, wparam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return s.is_dropped;
    case CB_GETDROPPEDCONTROLRECT: return dropped_rect(s, static_cast<RECT*>(lparam_to_buffer(lparam, sizeof(RECT))));
    case CB_GETEDITSEL: return to_edit(s, EM_GETSEL, 0, 0);
    // The comma drops the edit's own result, so the caller gets TRUE whenever there is an edit.
    // Both ends of the selection travel in lparam.
    case CB_SETEDITSEL: return s.edit ? (to_edit(s, EM_SETSEL, 0, lparam), TRUE) : CB_ERR;
    case CB_LIMITTEXT: return s.edit ? (to_edit(s, EM_LIMITTEXT, wparam, 0), TRUE) : CB_ERR;
    }
    return DefWindowProc(s.hwnd, message, wparam, lparam);
}

} // namespace

// Null when the window has no state, as after WM_NCDESTROY. The mouse code compares the result
// with the state it holds after calls that may have destroyed the window.
ComboBoxState* find_combo_box(HWND hwnd) { return s_combos.find(hwnd); }

int combo_selection(const ComboBoxState& s)
{
    return static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0));
}

void show_selection_in_field(ComboBoxState& s)
{
    int index = combo_selection(s);
    if (s.edit)
        set_edit_text(s, index >= 0 ? item_text(s, index) : std::string());
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

void user_selected(ComboBoxState& s, int index)
{
    SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    show_selection_in_field(s);
    // Sent last, so a parent that reads the selection or the text in its handler gets the new
    // values.
    notify_parent(s.hwnd, CBN_SELCHANGE);
}

// Stays empty for a simple combo box, so no press can hit it. Otherwise it is as wide as a
// vertical scroll bar at the right edge: a client width of 100 and a bar of 16 give 84 to 100.
RECT button_rect(const ComboBoxState& s)
{
    RECT client = client_rect(s.hwnd);
    RECT r{};
    if (!s.is_simple())
        SetRect(&r, std::max(0, client.right - GetSystemMetrics(SM_CXVSCROLL)), 0, client.right, s.field_height);
    return r;
}

RECT field_rect(const ComboBoxState& s)
{
    RECT client = client_rect(s.hwnd);
    RECT r;
    // CBS_DROPDOWN leaves a gap of 2 pixels before the button, while CBS_DROPDOWNLIST runs up to
    // it. With the button starting at 84, the field ends at 82 or 84.
    int right = s.is_simple() ? client.right : button_rect(s).left - (s.kind() == CBS_DROPDOWN ? 2 : 0);
    SetRect(&r, 0, 0, std::max(0, right), s.field_height);
    return r;
}

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        ComboBoxState& s = s_combos.create(hwnd);
        s.hwnd = hwnd;
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        // The scroll bars asked for belong to the list. They are saved for list_style and taken
        // off this window before WM_CREATE builds the parts, or the combo box would show bars of
        // its own.
        s.list_scroll_bars = style & (WS_VSCROLL | WS_HSCROLL);
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
    }
    ComboBoxState* found = s_combos.find(hwnd);
    // Messages can arrive before WM_NCCREATE or after the state is gone, and these get the default
    // handling.
    if (!found)
        return DefWindowProc(hwnd, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        // The state that found points to ends here, so what follows uses just the window handle.
        s_combos.destroy(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    return dispatch(*found, message, wparam, lparam);
}

} // namespace platform
