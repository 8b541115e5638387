// The files of the SAVE command: the field line of a whole form, and the
// object file of one object (its data block as the form file writes it).
// LOAD reads them back as text and assigns them (see object_values.h).
#include "shell/object_values.h"

#include "forms/forms.h"

#include "file_replace.h"

BOOL save_form_fields(HGLOBAL record, const char* file_name, std::string* error)
{
    HGLOBAL line = get_form_fields_text(record);
    std::string text = text_of_handle(line);
    if (line)
        GlobalFree(line);
    return replace_file_contents(file_name, {reinterpret_cast<const BYTE*>(text.data()), text.size()}, nullptr,
                                 error);
}

BOOL save_object_value(HGLOBAL record, int index, const char* file_name, std::string* error)
{
    FormObject object{};
    if (!read_object(record, index, &object)) {
        *error = "there is no such object";
        return FALSE;
    }
    ByteWriter out;
    if (!write_object_data_block(out, object, false, error))
        return FALSE;
    return replace_file_contents(file_name, out.bytes(), nullptr, error);
}
