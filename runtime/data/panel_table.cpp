// The program-wide panel table and freeing panels. The table is one movable
// zero-filled global block of 150 far pointers to panel records (null: a
// free slot), made at the first PanelAccess and kept to the end of the
// program; every form window with panels holds its handle in its panel word.
#include "data/panels.h"

#include "native_api.h"
#include "shell/shell.h"

#include <cstring>

namespace {

// The handle is 0 until ensure_panel_table allocates the block. The lookups and slot changes below
// lock it anew on each call and keep no pointer to the slots afterwards.
HGLOBAL s_panel_table = 0;

using TableLock = LockedBlock<FarPtr>;

bool has_state_block(HWND form_window) { return form_window && form_state_block(form_window) != 0; }

void set_panel_word(HWND form_window, WORD value)
{
    if (LockedBlock<FormWindowState> state(form_state_block(form_window)); state)
        state->panels_attached = value;
}

// The slot of (form window, id), -1 when none.
int slot_of(const FarPtr* slots, HWND form_window, int id)
{
    // Freed slots leave holes, so the search runs past null entries to the end of the table.
    for (int slot = 0; slot < PANEL_SLOTS; ++slot) {
        PanelRecord* panel = panel_at(slots[slot]);
        if (panel && panel->form_window == form_window && panel->id == id)
            return slot;
    }
    return -1;
}

// Removes the hidden object when the panel made it.
void remove_created(HWND form_window, PanelRecord* panel, int16_t* id, WORD bit)
{
    // An object the panel did not make stays in the form; the record merely forgets its id.
    // Clearing the bit afterwards keeps a second call from removing anything.
    if ((panel->created_objects & bit) && *id > 0)
        remove_object_record(form_window, static_cast<WORD>(*id));
    panel->created_objects &= static_cast<WORD>(~bit);
    *id = -1;
}

// Frees what the record owns but not the record itself, and zeroes each handle or count as it
// goes, so that nothing left in the record leads to freed memory.
void release_contents(HWND form_window, PanelRecord* panel)
{
    DWORD handle = panel_handle(form_window, panel->id);
    PanelColumn* columns = panel_columns(panel);
    for (int c = 0; c < panel->column_count; ++c) {
        const auto* objects = static_cast<const BoundObject*>(
            far_to_native(columns[c].objects, columns[c].object_count * sizeof(BoundObject)));
        for (int k = 0; objects && k < columns[c].object_count; ++k) {
            FormObject object{};
            int index = find_object_index(form_window_record(form_window), objects[k].id);
            // An object may carry another panel's link by now, so the link is cleared only while
            // it still equals this panel's handle.
            if (index >= 0 && copy_form_object(form_window, index, &object) && object.panel_link == handle)
                set_object_panel(form_window, objects[k].id, 0);
        }
        // Freed only after the loop above, which reads the object ids from this block.
        if (columns[c].objects)
            aux_heap_free(columns[c].objects);
        columns[c].objects = 0;
    }
    free_pending_changes(panel);
    if (panel->last_request)
        GlobalFree(panel->last_request);
    panel->last_request = 0;
    for (int i = 0; i < panel->lookup_count; ++i) {
        if (panel->lookup_texts[i])
            GlobalFree(panel->lookup_texts[i]);
    }
    panel->lookup_count = 0;
    if (panel->row_map)
        aux_heap_free(panel->row_map);
    panel->row_map = 0;
}

} // namespace

PanelRecord* panel_at(FarPtr record)
{
    return record ? static_cast<PanelRecord*>(far_to_native(record, sizeof(PanelRecord))) : nullptr;
}

FarPtr panel_far(const PanelRecord* panel) { return panel ? native_to_far(panel) : 0; }

BOOL ensure_panel_table(HWND form_window)
{
    if (!s_panel_table)
        s_panel_table = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, PANEL_SLOTS * sizeof(FarPtr));
    if (!s_panel_table)
        return FALSE;
    // Written on every call, not just the one that allocates, so that each further form window
    // receives the handle too.
    set_panel_word(form_window, s_panel_table);
    return TRUE;
}

