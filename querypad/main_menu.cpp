// The builder's main menu, "querypad": it connects SQL session 1, loads the
// profile of the data source it reached and reads the catalog into its
// hidden table "DBTABLES" (the window its handler keeps serves every later
// catalog read); and its buttons open the query, modify, create and drop
// forms as popups, each handed the main menu as its caller.
#include "builder_handlers.h"

#include "builder_popups.h"
#include "builder_utilities.h"
#include "catalog_lists.h"
#include "data_source_profiles.h"

#include "native_api.h"

namespace {

struct MenuPopup {
    int16_t id;        // the object clicked
    const char* form;  // the form it opens
    int16_t anchor_id; // the object the popup opens at
};

// The drop menu opens at the Create button; it has no handler of its own,
// and its buttons hand the main menu, still in the caller slot, on to the
// drop forms they open.
constexpr MenuPopup menu_popups[] = {
    {5, "sqlquer", 5},
    {12, "sqlmodif", 12},
    {16, "sqlcreat", 16},
    {31, "sqldropm", 16},
};

constexpr int16_t CONNECT = 18;
constexpr int16_t CONNECT_AND_LOAD = 19;
constexpr int16_t REFRESH = 43;
constexpr char REFRESH_OBJECT[] = "Refresh";
constexpr char STATUS_OBJECT[] = "wk";

// SQLCONNECT on session 1, the profile of the data source it reached, and
// the catalog read by a click on Refresh; a connect that reached no data
// source is told with the session's message. The second connect button
// loads the profile even when no session came up.
void connect(HWND window, bool load_in_any_case)
{
    api_sqlconnect(window);
    bool is_open = session_is_open(window) != 0;
    if (!is_open)
        tell_refused_statement(window);
    if (is_open || load_in_any_case)
        load_data_source_profile(window);
    if (is_open)
        api_click(window, REFRESH_OBJECT);
}

void refresh_catalog(HWND window)
{
    api_display(window, STATUS_OBJECT, "Working ... ");
    load_catalog_profile();
    api_display(window, STATUS_OBJECT, " ");
}

} // namespace

void handle_main_menu(HWND window, int16_t id)
{
    for (const MenuPopup& popup : menu_popups) {
        if (popup.id == id) {
            open_builder_popup(window, popup.anchor_id, popup.form, PopupWait::Modeless);
            return;
        }
    }
    switch (id) {
    case CONNECT: connect(window, false); return;
    case CONNECT_AND_LOAD: connect(window, true); return;
    case REFRESH: refresh_catalog(window); return;
    }
}
