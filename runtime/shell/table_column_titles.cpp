// Column titles of tables from a TAB-separated title line.
#include "shell/object_values.h"

#include "shell/form_seams.h"
#include "shell/object_value_access.h"

#include "win/user.h"

namespace {
// The owner command of a table window that rebuilds its columns from a
// title line; the handle stays the sender's.
constexpr WORD TABLE_COMMAND_TITLES = 10;
} // namespace

void set_table_column_headers(HWND form_window, int index, HGLOBAL titles)
{
    FormObject object{};
    if (!read_object(form_window_record(form_window), index, &object))
        return;
    // A Table without a window and an Extended Table keep their columns in
    // the table content store and the spreadsheet grid, which are not
    // available yet: their titles stay as they are.
    if (object.kind == static_cast<WORD>(ObjectKind::Table) && object.control)
        SendMessage(object.control, WM_USER, 0, MAKELONG(titles, TABLE_COMMAND_TITLES));
}
