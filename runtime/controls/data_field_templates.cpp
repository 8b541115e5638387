// Picture text under the form's edit templates: a Data Field of picture
// text keeps its value as the characters typed at the template's input
// positions ("5551234567"); read by name it shows through its template
// ("(555)123-4567"), and a display text set by name goes back to a value.
// The template is the entry of the form's list whose index is the field's
// format variant; ZNLDLL does the conversions.
#include "controls/data_field.h"
#include "controls/input_box.h"

#include "znldll.h"

#include <cstring>

namespace {

using TemplateConversion = BOOL (*)(LPCSTR, const char*, LPSTR, int);

// Converts the text (of TEMPLATE_TEXT_BUFFER_SIZE bytes) in place under
// the field's template; false, the text left alone, when the list has no
// such entry or the conversion refuses the text.
bool convert_under_template(HGLOBAL template_list, HGLOBAL field_record, char* text, TemplateConversion convert)
{
    WORD variant = 0;
    {
        LockedBlock<const FieldValue> field(field_record);
        if (!field || field.size() < sizeof(FieldValue))
            return false;
        variant = field->format_variant;
    }
    char entry[znldll::TEMPLATE_ENTRY_SIZE] = "";
    if (!template_list || !get_edit_template(template_list, variant, entry))
        return false;
    char converted[znldll::TEMPLATE_TEXT_BUFFER_SIZE] = "";
    if (!convert(text, entry, converted, sizeof converted))
        return false;
    std::memcpy(text, converted, std::strlen(converted) + 1);
    return true;
}

} // namespace

int format_field_value(HGLOBAL template_list, HGLOBAL field_record, char* text)
{
    return convert_under_template(template_list, field_record, text, znldll::template_display_text) ? 1 : 0;
}

int unformat_field_value(HGLOBAL template_list, HGLOBAL field_record, char* text)
{
    return convert_under_template(template_list, field_record, text, znldll::template_value_text) ? 1 : 0;
}
