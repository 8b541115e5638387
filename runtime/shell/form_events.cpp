// The form window's messages (see form_events.h): one line per message;
// the work lives in the handlers here and in form_mouse.cpp, form_keys.cpp,
// form_commands.cpp and form_notifications.cpp. Every message without
// handling of its own, and those that say so, end in default_form_proc.
#include "shell/form_events.h"
#include "shell/form_event_parts.h"
#include "data/data_access.h"
#include "shell/drag_records.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/form_painting.h"
#include "shell/form_view.h"
#include "shell/form_window.h"
#include "shell/gdi_cache.h"
#include "shell/intl_settings.h"
#include "shell/mdi_forms.h"
#include "shell/object_actions.h"
#include "shell/object_focus.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"

#include <cstdio>

namespace {

// Handles the messages of a form window: form_window_event passes them to handlers that act on the
// form and often raise one of its events. A case that returns ends the message there, while one
// that breaks goes on to default_form_proc. The handlers share state between messages:
// active_mdi_client, the form's palette-changed flag and the focus kept in FormWindowState. Losing
// activation saves the focus and gaining it puts the focus back, through save_form_focus and
// restore_form_focus.
constexpr const char* FORM_ICON_NAME = "ZneTst";
// The session whose date conversion WM_RUN_OBJECT_ACTION defers.
constexpr int DATE_SESSION = 1;

// The events of WM_SIZE's restored, minimized and maximized.
constexpr MainEvent size_events[] = {MainEvent::Restored, MainEvent::Minimized, MainEvent::Maximized};

void on_move(HWND form_window)
{
    // Moves of a hidden form, such as placing it before it is shown, raise no event.
    if (IsWindowVisible(form_window))
        raise_main_event(form_window, MainEvent::Moved);
}

// An MDI frame form keeps its MDI client below a band of one and a half
// caption heights; true when it placed the client.
bool on_size(HWND form_window, WPARAM type, LPARAM size)
{
    if (IsWindowVisible(form_window)) {
        update_form_scroll_ranges(form_window, static_cast<DWORD>(size));
        // SIZE_RESTORED, SIZE_MINIMIZED and SIZE_MAXIMIZED are 0, 1 and 2 and index the table. The
        // codes 3 and 4, which tell of another window being maximized or restored, raise nothing.
        if (type < std::size(size_events))
            raise_main_event(form_window, size_events[type]);
    }
    HWND client = get_mdi_client(form_window);
    if (type == SIZE_MINIMIZED || !client)
        return false;
    int caption = GetSystemMetrics(SM_CYCAPTION);
    // With a caption of 20 and a form height of 400, the client starts at 30 and is 350 high,
    // which leaves one caption height free below it.
    MoveWindow(client, 0, caption + caption / 2, LOWORD(size), HIWORD(size) - 5 * caption / 2, TRUE);
    return true;
}

void on_activate(HWND form_window, bool is_active, bool is_minimized)
{
    // A minimized form that becomes active still sets active_mdi_client but raises no Activate
    // event.
    if (is_active) {
        active_mdi_client = get_mdi_client(form_window);
        if (!is_minimized)
            raise_main_event(form_window, MainEvent::Activate);
    } else {
        active_mdi_client = 0;
        raise_main_event(form_window, MainEvent::Deactivate);
    }
}

void on_mdi_activate(HWND form_window, bool is_active)
{
    if (is_active) {
        // Here the form is an MDI child, so the client is its parent; in on_activate the form is
        // the frame and owns the client.
        active_mdi_client = GetParent(form_window);
        raise_main_event(form_window, MainEvent::Activate);
        restore_form_focus(form_window);
    } else {
        active_mdi_client = 0;
        raise_main_event(form_window, MainEvent::Deactivate);
        save_form_focus(form_window);
    }
}

void on_nc_activate(HWND form_window, bool is_active)
{
    if (is_active)
        restore_form_focus(form_window);
    else if (!IsIconic(form_window))
        save_form_focus(form_window);
}

// The form's own icon, else the program's.
HICON form_icon(HWND form_window)
{
    {
        // The inner block ends the record's lock before the program's icon is loaded.
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (form && form->icon)
            return form->icon;
    }
    return LoadIcon(GetWindowWord(form_window, GWW_HINSTANCE), FORM_ICON_NAME);
}

void on_paint(HWND form_window)
{
    if (!IsIconic(form_window))
        return paint_form_window(form_window);
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(form_window, &paint);
    // erase_form_background skips iconic forms, so the background behind the icon is filled here,
    // before the icon is drawn.
    DefWindowProc(form_window, WM_ICONERASEBKGND, hdc, 0);
    if (HICON icon = form_icon(form_window))
        DrawIcon(hdc, 0, 0, icon);
    EndPaint(form_window, &paint);
}

void erase_form_background(HWND form_window, HDC hdc)
{
    if (IsIconic(form_window) || !form_window_record(form_window))
        return;
    COLORREF color = get_form_color(form_window);
    HBRUSH brush = CreateSolidBrush(color == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOW) : color);
    RECT client;
    GetClientRect(form_window, &client);
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
}

