// Moving the keyboard focus between the objects of a form window.
#include "shell/object_focus.h"

#include "form_record.h"
#include "data/data_access.h"
#include "controls/controls.h"
#include "forms/forms.h"
#include "win/user.h"

namespace {

bool is_kind(const FormObject& object, ObjectKind kind) { return object.kind == static_cast<WORD>(kind); }

bool has_tab_stop(HWND control) { return (GetWindowLong(control, GWL_STYLE) & WS_TABSTOP) != 0; }

// A Data Field has no control of its own: the form's editor comes to it.
bool field_can_take_focus(const FormObject& object)
{
    return !(object.flags & (OBJECT_HIDDEN | OBJECT_REFUSES_FOCUS)) && !(object.id & 0x8000);
}

bool can_take_focus(const FormObject& object)
{
    if (is_kind(object, ObjectKind::DataField))
        return field_can_take_focus(object);
    if (!object.control || (object.flags & OBJECT_HIDDEN) || !IsWindowEnabled(object.control))
        return false;
    if (is_kind(object, ObjectKind::Table))
        return table_accepts_focus(object);
    if (is_kind(object, ObjectKind::ScrollBar) || is_kind(object, ObjectKind::OptionList) ||
        is_kind(object, ObjectKind::CustomControl))
        return has_tab_stop(object.control);
    // Edit Boxes, Input Boxes, Buttons, List and Combo Boxes, Extended Tables.
    return is_control_kind(object.kind);
}

// Asks data access whether the focus may enter the object. A panel link
// holds the panel id in its low word and the form window that holds the
// panel in its high word; 0 stands for panel 0 of this form window.
int ask_panel_focus(HWND form_window, const FormObject& object)
{
    if (object.panel_link == 0)
        return track_panel_focus(0, form_window, object.id);
    return track_panel_focus(LOWORD(object.panel_link), HIWORD(object.panel_link), object.id);
}

// Gives the focus back to the object with that id without asking again.
void return_focus(HWND form_window, int id)
{
    if (id <= 0)
        return;
    LockedBlock<FormRecord> form(form_window_record(form_window));
    int index = form ? find_object_index(form.get(), static_cast<WORD>(id)) : -1;
    if (index < 0)
        return;
    const FormObject& object = form_objects(form.get())[index];
    if (object.control)
        SetFocus(object.control);
    else if (is_kind(object, ObjectKind::DataField))
        open_field_editor(form_window, index);
}

} // namespace

int find_tab_object(HWND form_window, int current_index, BOOL forward)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return -1;
    const FormObject* objects = form_objects(form.get());
    int count = form->object_count;
    if (count == 0)
        return -1;
    int current = current_index < 0 ? -1 : (current_index >= count ? count - 1 : current_index);
    // Every object once, starting next to the current one and ending with it.
    for (int step = 1; step <= count; ++step) {
        int index = forward ? (current + step) % count : ((current < 0 ? count : current) - step + count) % count;
        if (can_take_focus(objects[index]))
            return objects[index].id;
    }
    return -1;
}

int get_focused_object_id(HWND form_window)
{
    HWND focus = GetFocus();
    if (!focus || !IsChild(form_window, focus))
        return 0;
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return -1;
    const FormObject* objects = form_objects(form.get());
    int focus_id = GetDlgCtrlID(focus);
    for (int i = 0; i < form->object_count; ++i) {
        const FormObject& object = objects[i];
        if (object.control == focus || (is_kind(object, ObjectKind::DataField) && object.id == focus_id))
            return object.id;
    }
    return -1;
}

int focus_record_object(HWND form_window, int index)
{
    FormObject object{};
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (!form || index < 0 || index >= form->object_count)
            return 0;
        object = form_objects(form.get())[index];
    }
    if (!field_can_take_focus(object))
        return 0;
    int remembered = get_focused_object_id(form_window);
    int answer = ask_panel_focus(form_window, object);
    if (answer == 0)
        return_focus(form_window, remembered);
    return answer;
}

int set_focus_to_object(HWND form_window, NameOrId name)
{
    int index = find_object_by_name(form_window, name, nullptr, nullptr);
    FormObject object{};
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (!form || index < 0 || index >= form->object_count)
            return 0;
        object = form_objects(form.get())[index];
    }
    if (object.control) {
        bool is_refusing_table = is_kind(object, ObjectKind::Table) && !table_accepts_focus(object);
        if (!is_refusing_table && ask_panel_focus(form_window, object) != 0) {
            UpdateWindow(object.control);
            SetFocus(object.control);
        }
    } else if (is_kind(object, ObjectKind::DataField) && focus_record_object(form_window, index)) {
        open_field_editor(form_window, index);
    }
    return 1;
}
