// The pending-change list of a panel: one heap-1 block of 8-byte entries,
// entry 0 a header whose second word is the count, entries 1 ... count the
// changes in the order they were noted. An entry's saved values are one
// heap-2 block of NUL-ended texts: the key columns' values in key order,
// then every table column's, as the row held them when they were saved.
//
// Invariant: state bit 2 is set exactly while the list has entries, and a
// saved block always holds key count + table column count texts.
#include "data/panels.h"

#include "controls/controls.h"

#include <cstring>

namespace {

constexpr DWORD ENTRY_SIZE = sizeof(PendingChange);

// The header and entries, nullptr without a list; *count the entries.
PendingChange* list_of(PanelRecord* panel, int* count)
{
    *count = 0;
    auto* header = static_cast<PendingChange*>(far_to_native(panel->pending_list, ENTRY_SIZE));
    if (!header)
        return nullptr;
    auto* entries = static_cast<PendingChange*>(far_to_native(panel->pending_list, (header->row + 1) * ENTRY_SIZE));
    if (entries)
        *count = header->row;
    return entries;
}

} // namespace

int pending_count(PanelRecord* panel)
{
    int count = 0;
    list_of(panel, &count);
    return count;
}

PendingChange* pending_change(PanelRecord* panel, int entry)
{
    int count = 0;
    PendingChange* entries = list_of(panel, &count);
    return entries && entry >= 1 && entry <= count ? &entries[entry] : nullptr;
}

int find_pending_change(PanelRecord* panel, int row)
{
    int count = 0;
    PendingChange* entries = list_of(panel, &count);
    for (int n = 1; entries && n <= count; ++n) {
        if (entries[n].row == row && entries[n].operation != static_cast<WORD>(ChangeKind::Delete))
            return n;
    }
    return 0;
}

int add_pending_change(PanelRecord* panel, ChangeKind kind, int row)
{
    int count = pending_count(panel);
    DWORD bytes = (count + 2) * ENTRY_SIZE;
    if (bytes > 0xFFFF)
        return 0;
    FarPtr list = panel->pending_list ? main_heap_realloc(panel->pending_list, static_cast<WORD>(bytes))
                                      : main_heap_alloc(static_cast<WORD>(bytes));
    auto* entries = static_cast<PendingChange*>(far_to_native(list, bytes));
    if (!entries)
        return 0;
    panel->pending_list = list;
    entries[count + 1] = PendingChange{static_cast<WORD>(kind), static_cast<WORD>(row), 0};
    entries[0].row = static_cast<WORD>(count + 1);
    panel->state |= PANEL_CHANGES_PENDING;
    return count + 1;
}

void remove_pending_change(PanelRecord* panel, int entry)
{
    int count = 0;
    PendingChange* entries = list_of(panel, &count);
    if (!entries || entry < 1 || entry > count)
        return;
    if (entries[entry].saved)
        aux_heap_free(entries[entry].saved);
    std::memmove(&entries[entry], &entries[entry + 1], (count - entry) * ENTRY_SIZE);
    entries[0].row = static_cast<WORD>(count - 1);
    follow_pending_state(panel);
}

void lower_later_rows(PanelRecord* panel, int row)
{
    int count = 0;
    PendingChange* entries = list_of(panel, &count);
    for (int n = 1; entries && n <= count; ++n) {
        if (entries[n].row > row)
            --entries[n].row;
    }
}

void free_pending_changes(PanelRecord* panel)
{
    int count = 0;
    PendingChange* entries = list_of(panel, &count);
    for (int n = 1; entries && n <= count; ++n) {
        if (entries[n].saved)
            aux_heap_free(entries[n].saved);
    }
    if (panel->pending_list)
        main_heap_free(panel->pending_list);
    panel->pending_list = 0;
    panel->state &= static_cast<WORD>(~PANEL_CHANGES_PENDING);
}

void follow_pending_state(PanelRecord* panel)
{
    if (pending_count(panel) > 0)
        panel->state |= PANEL_CHANGES_PENDING;
    else
        panel->state &= static_cast<WORD>(~PANEL_CHANGES_PENDING);
}

bool save_row_values(HWND form_window, PanelRecord* panel, int entry, int row)
{
    PendingChange* change = pending_change(panel, entry);
    if (!change)
        return false;
    int rows = object_index_of(form_window, panel->row_table);
    std::string packed;
    for (int k = 0; k < panel->key_column_count; ++k)
        packed.append(table_cell_text(form_window, rows, row, panel->key_columns[k] + 1)).push_back('\0');
    for (int c = 0; c < panel->table_column_count; ++c)
        packed.append(table_cell_text(form_window, rows, row, c + 1)).push_back('\0');
    if (packed.size() > 0xFFFF)
        return false;
    FarPtr saved = aux_heap_alloc(static_cast<WORD>(packed.size()));
    void* bytes = far_to_native(saved, static_cast<DWORD>(packed.size()));
    if (!bytes)
        return false;
    std::memcpy(bytes, packed.data(), packed.size());
    if (change->saved)
        aux_heap_free(change->saved);
    change->saved = saved;
    return true;
}

std::vector<std::string> saved_values(PanelRecord* panel, int entry)
{
    int texts = panel->key_column_count + panel->table_column_count;
    std::vector<std::string> values(static_cast<size_t>(texts));
    PendingChange* change = pending_change(panel, entry);
    const char* at = change ? static_cast<const char*>(far_to_native(change->saved, 1)) : nullptr;
    for (int n = 0; at && n < texts; ++n) {
        values[static_cast<size_t>(n)] = at;
        at += std::strlen(at) + 1;
    }
    return values;
}