LRESULT on_query_new_palette(HWND form_window)
{
    // The flag set by on_palette_changed is cleared here, so several palette changes lead to one
    // repaint when the form is about to get the focus.
    if (!get_palette_changed(form_window))
        return 0;
    set_palette_changed(form_window, 0);
    InvalidateRect(form_window, nullptr, TRUE);
    return 1;
}

// A change that the form or one of its controls made (a Table drawing
// picture cells of different palettes realizes each in turn) is not
// repainted: the repaint would realize them again and never end.
void on_palette_changed(HWND form_window, HWND changed_by)
{
    // The flag is set for the form's own changes too; only the immediate repaint is left out for
    // them.
    set_palette_changed(form_window, 1);
    if (changed_by != form_window && !IsChild(form_window, changed_by))
        InvalidateRect(form_window, nullptr, TRUE);
}

void on_scroll(HWND form_window, UINT message, WORD scroll_code, LPARAM lparam)
{
    // The high word is the handle of a scroll bar control and is 0 for the form's own bars, whose
    // thumb position is in the low word.
    if (HIWORD(lparam))
        raise_scroll_event(form_window, scroll_code, lparam);
    else if (message == WM_HSCROLL)
        scroll_form_horizontally(form_window, scroll_code, LOWORD(lparam));
    else
        scroll_form_vertically(form_window, scroll_code, LOWORD(lparam));
}

// The deferred date conversion owns its text block, so the text lives until
// the message is handled, whatever became of the poster's buffers.
void convert_session_date(HWND form_window, HGLOBAL text_block)
{
    if (LockedBlock<char> text(text_block); text && text.size() > 0) {
        // The last byte is given up for the NUL, so the text ends inside the block whatever was
        // posted: a block of 16 bytes carries at most 15 characters.
        text.get()[text.size() - 1] = '\0';
        session_date_to_display(form_window, DATE_SESSION, date_order, text.get(), text.size());
    }
    // The block is freed after the lock's scope has ended, and also when it could not be locked or
    // is empty.
    if (text_block)
        GlobalFree(text_block);
}

// The field selector of the Evaluation procedures: 0 for all fields, else
// the id of the field to stop after.
void run_evaluations(HWND form_window, LPARAM selector)
{
    char id_text[16] = "";
    // The selector goes on as decimal text, 120 as "120"; 16 bytes also hold the longest 32-bit
    // value, -2147483648, with its NUL.
    if (selector)
        std::snprintf(id_text, sizeof id_text, "%ld", static_cast<long>(selector));
    run_evaluation_procedures(form_window, id_text);
}

void on_run_object_action(HWND form_window, WPARAM wparam, LPARAM lparam)
{
    // The two special values share the word that otherwise carries an object index, so they must
    // be tested before it is used as one.
    if (wparam == RUN_EVALUATIONS)
        return run_evaluations(form_window, lparam);
    if (wparam == CONVERT_SESSION_DATE)
        return convert_session_date(form_window, LOWORD(lparam));
    // The cast brings back the sign of the index: 0xFFFF becomes -1.
    run_object_action(form_window, static_cast<int16_t>(wparam), LOWORD(lparam));
}

POINT client_point(LPARAM lparam) { return MAKEPOINT(lparam); }

const DRAWITEMSTRUCT* drawn_item(LPARAM lparam) { return static_cast<const DRAWITEMSTRUCT*>(lparam_to_pointer(lparam)); }

} // namespace

