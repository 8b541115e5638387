/*
 * Takes file names and paths apart as plain text; only set_directory_of_path acts on the system,
 * by changing the current drive and directory. The functions that edit a name do so in the
 * caller's buffer.
 */
#include "source_names.h"

#include <string_view>

#include "file_dialog.h"

#include <cstring>
#include <string>

namespace {

constexpr char source_extension[] = ".ZNS";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

} // namespace

bool has_any_extension(char* name)
{
    size_t n = std::strlen(name);
    while (n > 0 && is_blank(name[n - 1]))
        name[--n] = 0;
    // Read from the end, so in "C:\A.B\X" the "\" is met before the directory's dot and the answer
    // is false. A name that ends in "." counts as having an extension.
    for (size_t i = n; i > 0; --i) {
        char c = name[i - 1];
        if (c == '.')
            return true;
        if (c == '\\' || c == ':')
            return false;
    }
    return false;
}

bool add_source_extension(char* name, size_t size)
{
    if (has_any_extension(name))
        return true;
    // Equality is refused because the NUL needs a byte too: an 8-character name takes 13 bytes.
    if (std::strlen(name) + std::strlen(source_extension) >= size)
        return false;
    std::strcat(name, source_extension);
    return true;
}

const char* file_part(const char* path)
{
    const char* cut = std::strrchr(path, '\\');
    return cut ? cut + 1 : path;
}

std::string module_base_name(const char* path)
{
    std::string_view name = path;
    size_t cut = name.find_last_of("\\:");
    if (cut != std::string_view::npos)
        name.remove_prefix(cut + 1);
    // The directory is gone by now, so its dots do not count; "X.Y.ZNS" gives "X.Y", and a name
    // without a dot stays whole.
    return std::string(name.substr(0, name.rfind('.')));
}

bool set_directory_of_path(const char* path)
{
    const char* cut = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            cut = p;
    if (!cut)
        return false;
    std::string directory(path, static_cast<size_t>(cut - path));
    // "C:\X.ZNS" lies in the root: its directory is "C:\", not "C:".
    if (directory.empty() || directory.back() == ':')
        directory += '\\';
    return change_drive_and_directory(directory.c_str()) == 1;
}
