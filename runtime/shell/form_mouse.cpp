// The mouse on a form: the background and the drawn objects (controls have
// their own handling). A press on an object captures the mouse; its release
// over the same object is a click, over another object of a draggable
// source a drop, and anywhere a drag record to the form window under it.
//
// Invariants: `pressing` is set exactly while the window holds the capture
// for a press on an object, and window word 2 names that object; while a
// release is processed (`release_guard`) a new press is ignored, so that an
// action run by the release cannot start a second press.
#include "shell/form_event_parts.h"
#include "shell/form_events.h"
#include "shell/drag_records.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/form_view.h"
#include "shell/form_window.h"
#include "shell/object_actions.h"
#include "shell/object_focus.h"
#include "shell/runtime_state.h"

#include "win/controls.h"
#include "win/gdi.h"
#include "win/kernel_text.h"

namespace {

// The program's cursor resources of the form.
constexpr WORD CURSOR_BACKGROUND = 28;
constexpr WORD CURSOR_CLICKABLE = 91;
constexpr WORD CURSOR_DRAGGING = 92;

constexpr size_t NAME_SIZE = 100;

bool pressing = false;
bool dragging = false;
bool release_guard = false;

bool has_class(HWND window, const char* class_name)
{
    char name[32];
    return window && GetClassName(window, name, sizeof name) && lstrcmpi(name, class_name) == 0;
}

// The rectangle in which a point hits the object.
RECT hit_rect(const FormObject& object)
{
    RECT r = object.rect;
    if (object.kind == static_cast<WORD>(ObjectKind::ComboBox) && object.control &&
        (GetWindowLong(object.control, GWL_STYLE) & 3) != CBS_SIMPLE) {
        RECT box;
        GetClientRect(object.control, &box);
        r.right = static_cast<int16_t>(r.left + box.right);
        r.bottom = static_cast<int16_t>(r.top + box.bottom);
    }
    if (IsRectEmpty(&r))
        InflateRect(&r, 2, 2);
    return r;
}

bool hit_mode_accepts(const FormObject& object, int hit_mode)
{
    switch (hit_mode) {
    case HIT_CLICKABLE: return object_is_clickable(object);
    case HIT_REACTING: return object.event_mask != 0 || object.kind == static_cast<WORD>(ObjectKind::DataField);
    }
    return true;
}

void end_press(HWND form_window)
{
    set_pressed_object(form_window, -1);
    ReleaseCapture();
    release_guard = false;
}

// The release of a drag that ended away from the pressed object. A drop on
// another object of this window runs the source's drop event with the
// target's name; a drop on any form window also sends it the drag record.
// Returns true when it ended the press itself.
bool release_drag(HWND form_window, int pressed, POINT point)
{
    POINT screen = point;
    ClientToScreen(form_window, &screen);
    char source_name[NAME_SIZE];
    get_object_name(form_window, pressed, source_name, sizeof source_name);
    dragging = false;
    HWND target = drop_target_at(screen);
    bool ended = false;
    if (target == form_window) {
        int target_index = find_object_at_point(form_window, point, HIT_ANY);
        char target_name[NAME_SIZE];
        get_object_name(form_window, target_index, target_name, sizeof target_name);
        if (target_index == pressed)
            source_name[0] = target_name[0] = '\0';
        end_press(form_window);
        ended = true;
        if (source_name[0] && target_name[0])
            run_object_action_with_text(form_window, pressed, EVENT_DROP, target_name);
    }
    if (is_form_window(target))
        begin_object_drag(form_window, source_name, target, screen);
    return ended;
}

} // namespace

HWND drop_target_at(POINT screen)
{
    HWND target = WindowFromPoint(screen);
    if (has_class(target, "listbox"))
        target = GetParent(target);
    if (!is_form_window(target))
        target = GetParent(target);
    return target;
}

int find_object_at_point(HWND form_window, POINT point, int hit_mode)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return -1;
    POINT origin = form_mapping_origin(*form);
    POINT logical{static_cast<int16_t>(point.x + origin.x), static_cast<int16_t>(point.y + origin.y)};
    const FormObject* objects = form_objects(form.get());
    for (int i = form->object_count - 1; i >= 0; --i) {
        const FormObject& object = objects[i];
        RECT r = hit_rect(object);
        if (!PtInRect(&r, logical) || (object.flags & OBJECT_HIDDEN))
            continue;
        if (object.control && !IsWindowEnabled(object.control))
            continue;
        if (hit_mode_accepts(object, hit_mode))
            return i;
    }
    return -1;
}

void post_object_event(HWND form_window, int index, WORD event)
{
    PostMessage(form_window, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(index), event);
}

