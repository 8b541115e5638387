// Applying a panel's pending changes: each entry becomes its UPDATE, INSERT
// or DELETE on the update session, between a before event that may veto it
// and an after event; an entry that is vetoed, refused, changed meanwhile
// by another session (option 0x200), failed or matched no row is undone, so that the rows
// show what the database holds. An inserted row, and under option 0x200 an
// updated one, is read back after its statement. Mode 3 undoes every entry and sends no
// change. A panel with option 2 applies only when PanelApply asks, and
// reverts otherwise.
//
// The user sees an undone change go, also when the apply is the panel's
// own (a new page, a row left): a value refused beeps, a row changed or
// gone meanwhile has its box, and the apply's first statement that the
// database refused is told once, in the session's words.
#include "data/panels.h"

#include "controls/controls.h"
#include "shell/shell.h"

#include <string>
#include <vector>

namespace {

// An apply runs the panel object's handlers, which may apply again; the
// nested apply leaves the list to the one running.
bool s_applying = false;

struct ApplyingGuard {
    ApplyingGuard() { s_applying = true; }
    ~ApplyingGuard() { s_applying = false; }
};

struct Statement {
    WORD before;
    WORD after;
};

Statement events_of(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Update: return {PANEL_BEFORE_UPDATE, PANEL_AFTER_UPDATE};
    case ChangeKind::Insert: return {PANEL_BEFORE_INSERT, PANEL_AFTER_INSERT};
    case ChangeKind::Delete: return {PANEL_BEFORE_DELETE, PANEL_AFTER_DELETE};
    case ChangeKind::NewLine: break;
    }
    return {0, 0};
}

// Runs the statement on the update session into the work table: the
// session's status afterwards.
LONG run_on_update_session(HWND form_window, int id, const std::string& statement)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return 0;
    set_object_text(form_window, panel->request_object, statement);
    return run_request_object(form_window, *panel, panel->update_session, panel->work_table, 0);
}

// Reads the row of the saved keys into the work table: false when the
// session fails or finds none.
bool read_by_keys(HWND form_window, int id, const std::vector<std::string>& saved)
{
    PanelRecord* panel = find_panel(form_window, id);
    std::string select;
    if (!panel || !build_select_by_keys(panel, saved, &select) || run_on_update_session(form_window, id, select) != 0)
        return false;
    return (panel = find_panel(form_window, id)) != nullptr &&
           api_get_row_count(form_window, API_OBJECT_ID(panel->work_table)) > 0;
}

// The row leaves the row table; the rows of later entries move up with it.
void remove_row(HWND form_window, int id, int row)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || row < 1)
        return;
    if (row <= api_get_row_count(form_window, API_OBJECT_ID(panel->row_table)))
        api_delete_item(form_window, API_OBJECT_ID(panel->row_table), static_cast<int16_t>(row));
    if (row <= panel->row_count)
        --panel->row_count;
    lower_later_rows(panel, row);
    if (panel->row_count == 0)
        panel->top_row = panel->has_rows = 0;
    else if (panel->top_row > panel->row_count + 1)
        panel->top_row = panel->row_count;
}

void restore_saved_row(HWND form_window, PanelRecord* panel, const std::vector<std::string>& saved, int row)
{
    int rows = object_index_of(form_window, panel->row_table);
    for (int c = 0; c < panel->table_column_count; ++c) {
        size_t at = static_cast<size_t>(panel->key_column_count + c);
        if (at < saved.size())
            table_set_cell(form_window, rows, row, c + 1, saved[at].c_str());
    }
}

void undo(HWND form_window, int id, ChangeKind kind, int row, const std::vector<std::string>& saved)
{
    switch (kind) {
    case ChangeKind::Update:
        // A row its keys no longer find gets back the values it was fetched
        // with, so that the edits disappear all the same.
        if (read_by_keys(form_window, id, saved))
            copy_work_row(form_window, find_panel(form_window, id), row);
        else if (PanelRecord* panel = find_panel(form_window, id))
            restore_saved_row(form_window, panel, saved, row);
        return;
    case ChangeKind::Insert:
    case ChangeKind::NewLine: remove_row(form_window, id, row); return;
    case ChangeKind::Delete: {
        // The row comes back after the last, as its keys find it, or, when
        // they find none (a key the session cannot write back, a lost
        // connection), with the values it was fetched with: the delete did
        // not happen, so the row stays in view.
        bool found = read_by_keys(form_window, id, saved);
        PanelRecord* panel = find_panel(form_window, id);
        if (!panel)
            return;
        if (found)
            copy_work_row(form_window, panel, panel->row_count + 1);
        else
            restore_saved_row(form_window, panel, saved, panel->row_count + 1);
        if (panel->row_count++ == 0)
            panel->top_row = panel->has_rows = 1;
        return;
    }
    }
}

