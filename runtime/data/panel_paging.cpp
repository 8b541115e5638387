// Paging through the fetched rows: the top row (the fetched row on the
// panel's first line) moves by pages or to a row, and the row map says
// which fetched row each line shows. Past the last row comes one page of
// empty lines for new rows, unless the panel takes no new rows.
//
// A detail whose master shows several lines follows the master line by
// line: each line shows the detail row whose link columns hold the values
// of the master's row on the same line.
#include "data/panels.h"

#include "controls/controls.h"
#include "shell/shell.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int LINK_CELL_SIZE = 256;

// The detail row that belongs to the master's row `master_row`, 0 when
// none does.
int detail_row_of(PanelRecord* master, int master_row, PanelRecord* detail)
{
    HWND master_form = master->form_window;
    int master_rows = object_index_of(master_form, master->row_table);
    int detail_rows = object_index_of(detail->form_window, detail->row_table);
    if (master_rows < 0 || detail_rows < 0)
        return 0;
    std::string values;
    std::vector<int> columns;
    for (int pair = 0; pair < detail->link_count; ++pair) {
        char cell[LINK_CELL_SIZE];
        get_table_cell_text(master_form, master_rows, MAKELONG(master_row, detail->master_link_columns[pair] + 1),
                            cell, sizeof cell);
        values.append(cell).push_back('\0');
        columns.push_back(detail->detail_link_columns[pair] + 1);
    }
    return table_find_row_by_columns(detail->form_window, detail_rows, static_cast<int>(columns.size()),
                                     values.data(), columns.data());
}

// The master whose lines the detail follows, nullptr when it follows its
// own top row.
PanelRecord* followed_master(PanelRecord* panel)
{
    if (!panel->has_rows || panel->master_id < 0 || panel->link_count == 0)
        return nullptr;
    PanelRecord* master = find_panel(panel->master_form_window, panel->master_id);
    return master && master->visible_rows > 1 ? master : nullptr;
}

// Moves the panel's page by the move and shows it: 1; 0 for no panel.
template <typename Move> int move_and_show(DWORD handle, Move move)
{
    HWND form_window = panel_form_of(handle);
    int id = panel_id_of(handle);
    PanelRecord* panel = begin_panel_operation(form_window, id);
    if (!panel)
        return 0;
    move(form_window, id, *panel);
    show_panel_rows(form_window, id);
    return 1;
}

int page_by(DWORD handle, int pages)
{
    return move_and_show(handle, [pages](HWND form_window, int id, const PanelRecord& panel) {
        move_panel_page(form_window, id, static_cast<LONG>(pages) * panel.visible_rows);
    });
}

int go_to(DWORD handle, LONG row)
{
    return move_and_show(handle,
                         [row](HWND form_window, int id, const PanelRecord&) { set_panel_top_row(form_window, id, row); });
}

} // namespace

void compute_row_map(PanelRecord* panel)
{
    WORD* row_map = panel_row_map(panel);
    if (!row_map)
        return;
    PanelRecord* master = followed_master(panel);
    const WORD* master_map = master ? panel_row_map(master) : nullptr;
    for (int line = 0; line < panel->visible_rows; ++line) {
        auto empty_line = static_cast<WORD>(NO_FETCHED_ROW + line);
        if (master) {
            int master_row = master_map && line < master->visible_rows ? master_map[line] : NO_FETCHED_ROW;
            int row = master_row < NO_FETCHED_ROW ? detail_row_of(master, master_row, panel) : 0;
            row_map[line] = row > 0 ? static_cast<WORD>(row) : empty_line;
            continue;
        }
        LONG row = std::max<LONG>(1, static_cast<LONG>(panel->top_row) + line);
        row_map[line] = row <= panel->row_count ? static_cast<WORD>(row) : empty_line;
    }
}

void move_panel_page(HWND form_window, int id, LONG delta)
{
    take_changes_and_apply(form_window, id);
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return;
    if (panel->row_count == 0) {
        panel->top_row = 1;
        return;
    }
    LONG top = static_cast<LONG>(panel->top_row) + delta;
    if (top <= 0)
        panel->top_row = 1;
    else if (top <= panel->row_count)
        panel->top_row = static_cast<WORD>(top);
    else if (!(panel->options & PANEL_STOP_AT_LAST_ROW) && panel->top_row <= panel->row_count)
        // One page of empty lines for new rows follows the last row.
        panel->top_row = static_cast<WORD>(panel->row_count + 1);
}

void set_panel_top_row(HWND form_window, int id, LONG row)
{
    take_changes_and_apply(form_window, id);
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return;
    if (row == PANEL_FIRST_ROW) {
        if (panel->row_count > 0)
            panel->top_row = 1;
    } else if (row == PANEL_LAST_ROW) {
        panel->top_row = panel->row_count;
    } else {
        panel->top_row = static_cast<WORD>(std::min<LONG>(row, panel->row_count));
    }
}

int panel_next(DWORD handle) { return page_by(handle, 1); }
int panel_prior(DWORD handle) { return page_by(handle, -1); }
int panel_first(DWORD handle) { return go_to(handle, PANEL_FIRST_ROW); }
int panel_last(DWORD handle) { return go_to(handle, PANEL_LAST_ROW); }

LONG panel_goto_row(DWORD handle, LONG row)
{
    if (row > 0)
        go_to(handle, row);
    PanelRecord* panel = find_panel_by_handle(handle);
    return panel ? panel->top_row : 0;
}

LONG form_goto_row(HWND form_window, LONG row) { return panel_goto_row(panel_handle(form_window, FORM_PANEL_ID), row); }
