// Directory scans with DOS attributes and wildcard patterns.
//
// _dos_findfirst lists the whole directory at once into one of a few scan
// slots, and _dos_findnext hands the entries out; find_t.reserved names the
// slot and the scan's serial number, so a stale find_t (its slot reused by a
// later scan) is refused instead of continuing someone else's scan.
#include "kernel/dos_handles.h"
#include "kernel/dos_path.h"
#include "kernel/codepage.h"
#include "kernel/name_codec.h"
#include "win/kernel_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// One match with all that find_t reports, filled while _dos_findfirst runs. _dos_findnext copies
// from it without looking at the host again, so later changes on disk do not show in a running
// scan.
struct FoundEntry {
    std::string name; // OEM
    char attributes;
    unsigned date;
    unsigned time;
    LONG size;
};

// Serial 0 marks a free slot. The position is kept here and not in find_t, so copies of one find_t
// advance the same scan.
struct Scan {
    uint32_t serial = 0;
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

constexpr size_t s_scan_slots = 16;

struct Scans {
    std::array<Scan, s_scan_slots> slots;
    uint32_t last_serial = 0;
};

Scans& scans()
{
    static Scans s_scans;
    return s_scans;
}

// Glob match of one field: '?' one character, '*' any run; no regard to case.
bool field_matches(std::string_view pattern, std::string_view text)
{
    if (pattern.empty())
        return text.empty();
    if (pattern[0] == '*') {
        // The loop includes the full length, so '*' may also stand for nothing. For "*C" against
        // "bc", skip 0 fails on 'b' and skip 1 matches.
        for (size_t skip = 0; skip <= text.size(); ++skip)
            if (field_matches(pattern.substr(1), text.substr(skip)))
                return true;
        return false;
    }
    if (text.empty())
        return false;
    if (pattern[0] != '?' &&
        ansi_to_upper(static_cast<uint8_t>(pattern[0])) != ansi_to_upper(static_cast<uint8_t>(text[0])))
        return false;
    return field_matches(pattern.substr(1), text.substr(1));
}

// Splits at the last dot: "a.tar.gz" gives "a.tar" and "gz". A name whose only dot comes first,
// such as ".profile", is all base. Both results are views into `name` and live no longer than its
// text.
void split_name(std::string_view name, std::string_view& base, std::string_view& extension)
{
    size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) {
        base = name;
        extension = {};
    } else {
        base = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
}

// Matching the two fields apart lets "*.*" find "README", whose extension is empty, while "*"
// finds only names with an empty extension.
bool dos_name_matches(std::string_view pattern, std::string_view name)
{
    std::string_view pattern_base, pattern_extension, base, extension;
    split_name(pattern, pattern_base, pattern_extension);
    split_name(name, base, extension);
    return field_matches(pattern_base, base) && field_matches(pattern_extension, extension);
}

bool entry_of(const std::string& dir, const std::string& host_name, unsigned wanted, FoundEntry& out)
{
    std::string host = dir == "/" ? "/" + host_name : dir + "/" + host_name;
    struct stat st;
    // stat follows symbolic links, so a link is listed as its target. A dangling link, or a file
    // removed since the directory was read, is left out.
    if (stat(host.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
        return false;
    char attributes = static_cast<char>(dos_attributes(st.st_mode, host_name));
    // Directories and hidden names need their bit in `wanted`: with 0, ".profile" is skipped. A
    // read-only file is listed either way.
    if ((attributes & (_A_SUBDIR | _A_HIDDEN)) & ~wanted)
        return false;
    out.name = oem_from_ansi(ansi_from_utf8(host_name));
    out.attributes = attributes;
    pack_dos_time(st.st_mtime, &out.date, &out.time);
    // The size field is signed, so a 3 GB file reports 2147483647; directories report 0.
    out.size = S_ISREG(st.st_mode) ? static_cast<LONG>(std::min<off_t>(st.st_size, 0x7FFFFFFF)) : 0;
    return true;
}

unsigned hand_out(Scan& scan, find_t* entry)
{
    // Emptying the slot frees the entries and resets its serial to 0, so further calls with this
    // find_t are refused with the same error.
    if (scan.next >= scan.entries.size()) {
        scan = Scan{};
        return DOS_ERROR_NO_MORE_FILES;
    }
    const FoundEntry& found = scan.entries[scan.next++];
    entry->attrib = found.attributes;
    entry->wr_date = found.date;
    entry->wr_time = found.time;
    entry->size = found.size;
    copy_string_out(found.name, entry->name, sizeof entry->name);
    return 0;
}

} // namespace
} // namespace platform

using namespace platform;

unsigned _dos_findfirst(const char* pattern, unsigned attributes, find_t* entry)
{
    if (!pattern || !entry)
        return DOS_ERROR_FILE_NOT_FOUND;
    ResolvedPath path;
    if (unsigned error = resolve_dos_path(ansi_from_oem(pattern), path, Wildcards::Allowed))
        return error;
    if (path.parts.empty() || !path.parent_exists)
        return DOS_ERROR_PATH_NOT_FOUND;
    std::string dir = path.host.substr(0, path.host.find_last_of('/'));
    if (dir.empty())
        dir = "/";
    const std::string& wanted = path.parts.back();
    bool is_root = path.parts.size() == 1;

    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            // A DOS root directory has no dot entries, though the host directory behind it does.
            if (is_root && (name == "." || name == ".."))
                continue;
            if (dos_name_matches(wanted, ansi_from_utf8(name)))
                names.push_back(name);
        }
        closedir(d);
    } else {
        return DOS_ERROR_PATH_NOT_FOUND;
    }
    // readdir gives no fixed order; sorting makes scans repeatable, with the dot entries first and
    // the rest in byte order of their host names.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        bool a_dots = a == "." || a == "..", b_dots = b == "." || b == "..";
        return a_dots != b_dots ? a_dots : a < b;
    });

    Scans& all = scans();
    uint32_t serial = ++all.last_serial;
    // Slots are reused in turn: scan 17 takes slot 1 from scan 1, even if that one is unfinished.
    // This happens only after the directory was read, so a bad path ends no other scan.
    size_t slot = serial % s_scan_slots;
    Scan& scan = all.slots[slot];
    scan = Scan{serial, {}, 0};
    for (const auto& name : names) {
        FoundEntry found;
        if (entry_of(dir, name, attributes, found))
            scan.entries.push_back(std::move(found));
    }
    // Byte 0 holds the slot and the next four the serial, copied bytewise because that position is
    // not aligned for a uint32_t.
    std::memset(entry->reserved, 0, sizeof entry->reserved);
    entry->reserved[0] = static_cast<char>(slot);
    std::memcpy(entry->reserved + 1, &serial, sizeof serial);
    if (scan.entries.empty()) {
        scan = Scan{};
        return has_wildcards(wanted) ? DOS_ERROR_NO_MORE_FILES : DOS_ERROR_FILE_NOT_FOUND;
    }
    return hand_out(scan, entry);
}

unsigned _dos_findnext(find_t* entry)
{
    if (!entry)
        return DOS_ERROR_NO_MORE_FILES;
    auto slot = static_cast<unsigned char>(entry->reserved[0]);
    uint32_t serial = 0;
    std::memcpy(&serial, entry->reserved + 1, sizeof serial);
    // The range test must precede the indexing. Serial 0 is refused by itself, since a zeroed
    // find_t would otherwise match a free slot.
    if (slot >= s_scan_slots || serial == 0 || scans().slots[slot].serial != serial)
        return DOS_ERROR_NO_MORE_FILES;
    return hand_out(scans().slots[slot], entry);
}
