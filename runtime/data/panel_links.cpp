// Master and detail links between panels, lookups, and the simple property
// operations of a panel. A handle that names no live panel makes each of
// them answer 0 (PanelFree answers 1).
#include "data/panels.h"

#include "native_api.h"
#include "shell/shell.h"

#include <cstring>

namespace {

// Ties a detail panel to a master by pairs of column indexes and records the tie on both sides:
// the detail holds the master's window, id and column pairs, the master holds the detail's handle
// in its list. Both sides have to change together, so linking first undoes the detail's earlier
// tie and writes the new one after its checks have passed. A lookup is spread over parallel arrays
// that share one slot number. The simple property calls turn the handle into a record and read or
// set a field there.
constexpr int FORM_LOOKUP_SESSION = 1;

// The table-column indexes of a list's names; names that match none are
// skipped. -1 when the list has more than MAX_LINK_PAIRS names that match.
int parse_link_columns(PanelRecord* panel, const char* list, WORD* indexes)
{
    int count = 0;
    for_each_listed_column(list, [&](const char* name) {
        int column = find_table_column(panel, name);
        // Once count is -1 it stays so: the remaining names are passed over and cannot turn the
        // failure back into a valid count.
        if (column < 0 || count < 0)
            return;
        if (count == MAX_LINK_PAIRS) {
            count = -1;
            return;
        }
        indexes[count++] = static_cast<WORD>(column);
    });
    return count;
}

// Removes the detail's handle from the master's list (the entries behind
// it move up); false when the master no longer exists.
bool remove_detail(const PanelRecord& detail)
{
    PanelRecord* master = find_panel(detail.master_form_window, detail.master_id);
    if (!master)
        return false;
    DWORD handle = panel_handle(detail.form_window, detail.id);
    int kept = 0;
    for (int i = 0; i < master->detail_count; ++i) {
        // Entries are moved down in place, which works because kept never runs ahead of i. Of
        // three handles with the second removed, the third moves to index 1 and the count becomes
        // 2.
        if (master->details[i] != handle)
            master->details[kept++] = master->details[i];
    }
    master->detail_count = static_cast<WORD>(kept);
    return true;
}

// A negative master_id is what marks a panel as having no master. A display_mode of -1 is not
// above 0, so once the panel is linked again its requests carry the link conditions.
void reset_link(PanelRecord* detail)
{
    detail->link_count = 0;
    detail->display_mode = -1;
    detail->display_table = -1;
    detail->master_form_window = 0;
    detail->master_id = -1;
}

// Null counts as empty text, and longer text is cut to PANEL_CONDITION_SIZE - 1 characters, so out
// needs room for PANEL_CONDITION_SIZE with the terminator.
void copy_limited(char* out, const char* text)
{
    size_t length = strnlen(text ? text : "", PANEL_CONDITION_SIZE - 1);
    std::memcpy(out, text ? text : "", length);
    out[length] = '\0';
}

bool is_quote(char c) { return c == '"' || c == '\''; }

} // namespace

