// LB_DIR: the files of a directory as list items.
//
// Plain files (no read-only, hidden, system or directory attribute) are
// listed unless DDL_EXCLUSIVE; a file with one of those attributes only
// when the attributes ask for each it has; under DDL_EXCLUSIVE only entries
// with an asked attribute. Directories appear as "[name]" and drives as
// "[-x-]" ("." is left out), after the files, each group in name order (the list sorts them
// again when it has LBS_SORT). The pattern and the items are ANSI, as the
// list's other texts; the DOS scan between takes and gives OEM.
#include <string>
#include <vector>

#include "kernel/name_codec.h"
#include "user/controls/list_box.h"

namespace platform {
namespace {

constexpr unsigned kept_attributes = _A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_SUBDIR;

bool is_listed(unsigned entry_attributes, WPARAM asked)
{
    unsigned special = entry_attributes & kept_attributes;
    if (asked & DDL_EXCLUSIVE)
        return (entry_attributes & asked & (kept_attributes | _A_ARCH)) != 0;
    return (special & ~static_cast<unsigned>(asked)) == 0;
}

} // namespace

LRESULT list_box_dir(HWND hwnd, WPARAM attributes, LPCSTR file_pattern)
{
    std::string pattern = file_pattern && *file_pattern ? file_pattern : "*.*";
    LRESULT last = LB_ERR;
    auto add = [&](const std::string& text) {
        LRESULT index = SendMessage(hwnd, LB_ADDSTRING, 0, pointer_to_lparam(text.c_str()));
        if (index == LB_ERRSPACE)
            return false;
        last = index;
        return true;
    };
    unsigned scan = attributes & (kept_attributes | _A_ARCH);
    find_t entry{};
    std::vector<std::string> directories;
    bool scanned = _dos_findfirst(oem_from_ansi(pattern).c_str(), scan, &entry) == 0;
    for (bool more = scanned; more; more = _dos_findnext(&entry) == 0) {
        unsigned entry_attributes = static_cast<unsigned char>(entry.attrib);
        if (!is_listed(entry_attributes, attributes))
            continue;
        std::string name = ansi_from_oem(entry.name);
        if (entry_attributes & _A_SUBDIR) {
            if (name != ".")
                directories.push_back("[" + name + "]");
            continue;
        }
        if (!add(name))
            return LB_ERRSPACE;
    }
    for (const std::string& d : directories)
        if (!add(d))
            return LB_ERRSPACE;
    if (attributes & DDL_DRIVES)
        for (int drive = 0; drive < 26; ++drive)
            if (GetDriveType(drive))
                if (!add(std::string("[-") + static_cast<char>('a' + drive) + "-]"))
                    return LB_ERRSPACE;
    return last;
}

} // namespace platform
