// Long values: one column of one row, read into or written from a data
// block, or through a file, by a LongValueBlock (znlsql.h) whose three texts
// name the value.
//
// The three texts lie one after the other with their NULs in a 300-byte
// block. Texts that do not fit are refused before anything is sent, so the
// block is never written past its end.
#include "data/session_windows.h"

#include "forms/forms.h"

#include "win/kernel_files.h"
#include "win/user.h"

#include <cstring>
#include <string>

namespace {

constexpr DWORD long_value_text_bytes = 300;

// A LongValueBlock with the three texts and the data handle and size; 0
// when the texts do not fit or memory is short. free_parameter_block frees
// it with its text block (the data handle stays the caller's).
HGLOBAL build_long_value_block(const char* text1, const char* text2, const char* text3, HGLOBAL data, DWORD size)
{
    std::string texts = std::string(text1) + '\0' + text2 + '\0' + text3 + '\0';
    if (texts.size() > long_value_text_bytes)
        return 0;
    HGLOBAL text_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, long_value_text_bytes);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LongValueBlock));
    bool is_built = false;
    if (LockedBlock<char> out(text_block); out) {
        if (LockedBlock<LongValueBlock> value(block); value) {
            std::memcpy(out.get(), texts.data(), texts.size());
            value->count = 1;
            value->texts = text_block;
            value->data = data;
            value->size = size;
            is_built = true;
        }
    }
    if (is_built)
        return block;
    if (text_block)
        GlobalFree(text_block);
    if (block)
        GlobalFree(block);
    return 0;
}

// A file that opens and holds no byte: an empty value, which
// read_file_to_handle answers with no block at all.
bool is_empty_file(const char* name)
{
    LONG offset = 0, size = 0;
    HFILE file = open_member_file(name, &offset, &size);
    if (!file)
        return false;
    _lclose(file);
    return size == 0;
}

} // namespace

int sql_write_long_value(HWND, SqlHandle handle, const char* text1, const char* text2, const char* text3, HGLOBAL data,
                         DWORD size)
{
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    HGLOBAL block = window ? build_long_value_block(text1, text2, text3, data, size) : 0;
    if (!block)
        return 0;
    LRESULT reply = SendMessage(window, SESSION_WRITE_LONG_VALUE, cursor, MAKELONG(block, 0));
    free_parameter_block(block);
    return reply != 0 ? 1 : 0;
}

int sql_read_long_value(HWND, SqlHandle handle, const char* text1, const char* text2, const char* text3, HGLOBAL* data,
                        DWORD* size)
{
    *data = 0;
    *size = 0;
    WPARAM cursor = 0;
    HWND window = handle_window(handle, &cursor);
    HGLOBAL block = window ? build_long_value_block(text1, text2, text3, 0, 0) : 0;
    if (!block)
        return 0;
    LRESULT reply = SendMessage(window, SESSION_READ_LONG_VALUE, cursor, MAKELONG(block, 0));
    *data = LOWORD(reply);
    if (*data != 0) {
        LockedBlock<const LongValueBlock> value(block);
        *size = value ? value->size : 0;
    }
    free_parameter_block(block);
    return reply != 0 ? 1 : 0;
}

int sql_write_long_value_from_file(HWND form_window, SqlHandle handle, const char* text1, const char* text2,
                                   const char* text3, const char* file_name)
{
    DWORD length = 0;
    HGLOBAL data = read_file_to_handle(file_name, &length);
    if (!data && is_empty_file(file_name))
        data = GlobalAlloc(GHND, 1);
    if (!data)
        return 0;
    int stored = sql_write_long_value(form_window, handle, text1, text2, text3, data, length);
    GlobalFree(data);
    return stored;
}

DWORD sql_read_long_value_to_file(HWND form_window, SqlHandle handle, const char* text1, const char* text2,
                                  const char* text3, const char* file_name)
{
    HGLOBAL data = 0;
    DWORD size = 0;
    sql_read_long_value(form_window, handle, text1, text2, text3, &data, &size);
    if (!data)
        return 0;
    // A size beyond the block the session gave is damage: nothing is written.
    int written = size <= GlobalSize(data) && write_handle_to_file(file_name, data, size);
    GlobalFree(data);
    return written ? size : 0;
}
