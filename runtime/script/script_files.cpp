// The table of script files and the reads and writes through it.
#include "script/script_files.h"

#include "script/script_messages.h"
#include "forms/forms.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"

#include <cstring>
#include <string>

namespace {

HGLOBAL g_table = 0;
int g_slots_in_use = 0;
int g_capacity = 0;

constexpr char ctrl_z = 26;

// The DOS handle of a valid number; 0 otherwise.
HFILE handle_of(int number)
{
    if (!g_table || number < 1 || number > g_slots_in_use)
        return 0;
    LockedBlock<WORD> slots(g_table);
    return slots ? slots.get()[number - 1] : 0;
}

// The first free slot, growing the table when every slot is in use; -1 when
// it cannot grow.
int free_slot()
{
    {
        LockedBlock<WORD> slots(g_table);
        if (!slots)
            return -1;
        for (int i = 0; i < g_slots_in_use; ++i)
            if (slots.get()[i] == 0)
                return i;
    }
    if (g_slots_in_use >= g_capacity) {
        int grown = g_capacity + script_files_growth;
        if (!GlobalReAlloc(g_table, static_cast<DWORD>(grown) * sizeof(WORD), GMEM_MOVEABLE | GMEM_ZEROINIT))
            return -1;
        g_capacity = grown;
    }
    return g_slots_in_use++;
}

bool range_inside(HGLOBAL block, LONG offset, LONG count)
{
    if (!block || offset < 0 || count < 0)
        return false;
    return static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) <= GlobalSize(block);
}

// Writes bytes at the end of the file and puts the position back; the count
// written or -1.
LONG append_at_end(HFILE file, const char* bytes, LONG count)
{
    LONG position = _llseek(file, 0, 1);
    if (position == HFILE_ERROR || _llseek(file, 0, 2) == HFILE_ERROR)
        return -1;
    LONG written = _hwrite(file, bytes, count);
    _llseek(file, position, 0);
    return written;
}

// Reads into or writes from the bytes at `offset` of the block, at the
// file's position.
LONG move_bytes(HGLOBAL block, int number, LONG offset, LONG count, bool write)
{
    HFILE file = handle_of(number);
    if (!file || !range_inside(block, offset, count))
        return -1;
    LockedBlock<BYTE> bytes(block);
    if (!bytes)
        return -1;
    // A write of no bytes would cut the file.
    if (count == 0)
        return 0;
    return write ? _hwrite(file, bytes.get() + offset, count) : _hread(file, bytes.get() + offset, count);
}

bool opens_no_file(UINT mode) { return (mode & (OF_PARSE | OF_EXIST | OF_DELETE)) != 0; }

} // namespace

void reset_script_file_table()
{
    g_table = 0;
    g_slots_in_use = 0;
    g_capacity = 0;
}

void close_all_script_files()
{
    if (!g_table)
        return;
    {
        LockedBlock<WORD> slots(g_table);
        for (int i = 0; slots && i < g_slots_in_use; ++i)
            if (slots.get()[i])
                _lclose(slots.get()[i]);
    }
    GlobalFree(g_table);
    reset_script_file_table();
}

int open_script_file(HWND window, const char* name, UINT mode)
{
    if (!g_table) {
        g_table = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, script_files_growth * sizeof(WORD));
        if (!g_table) {
            message_box_by_id(window, message_not_enough_memory);
            return -1;
        }
        g_capacity = script_files_growth;
        g_slots_in_use = 0;
    }
    OFSTRUCT of {};
    HFILE file = OpenFile(name ? name : "", &of, mode);
    if (file == HFILE_ERROR)
        return -1;
    if (opens_no_file(mode))
        return 0;
    int slot = free_slot();
    if (slot < 0) {
        _lclose(file);
        message_box_by_id(window, message_not_enough_memory);
        return -1;
    }
    LockedBlock<WORD> slots(g_table);
    slots.get()[slot] = static_cast<WORD>(file);
    return slot + 1;
}