int panel_link(DWORD master_handle, DWORD detail_handle, const char* master_columns, const char* detail_columns)
{
    // The low word of a handle is the panel id, read as signed so that 0xFFFF becomes -1 and is
    // refused. Equal ids are refused even when the handles name different forms.
    auto master_id = static_cast<int16_t>(LOWORD(master_handle));
    auto detail_id = static_cast<int16_t>(LOWORD(detail_handle));
    if (master_id == detail_id || master_id < 0 || detail_id < 0)
        return 0;
    PanelRecord* master = find_panel_by_handle(master_handle);
    PanelRecord* detail = find_panel_by_handle(detail_handle);
    if (!master || !detail)
        return 0;
    // This has to come before reset_link, because remove_detail finds the old master through the
    // fields that reset_link wipes. From there on the earlier link is gone, even if the new one is
    // refused below.
    if (detail->master_id >= 0)
        remove_detail(*detail);
    reset_link(detail);
    WORD master_indexes[MAX_LINK_PAIRS];
    WORD detail_indexes[MAX_LINK_PAIRS];
    int master_count = parse_link_columns(master, master_columns, master_indexes);
    int detail_count = parse_link_columns(detail, detail_columns, detail_indexes);
    // A name that was skipped on one side only makes the counts differ, so the link is refused
    // instead of pairing the wrong columns.
    if (master_count <= 0 || master_count != detail_count || master->detail_count >= MAX_DETAILS)
        return 0;
    detail->link_count = static_cast<WORD>(master_count);
    std::memcpy(detail->master_link_columns, master_indexes, sizeof(WORD) * master_count);
    std::memcpy(detail->detail_link_columns, detail_indexes, sizeof(WORD) * master_count);
    detail->master_form_window = master->form_window;
    detail->master_id = master->id;
    master->details[master->detail_count++] = detail_handle;
    return 1;
}

int panel_link_display(DWORD master_handle, DWORD detail_handle, const char* master_columns,
                       const char* detail_columns, int display_mode, const char* table_object)
{
    if (!panel_link(master_handle, detail_handle, master_columns, detail_columns))
        return 0;
    PanelRecord* detail = find_panel_by_handle(detail_handle);
    HWND form_window = detail->form_window;
    int detail_id = detail->id;
    detail->display_mode = static_cast<int16_t>(display_mode);
    WORD kind = 0;
    int index = find_object_by_name(form_window, table_object, &kind, nullptr);
    // A name that is not found, or that belongs to another kind of object, leaves the detail on
    // its present row table, and the call still answers 1.
    if (index >= 0 && kind == static_cast<WORD>(ObjectKind::Table)) {
        // The id is kept rather than the index, since the removal below takes a record out of the
        // same form.
        auto table_id = static_cast<int16_t>(object_id_at(form_window_record(form_window), index));
        if (detail->created_objects & CREATED_ROWS) {
            WORD old_rows = static_cast<WORD>(detail->row_table);
            detail->created_objects &= static_cast<WORD>(~CREATED_ROWS);
            remove_object_record(form_window, old_rows);
            detail = find_panel(form_window, detail_id);
        }
        detail->display_table = table_id;
        detail->row_table = table_id;
    }
    if (display_mode == DISPLAY_ONCE) {
        request_panel(form_window, detail_id);
    } else if (display_mode == DISPLAY_TABLE_ROWS) {
        // The rows already in the table are taken over without running a statement: a table of 12
        // rows gives row_count 12 and top row 1.
        int rows = api_get_row_count(form_window, API_OBJECT_ID(detail->row_table));
        detail->row_count = static_cast<WORD>(rows > 0 ? rows : 0);
        detail->top_row = detail->has_rows = rows > 0 ? 1 : 0;
    }
    return 1;
}

int panel_unlink(DWORD handle)
{
    if (LOWORD(handle) & 0x8000)
        return 0;
    PanelRecord* panel = find_panel_by_handle(handle);
    if (!panel)
        return 0;
    int result = 1;
    // A master that no longer exists turns the answer to 0, yet the detail's own side of the link
    // is cleared all the same.
    if (panel->master_id >= 0 && !remove_detail(*panel))
        result = 0;
    panel->link_count = 0;
    panel->master_form_window = 0;
    panel->master_id = -1;
    return result;
}

