// Noting the user's changes: a change of a bound object marks the object
// and notes its line's row as updated, or, on a line without a fetched row,
// appends a new row that the next apply inserts; deleting a row notes its
// delete. A panel without key columns notes nothing, and neither does one
// in query by form or filling its objects itself; a read-only one only
// marks the object.
#include "data/panels.h"

#include "controls/controls.h"
#include "shell/shell.h"

#include <vector>

namespace {

// The column and line of the object among the panel's bound objects.
bool find_bound(PanelRecord* panel, WORD object_id, int* column, int* line)
{
    PanelColumn* columns = panel_columns(panel);
    for (int c = 0; c < panel->column_count; ++c) {
        BoundObject* objects = column_objects(columns[c]);
        for (int k = 0; objects && k < columns[c].object_count; ++k) {
            if (objects[k].id == object_id) {
                *column = c;
                *line = k;
                return true;
            }
        }
    }
    return false;
}

void mark_changed(PanelRecord* panel, int column, int line)
{
    BoundObject* objects = column_objects(panel_columns(panel)[column]);
    if (objects)
        objects[line].flags = static_cast<WORD>((objects[line].flags | BOUND_CHANGED) & ~BOUND_UNCHANGED);
}

void raise_change_event(HWND form_window, int id, WORD event)
{
    if (PanelRecord* panel = find_panel(form_window, id))
        raise_panel_event(form_window, id, PanelName(*panel).text, PANEL_GROUP_CHANGES, event);
}

// A new line entry for the row: 0 when the row has an entry already.
int note_new_row(HWND form_window, int id, int row)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || find_pending_change(panel, row) || !add_pending_change(panel, ChangeKind::NewLine, row))
        return 0;
    raise_change_event(form_window, id, PANEL_ROW_ADDED);
    return 1;
}

// A row after the last, for a line that shows none: its number, 0 when
// the panel takes no new rows.
int append_new_row(HWND form_window, int id)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || (panel->options & PANEL_STOP_AT_LAST_ROW))
        return 0;
    int row = panel->row_count + 1;
    if (!note_new_row(form_window, id, row) || !(panel = find_panel(form_window, id)))
        return 0;
    // An empty row of the row table for the values taken in later.
    table_set_cell(form_window, object_index_of(form_window, panel->row_table), row, 1, "");
    if (panel->row_count++ == 0)
        panel->top_row = 1;
    return row;
}

// The master's link values set into the detail's line of the row, so that
// a new detail row carries its master's key.
void copy_master_values(HWND form_window, int id, int row)
{
    PanelRecord* panel = find_panel(form_window, id);
    PanelRecord* master = panel ? find_panel(panel->master_form_window, panel->master_id) : nullptr;
    int line = panel ? line_of_row(panel, row) : -1;
    if (!master || line < 0)
        return;
    std::vector<std::pair<BoundObject, std::string>> values;
    for (int pair = 0; pair < panel->link_count; ++pair) {
        const BoundObject* from = line_object(master, panel->master_link_columns[pair], line);
        const BoundObject* to = line_object(panel, panel->detail_link_columns[pair], line);
        if (from && to)
            values.emplace_back(*to, bound_object_value(master->form_window, *master, *from));
    }
    panel->state |= PANEL_FILLING;
    for (const auto& [object, value] : values)
        set_object_text(form_window, object.id, value);
    if ((panel = find_panel(form_window, id)) != nullptr)
        panel->state &= static_cast<WORD>(~PANEL_FILLING);
}

// Notes an update of the row, or turns its new line into an insert.
int note_row_changed(HWND form_window, int id, int row)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || panel->key_column_count == 0)
        return 0;
    int entry = find_pending_change(panel, row);
    if (entry) {
        auto kind = static_cast<ChangeKind>(pending_change(panel, entry)->operation);
        if (kind == ChangeKind::Update || kind == ChangeKind::Delete)
            return 1;
        if (kind == ChangeKind::NewLine) {
            raise_change_event(form_window, id, PANEL_ROW_CHANGED);
            if (!(panel = find_panel(form_window, id)) || !(entry = find_pending_change(panel, row)))
                return 0;
            pending_change(panel, entry)->operation = static_cast<WORD>(ChangeKind::Insert);
        }
        copy_master_values(form_window, id, row);
        if ((panel = find_panel(form_window, id)) != nullptr && (entry = find_pending_change(panel, row)) != 0)
            save_row_values(form_window, panel, entry, row);
        return 1;
    }
    raise_change_event(form_window, id, PANEL_ROW_CHANGED);
    if (!(panel = find_panel(form_window, id)) || !(entry = add_pending_change(panel, ChangeKind::Update, row)))
        return 0;
    save_row_values(form_window, panel, entry, row);
    return 1;
}

} // namespace

