// The modify menu "sqlmodif": it lists the catalog's tables and views, and
// the selected entry, dragged onto one of the builders (insert, update,
// delete), opens that builder on it; dragged onto "info" it shows the
// table's columns. (The list's drop event carries the name of the object
// it was dropped onto.)
#include "builder_handlers.h"
#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "catalog_lists.h"
#include "list_fields.h"
#include "table_information.h"

#include "native_api.h"

#include <cstring>

namespace {

constexpr int16_t CLOSE_ID = 12;
constexpr int16_t LIST_ID = 30;
constexpr int16_t REFRESH_ID = 33;
constexpr char LIST[] = "tablist";
constexpr WORD DROP_EVENT = 32;

// The builder each drop target opens: the first whose word the target's
// name holds.
struct ModifyTarget {
    const char* word;
    const char* form;
};
constexpr ModifyTarget targets[] = {
    {"insertval", "sqlinval"}, {"ival1", "sqlinval"}, {"ival2", "sqlinval"},
    {"update", "sqlupdat"},    {"delete", "sqldelet"},
};

void open_builder_on_selection(HWND window, int16_t id, WORD event, const char* first)
{
    char entry[256] = "";
    read_list_entry(window, LIST, -1, entry);
    set_handover_text(entry);
    if (std::strcmp(first, builder_object_name(BuilderObject::Information)) == 0) {
        show_table_info_from_list(window, LIST, id, event, first);
        return;
    }
    for (const ModifyTarget& target : targets) {
        if (std::strstr(first, target.word)) {
            open_builder_popup(window, id, target.form, PopupWait::Modeless);
            return;
        }
    }
}

} // namespace

void handle_modify_menu_form(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    switch (id) {
    case CLOSE_ID: api_close(window); break;
    case LIST_ID:
        if (event == DROP_EVENT)
            open_builder_on_selection(window, id, event, first ? first : "");
        break;
    case REFRESH_ID: build_table_list(window, LIST, catalog_table_letter(), catalog_view_letter()); break;
    default: break;
    }
}
