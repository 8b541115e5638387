// The form model's seams (see form_seams.h). The record of a form window is
// read from its word 0, where the form window class keeps it. Until the
// table's row index, form icons and the open-file dialog exist there is
// nothing to reach, so the rest answer as "none" or "not available". The
// picture seams live with the pictures (picture_form_blocks.cpp).
#include "shell/form_seams.h"

#include "shell/object_actions.h"
#include "win/user.h"

HGLOBAL form_window_record(HWND form_window) { return GetWindowWord(form_window, 0); }

void destroy_form_icon(HICON) {}

void build_table_row_index(FormObject&) {}
int run_open_file_dialog(HWND owner, const char*, DWORD, char*, size_t)
{
    report_not_available(owner, "The open-file dialog");
    return 0;
}

