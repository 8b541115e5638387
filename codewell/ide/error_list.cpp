#include "error_list.h"

#include "editor_state.h"

void keep_error_list(HGLOBAL records, int count)
{
    discard_error_list();
    g_editor.error_records = records;
    g_editor.error_count = count;
    g_editor.next_error = 0;
}

void discard_error_list()
{
    if (g_editor.error_records)
        GlobalFree(g_editor.error_records);
    g_editor.error_records = 0;
    g_editor.error_count = 0;
    g_editor.next_error = 0;
    if (g_editor.status)
        SetWindowText(g_editor.status, "");
}

bool has_error_list() { return g_editor.error_records != 0 && g_editor.error_count > 0; }
