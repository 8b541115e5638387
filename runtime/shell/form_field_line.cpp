// The field line of a form: the texts of its Edit Boxes and Input Boxes in
// array order, separated by TAB (on input the data separator separates
// fields too). A control, when there is one, holds the text; otherwise the
// object's data block does.
#include "shell/object_values.h"

#include "shell/intl_settings.h"
#include "forms/forms.h"

#include "win/user.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

bool takes_field(const FormObject& object)
{
    return control_window_of(object.kind) == ControlWindow::Edit;
}

int object_count(HGLOBAL record)
{
    LockedBlock<FormRecord> form(record);
    return form ? form->object_count : 0;
}

// Gives the object the field; false when memory fails for its new block.
bool put_field(HGLOBAL record, int index, const FormObject& object, std::string_view field)
{
    if (object.control) {
        SetWindowText(object.control, std::string(field).c_str());
        return true;
    }
    HGLOBAL block = new_text_block(field);
    if (!block)
        return false;
    update_object(record, index, [&](FormObject& entry) {
        if (entry.data)
            GlobalFree(entry.data);
        entry.data = block;
    });
    return true;
}

std::string field_text(const FormObject& object)
{
    if (!object.control)
        return text_of_handle(object.data);
    std::string text(static_cast<size_t>(GetWindowTextLength(object.control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(object.control, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

void set_form_fields_from_text(HGLOBAL record, HGLOBAL text)
{
    if (!text)
        return;
    std::string line = text_of_handle(text);
    GlobalFree(text);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const char separators[] = {'\t', data_separator, '\0'};
    std::optional<size_t> next = 0; // start of the next field; none when the text is used up
    for (int i = 0; next && i < object_count(record); ++i) {
        FormObject object{};
        if (!read_object(record, i, &object) || !takes_field(object))
            continue;
        size_t end = line.find_first_of(separators, *next);
        std::string_view field = std::string_view(line).substr(*next, end == std::string::npos ? end : end - *next);
        if (!put_field(record, i, object, field))
            return;
        next = end == std::string::npos ? std::nullopt : std::optional<size_t>(end + 1);
    }
}

HGLOBAL get_form_fields_text(HGLOBAL record)
{
    std::string line;
    bool any = false;
    for (int i = 0; i < object_count(record); ++i) {
        FormObject object{};
        if (!read_object(record, i, &object) || !takes_field(object))
            continue;
        if (any)
            line += '\t';
        line += field_text(object);
        any = true;
    }
    return any ? new_text_block(line) : 0;
}
