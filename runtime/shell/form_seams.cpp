// The form model's seams (see form_seams.h). The record of a form window is
// read from its word 0, where the form window class keeps it. Until the
// form's pictures and metafiles, the table's row
// index, form icons and the open-file dialog exist there is nothing to
// reach, so the rest answer as "none" or "not available".
#include "shell/form_seams.h"

#include "shell/object_actions.h"
#include "win/user.h"

HGLOBAL form_window_record(HWND form_window) { return GetWindowWord(form_window, 0); }


void delete_metafile_value(HMETAFILE) {}
void destroy_form_icon(HICON) {}

BOOL read_picture_block(std::span<const BYTE>, WORD, HGLOBAL*, HGLOBAL*, std::string* error)
{
    *error = "pictures are not available";
    return FALSE;
}

BOOL write_picture_block(ByteWriter&, const FormObject&, std::string* error)
{
    *error = "pictures are not available";
    return FALSE;
}

void build_table_row_index(FormObject&) {}
int run_open_file_dialog(HWND owner, const char*, DWORD, char*, size_t)
{
    report_not_available(owner, "The open-file dialog");
    return 0;
}
HGLOBAL read_metafile_picture(HFILE, LONG) { return 0; }
DWORD read_bitmap_file(HFILE, LONG) { return 0; }
