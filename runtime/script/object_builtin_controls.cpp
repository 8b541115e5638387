// The built-ins that work on the controls of objects: the focus object's
// name, Edit Box and Input Box selections, enabling and disabling by kind,
// the key-event switch and the selections of multiple-selection lists.
#include "script/object_builtins.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/shell.h"
#include "win/controls.h"
#include "win/messages.h"
#include "win/user.h"

#include <algorithm>
#include <cstring>

namespace {

// Table and Extended Table objects: bit 3 of the flags lets the table be
// edited; Input Boxes and Data Fields: bit 5 refuses the focus.
constexpr WORD table_enabled_bit = OBJECT_EDITABLE;
constexpr WORD refuses_focus_bit = OBJECT_REFUSES_FOCUS;

bool is(WORD kind, ObjectKind expected) { return kind == static_cast<WORD>(expected); }

// The object named so, copied out with its index; -1 when there is none.
int find_named(HWND form_window, NameOrId name, FormObject* object)
{
    int index = find_object_by_name(form_window, name, nullptr, nullptr);
    if (index < 0 || !read_object(form_window_record(form_window), index, object))
        return -1;
    return index;
}

HWND live_control(const FormObject& object)
{
    return object.control && IsWindow(object.control) ? object.control : 0;
}

void change_flags(HWND form_window, int index, WORD bit, bool set)
{
    update_object(form_window_record(form_window), index, [&](FormObject& object) {
        object.flags = set ? (object.flags | bit) : (object.flags & ~bit);
    });
}

// What enabling or disabling does to an object, by kind.
enum class EnableWay { None, TableFlag, InputBox, Window, FieldFlag };

EnableWay enable_way(WORD kind)
{
    switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::Table:
    case ObjectKind::ExtendedTable: return EnableWay::TableFlag;
    case ObjectKind::InputBox: return EnableWay::InputBox;
    case ObjectKind::EditBox:
    case ObjectKind::Button:
    case ObjectKind::ComboBox:
    case ObjectKind::ScrollBar:
    case ObjectKind::CustomControl: return EnableWay::Window;
    case ObjectKind::DataField: return EnableWay::FieldFlag;
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::ListBox:
    case ObjectKind::Panel:
    case ObjectKind::OptionList:
    case ObjectKind::LockedGroup: return EnableWay::None;
    }
    return EnableWay::None;
}

int enable_window_of(const FormObject& object, bool enable)
{
    HWND control = live_control(object);
    return control ? EnableWindow(control, enable ? TRUE : FALSE) : 0;
}

int set_object_enabled(HWND form_window, NameOrId name, bool enable)
{
    FormObject object;
    int index = find_named(form_window, name, &object);
    if (index < 0)
        return 0;
    switch (enable_way(object.kind)) {
    case EnableWay::None: return 0;
    case EnableWay::TableFlag: change_flags(form_window, index, table_enabled_bit, enable); return 0;
    case EnableWay::InputBox:
        change_flags(form_window, index, refuses_focus_bit, !enable);
        return enable_window_of(object, enable);
    case EnableWay::Window: return enable_window_of(object, enable);
    case EnableWay::FieldFlag: change_flags(form_window, index, refuses_focus_bit, !enable); return 0;
    }
    return 0;
}

// The control of a named object whose kind has that control window, 0 for
// another kind or when it has none; the object's kind goes to *kind (0 when
// it is not found).
HWND control_of(HWND form_window, NameOrId name, ControlWindow window, WORD* kind)
{
    FormObject object;
    *kind = 0;
    if (find_named(form_window, name, &object) < 0)
        return 0;
    *kind = object.kind;
    return control_window_of(object.kind) == window ? live_control(object) : 0;
}

// The control of a named Edit Box or Input Box.
HWND edit_control(HWND form_window, NameOrId name, WORD* kind)
{
    return control_of(form_window, name, ControlWindow::Edit, kind);
}

