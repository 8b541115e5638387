// The builder's main menu, "querypad": its buttons open the query, modify,
// create and drop forms as popups, each handed the main menu as its caller.
#include "builder_handlers.h"

#include "builder_popups.h"

#include "shell/shell.h"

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

// Connecting and refreshing the catalog.
constexpr int16_t connect_ids[] = {18, 19, 43};

} // namespace

void handle_main_menu(HWND window, int16_t id)
{
    for (const MenuPopup& popup : menu_popups) {
        if (popup.id == id) {
            open_builder_popup(window, popup.anchor_id, popup.form, PopupWait::Modeless);
            return;
        }
    }
    for (int16_t connect_id : connect_ids) {
        if (connect_id == id)
            report_not_available(window, "Connecting the builder to its data source");
    }
}
