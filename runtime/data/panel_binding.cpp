// Binding form objects to the columns of a panel. A column's objects are
// found by name: "panel.column", else "panel.column.1", ".2" ... up to the
// first number missing, and for the table's own columns also
// "column.1", ".2" ... and the plain "column" (unless that is a Panel or a
// Menu Item). Entry k of a column's list is the object on line k.
#include "data/panels.h"

#include "shell/shell.h"
#include "win/kernel_text.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Holds the object's id and kind by value, so no pointer into the form record is kept.
struct Found {
    WORD id;
    WORD kind;
};

// The object of that name that no other panel holds; false when none.
bool find_free_object(HWND form_window, DWORD handle, const char* name, Found* found)
{
    WORD kind = 0;
    int index = find_object_by_name(form_window, name, &kind, nullptr);
    FormObject object{};
    if (index < 0 || !copy_form_object(form_window, index, &object))
        return false;
    // A link to this same panel does not count as taken; only another panel's does.
    if (object.panel_link != 0 && object.panel_link != handle)
        return false;
    *found = Found{object.id, object.kind};
    return true;
}

// "base.1", "base.2" ... while they exist.
void find_numbered(HWND form_window, DWORD handle, const char* base, std::vector<Found>* found)
{
    // A number held by another panel ends the run just as a missing one does: with .1, .2 and .4
    // on the form, the list has two objects.
    for (int number = 1;; ++number) {
        char name[MAX_OBJECT_NAME_LENGTH + 16];
        std::snprintf(name, sizeof name, "%s.%d", base, number);
        Found object{};
        if (!find_free_object(form_window, handle, name, &object))
            return;
        found->push_back(object);
    }
}

// The name forms are tried in order and the first that yields anything wins; their results are
// never merged.
std::vector<Found> find_column_objects(HWND form_window, const PanelRecord& panel, const char* column, int flag)
{
    DWORD handle = panel_handle(form_window, panel.id);
    std::vector<Found> found;
    char name[PANEL_NAME_SIZE + MAX_COLUMN_NAME_LENGTH + 2];
    std::snprintf(name, sizeof name, "%s.%s", panel.name, column);
    Found object{};
    // The exact name makes a column of one line, even if "panel.column.1" exists too.
    if (find_free_object(form_window, handle, name, &object))
        return {object};
    find_numbered(form_window, handle, name, &found);
    // Flag 1 means a column of the table. Other columns stop here, so they never claim an object
    // whose name lacks the panel's prefix.
    if (!found.empty() || flag != 1)
        return found;
    find_numbered(form_window, handle, column, &found);
    if (!found.empty())
        return found;
    if (find_free_object(form_window, handle, column, &object) &&
        object.kind != static_cast<WORD>(ObjectKind::Panel) && object.kind != static_cast<WORD>(ObjectKind::MenuItem))
        found.push_back(object);
    return found;
}

// Compares without regard to case. The walk goes through the whole list, and the flag only spares
// further comparisons after a match.
bool is_key_column(const char* name, const char* list)
{
    bool matches = false;
    for_each_listed_column(list, [&](const char* listed) {
        if (!matches && lstrcmpi(listed, name) == 0)
            matches = true;
    });
    return matches;
}

// Room for one more column: the record grows by COLUMN_GROWTH columns when
// it is full. The record (perhaps moved), nullptr when it cannot grow.
PanelRecord* make_column_room(PanelRecord* panel)
{
    if (panel->column_count < panel->column_capacity)
        return panel;
    DWORD capacity = panel->column_capacity + COLUMN_GROWTH;
    // The size is passed on as a WORD. A larger one would wrap in the cast and ask for a block far
    // too small.
    if (panel_record_bytes(capacity) > 0xFFFF)
        return nullptr;
    FarPtr old_record = panel_far(panel);
    FarPtr grown = main_heap_realloc(old_record, static_cast<WORD>(panel_record_bytes(capacity)));
    PanelRecord* moved = panel_at(grown);
    if (!moved)
        return nullptr;
    // The panel table must point to the new block before anyone calls find_panel again. The old
    // address serves to find the entry, so it was taken before the reallocation.
    replace_panel_slot(old_record, grown);
    moved->column_capacity = static_cast<WORD>(capacity);
    return moved;
}

} // namespace