int panel_add_lookup(DWORD handle, int session, const char* filter_column, const char* target,
                     const char* statement)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    if (!panel || !statement || !statement[0] || panel->lookup_count >= MAX_LOOKUPS)
        return 0;
    HWND form_window = panel->form_window;
    int index = find_object_by_name(form_window, target, nullptr, nullptr);
    if (index < 0)
        return 0;
    int filter = -1;
    // Without a filter column the stored index is -1; a name that is given but matches no column
    // refuses the lookup.
    if (filter_column && filter_column[0] && (filter = find_table_column(panel, filter_column)) < 0)
        return 0;
    const char* text = statement;
    size_t length = std::strlen(text);
    // An opening quote is dropped, and then a closing one if there is one: 'abc' goes from length
    // 5 to 4 to 3. A lone quote leaves length 0, which the length test keeps from reading before
    // the text.
    if (is_quote(text[0])) {
        ++text;
        --length;
        if (length > 0 && is_quote(text[length - 1]))
            --length;
    }
    // The extra zeroed byte is the terminator, as the copy below brings none.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length + 1));
    if (!copy)
        return 0;
    {
        LockedBlock<char> out(copy);
        std::memcpy(out.get(), text, length);
    }
    int slot = panel->lookup_count;
    panel->lookup_targets[slot] = static_cast<WORD>(object_id_at(form_window_record(form_window), index));
    panel->lookup_sessions[slot] = static_cast<WORD>(session > 0 ? session : 0);
    panel->lookup_texts[slot] = copy;
    panel->lookup_filter_columns[slot] = static_cast<int16_t>(filter);
    // Raised last, so that each refusal above leaves the list of lookups as it was.
    ++panel->lookup_count;
    return 1;
}

int form_add_lookup(HWND form_window, const char* filter_column, const char* target, const char* statement)
{
    return panel_add_lookup(panel_handle(form_window, FORM_PANEL_ID), FORM_LOOKUP_SESSION, filter_column, target,
                            statement);
}

int form_row_count(HWND form_window) { return panel_row_count(panel_handle(form_window, FORM_PANEL_ID)); }

int panel_free(DWORD handle)
{
    free_panel(HIWORD(handle), static_cast<int16_t>(LOWORD(handle)), 1);
    return 1;
}

int panel_row_count(DWORD handle)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    return panel ? panel->row_count : 0;
}

int panel_current_row(DWORD handle)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    if (!panel || panel->focused_object < 0)
        return 0;
    int row = panel_row_of_object(panel, static_cast<WORD>(panel->focused_object));
    // Empty lines carry NO_FETCHED_ROW plus their line number, so the comparison has to cover the
    // whole range above it, not one value.
    return row >= NO_FETCHED_ROW ? -1 : row;
}

// build_panel_request reads this text at its next run, while panel_form_request does not use it.
// Null or empty text takes the condition away.
int panel_set_where(DWORD handle, const char* text)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    if (panel)
        copy_limited(panel->where_text, text);
    return panel ? 1 : 0;
}

int panel_set_order_by(DWORD handle, const char* text)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    if (panel)
        copy_limited(panel->order_by_text, text);
    return panel ? 1 : 0;
}

// Without a panel, out still receives an empty string.
void panel_get_where(DWORD handle, char* out)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    copy_limited(out, panel ? panel->where_text : "");
}

void panel_get_order_by(DWORD handle, char* out)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    copy_limited(out, panel ? panel->order_by_text : "");
}

LONG panel_last_error(DWORD handle)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    return panel ? panel->last_error : 0;
}

int panel_state(DWORD handle)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    return panel ? panel->state : 0;
}

int panel_set_options(DWORD handle, int options)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    if (!panel)
        return 0;
    auto bits = static_cast<WORD>(options);
    // When both bits are given, PANEL_APPLY_ON_LEAVE wins. The result replaces the earlier options
    // as a whole.
    if ((bits & PANEL_APPLY_ON_LEAVE) && (bits & PANEL_EXPLICIT_APPLY))
        bits &= static_cast<WORD>(~PANEL_EXPLICIT_APPLY);
    panel->options = bits;
    return 1;
}

int panel_cancel(DWORD handle)
{
    PanelRecord* panel = find_panel_by_handle(handle);
    if (!panel)
        return 0;
    panel->veto = 1;
    return 1;
}
