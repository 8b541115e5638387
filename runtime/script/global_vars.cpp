// The table of named global variables.
#include "script/global_vars.h"

#include "forms/forms.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

// Keeps the shared table of named values in one movable global block and locks it for the length
// of each access. A setter finds the name or appends an entry, frees an old block, then writes
// value and type; a getter finds the name, checks the type and copies out. Indexes stay valid for
// as long as the table lives, but pointers into it do not, since growth may move the block.
// Whoever appends an entry must do so before taking the lock.
HGLOBAL g_table = 0;
// The highest index handed out, so -1 means an empty table and loops run up to and including it.
int g_last_used = -1;
int g_capacity = 0;

// The first table of 5 entries takes 5 * 518 = 2590 bytes.
DWORD table_bytes(int entries) { return static_cast<DWORD>(entries) * sizeof(GlobalVarEntry); }

void copy_text(char* field, const char* text)
{
    // strncpy fills the rest of the field with zeros, so no leftover bytes of a longer earlier
    // text remain behind a shorter one.
    std::strncpy(field, text ? text : "", global_text_size - 1);
    field[global_text_size - 1] = '\0';
}

// Frees the block a block variable holds, leaving the entry without a value.
void drop_block(GlobalVarEntry* entry)
{
    // The type is tested first because only a block entry owns the handle. Clearing both fields
    // afterwards keeps a second call from freeing the block twice.
    if (entry->type == GlobalVarType::block && entry->block)
        GlobalFree(entry->block);
    entry->block = 0;
    entry->block_length = 0;
}

// True when [offset, offset + length) lies inside the block.
bool range_inside(HGLOBAL block, LONG offset, LONG length)
{
    if (!block || offset < 0 || length < 0)
        return false;
    // The sum is taken in 64 bits so it cannot wrap. With a block of 100 bytes, offset 90 and
    // length 10 pass, while length 11 gives 101 and fails.
    return static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) <= GlobalSize(block);
}

// The index of the variable `name` ready for a new value: created when new
// (*existed says which), its block freed when it held one; -1 when the table
// cannot take it.
int entry_for_new_value(const char* name, bool* existed)
{
    int index = find_global_var(name);
    *existed = index >= 0;
    if (index < 0)
        index = add_global_var();
    if (index < 0)
        return -1;
    // Locked only now, because add_global_var may have moved the table while growing it.
    LockedBlock<GlobalVarEntry> entries(g_table);
    GlobalVarEntry& entry = entries.get()[index];
    if (*existed)
        drop_block(&entry);
    else
        copy_text(entry.name, name);
    return index;
}

// Gives `name` a new value of the type: `size` bytes of the value field and,
// for a block variable, its block. 1 when the variable existed, 0 when it
// was created, -1 when the table has no room.
int store_entry(const char* name, GlobalVarType type, const void* value, size_t size, HGLOBAL block = 0,
                WORD block_length = 0)
{
    bool existed = false;
    int index = entry_for_new_value(name, &existed);
    if (index < 0)
        return -1;
    LockedBlock<GlobalVarEntry> entries(g_table);
    GlobalVarEntry& entry = entries.get()[index];
    // Only `size` bytes are replaced; the type written next tells readers how much of the value
    // field counts.
    std::memcpy(&entry.value, value, size);
    entry.type = type;
    entry.block = block;
    entry.block_length = block_length;
    return existed ? 1 : 0;
}

int store_value(const char* name, GlobalVarType type, const void* value, size_t size)
{
    int result = store_entry(name, type, value, size);
    // Setters report "no room" as 0, the same as "created", so the -1 of store_entry stops here.
    return result < 0 ? 0 : result;
}

// Copies `size` bytes of the value of `name` when it has the type.
int fetch_value(const char* name, GlobalVarType type, void* value, size_t size)
{
    int index = find_global_var(name);
    if (index < 0)
        return 0;
    LockedBlock<GlobalVarEntry> entries(g_table);
    const GlobalVarEntry& entry = entries.get()[index];
    // On a mismatch the output stays untouched, which is why the getters put their default there
    // before calling.
    if (entry.type != type)
        return -1;
    std::memcpy(value, &entry.value, size);
    return 1;
}

} // namespace

int find_global_var(const char* name)
{
    LockedBlock<GlobalVarEntry> entries(g_table);
    if (!entries)
        return -1;
    for (int i = 0; i <= g_last_used; ++i) {
        const GlobalVarEntry& entry = entries.get()[i];
        // Entries of type none are skipped: those emptied by a failed block store and those just
        // added whose type is not yet set. A null name compares as an empty one.
        if (entry.type != GlobalVarType::none && lstrcmpi(entry.name, name ? name : "") == 0)
            return i;
    }
    return -1;
}

