// The values of Data Fields by name. A Data Field has two texts: its label,
// the object's data text (row 0), and its typed value in the field record,
// read in display form (row 1 and every other row but 2) or in edit form
// (row 2). Picture text shows through the form's edit template when the
// form has a template list, and a display text set in row 1 goes back
// through that template to the value it shows.
#include "shell/object_by_name_parts.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/object_value_by_name.h"

#include "object_styles.h"

namespace {

// The row that reads and sets the value in edit form.
constexpr int EDIT_FORM_ROW = 2;
// The row whose texts are display texts.
constexpr int DISPLAY_ROW = 1;

HGLOBAL template_list_of(const NamedObject& field)
{
    LockedBlock<const FormRecord> form(field.record);
    return form ? form->template_handle : 0;
}

bool is_picture_text(const NamedObject& field)
{
    LockedBlock<const FieldValue> record(field.object.style);
    return record && record.size() >= sizeof(FieldValue) && record->value_type == FIELD_PICTURE_TEXT;
}

// The label replaced and the field redrawn.
int replace_field_label(const NamedObject& field, const char* text)
{
    HGLOBAL block = new_text_block(text);
    if (!block)
        return 0;
    update_object(field.record, field.index, [&](FormObject& object) {
        if (object.data)
            GlobalFree(object.data);
        object.data = block;
    });
    invalidate_object(field.form_window, field.index);
    return 1;
}

} // namespace

void read_field_value(const NamedObject& field, int row, char* out)
{
    out[0] = '\0';
    if (row == 0) {
        get_data_text_line(field.object.data, 1, 1, out);
        return;
    }
    {
        LockedBlock<const FieldValue> record(field.object.style);
        if (!record || record.size() < sizeof(FieldValue))
            return;
        HeapBlock text = field_value_to_text(*record, row == EDIT_FORM_ROW ? FALSE : TRUE);
        const char* chars = heap_text(text);
        copy_from_column(chars ? chars : "", 1, out);
        if (text)
            main_heap_free(text);
    }
    HGLOBAL templates = template_list_of(field);
    if (row != EDIT_FORM_ROW && templates && is_picture_text(field))
        format_field_value(templates, field.object.style, out);
}

int set_field_value(const NamedObject& field, int row, const char* text)
{
    if (row == -1)
        row = DISPLAY_ROW;
    if (row == 0)
        return replace_field_label(field, text);
    if (row < 0)
        return 0;
    char value[OBJECT_TEXT_SIZE] = "";
    copy_from_column(text, 1, value);
    HGLOBAL templates = template_list_of(field);
    // A display text that its template does not show is no value: it
    // changes nothing rather than emptying the field.
    if (row == DISPLAY_ROW && templates && is_picture_text(field) &&
        !unformat_field_value(templates, field.object.style, value))
        return 0;
    HeapBlock heap = heap_strdup(0, value);
    if (!heap && value[0])
        return 0;
    if (!set_data_field_from_text(field.form_window, field.index, field.object, heap, FALSE))
        return 0;
    invalidate_object(field.form_window, field.index);
    return 1;
}