PanelRecord* find_panel(HWND form_window, int id)
{
    if (!has_state_block(form_window) || id < 0 || !s_panel_table)
        return nullptr;
    TableLock slots(s_panel_table);
    if (!slots)
        return nullptr;
    int slot = slot_of(slots.get(), form_window, id);
    // The lock covers the slots alone; the record is a separate heap block, so the pointer stays
    // usable after the lock ends, until free_panel frees the record.
    return slot < 0 ? nullptr : panel_at(slots.get()[slot]);
}

PanelRecord* find_panel_by_handle(DWORD handle)
{
    // The high word is the form window and the low word the id. The signed cast turns 0xFFFF into
    // -1, which find_panel rejects, instead of 65535.
    return find_panel(HIWORD(handle), static_cast<int16_t>(LOWORD(handle)));
}

// A null record clears the panel's slot and gives 1 even when there was none. Otherwise the record
// goes into the first free slot, without a check for an equal id; 0 means it was not stored.
int set_panel_slot(HWND form_window, int id, FarPtr record)
{
    if (!has_state_block(form_window) || !s_panel_table)
        return 0;
    TableLock slots(s_panel_table);
    if (!slots)
        return 0;
    if (!record) {
        int slot = slot_of(slots.get(), form_window, id);
        if (slot >= 0)
            slots.get()[slot] = 0;
        return 1;
    }
    for (int slot = 0; slot < PANEL_SLOTS; ++slot) {
        if (!slots.get()[slot]) {
            slots.get()[slot] = record;
            return 1;
        }
    }
    return 0;
}

// Compares the pointers only and never reads the old record. A null old_record would match the
// first free slot.
void replace_panel_slot(FarPtr old_record, FarPtr new_record)
{
    TableLock slots(s_panel_table);
    for (int slot = 0; slots && slot < PANEL_SLOTS; ++slot) {
        if (slots.get()[slot] == old_record) {
            slots.get()[slot] = new_record;
            return;
        }
    }
}

void set_object_panel(HWND form_window, WORD object_id, DWORD handle)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    int index = form ? find_object_index(form.get(), object_id) : -1;
    if (index >= 0)
        form_objects(form.get())[index].panel_link = handle;
}

void reset_panel_rows(PanelRecord* panel)
{
    panel->row_count = panel->top_row = panel->has_rows = 0;
    WORD* row_map = panel_row_map(panel);
    for (int line = 0; row_map && line < panel->visible_rows; ++line)
        row_map[line] = static_cast<WORD>(NO_FETCHED_ROW + line);
}

void free_panel(HWND form_window, int id, int full)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return;
    reset_panel_rows(panel);
    // Without full, the panel keeps its slot, objects and bindings and loses only its rows.
    if (!full)
        return;
    FarPtr record = panel_far(panel);
    remove_created(form_window, panel, &panel->description_table, CREATED_DESCRIPTION);
    remove_created(form_window, panel, &panel->work_table, CREATED_WORK);
    remove_created(form_window, panel, &panel->row_table, CREATED_ROWS);
    remove_created(form_window, panel, &panel->request_object, CREATED_REQUEST);
    release_contents(form_window, panel);
    // Must come before the record is freed: the slot is found by reading the form window and id
    // out of the record.
    set_panel_slot(form_window, id, 0);
    main_heap_free(record);
}

void free_form_panels(HWND form_window, int full)
{
    // The ids first: freeing a panel clears its slot.
    int ids[PANEL_SLOTS];
    int count = 0;
    {
        // This lock ends with the inner block, before free_panel locks the table again. The ids
        // cannot overflow their array, as each slot adds one at most.
        TableLock slots(s_panel_table);
        for (int slot = 0; slots && slot < PANEL_SLOTS; ++slot) {
            PanelRecord* panel = panel_at(slots.get()[slot]);
            if (panel && panel->form_window == form_window)
                ids[count++] = panel->id;
        }
    }
    for (int i = 0; i < count; ++i)
        free_panel(form_window, ids[i], full);
    // Cleared whatever full is; find_panel does not consult this word, so panels kept by a partial
    // free can still be found.
    set_panel_word(form_window, 0);
}
