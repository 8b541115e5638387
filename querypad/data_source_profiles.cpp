// The data-source profiles (see data_source_profiles.h). The loaded profile
// is one movable block holding the whole file and a NUL; every read of a
// line stays inside it and copies at most PROFILE_LINE_SIZE - 1 characters.
#include "data_source_profiles.h"

#include "command_file.h"

#include "forms/forms.h"
#include "native_api.h"

#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/modules.h"

#include <cstring>
#include <string>

namespace {

constexpr int16_t QUERY_SESSION = 1;
constexpr size_t PATH_SIZE = 260;
constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char COMMENT_MARK = '*';
constexpr char DATA_TYPES_MARK = '$';

struct ProfileState {
    HGLOBAL profile = 0;
    char current_line[PROFILE_LINE_SIZE] = "";
};
ProfileState s_state;

bool ends_line(char c) { return c == CR || c == LF || c == '\0'; }

// After the line end at p (CR, CR LF or a lone LF).
const char* skip_line_end(const char* p)
{
    if (*p == CR)
        return p[1] == LF ? p + 2 : p + 1;
    return *p == LF ? p + 1 : p;
}

// The start of line n counted from `start`; null when the text ends first.
const char* find_line(const char* start, int n)
{
    const char* p = start;
    for (int line = 0; line < n; ++line) {
        while (!ends_line(*p))
            ++p;
        if (*p == '\0')
            return nullptr;
        p = skip_line_end(p);
    }
    return p;
}

// Line n of a profile text into the buffer, a '*' line as empty.
int profile_line_of(const char* text, int n, char* buffer)
{
    buffer[0] = '\0';
    const char* start = text;
    if (n >= FIRST_DATA_TYPE_LINE) {
        start = std::strchr(text, DATA_TYPES_MARK);
        if (!start)
            return 0;
        n -= FIRST_DATA_TYPE_LINE - 1;
    }
    const char* line = find_line(start, n);
    if (!line || *line == COMMENT_MARK)
        return 0;
    size_t length = 0;
    while (!ends_line(line[length]) && length < PROFILE_LINE_SIZE - 1)
        ++length;
    std::memcpy(buffer, line, length);
    buffer[length] = '\0';
    return length > 0 ? 1 : 0;
}

std::string command_file_path()
{
    char path[PATH_SIZE] = "";
    if (GetModuleFileName(GetModuleHandle(nullptr), path, sizeof path) <= 0)
        return "";
    std::string command_file = path;
    size_t point = command_file.rfind('.');
    size_t backslash = command_file.rfind('\\');
    if (point == std::string::npos || (backslash != std::string::npos && point < backslash))
        return "";
    return command_file.substr(0, point + 1) + "CMD";
}

// The profile an entry names. A bare file name is looked for beside the
// command file (the program's own directory) first: the file search looks in
// the current directory before it, where a file of the same name would
// otherwise put its own catalog request and statements in place of the
// installed ones. A name found nowhere there goes to the file search.
HGLOBAL read_profile(const char* command_file, const char* entry)
{
    DWORD length = 0;
    std::string_view command(command_file);
    size_t directory_end = command.find_last_of("\\:");
    bool is_bare = std::strpbrk(entry, "\\/:") == nullptr;
    if (is_bare && directory_end != std::string_view::npos) {
        std::string beside(command.substr(0, directory_end + 1));
        beside += entry;
        if (HGLOBAL profile = read_file_to_handle(beside.c_str(), &length))
            return profile;
    }
    return read_file_to_handle(entry, &length);
}

void replace_profile(HGLOBAL profile)
{
    if (s_state.profile)
        GlobalFree(s_state.profile);
    s_state.profile = profile;
}

} // namespace

int read_command_file_entry_from(const char* command_file, int kind, char* buffer)
{
    buffer[0] = '\0';
    if (kind == CATALOG_SESSION_KIND) {
        std::strcpy(buffer, NO_PROFILE_ENTRY);
        return 1;
    }
    DWORD length = 0;
    HGLOBAL block = kind > 0 && command_file && command_file[0] ? read_file_to_handle(command_file, &length) : 0;
    if (!block)
        return 0;
    std::string text = text_of_handle(block);
    GlobalFree(block);
    // A longer name is cut to the entry's size.
    std::string_view word = command_file_entry(text, kind);
    size_t copied = word.copy(buffer, COMMAND_ENTRY_SIZE - 1);
    buffer[copied] = '\0';
    return copied > 0 ? 1 : 0;
}

int read_command_file_entry(int kind, char* buffer)
{
    return read_command_file_entry_from(command_file_path().c_str(), kind, buffer);
}

int load_profile_of_kind(const char* command_file, int kind)
{
    char entry[COMMAND_ENTRY_SIZE];
    if (!read_command_file_entry_from(command_file, kind, entry))
        return 0;
    if (lstrcmpi(entry, NO_PROFILE_ENTRY) == 0) {
        replace_profile(0);
        return 1;
    }
    HGLOBAL profile = read_profile(command_file, entry);
    if (!profile)
        return 0;
    replace_profile(profile);
    return 1;
}

int load_data_source_profile(HWND window)
{
    return load_profile_of_kind(command_file_path().c_str(), api_sql_session_msg10(window, QUERY_SESSION));
}

void forget_data_source_profile() { replace_profile(0); }

int copy_profile_line(int n, char* buffer)
{
    buffer[0] = '\0';
    LockedBlock<const char> text(s_state.profile);
    return text ? profile_line_of(text.get(), n, buffer) : 0;
}

int read_profile_line(int n)
{
    if (!s_state.profile) {
        s_state.current_line[0] = '\0';
        return 1;
    }
    return copy_profile_line(n, s_state.current_line);
}

const char* current_profile_line() { return s_state.current_line; }

BuilderDialect builder_dialect()
{
    char line[PROFILE_LINE_SIZE];
    char name[PROFILE_LINE_SIZE];
    if (!copy_profile_line(CATALOG_DESCRIPTION_LINE, line))
        return BuilderDialect::Original;
    dialect_name_of(line, name);
    return lstrcmpi(name, "SQLITE") == 0 || lstrcmpi(name, "PGSQL") == 0 ? BuilderDialect::Standard
                                                                          : BuilderDialect::Original;
}

void dialect_name_of(const char* line, char* buffer)
{
    buffer[0] = '\0';
    const char* close = std::strchr(line, ']');
    if (!close || close == line)
        return;
    size_t length = static_cast<size_t>(close - line - 1);
    std::memcpy(buffer, line + 1, length);
    buffer[length] = '\0';
}