// Returns 0 only for a missing panel or lack of room. A column with no object on the form gives 1
// and is left out of the record, so the column counts cover bound columns only.
int bind_panel_column(HWND form_window, int id, const char* column_name, int16_t sql_type, int flag,
                      const char* key_columns)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return 0;
    std::vector<Found> found = find_column_objects(form_window, *panel, column_name, flag);
    if (found.empty())
        return 1;
    // Done before the list is allocated, so that a failure here leaves nothing to free. The record
    // may move, and callers must look their panel up again.
    panel = make_column_room(panel);
    if (!panel)
        return 0;
    size_t name_length = strnlen(column_name, MAX_COLUMN_NAME_LENGTH);
    // One block holds the objects and, straight after them, the column's whole name with its
    // terminator: two objects and "city" take two entries plus 5 bytes. panel_column_name relies
    // on this layout.
    size_t list_bytes = found.size() * sizeof(BoundObject);
    FarPtr list = aux_heap_alloc(static_cast<WORD>(list_bytes + name_length + 1));
    auto* objects = static_cast<BoundObject*>(far_to_native(list, list_bytes + name_length + 1));
    if (!objects)
        return 0;
    for (size_t k = 0; k < found.size(); ++k)
        objects[k] = BoundObject{found[k].id, found[k].kind, 0};
    char* whole_name = reinterpret_cast<char*>(objects + found.size());
    std::memcpy(whole_name, column_name, name_length);
    whole_name[name_length] = '\0';
    // The panel shows as many lines as its longest column has objects: columns of 3 and 5 give 5.
    if (found.size() > panel->visible_rows)
        panel->visible_rows = static_cast<WORD>(found.size());
    int index = panel->column_count;
    PanelColumn& column = panel_columns(panel)[index];
    std::memset(&column, 0, sizeof column);
    // The field was zeroed and its last byte is left alone, so a name cut short here still ends
    // properly. The whole name stays behind the list.
    std::strncpy(column.name, column_name, sizeof column.name - 1);
    column.sql_type = sql_type;
    column.object_count = static_cast<WORD>(found.size());
    column.objects = list;
    if (flag == 1) {
        // Key columns past the fixed array are not noted.
        if (is_key_column(whole_name, key_columns) && panel->key_column_count < MAX_KEY_COLUMNS)
            panel->key_columns[panel->key_column_count++] = static_cast<WORD>(index);
        // Table columns are bound before the others, so they fill the indexes from 0 up to this
        // count. find_table_column depends on that order.
        ++panel->table_column_count;
    }
    ++panel->column_count;
    // The link keeps other panels from taking these objects and makes bind_panel_objects pass over
    // them.
    DWORD handle = panel_handle(form_window, id);
    for (const Found& object : found)
        set_object_panel(form_window, object.id, handle);
    return 1;
}

// Second pass, for objects named after the panel that match no table column. They are bound with
// type 0 and flag 0, so they count as columns of the panel but not of the table.
int bind_panel_objects(HWND form_window, int id)
{
    int count = 0;
    {
        // The lock is held only to read the count, and is released before the loop starts binding.
        LockedBlock<FormRecord> form(form_window_record(form_window));
        count = form ? form->object_count : 0;
    }
    for (int index = 0; index < count; ++index) {
        // The bind of the pass before may have moved the record.
        PanelRecord* panel = find_panel(form_window, id);
        FormObject object{};
        if (!panel || !copy_form_object(form_window, index, &object))
            return 0;
        const char* name = heap_text(object.name);
        if (!name || !name[0] || object.panel_link != 0)
            continue;
        const char* point = std::strchr(name, '.');
        size_t prefix = point ? static_cast<size_t>(point - name) : std::strlen(name);
        char head[MAX_OBJECT_NAME_LENGTH + 1];
        if (prefix >= sizeof head)
            continue;
        std::memcpy(head, name, prefix);
        head[prefix] = '\0';
        if (lstrcmpi(head, panel->name) != 0)
            continue;
        char column[MAX_COLUMN_NAME_LENGTH + 1];
        const char* rest = point ? point + 1 : name;
        size_t length = std::strlen(rest);
        // One trailing instance suffix: a point followed by digits.
        size_t end = length;
        // "total.2" has length 7; end drops to 6, the character before it is a point, and the
        // length becomes 5, leaving "total". "line2" has no point before its digit and stays
        // whole.
        while (end > 0 && rest[end - 1] >= '0' && rest[end - 1] <= '9')
            --end;
        if (end > 0 && end < length && rest[end - 1] == '.')
            length = end - 1;
        if (length >= sizeof column)
            length = sizeof column - 1;
        std::memcpy(column, rest, length);
        column[length] = '\0';
        // A column the panel has already took its objects by the rules
        // above: "p.c" wins over "p.c.1".
        if (find_panel_column(panel, column) >= 0)
            continue;
        // One call takes the whole numbered run, so its other members are skipped as linked when
        // the loop reaches them. Without a ".1" nothing is found, and the object stays unbound.
        if (!bind_panel_column(form_window, id, column, 0, 0, nullptr))
            return 0;
    }
    return 1;
}

int find_panel_column(PanelRecord* panel, const char* name)
{
    for (int c = 0; c < panel->column_count; ++c) {
        if (lstrcmpi(panel_column_name(panel_columns(panel)[c]), name) == 0)
            return c;
    }
    return -1;
}

// Gives the whole name from behind the object list. If the block cannot be reached or has no
// terminator within its room, the possibly shortened copy in the record serves instead. The result
// points into one of the two and lasts no longer than they do.
const char* panel_column_name(const PanelColumn& column)
{
    DWORD list_bytes = column.object_count * sizeof(BoundObject);
    DWORD room = far_room(column.objects);
    const auto* list = static_cast<const char*>(far_to_native(column.objects, room));
    if (!list || room <= list_bytes || !std::memchr(list + list_bytes, '\0', room - list_bytes))
        return column.name;
    return list + list_bytes;
}

// With two table columns, index 1 is returned and index 2 gives -1. A -1 for an unknown name
// passes the comparison unchanged.
int find_table_column(PanelRecord* panel, const char* name)
{
    int c = find_panel_column(panel, name);
    return c < panel->table_column_count ? c : -1;
}

// An object's place in its column's list is its line, and the row map turns the line into a row:
// the fourth object has k = 3 and gets row_map[3]. The result is 0 for an object of no column, and
// also while there is no row map.
int panel_row_of_object(PanelRecord* panel, WORD object_id)
{
    const WORD* row_map = panel_row_map(panel);
    PanelColumn* columns = panel_columns(panel);
    for (int c = 0; c < panel->column_count; ++c) {
        const auto* objects = static_cast<const BoundObject*>(
            far_to_native(columns[c].objects, columns[c].object_count * sizeof(BoundObject)));
        for (int k = 0; objects && k < columns[c].object_count; ++k) {
            if (objects[k].id == object_id)
                return row_map && k < panel->visible_rows ? row_map[k] : 0;
        }
    }
    return 0;
}
