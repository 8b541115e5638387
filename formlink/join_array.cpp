// The join array and what the designer asks of it: free entries, the
// chosen fields of each table window, the links' sources and relations,
// key marks and the visible part of a field list.
//
// Invariants: the array stays locked from start-up to the main form's
// close (designer().join_records); an entry is free when it is not in use,
// and free entries are reused before the array grows. Links form a forest:
// a table window has at most one source window, and no chain of links
// leads back to its start (the drop refuses both).
#include "designer_parts.h"

#include "win/dialogs.h"
#include "win/kernel_memory.h"

#include <cstring>
#include <string>

namespace {

constexpr char CHOSEN_FIELDS[] = "FORM_SELFIELDS_TEMP";

// The row of FORM_SELFIELDS_TEMP's column that holds the item, 0 when none.
int chosen_row(HWND area, int column, int item)
{
    std::string text = std::to_string(item);
    int rows = api_get_row_count(area, CHOSEN_FIELDS);
    for (int row = 1; row <= rows; ++row)
        if (table_cell(area, CHOSEN_FIELDS, row, column) == text)
            return row;
    return 0;
}

// The first join in use between the two windows in this direction.
const JoinRecord* join_from_to(HWND from, HWND to)
{
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (join->in_use && join->source_window == from && join->destination_window == to)
            return join;
    }
    return nullptr;
}

// Section 1 of PANEL_TABLE: the rows before its first "~~" row.
int section_one_rows(HWND area)
{
    int ends[3] = {};
    return definition_separators(area, ends) > 0 ? ends[0] - 1 : api_get_row_count(area, "PANEL_TABLE");
}

} // namespace

int field_item(HWND window, const std::string& text)
{
    HWND list = control_of(window, "ID_LIST");
    LRESULT found = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), pointer_to_lparam(text.c_str()));
    return found == LB_ERR ? 0 : static_cast<int>(found) + 1;
}

JoinRecord* join_at(int index)
{
    DesignerState& d = designer();
    return index >= 0 && index < d.join_capacity && d.join_records ? &d.join_records[index] : nullptr;
}

bool grow_join_array(int entries)
{
    DesignerState& d = designer();
    GlobalUnlock(d.join_array);
    HGLOBAL grown = GlobalReAlloc(d.join_array, static_cast<DWORD>(d.join_capacity + entries) * JOIN_RECORD_SIZE,
                                  GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown)
        d.join_array = grown;
    d.join_records = static_cast<JoinRecord*>(GlobalLock(d.join_array));
    if (!grown || !d.join_records) {
        MessageBeep(0);
        designer_error("Out of memory !");
        api_close(d.main_form);
        return false;
    }
    d.join_capacity += entries;
    return true;
}

int take_free_join()
{
    DesignerState& d = designer();
    for (int i = 0; i < d.join_capacity; ++i)
        if (!join_at(i)->in_use)
            return i;
    int first_new = d.join_capacity;
    return grow_join_array(JOIN_GROWTH) ? first_new : -1;
}

void add_selected_field(HWND window, int item)
{
    int column = find_table_window_row(window);
    HWND area = designer().design_area;
    if (column == 0 || chosen_row(area, column, item) != 0)
        return;
    int row = api_get_row_count(area, CHOSEN_FIELDS) + 1;
    api_set_value(area, CHOSEN_FIELDS, std::to_string(item).c_str(), static_cast<int16_t>(row),
                  static_cast<int16_t>(column));
}

void remove_selected_field(HWND window, int item)
{
    int column = find_table_window_row(window);
    HWND area = designer().design_area;
    if (column == 0)
        return;
    if (int row = chosen_row(area, column, item))
        api_set_value(area, CHOSEN_FIELDS, "", static_cast<int16_t>(row), static_cast<int16_t>(column));
}

void mark_link_fields()
{
    HWND area = designer().design_area;
    HWND main = designer().main_form;
    int counter = api_get_row_count(area, CHOSEN_FIELDS);
    int rows = section_one_rows(area);
    for (int row = 1; row <= rows; ++row) {
        std::string table = table_cell(area, "PANEL_TABLE", row, 2);
        int k = 0;
        for (int r = 1; r <= table_window_rows() && k == 0; ++r)
            if (table_cell(main, "HIDDEN_TABLE_FORM", r, 1) == table)
                k = r;
        HWND window = k ? table_window_of_row(k) : 0;
        if (!window)
            continue;
        std::string field = table_cell(area, "PANEL_TABLE", row, 3);
        int item = field_item(window, field);
        if (item == 0)
            item = field_item(window, field + KEY_MARK_SUFFIX);
        if (item != 0 && chosen_row(area, k, item) != 0)
            continue;
        ++counter;
        if (item != 0)
            api_set_value(area, CHOSEN_FIELDS, std::to_string(item).c_str(), static_cast<int16_t>(counter),
                          static_cast<int16_t>(k));
    }
}

HWND source_of_window(HWND window)
{
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (join->in_use && join->destination_window == window)
            return join->source_window;
    }
    return 0;
}

int join_exists(HWND from, HWND to) { return join_from_to(from, to) ? 1 : 0; }

// The link's relation is the one its button's join carries: a pair added
// to the link in the join selection keeps 0, and it may take a free entry
// before the button's. Without a button the first join's.
int join_relation(HWND from, HWND to)
{
    const JoinRecord* first = nullptr;
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (!join->in_use || join->source_window != from || join->destination_window != to)
            continue;
        if (join->has_button)
            return join->relation;
        if (!first)
            first = join;
    }
    return first ? first->relation : 0;
}

int is_root_window(HWND window) { return source_of_window(window) ? 0 : 1; }

int strip_key_mark(char* text)
{
    if (!ends_with_key_mark(text))
        return 0;
    std::string name = without_key_mark(text);
    std::memcpy(text, name.c_str(), name.size() + 1);
    return 1;
}

int last_visible_item(HWND form, const char* list)
{
    HWND control = control_of(form, list);
    int count = static_cast<int>(SendMessage(control, LB_GETCOUNT, 0, 0));
    RECT client{};
    GetClientRect(form, &client);
    for (int i = static_cast<int>(SendMessage(control, LB_GETTOPINDEX, 0, 0)); i < count; ++i) {
        RECT item{};
        SendMessage(control, LB_GETITEMRECT, static_cast<WPARAM>(i), pointer_to_lparam(&item));
        POINT bottom{0, static_cast<int16_t>(item.bottom)};
        ClientToScreen(control, &bottom);
        ScreenToClient(form, &bottom);
        if (bottom.y > client.bottom)
            return i;
    }
    return count;
}