int pressed_object(HWND form_window) { return static_cast<int16_t>(GetWindowWord(form_window, FORM_WORD_PRESSED)); }

void set_pressed_object(HWND form_window, int index)
{
    SetWindowWord(form_window, FORM_WORD_PRESSED, static_cast<WORD>(index));
}

void invert_pressed_object(HWND form_window)
{
    FormObject object;
    if (!copy_form_object(form_window, pressed_object(form_window), &object) || is_control_kind(object.kind))
        return;
    RECT r = form_rect_to_device(form_window, object.rect);
    HDC hdc = GetDC(form_window);
    PatBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
    ReleaseDC(form_window, hdc);
}

void raise_debugger_window()
{
    if (debug_mode && IsWindow(debugger_window))
        BringWindowToTop(debugger_window);
}

void close_open_combo_list()
{
    HWND focus = GetFocus();
    if (has_class(focus, "combobox"))
        SendMessage(focus, CB_SHOWDROPDOWN, FALSE, 0);
    else if (has_class(focus, "edit") && has_class(GetParent(focus), "combobox"))
        SendMessage(GetParent(focus), CB_SHOWDROPDOWN, FALSE, 0);
}

void on_left_button_down(HWND form_window, POINT point)
{
    if (release_guard)
        return;
    invert_pressed_object(form_window);
    int index = find_object_at_point(form_window, point, HIT_REACTING);
    FormObject object;
    if (!copy_form_object(form_window, index, &object)) {
        set_pressed_object(form_window, -1);
        raise_main_event(form_window, MainEvent::ButtonDown);
        return;
    }
    if (object.kind == static_cast<WORD>(ObjectKind::DataField)) {
        if (focus_record_object(form_window, index))
            open_field_editor(form_window, index);
        set_pressed_object(form_window, -1);
        return;
    }
    set_pressed_object(form_window, index);
    pressing = true;
    SetCapture(form_window);
    invert_pressed_object(form_window);
}

void on_mouse_move(HWND form_window, POINT point)
{
    if (pressing && !dragging) {
        int pressed = pressed_object(form_window);
        FormObject object;
        if (find_object_at_point(form_window, point, HIT_REACTING) == pressed &&
            copy_form_object(form_window, pressed, &object) && object_is_drag_source(object))
            dragging = true;
    }
    if (dragging)
        set_window_class_cursor(form_window, CURSOR_DRAGGING);
    else if (find_object_at_point(form_window, point, HIT_CLICKABLE) >= 0)
        set_window_class_cursor(form_window, CURSOR_CLICKABLE);
    else
        set_window_class_cursor(form_window, CURSOR_BACKGROUND);
}

void on_left_button_up(HWND form_window, POINT point)
{
    if (!pressing) {
        raise_main_event(form_window, MainEvent::ButtonUp);
        return;
    }
    pressing = false;
    release_guard = true;
    int released_over = find_object_at_point(form_window, point, HIT_REACTING);
    invert_pressed_object(form_window);
    int pressed = pressed_object(form_window);
    bool ended = false;
    if (released_over == pressed) {
        dragging = false;
        FormObject object;
        if (copy_form_object(form_window, pressed, &object) && (object.event_mask & EVENT_CLICK))
            post_object_event(form_window, pressed, EVENT_CLICK);
    } else if (dragging) {
        ended = release_drag(form_window, pressed, point);
    }
    if (!ended)
        end_press(form_window);
}

void on_left_double_click(HWND form_window, POINT point)
{
    int index = find_object_at_point(form_window, point, HIT_REACTING);
    FormObject object;
    if (!copy_form_object(form_window, index, &object))
        raise_main_event(form_window, MainEvent::DoubleClick);
    else if (object.event_mask & EVENT_DOUBLE_CLICK)
        post_object_event(form_window, index, EVENT_DOUBLE_CLICK);
}

void on_right_button(HWND form_window, bool is_down)
{
    if (is_down) {
        raise_debugger_window();
        raise_main_event(form_window, MainEvent::RightButtonDown);
    } else {
        raise_main_event(form_window, MainEvent::RightButtonUp);
    }
}

BOOL set_cursor_over_control(HWND form_window, HWND cursor_window, WORD hit_code)
{
    if (!cursor_window || cursor_window == form_window || hit_code != HTCLIENT)
        return FALSE;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(form_window, &point);
    if (find_object_at_point(form_window, point, HIT_CLICKABLE) < 0)
        return FALSE;
    HCURSOR cursor = LoadCursor(GetWindowWord(form_window, GWW_HINSTANCE), MAKEINTRESOURCE(CURSOR_CLICKABLE));
    if (!cursor)
        return FALSE;
    SetCursor(cursor);
    return TRUE;
}
