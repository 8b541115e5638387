// The designer's two small forms: the About box and the panel warning,
// which asks before a save without primary keys (`DialogMode` 1) or tells
// of panel names used twice (`DialogMode` 2).
#include "designer_parts.h"

#include <string>

namespace {

constexpr int16_t ABOUT_OK = 3;

enum PanelWarningObject : int16_t { WARNING_MAIN = 1, WARNING_YES = 5, WARNING_OK = 6, WARNING_NO = 7 };
constexpr WORD WARNING_OPENED = 1;
constexpr uint16_t KEYS_QUESTION = 1;
constexpr uint16_t DUPLICATE_NAMES = 2;
// dialog_mode carries the question in and the answer out: after the keys question, 1 means go
// ahead and 0 means do not.
constexpr uint16_t DO_NOT_PROCEED = 0;

// The keyless panels that the check wrote into PANEL_TABLE's column 13.
constexpr int16_t KEYLESS_PANELS = 13;
// The panel names used twice, in HIDDEN_TABLE_FORM's column 11.
constexpr int16_t REPEATED_NAMES = 11;

void show_keys_question(HWND form)
{
    api_hide(form, "ID_PANELDEL_OK");
    api_set_whole_value(form, "ID_PANELDEL_TEXT",
                        "The Primary Keys for the following Panels have not been defined. If you proceed, Update, "
                        "Insert and Delete would not be possible for this Form.\r\r Proceed with Save?");
    HWND area = designer().design_area;
    int rows = api_get_row_count(area, "PANEL_TABLE");
    for (int row = 1; row <= rows; ++row) {
        std::string panel = table_cell(area, "PANEL_TABLE", row, KEYLESS_PANELS);
        // Empty rows are skipped, not taken as the end, so keyless panels may stand in any rows of
        // the column.
        if (!panel.empty())
            api_add_item(form, "ID_PANELDEL_LIST", panel.c_str());
    }
}

void show_duplicate_names(HWND form)
{
    // Only OK remains, since there is nothing to choose here.
    api_hide(form, "ID_PANELDEL_YES");
    api_hide(form, "ID_PANELDEL_NO");
    api_set_whole_value(form, "ID_PANELDEL_TEXT",
                        "Note: Panel names have to be unique.\r The following Panel names have been used more than "
                        "once.\r\r Aborting Process!");
    HWND main = designer().main_form;
    int rows = api_get_row_count(main, "HIDDEN_TABLE_FORM");
    for (int row = 1; row <= rows; ++row) {
        std::string panel = table_cell(main, "HIDDEN_TABLE_FORM", row, REPEATED_NAMES);
        // find_duplicate_panel_names clears this column and then fills it from row 1 down, so the
        // first empty cell ends the list.
        if (panel.empty())
            break;
        api_add_item(form, "ID_PANELDEL_LIST", panel.c_str());
    }
}

} // namespace

void handle_about_form(HWND form, int16_t id, WORD)
{
    if (id == ABOUT_OK)
        api_close(form);
}

void handle_panel_warning_form(HWND form, int16_t id, WORD event)
{
    DesignerState& d = designer();
    switch (id) {
    case WARNING_MAIN:
        if (event != WARNING_OPENED)
            return;
        // dialog_mode must be set before the form opens, as it picks the text and the buttons
        // here; with any other value neither is touched and the list gets no names.
        if (d.dialog_mode == KEYS_QUESTION)
            show_keys_question(form);
        else if (d.dialog_mode == DUPLICATE_NAMES)
            show_duplicate_names(form);
        return;
    // The same value as the question's own mode, so after a keys question Yes leaves dialog_mode
    // at 1.
    case WARNING_YES: d.dialog_mode = KEYS_QUESTION; api_close(form); return;
    // OK leaves dialog_mode alone: after the duplicate-name warning it is still 2.
    case WARNING_OK: api_close(form); return;
    case WARNING_NO: d.dialog_mode = DO_NOT_PROCEED; api_close(form); return;
    }
}