// 1 when the row still holds the saved values, 0 when another session
// changed it, -1 when it is gone or cannot be read.
int check_concurrent_change(HWND form_window, int id, const std::vector<std::string>& saved)
{
    PanelRecord* panel = find_panel(form_window, id);
    std::string kept = object_text(form_window, panel->request_object);
    bool found = read_by_keys(form_window, id, saved);
    if (!(panel = find_panel(form_window, id)))
        return -1;
    set_object_text(form_window, panel->request_object, kept);
    if (!found)
        return ROW_GONE;
    int work = object_index_of(form_window, panel->work_table);
    for (int c = 0; c < panel->table_column_count; ++c) {
        if (table_cell_text(form_window, work, 1, c + 1) != saved[static_cast<size_t>(panel->key_column_count + c)])
            return 0;
    }
    return 1;
}

// The entry's statement: false when a value is refused; an empty statement
// for an insert without values.
bool build_statement(HWND form_window, PanelRecord* panel, ChangeKind kind, int row,
                     const std::vector<std::string>& saved, std::string* statement)
{
    std::string condition;
    switch (kind) {
    case ChangeKind::Update:
        return build_update(form_window, panel, row, saved, statement) &&
               build_key_condition(panel, saved, true, &condition) && (*statement += condition, true);
    case ChangeKind::Insert: return build_insert(form_window, panel, row, statement);
    case ChangeKind::Delete:
        *statement = "delete from " + table_name(panel) + " ";
        return build_key_condition(panel, saved, true, &condition) && (*statement += condition, true);
    case ChangeKind::NewLine: break;
    }
    return false;
}

// Tells the user of a row that another application changed or deleted.
void tell_concurrent_change(int row, int result)
{
    MessageBeep(0);
    MessageBox(0, concurrent_change_text(row, result).c_str(), nullptr, MB_OK | MB_TASKMODAL);
}

// Applies entry n: false when it failed. A statement the database refused
// leaves its words in `refusal` when it holds none.
bool apply_entry(HWND form_window, int id, int n, int mode, std::string* refusal)
{
    PanelRecord* panel = find_panel(form_window, id);
    PendingChange entry = *pending_change(panel, n);
    auto kind = static_cast<ChangeKind>(entry.operation);
    int row = entry.row;
    if (kind == ChangeKind::NewLine) {
        remove_row(form_window, id, row);
        return true;
    }
    std::vector<std::string> saved = saved_values(panel, n);
    std::string statement;
    if (!build_statement(form_window, panel, kind, row, saved, &statement)) {
        MessageBeep(0);
        keep_first_error(form_window, id, PANEL_VALUE_NOT_A_NUMBER);
        undo(form_window, id, kind, row, saved);
        return false;
    }
    if (kind == ChangeKind::Insert) {
        if (statement.empty()) {
            remove_row(form_window, id, row);
            return true;
        }
        // The new row is read back by its new key values.
        save_row_values(form_window, panel, n, row);
        saved = saved_values(panel, n);
    }
    set_object_text(form_window, panel->request_object, statement);
    if (mode == PANEL_MODE_REVERT) {
        undo(form_window, id, kind, row, saved);
        return true;
    }
    Statement events = events_of(kind);
    if (!raise_panel_event(form_window, id, PanelName(*panel).text, PANEL_GROUP_DATA, events.before)) {
        undo(form_window, id, kind, row, saved);
        return true;
    }
    bool applied = true;
    if (!(panel = find_panel(form_window, id)))
        return false;
    int unchanged = 1;
    if (kind == ChangeKind::Update && (panel->options & PANEL_CHECK_CONCURRENT))
        unchanged = check_concurrent_change(form_window, id, saved);
    if (unchanged <= 0) {
        tell_concurrent_change(row, unchanged);
        undo(form_window, id, kind, row, saved);
        // The update was refused: the apply must not report success.
        applied = false;
    } else if (LONG error = run_on_update_session(form_window, id, statement); error != 0) {
        keep_first_error(form_window, id, error);
        if (refusal->empty() && (panel = find_panel(form_window, id)) != nullptr)
            *refusal = session_refusal(form_window, panel->update_session);
        undo(form_window, id, kind, row, saved);
        applied = false;
    } else if (kind != ChangeKind::Insert && (panel = find_panel(form_window, id)) != nullptr &&
               !statement_changed_a_row(form_window, id, panel->update_session)) {
        tell_concurrent_change(row, ROW_GONE);
        undo(form_window, id, kind, row, saved);
        applied = false;
    } else if (kind == ChangeKind::Insert && read_by_keys(form_window, id, saved)) {
        copy_work_row(form_window, find_panel(form_window, id), row);
    } else if (kind == ChangeKind::Update && (panel = find_panel(form_window, id)) != nullptr &&
               (panel->options & PANEL_CHECK_CONCURRENT)) {
        // The row is read back by its new key values: the next check of
        // this row compares the database with what it holds (11 for a
        // typed 011), not with the text typed.
        save_row_values(form_window, panel, n, row);
        if ((panel = find_panel(form_window, id)) != nullptr && read_by_keys(form_window, id, saved_values(panel, n)))
            copy_work_row(form_window, find_panel(form_window, id), row);
    }
    if ((panel = find_panel(form_window, id)) != nullptr)
        raise_panel_event(form_window, id, PanelName(*panel).text, PANEL_GROUP_DATA, events.after);
    return applied;
}

