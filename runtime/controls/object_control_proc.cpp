// The common subclass procedure of object controls and the focus veto of
// clicks. The control's parent is its form window; its object is found
// there by its window.
//
// Drag state, one per program run: a press in a control sets
// s_drag.is_pressing and names the pressed object; a move with only the
// left button held over a drag-source object turns it into a drag, which
// the release ends. The form window keeps its own mouse state apart.
#include "controls/object_controls.h"

#include "controls/control_input.h"
#include "shell/shell.h"
#include "forms/forms.h"

#include "win/controls.h"
#include "win/kernel_text.h"
#include "win/resources.h"

#include <string>

namespace {

constexpr WORD DROP_EVENT = 32;
constexpr int DRAG_CURSOR = 92;
// Object names are cut to this size with their NUL.
constexpr size_t OBJECT_NAME_SIZE = 100;

struct DragState {
    bool is_pressing;
    bool is_dragging;
    int source_object;
    HWND source_form;
};
DragState s_drag{};

// What every message needs: the form window and the control's object.
struct ControlContext {
    HWND control;
    HWND form_window;
    int index;
    ObjectKind kind;
    WORD id;
    WNDPROC class_proc;

    LRESULT pass(UINT message, WPARAM wparam, LPARAM lparam) const
    {
        return class_proc ? CallWindowProc(class_proc, control, message, wparam, lparam) : 0;
    }
    HGLOBAL record() const { return form_window_record(form_window); }
    bool is(ObjectKind k) const { return kind == k; }
};

ControlContext context_of(HWND control, WNDPROC class_proc)
{
    ControlContext c{};
    c.control = control;
    c.form_window = GetParent(control);
    WORD kind = 0;
    c.index = find_object_by_control(c.form_window, control, &kind);
    c.kind = static_cast<ObjectKind>(kind);
    c.id = static_cast<WORD>(GetDlgCtrlID(control));
    c.class_proc = class_proc;
    return c;
}

// The name of an object, empty for none.
std::string object_name(HWND form_window, int index)
{
    char name[OBJECT_NAME_SIZE] = "";
    get_object_name(form_window, index, name, sizeof name);
    return name;
}

bool is_drag_source(HWND form_window, int index)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form || index < 0 || index >= form->object_count)
        return false;
    return object_is_drag_source(form_objects(form.get())[index]);
}

void release_font(HWND control)
{
    if (HFONT font = static_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)))
        release_cached_gdi_object(font, GdiTable::Fonts);
}

LRESULT on_destroy(const ControlContext& c)
{
    release_font(c.control);
    return c.pass(WM_DESTROY, 0, 0);
}

// A nonzero high word of lParam asks a spreadsheet grid to put the font on
// its current selection; other controls take such a font as their own.
LRESULT on_set_font(const ControlContext& c, WPARAM font, LPARAM lparam)
{
    if (HIWORD(lparam) != 0 && c.is(ObjectKind::ExtendedTable)) {
        grid_set_selection_font(c.control, static_cast<HFONT>(font));
        return 0;
    }
    release_font(c.control);
    LRESULT result = c.pass(WM_SETFONT, font, lparam);
    InvalidateRect(c.control, nullptr, TRUE);
    return result;
}

// List Boxes and grids moved by a script keep their object's rectangle in
// step.
LRESULT on_move(const ControlContext& c, LPARAM lparam)
{
    if (!c.is(ObjectKind::ListBox) && !c.is(ObjectKind::ExtendedTable))
        return c.pass(WM_MOVE, 0, lparam);
    follow_control_move(c.form_window, c.index, c.control);
    return 0;
}

LRESULT on_set_focus(const ControlContext& c, WPARAM wparam, LPARAM lparam)
{
    set_drag_mark(c.record(), c.index, FALSE);
    return c.pass(WM_SETFOCUS, wparam, lparam);
}

LRESULT on_enter_key(const ControlContext& c, LPARAM lparam)
{
    bool is_input_box = c.is(ObjectKind::InputBox);
    if (validate_object_on_leave(c.form_window, c.record(), c.control)) {
        post_notification(c.form_window, c.id, c.control, NOTIFY_ENTER);
        if (is_input_box) {
            // Out and back in, so that the box's focus notifications run.
            SetFocus(c.form_window);
            SetFocus(c.control);
            return 0;
        }
    } else if (is_input_box) {
        return 0;
    }
    return c.pass(WM_KEYDOWN, VK_RETURN, lparam);
}

