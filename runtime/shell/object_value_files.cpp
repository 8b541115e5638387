// The files of the SAVE command: the field line of a whole form, and the
// object file of one object (its data block as the form file writes it).
// LOAD reads them back as text and assigns them (see object_values.h).
#include "shell/object_values.h"

#include "forms/forms.h"

#include "win/kernel_files.h"

namespace {

BOOL write_all(HFILE file, const void* bytes, size_t size, std::string* error)
{
    if (size == 0)
        return TRUE;
    if (_hwrite(file, bytes, static_cast<LONG>(size)) != static_cast<LONG>(size)) {
        *error = "the file could not be written";
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL save_form_fields(HGLOBAL record, HFILE file, std::string* error)
{
    HGLOBAL line = get_form_fields_text(record);
    std::string text = text_of_handle(line);
    if (line)
        GlobalFree(line);
    return write_all(file, text.data(), text.size(), error);
}

BOOL save_object_value(HGLOBAL record, int index, HFILE file, std::string* error)
{
    FormObject object{};
    if (!read_object(record, index, &object)) {
        *error = "there is no such object";
        return FALSE;
    }
    ByteWriter out;
    if (!write_object_data_block(out, object, false, error))
        return FALSE;
    return write_all(file, out.bytes().data(), out.size(), error);
}