// The edited values of every shown line whose row has an update or an
// insert entry, into the row table.
void take_pending_values(HWND form_window, int id)
{
    PanelRecord* panel = find_panel(form_window, id);
    const WORD* row_map = panel ? panel_row_map(panel) : nullptr;
    if (!row_map || panel->top_row == 0)
        return;
    std::vector<WORD> rows(row_map, row_map + panel->visible_rows);
    for (WORD row : rows) {
        panel = find_panel(form_window, id);
        int entry = panel && row <= panel->row_count ? find_pending_change(panel, row) : 0;
        if (!entry)
            continue;
        auto kind = static_cast<ChangeKind>(pending_change(panel, entry)->operation);
        if (kind == ChangeKind::Update || kind == ChangeKind::Insert)
            take_line_values(form_window, id, row, kind == ChangeKind::Update);
    }
}

int mode_of(const PanelRecord& panel) { return panel.apply_mode == PANEL_NO_APPLY ? 0 : panel.apply_mode; }

void apply_tree(HWND form_window, int id, int mode, int depth)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || depth > MAX_DETAIL_DEPTH)
        return;
    std::vector<DWORD> details(panel->details, panel->details + panel->detail_count);
    for (DWORD detail : details)
        apply_tree(panel_form_of(detail), panel_id_of(detail), mode, depth + 1);
    apply_panel_changes(form_window, id, mode, 1);
}

void set_apply_modes(HWND form_window, int id, int mode, int depth)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || depth > MAX_DETAIL_DEPTH)
        return;
    panel->apply_mode = static_cast<int16_t>(mode);
    std::vector<DWORD> details(panel->details, panel->details + panel->detail_count);
    for (DWORD detail : details)
        set_apply_modes(panel_form_of(detail), panel_id_of(detail), mode, depth + 1);
}

} // namespace

int apply_panel_changes(HWND form_window, int id, int mode, int take_values_first)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || panel->key_column_count == 0)
        return 0;
    if (take_values_first)
        take_pending_values(form_window, id);
    if (!(panel = find_panel(form_window, id)) || pending_count(panel) == 0 || s_applying)
        return 1;
    if (panel->apply_mode == PANEL_NO_APPLY && (panel->options & PANEL_EXPLICIT_APPLY) && mode != PANEL_MODE_REVERT)
        return 1;
    ApplyingGuard guard;
    TabDataSeparator separator;
    bool failed = false;
    std::string refusal;
    for (int n = 1; (panel = find_panel(form_window, id)) != nullptr && n <= pending_count(panel); ++n)
        failed = !apply_entry(form_window, id, n, mode, &refusal) || failed;
    if (panel)
        free_pending_changes(panel);
    if (!refusal.empty()) {
        MessageBeep(0);
        MessageBox(0, refusal.c_str(), nullptr, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    }
    return failed ? 0 : 1;
}

void take_changes_and_apply(HWND form_window, int id)
{
    take_pending_values(form_window, id);
    if (PanelRecord* panel = find_panel(form_window, id))
        apply_panel_changes(form_window, id, mode_of(*panel), 0);
}

void apply_before_request(HWND form_window, int id)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return;
    if (panel->options & PANEL_EXPLICIT_APPLY)
        clear_panel(form_window, id);
    else
        apply_tree(form_window, id, mode_of(*panel), 0);
}

void apply_on_leave(HWND form_window, int id)
{
    PanelRecord* panel = find_panel(form_window, id);
    // In query by form the objects hold the conditions being typed and no
    // change is noted: showing the (cleared) rows would wipe the conditions
    // as the user leaves them for the button that runs the request.
    if (!panel || (panel->state & PANEL_QUERY_MODE))
        return;
    if (pending_count(panel) > 0) {
        apply_panel_changes(form_window, id, 0, 1);
    } else {
        std::vector<DWORD> details(panel->details, panel->details + panel->detail_count);
        for (DWORD detail : details) {
            PanelRecord* record = find_panel(panel_form_of(detail), panel_id_of(detail));
            if (record && pending_count(record) > 0) {
                apply_panel_changes(panel_form_of(detail), panel_id_of(detail), 0, 1);
                break;
            }
        }
    }
    show_panel_rows(form_window, id);
}

int panel_apply(DWORD handle, int mode)
{
    HWND form_window = panel_form_of(handle);
    int id = panel_id_of(handle);
    if (!begin_panel_operation(form_window, id))
        return 0;
    set_apply_modes(form_window, id, mode, 0);
    int result = apply_panel_changes(form_window, id, mode, 1);
    show_panel_rows(form_window, id);
    set_apply_modes(form_window, id, PANEL_NO_APPLY, 0);
    return result;
}