// A refused Tab keeps the focus where it is.
LRESULT on_tab_key(const ControlContext& c, LPARAM lparam)
{
    if (c.is(ObjectKind::ExtendedTable) && GetKeyState(VK_CONTROL) >= 0)
        return c.pass(WM_KEYDOWN, VK_TAB, lparam);
    if (validate_object_on_leave(c.form_window, c.record(), c.control))
        leave_by_tab(c.form_window, c.index, c.id, c.control);
    return 0;
}

LRESULT on_key_down(const ControlContext& c, WPARAM key, LPARAM lparam)
{
    set_drag_mark(c.record(), c.index, FALSE);
    raise_key_down_event(c.form_window, key);
    if (key == VK_RETURN)
        return on_enter_key(c, lparam);
    if (key == VK_TAB)
        return on_tab_key(c, lparam);
    return c.pass(WM_KEYDOWN, key, lparam);
}

LRESULT on_key_up(const ControlContext& c, WPARAM key, LPARAM lparam)
{
    return key == VK_TAB ? 0 : c.pass(WM_KEYUP, key, lparam);
}

LRESULT on_char(const ControlContext& c, WPARAM character, LPARAM lparam)
{
    raise_key_event(c.form_window, character);
    if (character == VK_TAB)
        return c.is(ObjectKind::ExtendedTable) ? c.pass(WM_CHAR, character, lparam) : 0;
    if (post_accelerator_click(c.form_window, character))
        return 0;
    if (character == VK_RETURN && c.is(ObjectKind::InputBox))
        return 0;
    return c.pass(WM_CHAR, character, lparam);
}

// The focus is the control's own, or, in a drop-down Combo Box, its inner
// edit's.
bool has_focus(const ControlContext& c, HWND focus)
{
    if (focus == c.control)
        return true;
    bool has_inner_edit = c.is(ObjectKind::ComboBox) &&
                          (static_cast<DWORD>(GetWindowLong(c.control, GWL_STYLE)) & 0x0003) != CBS_DROPDOWNLIST;
    return has_inner_edit && focus && GetParent(focus) == c.control;
}

LRESULT on_button_down(const ControlContext& c, WPARAM wparam, LPARAM lparam)
{
    set_drag_mark(c.record(), c.index, FALSE);
    if (c.is(ObjectKind::ScrollBar) || c.is(ObjectKind::CustomControl)) {
        c.pass(WM_LBUTTONDOWN, wparam, lparam);
        return 0;
    }
    HWND focus_before = GetFocus();
    if (!has_focus(c, focus_before) && !focus_change_allowed(c.form_window, c.index, focus_before))
        return 0;
    s_drag.is_pressing = true;
    s_drag.source_object = c.index;
    s_drag.source_form = c.form_window;
    c.pass(WM_LBUTTONDOWN, wparam, lparam);
    if (GetCapture() != c.control)
        SetCapture(c.control);
    post_missed_release(c.control, focus_before, wparam, lparam);
    return 0;
}

LRESULT on_mouse_move(const ControlContext& c, WPARAM wparam, LPARAM lparam)
{
    if (!s_drag.is_pressing || wparam != MK_LBUTTON || !is_drag_source(s_drag.source_form, s_drag.source_object))
        return c.pass(WM_MOUSEMOVE, wparam, lparam);
    if (c.is(ObjectKind::Button) || c.is(ObjectKind::ComboBox))
        c.pass(WM_MOUSEMOVE, wparam, lparam);
    if (HCURSOR cursor = LoadCursor(GetWindowWord(c.form_window, GWW_HINSTANCE), MAKEINTRESOURCE(DRAG_CURSOR)))
        SetCursor(cursor);
    s_drag.is_dragging = true;
    SetCapture(c.control);
    return 0;
}

