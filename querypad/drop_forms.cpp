// The forms that drop tables ("sqldtabl") and views ("sqldview"): each lists
// the catalog's entries of its kind. The list's selected entry, dragged
// onto an object whose name holds "drop", is dropped after a last warning;
// dragged onto "info" it shows its columns. (The list's drop event carries
// the name of the object it was dropped onto.)
#include "builder_handlers.h"
#include "builder_utilities.h"
#include "catalog_lists.h"
#include "change_steps.h"
#include "list_fields.h"
#include "sql_names.h"
#include "table_information.h"

#include "native_api.h"

#include <cstring>
#include <string>

namespace {

constexpr int16_t LIST_ID = 30;
constexpr int16_t REFRESH_ID = 33;
constexpr char LIST[] = "list";
constexpr char STATEMENT[] = "tempo";
constexpr WORD DROP_EVENT = 32;
constexpr char DROP_WORD[] = "drop";
constexpr char INFORMATION[] = "info";
constexpr char WARNING_CAPTION[] = "LAST WARNING";

// What tells the two forms apart.
struct DropKind {
    char (*type_letter)(); // the catalog's letter of the kind
    const char* statement; // the statement, the entry after it
    const char* warning;
};

constexpr DropKind table_kind{catalog_table_letter, "drop table ",
                              "Table is about to be dropped. If you had not foreseen that, please cancel now."};
constexpr DropKind view_kind{catalog_view_letter, "drop view ",
                             "View is about to be dropped. If you had not foreseen that, please cancel now."};

void refresh(HWND window, const DropKind& kind, bool reload)
{
    api_clear(window, LIST);
    api_clear(window, STATEMENT);
    if (reload)
        load_catalog_profile();
    build_table_list(window, LIST, kind.type_letter(), ONE_KIND_ONLY);
}

void drop_selected_entry(HWND window, const DropKind& kind)
{
    char entry[256] = "";
    if (api_get_current_row(window, LIST) < 1 || !read_list_entry(window, LIST, -1, entry))
        return;
    if (confirm_message(window, kind.warning, WARNING_CAPTION))
        return;
    api_clear(window, STATEMENT);
    run_change_step(window);
    std::string statement = std::string(kind.statement) + sql_table_name(entry);
    api_display(window, STATEMENT, statement.c_str());
    api_sqlrequest(window, "", STATEMENT);
    if (api_sql_first_session_msg6(window, 0) != 0)
        tell_refused_statement(window);
    run_change_step(window);
    refresh(window, kind, true);
}

void handle_drop_form(HWND window, int16_t id, WORD event, const char* first, const DropKind& kind)
{
    if (id == REFRESH_ID) {
        refresh(window, kind, false);
        return;
    }
    if (id != LIST_ID || event != DROP_EVENT)
        return;
    if (std::strstr(first, DROP_WORD))
        drop_selected_entry(window, kind);
    else if (std::strcmp(first, INFORMATION) == 0)
        show_table_info_from_list(window, LIST, id, event, first);
}

} // namespace

void handle_drop_table_form(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    handle_drop_form(window, id, event, first, table_kind);
}

void handle_drop_view_form(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    handle_drop_form(window, id, event, first, view_kind);
}