int close_script_file(int number)
{
    if (!g_table || number < 1 || number > g_slots_in_use)
        return 0;
    LockedBlock<WORD> slots(g_table);
    WORD& slot = slots.get()[number - 1];
    if (slot == 0)
        return -1;
    _lclose(slot);
    slot = 0;
    return 1;
}

int script_file_at_end(int number)
{
    HFILE file = handle_of(number);
    if (!file)
        return -1;
    LONG position = _llseek(file, 0, 1);
    if (position == HFILE_ERROR)
        return -1;
    LONG end = _llseek(file, 0, 2);
    _llseek(file, position, 0);
    if (end == HFILE_ERROR)
        return -1;
    return position >= end ? 1 : 0;
}

LONG seek_script_file(int number, LONG offset, int origin)
{
    HFILE file = handle_of(number);
    if (!file || origin < 0 || origin > 2)
        return -1;
    return _llseek(file, offset, origin);
}

int read_script_char(int number, char* text)
{
    text[0] = '\0';
    HFILE file = handle_of(number);
    if (!file)
        return -1;
    UINT got = _lread(file, text, 1);
    if (got == static_cast<UINT>(HFILE_ERROR)) {
        text[0] = '\0';
        return -1;
    }
    text[got] = '\0';
    return static_cast<int>(got);
}

int read_script_line(int number, char* text)
{
    text[0] = '\0';
    HFILE file = handle_of(number);
    if (!file)
        return -1;
    LONG position = _llseek(file, 0, 1);
    if (position == HFILE_ERROR)
        return -1;
    char chunk[script_line_chunk];
    int length = 0;
    bool first = true;
    int chunks = 0;
    for (;;) {
        UINT got = _lread(file, chunk, sizeof chunk);
        ++chunks;
        if (got == static_cast<UINT>(HFILE_ERROR) || got == 0)
            return length;
        UINT end = 0;
        while (end < got && chunk[end] != '\n' && chunk[end] != '\0' && chunk[end] != ctrl_z)
            ++end;
        if (first) {
            UINT kept = end;
            if (end < got && kept > 0 && chunk[kept - 1] == '\r')
                --kept;
            std::memcpy(text, chunk, kept);
            text[kept] = '\0';
            length = static_cast<int>(kept);
            first = false;
        }
        if (end < got) {
            // A line of 254 characters has its CR at the end of the first
            // chunk and its line end at the start of the second: that CR
            // stands directly before the line end too.
            if (chunks == 2 && end == 0 && length == static_cast<int>(sizeof chunk) && text[length - 1] == '\r')
                text[--length] = '\0';
            if (chunk[end] == '\n')
                _llseek(file, position + static_cast<LONG>(end) + 1, 0);
            return length;
        }
        position += static_cast<LONG>(got);
    }
}

LONG read_script_bytes(HGLOBAL block, int number, LONG offset, LONG count)
{
    return move_bytes(block, number, offset, count, false);
}

LONG write_script_bytes(HGLOBAL block, int number, LONG offset, LONG count)
{
    return move_bytes(block, number, offset, count, true);
}

int write_script_char(int number, const char* text)
{
    HFILE file = handle_of(number);
    if (!file)
        return -1;
    // The first character of the empty text is its NUL, which a script
    // writes so: a NUL byte read as the empty text is written back as it was.
    return static_cast<int>(append_at_end(file, text ? text : "", 1));
}

int write_script_line(int number, const char* text)
{
    HFILE file = handle_of(number);
    if (!file)
        return -1;
    std::string line = text ? text : "";
    LONG length = static_cast<LONG>(line.size());
    line += "\r\n";
    LONG written = append_at_end(file, line.data(), static_cast<LONG>(line.size()));
    if (written == length + 2)
        return static_cast<int>(length);
    return static_cast<int>(written);
}