// The control of a named List Box or option list; `known` tells whether
// the name is an object of one of these kinds.
HWND list_control(HWND form_window, NameOrId name, bool* known)
{
    WORD kind = 0;
    HWND list = control_of(form_window, name, ControlWindow::ListBox, &kind);
    *known = control_window_of(kind) == ControlWindow::ListBox;
    return list;
}

// The list index of a script's item: item - 1, or -1 (every item) for an
// item of 0 or less; only the low 16 bits count.
int list_index(int32_t item)
{
    auto low = static_cast<int16_t>(item & 0xFFFF);
    return low <= 0 ? -1 : low - 1;
}

} // namespace

int get_focus_object_name(HWND form_window, char* out)
{
    out[0] = '\0';
    HWND focus = GetFocus();
    if (!focus || !IsChild(form_window, focus))
        return 0;
    int focus_id = GetDlgCtrlID(focus);
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return 0;
    const FormObject* objects = form_objects(form.get());
    for (int i = 0; i < form->object_count; ++i) {
        const FormObject& object = objects[i];
        bool field_editor = is(object.kind, ObjectKind::DataField) && object.id == focus_id;
        if (object.control != focus && !field_editor)
            continue;
        const char* name = heap_text(object.name);
        size_t length = name ? strnlen(name, ACTION_TEXT_SIZE - 1) : 0;
        if (name)
            std::memcpy(out, name, length);
        out[length] = '\0';
        return 1;
    }
    return 0;
}

int select_edit_text(HWND form_window, NameOrId name, int line, int column, int length)
{
    WORD kind = 0;
    HWND control = edit_control(form_window, name, &kind);
    if (!control)
        return 0;
    int start = column - 1;
    if (is(kind, ObjectKind::EditBox)) {
        int lines = static_cast<int>(SendMessage(control, EM_GETLINECOUNT, 0, 0));
        int line_number = std::max(std::min(line, lines), 1);
        start = static_cast<int>(SendMessage(control, EM_LINEINDEX, static_cast<WPARAM>(line_number - 1), 0)) +
                std::max(column - 1, 0);
    }
    SendMessage(control, EM_SETSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(start + length)));
    return 1;
}

int replace_edit_selection(HWND form_window, NameOrId name, const char* text)
{
    WORD kind = 0;
    HWND control = edit_control(form_window, name, &kind);
    if (!control)
        return 0;
    SendMessage(control, EM_REPLACESEL, 0, pointer_to_lparam(text));
    return 1;
}

int set_key_event_switch(HWND, int on)
{
    int previous = key_events_enabled;
    key_events_enabled = on != 0 ? 1 : 0;
    return previous;
}

int enable_named_object(HWND form_window, NameOrId name)
{
    return set_object_enabled(form_window, name, true);
}

int disable_named_object(HWND form_window, NameOrId name)
{
    return set_object_enabled(form_window, name, false);
}

int select_list_item(HWND form_window, NameOrId name, int32_t item, int select)
{
    bool known = false;
    HWND list = list_control(form_window, name, &known);
    if (!list)
        return 0;
    LRESULT answer = SendMessage(list, LB_SETSEL, select ? TRUE : FALSE, MAKELONG(static_cast<WORD>(list_index(item)), 0));
    return answer == LB_ERR ? 0 : 1;
}

int is_list_item_selected(HWND form_window, NameOrId name, int32_t item)
{
    bool known = false;
    HWND list = list_control(form_window, name, &known);
    if (!list)
        return 0;
    LRESULT answer = SendMessage(list, LB_GETSEL, static_cast<WPARAM>(list_index(item)), 0);
    return answer == LB_ERR ? 0 : static_cast<int>(answer);
}

int count_selected_items(HWND form_window, NameOrId name)
{
    bool known = false;
    HWND list = list_control(form_window, name, &known);
    if (!known)
        return -1;
    return list ? static_cast<int>(SendMessage(list, LB_GETSELCOUNT, 0, 0)) : 0;
}
