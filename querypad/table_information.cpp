// The table-information form, "sqltinfo": the name, kind and column names
// of the catalog entry handed over in hand-over text 1; and the opener that
// shows it for the current entry of a table list.
#include "builder_handlers.h"
#include "table_information.h"

#include "builder_handover.h"
#include "builder_popups.h"
#include "catalog_lists.h"
#include "list_fields.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

namespace {

constexpr int16_t INFORMATION_OPENED = 3;
constexpr int16_t QUERY_SESSION = 1;
constexpr int16_t COLUMN_DESCRIPTION_MODE = 2;
// The column catalog's field that holds a column's name.
constexpr int16_t COLUMN_NAME_FIELD = 4;
constexpr char INFORMATION_FORM[] = "sqltinfo";
constexpr char INFORMATION_TARGET[] = "info";
constexpr size_t CELL_SIZE = 256;

void show_table_information(HWND window)
{
    char name[HANDOVER_TEXT_SIZE];
    get_handover_text(name);
    set_handover_text("");
    api_display(window, "tname", name);
    bool is_table = catalog_table_letter() != 0 && catalog_type_letter(name) == catalog_table_letter();
    api_display(window, "type", is_table ? "TABLE" : "VIEW");
    api_sql_query_to_object(window, QUERY_SESSION, name, "tmptab", COLUMN_DESCRIPTION_MODE);
    EntryList columns;
    int16_t rows = api_get_row_count(window, "tmptab");
    char column[CELL_SIZE];
    for (int16_t row = 1; row <= rows; ++row) {
        read_list_field(window, "tmptab", row, COLUMN_NAME_FIELD, column);
        if (!columns.add(column))
            break;
    }
    columns.assign_to(window, "fields");
}

} // namespace

void handle_table_information(HWND window, int16_t id)
{
    if (id == INFORMATION_OPENED)
        show_table_information(window);
}

int show_table_info_from_list(HWND window, const char* list, int16_t id, WORD event, const char* first)
{
    bool asked = event == EVENT_DOUBLE_CLICK || (event == EVENT_DROP && first && lstrcmpi(first, INFORMATION_TARGET) == 0);
    if (!window || !asked || api_get_current_row(window, list) < 1)
        return 0;
    char entry[CELL_SIZE];
    read_list_entry(window, list, -1, entry);
    set_handover_text(entry);
    return open_builder_popup(window, id, INFORMATION_FORM, PopupWait::Modeless);
}