// Ends a drag. One that ends on the source object itself raises nothing.
void end_drag(const ControlContext& c, LPARAM lparam, bool* is_release_passed)
{
    POINT point = MAKEPOINT(lparam);
    ClientToScreen(c.control, &point);
    HWND target = drop_target_at(point);
    std::string source_name = object_name(s_drag.source_form, s_drag.source_object);
    if (target == c.form_window) {
        POINT client = point;
        ScreenToClient(c.form_window, &client);
        int hit = find_object_at_point(c.form_window, client, HIT_ANY);
        if (hit == s_drag.source_object)
            return;
        set_drag_mark(c.record(), s_drag.source_object, TRUE);
        std::string target_name = object_name(c.form_window, hit);
        if (!source_name.empty() && !target_name.empty()) {
            c.pass(WM_LBUTTONUP, 0, lparam);
            ReleaseCapture();
            *is_release_passed = true;
            run_object_action_with_text(c.form_window, s_drag.source_object, DROP_EVENT, target_name.c_str());
        }
    }
    if (target && is_form_window(target))
        begin_object_drag(c.form_window, source_name.c_str(), target, point);
}

LRESULT on_button_up(const ControlContext& c, WPARAM wparam, LPARAM lparam)
{
    if (!s_drag.is_pressing)
        return c.pass(WM_LBUTTONUP, wparam, lparam);
    s_drag.is_pressing = false;
    bool is_release_passed = false;
    if (s_drag.is_dragging) {
        s_drag.is_dragging = false;
        end_drag(c, lparam, &is_release_passed);
    }
    if (!is_release_passed) {
        c.pass(WM_LBUTTONUP, wparam, lparam);
        ReleaseCapture();
    }
    return 0;
}

// The form window sees a Button's double click; the button does not.
LRESULT on_double_click(const ControlContext& c, WPARAM wparam, LPARAM lparam)
{
    if (!c.is(ObjectKind::Button))
        return c.pass(WM_LBUTTONDBLCLK, wparam, lparam);
    post_notification(c.form_window, c.id, c.control, BN_DOUBLECLICKED);
    return 0;
}

} // namespace

void follow_control_move(HWND form_window, int index, HWND control)
{
    RECT window;
    GetWindowRect(control, &window);
    POINT corner{window.left, window.top};
    ScreenToClient(form_window, &corner);
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form || index < 0 || index >= form->object_count)
        return;
    POINT origin = form_mapping_origin(*form);
    RECT& r = form_objects(form.get())[index].rect;
    OffsetRect(&r, corner.x + origin.x - r.left, corner.y + origin.y - r.top);
}

int focus_change_allowed(HWND form_window, int index, HWND)
{
    HWND control = 0;
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (!form || index < 0 || index >= form->object_count)
            return 0;
        control = form_objects(form.get())[index].control;
    }
    int answer = focus_record_object(form_window, index);
    if (answer && control)
        SetFocus(control);
    return answer;
}

// Each case finds the control's object itself; the messages the procedure
// only passes on go straight to the class procedure, so that a script
// reading a long list item by item pays no walk of the form per item.
LRESULT object_control_proc(HWND control, UINT message, WPARAM wparam, LPARAM lparam, WNDPROC class_proc) noexcept
{
    auto c = [&] { return context_of(control, class_proc); };
    switch (message) {
    case WM_DESTROY: return on_destroy(c());
    case WM_SETFONT: return on_set_font(c(), wparam, lparam);
    case WM_MOVE: return on_move(c(), lparam);
    case WM_SETFOCUS: return on_set_focus(c(), wparam, lparam);
    case WM_KEYDOWN: return on_key_down(c(), wparam, lparam);
    case WM_KEYUP: return on_key_up(c(), wparam, lparam);
    case WM_CHAR: return on_char(c(), wparam, lparam);
    case WM_LBUTTONDOWN: return on_button_down(c(), wparam, lparam);
    case WM_MOUSEMOVE: return on_mouse_move(c(), wparam, lparam);
    case WM_LBUTTONUP: return on_button_up(c(), wparam, lparam);
    case WM_LBUTTONDBLCLK: return on_double_click(c(), wparam, lparam);
    }
    return class_proc ? CallWindowProc(class_proc, control, message, wparam, lparam) : 0;
}
