// Switching field control on and off: a Data Field through the input-control
// bit of its procedure word, an Input Box through its input-control flag;
// switched on with the check, a box with a Control procedure is checked at
// once.
#include "controls/controls.h"

#include "controls/data_field.h"
#include "controls/field_procedures.h"
#include "controls/field_program.h"
#include "controls/input_box.h"

#include "forms/forms.h"

namespace {

enum class FieldKind { none, data_field, input_box };

// What switching one field found: its kind, whether a box had input control
// on before, and the result of its check when it was checked (-1 when not).
struct Switched {
    FieldKind kind = FieldKind::none;
    bool was_on = false;
    int check = -1;
};

// Switches the field at the index; `check` checks a box with a Control
// procedure right after it was switched.
Switched switch_field(HWND form_window, int index, BOOL on, bool check)
{
    FormObject object;
    std::string name;
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (!form || index < 0 || index >= form->object_count)
            return {};
        object = form_objects(form.get())[index];
        const char* text = heap_text(object.name);
        name = text ? text : "";
        if (object.kind == static_cast<WORD>(ObjectKind::DataField)) {
            LockedBlock<FieldValue> field(object.style);
            if (!field || field.size() < sizeof(FieldValue))
                return {};
            if (on)
                field->procedure_word &= static_cast<WORD>(~FIELD_INPUT_CONTROL_OFF);
            else
                field->procedure_word |= FIELD_INPUT_CONTROL_OFF;
            return {FieldKind::data_field};
        }
        if (object.kind != static_cast<WORD>(ObjectKind::InputBox))
            return {};
    }
    Switched switched{FieldKind::input_box, set_input_control(object.control, on) != 0};
    if (check && has_field_procedure(object, FIELD_PROCEDURE_CONTROL))
        switched.check = check_field_range(form_window, object.control, name.c_str(), object.id);
    return switched;
}

int switch_field_control(HWND form_window, const char* selector, BOOL on, bool check)
{
    if (selector && *selector) {
        int index = field_object_index(form_window, selector);
        Switched switched = switch_field(form_window, index, on, check);
        switch (switched.kind) {
        case FieldKind::none: return 0;
        case FieldKind::data_field: return 1;
        case FieldKind::input_box: return switched.check >= 0 ? switched.check : switched.was_on;
        }
        return 0;
    }
    int result = 0;
    for (int i = 0;; ++i) {
        {
            LockedBlock<FormRecord> form(form_window_record(form_window));
            if (!form || i >= form->object_count)
                return result;
        }
        Switched switched = switch_field(form_window, i, on, check);
        if (switched.check == 0)
            return 0;
        if (switched.kind == FieldKind::data_field || switched.was_on)
            result = 1;
    }
}

} // namespace

int enable_field_control(HWND form_window, const char* selector)
{
    return switch_field_control(form_window, selector, TRUE, false);
}

int disable_field_control(HWND form_window, const char* selector)
{
    return switch_field_control(form_window, selector, FALSE, false);
}

int enable_field_control_checked(HWND form_window, const char* selector)
{
    return switch_field_control(form_window, selector, TRUE, true);
}
