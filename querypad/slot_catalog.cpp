// The catalog reads of the table slots (see slot_catalog.h).
#include "slot_catalog.h"

#include "builder_handover.h"
#include "catalog_lists.h"
#include "data_source_profiles.h"

#include "native_api.h"

#include <cstring>

namespace {

constexpr int16_t QUERY_SESSION = 1;
constexpr int16_t COLUMN_CATALOG_MODE = 2;

} // namespace

void prepare_catalog_read(HWND window)
{
    // A session of this kind is prepared by a message alone, so the profile's statement is neither
    // read nor run for it.
    if (api_sql_session_msg10(window, QUERY_SESSION) == CATALOG_SESSION_KIND) {
        api_sql_session_msg14(window, QUERY_SESSION);
        return;
    }
    char statement[PROFILE_LINE_SIZE];
    // The buffer holds a statement only when the copy succeeds; otherwise nothing is sent to the
    // session.
    if (copy_profile_line(AFTER_CHANGE_LINE, statement))
        api_sqlrequest(window, "", statement);
}

void load_table_columns(HWND window, const char* list, const char* table)
{
    api_sql_query_to_object(window, QUERY_SESSION, table, list, COLUMN_CATALOG_MODE);
}

void fill_table_choice_list(HWND window, int16_t mode)
{
    // Tested before anything is displayed, so another mode leaves "dbname" as it was too, and the
    // default case below can only mean both kinds.
    if (mode < TABLE_SELECTION_TABLES || mode > TABLE_SELECTION_BOTH)
        return;
    char name[PROFILE_LINE_SIZE];
    api_sql_get_text(window, QUERY_SESSION, name);
    api_display(window, "dbname", name);
    char tables = catalog_table_letter(), views = catalog_view_letter();
    switch (mode) {
    // ONE_KIND_ONLY stands in place of the second kind's letter.
    case TABLE_SELECTION_TABLES: build_table_list(window, "tablelist", tables, ONE_KIND_ONLY); break;
    case TABLE_SELECTION_VIEWS: build_table_list(window, "tablelist", views, ONE_KIND_ONLY); break;
    default: build_table_list(window, "tablelist", tables, views); break;
    }
}
