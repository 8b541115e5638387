// The catalog reads of the table slots (see slot_catalog.h).
#include "slot_catalog.h"

#include "builder_handover.h"

#include "native_api.h"
#include "shell/shell.h"

namespace {

constexpr int16_t QUERY_SESSION = 1;
constexpr int16_t COLUMN_CATALOG_MODE = 2;
constexpr size_t NAME_SIZE = 256;

} // namespace

void prepare_catalog_read(HWND) {}

void load_table_columns(HWND window, const char* list, const char* table)
{
    api_sql_query_to_object(window, QUERY_SESSION, table, list, COLUMN_CATALOG_MODE);
}

void fill_table_choice_list(HWND window, int16_t mode)
{
    if (mode < TABLE_SELECTION_TABLES || mode > TABLE_SELECTION_BOTH)
        return;
    char name[NAME_SIZE];
    api_sql_get_text(window, QUERY_SESSION, name);
    api_display(window, "dbname", name);
    report_not_available(window, "Listing the catalog's tables");
}
