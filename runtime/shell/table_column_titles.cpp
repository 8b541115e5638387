// Column titles of tables from a TAB-separated title line.
#include "shell/object_values.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "runtime_messages.h"

#include "win/user.h"

void set_table_column_headers(HWND form_window, int index, HGLOBAL titles)
{
    FormObject object{};
    if (!read_object(form_window_record(form_window), index, &object))
        return;
    // An Extended Table keeps its columns in its grid; the grid repaints
    // once, when the titles are all in.
    if (object.kind == static_cast<WORD>(ObjectKind::ExtendedTable)) {
        if (object.control) {
            int was_redrawing = grid_set_redraw(object.control, FALSE);
            grid_set_column_headers(object.control, titles);
            grid_set_redraw(object.control, was_redrawing == 1);
        }
        return;
    }
    if (object.kind != static_cast<WORD>(ObjectKind::Table))
        return;
    if (object.control)
        SendMessage(object.control, TABLE_COMMAND, 0, MAKELONG(titles, TABLE_TITLES));
    else
        table_set_column_titles(form_window_record(form_window), index, titles);
}
