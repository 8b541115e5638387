// The texts that the office and value commands pass on: a DDE target split
// into program, document and item, and a text made a value.
#include "shell/action_commands.h"

#include "win/kernel_memory.h"

#include <cstring>

namespace {

// Copies [start, end) into out, cut to ACTION_TEXT_SIZE - 1 characters.
void copy_part(const char* start, const char* end, char* out)
{
    size_t length = static_cast<size_t>(end - start);
    if (length > ACTION_TEXT_SIZE - 1)
        length = ACTION_TEXT_SIZE - 1;
    std::memcpy(out, start, length);
    out[length] = '\0';
}

} // namespace

void split_office_target(const char* target, char* program, char* document, char* item)
{
    program[0] = document[0] = item[0] = '\0';
    while (*target == ' ')
        ++target;
    const char* end = target + std::strlen(target);
    const char* bang = std::strchr(target, '!');
    if (bang) {
        copy_part(bang + 1, end, item);
        end = bang;
    }
    const char* bar = static_cast<const char*>(std::memchr(target, '|', static_cast<size_t>(end - target)));
    if (bar) {
        copy_part(target, bar, program);
        copy_part(bar + 1, end, document);
    } else {
        copy_part(target, end, document);
    }
}

HGLOBAL make_text_handle(HWND, const char* text, WORD* data_kind)
{
    *data_kind = 1;
    size_t length = std::strlen(text);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length + 1));
    char* copy = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!copy) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(copy, text, length);
    GlobalUnlock(block);
    return block;
}