int note_bound_object_changed(WORD panel_id, HWND panel_window, WORD object_id, int evaluate)
{
    int id = static_cast<int16_t>(panel_id);
    if (!find_panel(panel_window, id))
        return 0;
    if (evaluate)
        run_evaluation_procedures(panel_window, nullptr);
    PanelRecord* panel = find_panel(panel_window, id);
    if (!panel)
        return 0;
    panel->state &= static_cast<WORD>(~PANEL_CLEARED);
    int column = 0;
    int line = 0;
    if ((panel->state & (PANEL_QUERY_MODE | PANEL_FILLING)) || !find_bound(panel, object_id, &column, &line))
        return 0;
    // A read-only panel notes no row but marks the object all the same: the
    // FORM commands' update tells by it the fields the user left alone.
    mark_changed(panel, column, line);
    if (panel->options & PANEL_READ_ONLY)
        return 0;
    if (column >= panel->table_column_count)
        return 1;
    const WORD* row_map = panel_row_map(panel);
    int row = row_map ? row_map[line] : NO_FETCHED_ROW;
    if (panel->top_row == 0 || row > panel->row_count) {
        if ((row = append_new_row(panel_window, id)) == 0 || !(panel = find_panel(panel_window, id)))
            return 0;
        if (WORD* map = panel_row_map(panel))
            map[line] = static_cast<WORD>(row);
    }
    int noted = note_row_changed(panel_window, id, row);
    if ((panel = find_panel(panel_window, id)) != nullptr)
        follow_pending_state(panel);
    return noted;
}

int note_row_deleted(HWND form_window, int id, int row)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || panel->key_column_count == 0)
        return 0;
    raise_change_event(form_window, id, PANEL_ROW_DELETED);
    if (!(panel = find_panel(form_window, id)))
        return 0;
    int entry = find_pending_change(panel, row);
    if (entry) {
        PendingChange* change = pending_change(panel, entry);
        if (change->operation == static_cast<WORD>(ChangeKind::Update)) {
            change->operation = static_cast<WORD>(ChangeKind::Delete);
            change->row = 0;
        } else {
            remove_pending_change(panel, entry);
        }
    } else if ((entry = add_pending_change(panel, ChangeKind::Delete, 0)) != 0) {
        save_row_values(form_window, panel, entry, row);
    }
    lower_later_rows(panel, row);
    follow_pending_state(panel);
    return 1;
}

int panel_delete_row(DWORD handle)
{
    HWND form_window = panel_form_of(handle);
    int id = panel_id_of(handle);
    PanelRecord* panel = reset_last_error(form_window, id);
    if (!panel)
        return 0;
    int row = panel->focused_object >= 0 ? panel_row_of_object(panel, static_cast<WORD>(panel->focused_object)) : 0;
    if ((panel->options & PANEL_NO_DELETE) || panel->row_count == 0 || row <= 0 || row > panel->row_count)
        return 0;
    note_row_deleted(form_window, id, row);
    if (!(panel = find_panel(form_window, id)))
        return 0;
    api_delete_item(form_window, API_OBJECT_ID(panel->row_table), static_cast<int16_t>(row));
    bool was_last = row == panel->row_count;
    --panel->row_count;
    if (was_last && panel->top_row == row && panel->top_row > 0)
        --panel->top_row;
    if (panel->row_count == 0) {
        panel->top_row = panel->has_rows = 0;
        clear_panel(form_window, id);
    } else {
        show_panel_rows(form_window, id);
    }
    return 1;
}
