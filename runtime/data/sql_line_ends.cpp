// CR LF line ends for the rows that an Edit Box receives: the session's rows
// end in CR LF, but LF alone stands for a line break inside a value, which
// an Edit Box shows only as CR LF.
#include "data/data_access.h"

#include "win/kernel_memory.h"

#include <cstring>

BOOL convert_lf_to_crlf(HGLOBAL* text)
{
    DWORD size = GlobalSize(*text);
    DWORD length = 0, lone_line_feeds = 0;
    {
        const char* chars = static_cast<const char*>(GlobalLock(*text));
        if (!chars)
            return FALSE;
        length = static_cast<DWORD>(strnlen(chars, size));
        for (DWORD i = 0; i < length; ++i)
            if (chars[i] == '\n' && (i == 0 || chars[i - 1] != '\r'))
                ++lone_line_feeds;
        GlobalUnlock(*text);
    }
    if (lone_line_feeds == 0)
        return TRUE;
    DWORD needed = length + lone_line_feeds + 1;
    if (size < needed) {
        HGLOBAL grown = GlobalReAlloc(*text, needed, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown)
            return FALSE;
        *text = grown;
    }
    // From the end backwards, so that every byte moves once.
    char* chars = static_cast<char*>(GlobalLock(*text));
    if (!chars)
        return FALSE;
    DWORD to = length + lone_line_feeds;
    chars[to] = '\0';
    for (DWORD from = length; from-- > 0;) {
        chars[--to] = chars[from];
        if (chars[from] == '\n' && (from == 0 || chars[from - 1] != '\r'))
            chars[--to] = '\r';
    }
    GlobalUnlock(*text);
    return TRUE;
}
