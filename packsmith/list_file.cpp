// Reading list files.
#include "list_file.h"

#include "win/kernel_files.h"
#include "win/kernel_memory.h"

#include <cstring>

// Loads a list file into one global block, which the caller then owns, and walks its text line by
// line. The string searches rely on the NUL closing the block. A ListCursor carries the position
// between calls, so counting entries or finding a line starts a fresh one at offset 0.
HGLOBAL load_list_file(const char* path, ListFileError* error)
{
    *error = ListFileError::NotFound;
    OFSTRUCT of{};
    HFILE file = OpenFile(path, &of, OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    LONG size = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    if (size < 0 || size > static_cast<LONG>(LIST_FILE_MAX_BYTES)) {
        _lclose(file);
        *error = ListFileError::TooLong;
        return 0;
    }
    // The extra zeroed byte is the closing NUL; an empty file thus loads as an empty text.
    HGLOBAL list = GlobalAlloc(GHND, static_cast<DWORD>(size) + 1);
    auto* text = static_cast<BYTE*>(GlobalLock(list));
    bool complete = text && _lread(file, text, static_cast<UINT>(size)) == static_cast<UINT>(size);
    _lclose(file);
    if (text)
        GlobalUnlock(list);
    if (!complete && list) {
        GlobalFree(list);
        list = 0;
    }
    *error = list ? ListFileError::None : ListFileError::Unreadable;
    return list;
}

bool next_list_line(HGLOBAL list, ListCursor* cursor, std::string* line)
{
    line->clear();
    if (cursor->is_at_end)
        return false;
    const char* text = static_cast<const char*>(GlobalLock(list));
    if (!text)
        return false;
    const char* p = text + cursor->offset;
    const char* end = std::strchr(p, '\r');
    while (*p == ' ')
        ++p;
    size_t length = std::strcspn(p, "\r ");
    line->assign(p, length < LIST_LINE_MAX ? length : LIST_LINE_MAX);
    // In "AB.ZNL\r\nCD.ZNL" the CR is at 6, so the offset becomes 8. A text ending in CR LF still
    // yields one last, empty line.
    if (end)
        cursor->offset = static_cast<size_t>(end - text) + (end[1] == '\n' ? 2 : 1);
    else
        cursor->is_at_end = true;
    GlobalUnlock(list);
    return true;
}

// Rescans from the start on each call; an n below 1 matches no line.
bool read_list_line(HGLOBAL list, int n, std::string* line)
{
    ListCursor cursor;
    for (int k = 1; next_list_line(list, &cursor, line); ++k)
        if (k == n)
            return true;
    line->clear();
    return false;
}

bool is_list_entry(const std::string& line) { return line.size() > 5; }

int count_list_entries(HGLOBAL list)
{
    int count = 0;
    std::string line;
    for (ListCursor cursor; next_list_line(list, &cursor, &line);)
        count += is_list_entry(line);
    return count;
}

bool file_name_of_path(const std::string& path, std::string* out, int mode)
{
    if (path.size() <= 5)
        return false;
    // Mode 2 turns "C:\FORMS\MAIN.ZNL" into "MAIN"; four characters go whether or not they hold a
    // dot.
    std::string name = mode == 2 ? path.substr(0, path.size() - 4) : path;
    size_t cut = name.find_last_of("\\/:");
    *out = cut == std::string::npos ? name : name.substr(cut + 1);
    return !out->empty();
}