int add_global_var()
{
    if (!g_table) {
        g_table = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, table_bytes(global_vars_growth));
        if (!g_table)
            return -1;
        g_capacity = global_vars_growth;
        g_last_used = -1;
    }
    // With room for 5 and last index 4, 4 + 1 >= 5 holds and the table grows to 10 entries.
    if (g_last_used + 1 >= g_capacity) {
        int grown = g_capacity + global_vars_growth;
        if (!GlobalReAlloc(g_table, table_bytes(grown), GMEM_MOVEABLE | GMEM_ZEROINIT))
            return -1;
        // Raised only after the growth succeeded, so a failure leaves the old table and its
        // capacity usable.
        g_capacity = grown;
    }
    LockedBlock<GlobalVarEntry> entries(g_table);
    if (!entries)
        return -1;
    ++g_last_used;
    std::memset(&entries.get()[g_last_used], 0, sizeof(GlobalVarEntry));
    return g_last_used;
}

int global_vars_capacity() { return g_table ? g_capacity : 0; }

// The handle still belongs to the table: the next store to that variable or free_global_vars frees
// it, so a caller must not free it.
HGLOBAL global_var_block(int index)
{
    LockedBlock<GlobalVarEntry> entries(g_table);
    if (!entries || index < 0 || index > g_last_used)
        return 0;
    const GlobalVarEntry& entry = entries.get()[index];
    return entry.type == GlobalVarType::block ? entry.block : 0;
}

void free_global_vars()
{
    if (!g_table)
        return;
    {
        // The inner scope ends the lock before the table itself is freed.
        LockedBlock<GlobalVarEntry> entries(g_table);
        for (int i = 0; entries && i <= g_last_used; ++i)
            drop_block(&entries.get()[i]);
    }
    GlobalFree(g_table);
    // Resetting all three lets a later setter build a fresh table from nothing.
    g_table = 0;
    g_last_used = -1;
    g_capacity = 0;
}

int set_global_number(const char* name, double value)
{
    return store_value(name, GlobalVarType::number, &value, sizeof value);
}

int get_global_number(const char* name, double* value)
{
    *value = 0.0;
    return fetch_value(name, GlobalVarType::number, value, sizeof *value);
}

int set_global_string(const char* name, const char* text)
{
    char field[global_text_size];
    // Padding to the full field matters here, as all of it is copied into the entry.
    copy_text(field, text);
    return store_value(name, GlobalVarType::string, field, sizeof field);
}

int get_global_string(const char* name, char* text)
{
    text[0] = '\0';
    // A match copies the whole field, so the caller's buffer must hold global_text_size bytes
    // however short the text is.
    return fetch_value(name, GlobalVarType::string, text, global_text_size);
}

int set_global_block(HGLOBAL source, const char* name, LONG offset, LONG length)
{
    if (!range_inside(source, offset, length) || length > 0xFFFF)
        return -1;
    // The extra byte keeps the request above zero for an empty range and leaves a zero behind the
    // data.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length) + 1);
    {
        LockedBlock<BYTE> to(block);
        LockedBlock<const BYTE> from(source);
        if (to && from)
            std::memcpy(to.get(), from.get() + offset, static_cast<size_t>(length));
        else if (block) {
            GlobalFree(block);
            block = 0;
        }
    }
    if (!block) {
        // The variable loses its earlier value rather than keep a stale one.
        int index = find_global_var(name);
        LockedBlock<GlobalVarEntry> entries(g_table);
        if (index >= 0) {
            drop_block(&entries.get()[index]);
            // The slot is emptied but g_last_used stays, so other indexes do not shift. A later
            // store under this name appends a new entry.
            std::memset(&entries.get()[index], 0, sizeof(GlobalVarEntry));
        }
        return -1;
    }
    // The copy is complete before the variable's old block is freed here, so the source may be
    // that very block. A size of 0 leaves the value field alone.
    int result = store_entry(name, GlobalVarType::block, "", 0, block, static_cast<WORD>(length));
    // Without an entry to own it, the new block would leak.
    if (result < 0)
        GlobalFree(block);
    return result < 0 ? 0 : result;
}

int get_global_block(HGLOBAL destination, const char* name, LONG offset, LONG length)
{
    int index = find_global_var(name);
    if (index < 0)
        return 0;
    LockedBlock<GlobalVarEntry> entries(g_table);
    const GlobalVarEntry& entry = entries.get()[index];
    if (entry.type != GlobalVarType::block || length < 0)
        return -1;
    // With 10 bytes stored, a request for 4 copies 4 and one for 20 copies 10; both return -1
    // because the lengths differ. Only the copied part must fit the destination.
    LONG copied = length < entry.block_length ? length : entry.block_length;
    if (!range_inside(destination, offset, copied))
        return -1;
    LockedBlock<BYTE> to(destination);
    LockedBlock<const BYTE> from(entry.block);
    if (!to || !from)
        return -1;
    std::memcpy(to.get() + offset, from.get(), static_cast<size_t>(copied));
    return length == entry.block_length ? 1 : -1;
}