LRESULT form_window_event(HWND form_window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_MOVE: on_move(form_window); break;
    case WM_SIZE:
        // DefFrameProc would fit the MDI client to the whole frame and undo the placing, so the
        // message stops here once the client is placed.
        if (on_size(form_window, wparam, lparam))
            return 0;
        break;
    case WM_ACTIVATE: on_activate(form_window, wparam != WA_INACTIVE, HIWORD(lparam) != 0); return 0;
    case WM_MDIACTIVATE: on_mdi_activate(form_window, wparam != 0); return 0;
    // This must go on to the default processing, which redraws the title bar in its active or
    // inactive state.
    case WM_NCACTIVATE: on_nc_activate(form_window, wparam != 0); break;
    case WM_PAINT: on_paint(form_window); return 0;
    // The answer is 1 even when nothing was erased, for an icon or a form without a record.
    case WM_ERASEBKGND: erase_form_background(form_window, wparam); return 1;
    case WM_QUERYDRAGICON: return form_icon(form_window);
    case WM_CTLCOLOR:
        // No brush means that the control keeps the default colours.
        if (HBRUSH brush = set_control_colors(LOWORD(lparam), wparam, HIWORD(lparam)))
            return brush;
        break;
    case WM_DRAWITEM: draw_button_item(form_window, drawn_item(lparam)); return 0;
    case WM_SETCURSOR:
        if (set_cursor_over_control(form_window, wparam, LOWORD(lparam)))
            return 1;
        break;
    case WM_NCLBUTTONDOWN: close_open_combo_list(); break;
    case WM_LBUTTONDOWN:
        close_open_combo_list();
        on_left_button_down(form_window, client_point(lparam));
        return 0;
    case WM_MOUSEMOVE: on_mouse_move(form_window, client_point(lparam)); break;
    case WM_LBUTTONUP: on_left_button_up(form_window, client_point(lparam)); return 0;
    case WM_LBUTTONDBLCLK: on_left_double_click(form_window, client_point(lparam)); return 0;
    case WM_RBUTTONDOWN: on_right_button(form_window, true); return 0;
    case WM_RBUTTONUP: on_right_button(form_window, false); return 0;
    case WM_KEYDOWN: on_key_down(form_window, wparam, lparam); return 0;
    case WM_CHAR: on_char(form_window, wparam); return 0;
    case WM_TIMER: on_timer(form_window, wparam); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: on_scroll(form_window, message, wparam, lparam); return 0;
    case WM_COMMAND: return handle_form_command(form_window, wparam, lparam);
    case WM_MENUSELECT:
        if (handle_menu_select(form_window, wparam, LOWORD(lparam), HIWORD(lparam)))
            return 0;
        break;
    case WM_QUERYNEWPALETTE: return on_query_new_palette(form_window);
    case WM_PALETTECHANGED: on_palette_changed(form_window, wparam); return 0;
    case WM_RUN_OBJECT_ACTION: on_run_object_action(form_window, wparam, lparam); return 0;
    case WM_OBJECT_DOUBLE_CLICKED: post_event_of_object_id(form_window, wparam, EVENT_DOUBLE_CLICK); return 0;
    case WM_OBJECT_VALUE_CHANGED: post_event_of_object_id(form_window, wparam, EVENT_VALUE_CHANGED); return 0;
    case WM_OBJECT_CLICKED: post_event_of_object_id(form_window, wparam, EVENT_CLICK); return 0;
    case WM_DROP_RECORD: drop_dragged_object(LOWORD(lparam)); return 0;
    default:
        // The private messages handled above have returned already, so they raise no Message
        // event. The others raise it and still reach the default processing.
        if (message >= WM_USER)
            raise_message_event(form_window, static_cast<WORD>(MainEvent::Message), message, wparam, lparam);
        break;
    }
    return default_form_proc(form_window, message, wparam, lparam);
}

void save_form_focus(HWND form_window)
{
    HWND focus = GetFocus();
    WORD object_id = 0;
    HWND window = focus;
    // The focus is kept in one of two ways: as an object's id with window 0, or as a plain window
    // with id 0. The form itself, or a window that belongs to no object, is kept as a window;
    // without any focus both are 0.
    if (focus && focus != form_window) {
        int id = get_focused_object_id(form_window);
        object_id = id > 0 ? static_cast<WORD>(id) : 0;
        window = object_id ? 0 : focus;
    }
    if (LockedBlock<FormWindowState> state(form_state_block(form_window)); state) {
        state->saved_focus_window = window;
        state->saved_focus_object = object_id;
    }
}

void restore_form_focus(HWND form_window)
{
    HWND window = 0;
    WORD object_id = 0;
    // Both values are copied out so that the block is no longer locked when the focus moves, since
    // SetFocus sends messages whose handlers may need the state.
    if (LockedBlock<FormWindowState> state(form_state_block(form_window)); state) {
        window = state->saved_focus_window;
        object_id = state->saved_focus_object;
    }
    // An object id goes before the window. Read as signed, 0 and ids from 0x8000 up count as none.
    // A saved window that is gone by now leaves the focus to the form itself.
    if (static_cast<int16_t>(object_id) > 0)
        set_focus_to_object(form_window, NameOrId::object_id(object_id));
    else
        SetFocus(IsWindow(window) ? window : form_window);
}
