// Printing a query file with the report form's layout: the layout is saved
// as the temporary description "tempo.znf" in the current directory, the
// file's statement runs on session 1 and its rows print with that layout,
// and the temporary description is deleted whatever the print gave. When
// it cannot be written (SAVE tells why) nothing prints: the rows would
// print without the layout, or with an older "tempo.znf" that stands there.
#include "report_layout.h"

#include "native_api.h"
#include "script/script.h"
#include "shell/shell.h"

namespace {

constexpr const char* TEMPORARY_DESCRIPTION = "tempo.znf";
constexpr int16_t QUERY_SESSION = 1;

} // namespace

void print_query_file(int16_t maximum_rows)
{
    HWND form = report_form_window();
    char name[REPORT_FILE_NAME_SIZE] = "";
    if (api_file_dialog(form, "Query File", name, "*.qry", FILE_DIALOG_MUST_OPEN) <= 0 || !name[0])
        return;
    write_report_layout();
    if (api_save(form, LAYOUT_DESCRIPTION, TEMPORARY_DESCRIPTION) != 1)
        return;
    api_print_query_report(form, QUERY_SESSION, name, TEMPORARY_DESCRIPTION, maximum_rows);
    delete_file(TEMPORARY_DESCRIPTION);
}
