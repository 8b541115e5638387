// Data access's answers for the pieces this build does not have: the
// panel commands of the FORM actions and the forms generated from an SQL
// table (see data_access.h and panel_commands.h). Each reports itself and
// answers 0.
#include "data/data_access.h"
#include "data/panel_commands.h"

int panel_form_update(HWND form_window)
{
    report_not_available(form_window, "The data panel's update");
    return 0;
}

int panel_form_delete(HWND form_window)
{
    report_not_available(form_window, "The data panel's delete");
    return 0;
}

int panel_form_insert(HWND form_window)
{
    report_not_available(form_window, "The data panel's insert");
    return 0;
}

int generate_form_from_sql_table(HWND form_window, SqlHandle, const char*, const char*)
{
    report_not_available(form_window, "generate_form_from_sql_table");
    return 0;
}
