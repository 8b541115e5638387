// The form model's seams (see form_seams.h). The record of a form window is
// read from its word 0, where the form window class keeps it. Until form
// icons exist there is nothing to reach, so they answer as "none". The
// picture seams live with the pictures (picture_form_blocks.cpp), the
// open-file dialog in open_file_dialog.cpp, the row index with the table
// store.
#include "forms/form_seams.h"

#include "controls/table_store.h"
#include "win/user.h"

HGLOBAL form_window_record(HWND form_window) { return GetWindowWord(form_window, 0); }

void destroy_form_icon(HICON) {}

void build_table_row_index(FormObject& table) { reindex_table(table); }
