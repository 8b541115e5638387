// The DOS path namespace (see dos_path.h).
#include "kernel/dos_path.h"

#include "kernel/codepage.h"
#include "kernel/directory_cache.h"
#include "kernel/name_codec.h"
#include "win/kernel_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

constexpr int s_drive_count = 26;
constexpr int s_drive_c = 2;

struct Drive {
    std::string root; // host directory, no trailing '/' except for "/"
    std::vector<std::string> current;
};

struct Namespace {
    std::array<std::optional<Drive>, s_drive_count> drives;
    int current = s_drive_c;
};

std::string trimmed_root(std::string root)
{
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

void report_ignored_drive(std::string_view entry)
{
    std::fprintf(stderr, "ZENDREL_DRIVES: \"%.*s\" is not of the form X:=/host/directory: it is ignored\n",
                 static_cast<int>(entry.size()), entry.data());
}

// ZENDREL_DRIVES: entries "X:=/host/dir" separated by ';'. Malformed entries
// and relative roots are ignored, each with a line on standard error, so
// that a mistyped setting does not pass for a missing file later.
void read_drive_setting(Namespace& ns)
{
    const char* setting = std::getenv("ZENDREL_DRIVES");
    std::string_view rest = setting ? setting : "";
    while (!rest.empty()) {
        size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (entry.empty())
            continue;
        int letter = ansi_to_upper(static_cast<uint8_t>(entry[0]));
        if (entry.size() < 4 || entry[1] != ':' || entry[2] != '=' || entry[3] != '/' || letter < 'A' ||
            letter > 'Z') {
            report_ignored_drive(entry);
            continue;
        }
        ns.drives[letter - 'A'] = Drive{trimmed_root(std::string(entry.substr(3))), {}};
    }
}

std::vector<std::string> split_parts(std::string_view path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (i > start)
                parts.emplace_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

void set_up(Namespace& ns);

Namespace& the_namespace()
{
    static Namespace ns;
    static bool is_set_up = false;
    if (!is_set_up) {
        is_set_up = true;
        set_up(ns);
    }
    return ns;
}

// The drives of the setting, and the current drive and directory where the
// host's working directory is. Placing them maps a host path, which reads
// the namespace: its drives are in place by then.
void set_up(Namespace& ns)
{
    ns = Namespace{};
    ns.drives[s_drive_c] = Drive{"/", {}};
    read_drive_setting(ns);
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) {
        if (auto dos = dos_path_of_host(buffer)) {
            ns.current = (*dos)[0] - 'A';
            ns.drives[ns.current]->current = split_parts(std::string_view(*dos).substr(2));
        }
    }
}

bool is_valid_part_char(char c, Wildcards wildcards)
{
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20)
        return false;
    switch (c) {
    case '<': case '>': case '|': case '"': case ':':
        return false;
    case '*': case '?':
        return wildcards == Wildcards::Allowed;
    }
    return true;
}

std::string join_host(const std::string& dir, const std::string& name)
{
    return dir == "/" ? "/" + name : dir + "/" + name;
}

bool host_is_directory(const std::string& host)
{
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A part found on disk: its spelling there (UTF-8), whether it was found
// under another spelling than the written one (a name spelt as written,
// made later, would come first), and, when the lstat that found it saw no
// symbolic link, whether it is a directory.
struct FoundPart {
    std::string name;
    bool not_as_written = false;
    std::optional<bool> is_directory;
};

// The directories read through before, by host path.
DirectoryListings& directory_listings()
{
    static DirectoryListings listings;
    return listings;
}

// Whether a user other than this one may put a name into host directory
// `dir`: a group or every user may write it (as /tmp).
bool others_may_write(const std::string& dir)
{
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH));
}

// The least name in `dir` equal to `part` without regard to case that
// belongs to this user; nothing when none does.
std::optional<FoundPart> own_match(const std::string& dir, const std::string& part)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return std::nullopt;
    std::optional<FoundPart> found;
    while (dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        struct stat st;
        if (ansi_equal_nocase(ansi_name_of(name), part) && (!found || name < found->name) &&
            fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == geteuid())
            found = FoundPart{std::string(name), true, std::nullopt};
    }
    closedir(d);
    return found;
}

// The part `part` (ANSI) in host directory `dir`, preferring the exact
// spelling, then the spelling in lower case (how host files are mostly
// named, while the system upper-cases names), else the least name equal to
// it without regard to case. In a directory that other users may write, a
// name in another case that belongs to another user gives way to one of
// this user's: "report.txt" put into /tmp by someone else is not taken for
// REPORT.TXT where the user's own Report.txt is there. When the exact
// spelling is not there, the directory's stamp goes to *stamp, when asked
// for. *was_read (when given) is set when the directory was read through,
// which shows that it is one.
std::optional<FoundPart> look_for_part(const std::string& dir, const std::string& part,
                                       std::optional<DirectoryStamp>* stamp, bool* was_read = nullptr)
{
    bool is_others = false;
    auto found_as = [&dir, &is_others](const std::string& host_name, bool as_written) -> std::optional<FoundPart> {
        struct stat st;
        if (lstat(join_host(dir, host_name).c_str(), &st) != 0)
            return std::nullopt;
        FoundPart found{host_name, !as_written, std::nullopt};
        if (!S_ISLNK(st.st_mode))
            found.is_directory = S_ISDIR(st.st_mode);
        is_others = st.st_uid != geteuid();
        return found;
    };
    auto own_rather = [&](std::optional<FoundPart> found) {
        if (found && is_others && others_may_write(dir))
            if (auto own = own_match(dir, part))
                return own;
        return found;
    };
    if (auto exact = found_as(utf8_from_ansi(part), true))
        return exact;
    if (stamp)
        *stamp = stamp_for_scan(dir);
    std::string lower = part;
    for (char& c : lower)
        c = static_cast<char>(ansi_to_lower(static_cast<uint8_t>(c)));
    if (lower != part)
        if (auto in_lower_case = found_as(utf8_from_ansi(lower), false))
            return own_rather(in_lower_case);
    if (const DirectoryNames* names = directory_listings().names_in(dir)) {
        if (was_read)
            *was_read = true;
        auto it = names->find(ansi_upper_copy(part));
        if (it == names->end())
            return std::nullopt;
        return own_rather(found_as(it->second, false));
    }
    DIR* d = opendir(dir.c_str());
    if (!d)
        return std::nullopt;
    std::optional<std::string> least;
    while (dirent* e = readdir(d)) {
        std::string_view name = e->d_name;
        if (ansi_equal_nocase(ansi_name_of(name), part) && (!least || name < *least))
            least = std::string(name);
    }
    closedir(d);
    if (was_read)
        *was_read = true;
    return least ? own_rather(found_as(*least, false)) : std::nullopt;
}

bool found_directory(const std::string& host, const FoundPart& found)
{
    return found.is_directory ? *found.is_directory : host_is_directory(host);
}

// Directories resolved before, by drive and parts as written.
DirectoryCache& resolved_directories()
{
    static DirectoryCache cache;
    return cache;
}

// The key is the spelling as written: another spelling of the same name
// may resolve elsewhere ("Data" to Data, "DATA" to data when both are there).
std::string directory_key(int drive, const std::vector<std::string>& parts, size_t count)
{
    std::string key(1, static_cast<char>('A' + drive));
    for (size_t i = 0; i < count; ++i) {
        key += '\\';
        key += parts[i];
    }
    return key;
}

} // namespace

std::optional<std::string> find_part(const std::string& dir, const std::string& part)
{
    std::optional<FoundPart> found = look_for_part(dir, part, nullptr);
    return found ? std::optional<std::string>(found->name) : std::nullopt;
}

bool has_wildcards(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

size_t file_part_offset(std::string_view name)
{
    size_t cut = name.find_last_of("\\/:");
    return cut == std::string_view::npos ? 0 : cut + 1;
}

bool drive_exists(int drive)
{
    return drive >= 0 && drive < s_drive_count && the_namespace().drives[drive].has_value();
}

std::string drive_root(int drive)
{
    return drive_exists(drive) ? the_namespace().drives[drive]->root : std::string();
}

void read_drives_again() { set_up(the_namespace()); }

int current_drive() { return the_namespace().current; }

bool select_drive(int drive)
{
    if (!drive_exists(drive))
        return false;
    the_namespace().current = drive;
    return true;
}

std::string current_directory(int drive)
{
    if (!drive_exists(drive))
        return {};
    std::string dir;
    for (const auto& part : the_namespace().drives[drive]->current)
        dir += "\\" + part;
    return dir.empty() ? "\\" : dir;
}

unsigned change_directory(std::string_view name)
{
    ResolvedPath path;
    if (unsigned error = resolve_dos_path(name, path))
        return error == DOS_ERROR_INVALID_DRIVE ? error : DOS_ERROR_PATH_NOT_FOUND;
    if (!path.is_directory)
        return DOS_ERROR_PATH_NOT_FOUND;
    the_namespace().drives[path.drive]->current = path.parts;
    return 0;
}

std::string current_host_directory()
{
    ResolvedPath path;
    resolve_dos_path(".", path);
    return path.host;
}

unsigned resolve_dos_path(std::string_view name, ResolvedPath& out, Wildcards wildcards)
{
    Namespace& ns = the_namespace();
    std::string_view as_written = name;
    out = ResolvedPath{};
    if (name.empty())
        return DOS_ERROR_FILE_NOT_FOUND;
    int drive = ns.current;
    if (name.size() >= 2 && name[1] == ':') {
        drive = ansi_to_upper(static_cast<uint8_t>(name[0])) - 'A';
        if (!drive_exists(drive))
            return DOS_ERROR_INVALID_DRIVE;
        name.remove_prefix(2);
    }
    const Drive& d = *ns.drives[drive];
    bool is_absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
    std::vector<std::string> parts = is_absolute ? std::vector<std::string>{} : d.current;
    std::vector<std::string> written = split_parts(name);
    for (size_t i = 0; i < written.size(); ++i) {
        std::string part = written[i];
        if (part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        // DOS drops trailing dots and blanks: "NAME." is "NAME".
        while (!part.empty() && (part.back() == '.' || part.back() == ' '))
            part.pop_back();
        bool is_last = i + 1 == written.size();
        unsigned bad = is_last ? DOS_ERROR_FILE_NOT_FOUND : DOS_ERROR_PATH_NOT_FOUND;
        if (part.empty())
            return bad;
        Wildcards allowed = is_last ? wildcards : Wildcards::Refused;
        for (char c : part)
            if (!is_valid_part_char(c, allowed))
                return bad;
        parts.push_back(part);
    }

    out.drive = drive;
    out.host = d.root;
    bool existing = true;
    out.parent_exists = true;
    // The directory part comes from the cache when it holds there; else it is
    // resolved part by part, and remembered when every part of it exists.
    size_t directories = parts.empty() ? 0 : parts.size() - 1;
    std::string key = directory_key(drive, parts, directories);
    size_t first = 0;
    bool from_cache = false;
    if (directories > 0) {
        if (const CachedDirectory* cached = resolved_directories().look_up(key)) {
            out.host = cached->host;
            std::copy(cached->parts.begin(), cached->parts.end(), parts.begin());
            first = directories;
            from_cache = true;
        }
    }
    CachedDirectory resolved;
    // A directory that is there as its parts are written is what resolving
    // it part by part finds, since each part's own spelling comes first: one
    // stat then stands for one or two of each part.
    if (!from_cache && directories > 0) {
        std::string as_written = d.root;
        for (size_t i = 0; i < directories; ++i)
            as_written = join_host(as_written, utf8_from_ansi(parts[i]));
        if (host_is_directory(as_written)) {
            out.host = as_written;
            first = directories;
            resolved.host = as_written;
            resolved.parts.assign(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(directories));
            resolved_directories().remember(key, std::move(resolved));
            resolved = CachedDirectory{};
        }
    }
    bool can_remember = first == 0 && directories > 0;
    std::optional<bool> last_is_directory;
    bool last_directory_read = false;
    for (size_t i = first; i < parts.size(); ++i) {
        bool is_directory_part = i < directories;
        std::optional<DirectoryStamp> stamp;
        std::optional<FoundPart> found;
        last_directory_read = false;
        if (existing && !has_wildcards(parts[i]))
            found = look_for_part(out.host, parts[i], is_directory_part ? &stamp : nullptr, &last_directory_read);
        if (found && found->not_as_written && is_directory_part) {
            if (stamp)
                resolved.scanned.push_back(std::move(*stamp));
            else
                can_remember = false;
        }
        if (is_directory_part && found && !found_directory(join_host(out.host, found->name), *found))
            found.reset();
        if (found) {
            out.host = join_host(out.host, found->name);
            parts[i] = ansi_from_utf8(found->name);
            last_is_directory = found->is_directory;
        } else {
            out.host = join_host(out.host, utf8_from_ansi(parts[i]));
            if (is_directory_part)
                out.parent_exists = false;
            existing = false;
        }
        if (can_remember && i + 1 == directories && existing) {
            resolved.host = out.host;
            resolved.parts.assign(parts.begin(), parts.begin() + static_cast<ptrdiff_t>(directories));
            resolved_directories().remember(key, std::move(resolved));
        }
    }
    // A name found in the cached directory shows that it is still there, and
    // so does reading the directory through; else it is checked, and
    // resolved afresh if it went.
    if (from_cache && !existing && !last_directory_read && !resolved_directories().confirm(key))
        return resolve_dos_path(as_written, out, wildcards);
    out.exists = existing;
    out.is_directory = existing && (last_is_directory && !parts.empty() ? *last_is_directory : host_is_directory(out.host));
    out.dos = std::string(1, static_cast<char>('A' + drive)) + ":";
    for (const auto& part : parts)
        out.dos += "\\" + part;
    if (parts.empty())
        out.dos += "\\";
    out.parts = std::move(parts);
    return 0;
}

std::optional<std::string> host_path_as_spelled(std::string_view dos)
{
    if (dos.size() < 3 || dos[1] != ':' || dos[2] != '\\' || dos[0] < 'A' || dos[0] > 'Z' ||
        !drive_exists(dos[0] - 'A'))
        return std::nullopt;
    std::string host = the_namespace().drives[dos[0] - 'A']->root;
    std::string_view rest = dos.substr(3);
    if (rest.empty())
        return host;
    for (;;) {
        size_t end = rest.find('\\');
        std::string_view part = rest.substr(0, end);
        if (part.empty() || part == "." || part == ".." || part.back() == '.' || part.back() == ' ')
            return std::nullopt;
        for (char c : part)
            if (c == '/' || !is_valid_part_char(c, Wildcards::Refused))
                return std::nullopt;
        host = join_host(host, utf8_from_ansi(part));
        if (end == std::string_view::npos)
            return host;
        rest.remove_prefix(end + 1);
    }
}

std::optional<std::string> dos_path_of_host(std::string_view host)
{
    const Namespace& ns = the_namespace();
    int best = -1;
    size_t best_length = 0;
    for (int i = 0; i < s_drive_count; ++i) {
        if (!ns.drives[i])
            continue;
        const std::string& root = ns.drives[i]->root;
        bool inside = root == "/" ? host.starts_with('/')
                                  : host.starts_with(root) &&
                                        (host.size() == root.size() || host[root.size()] == '/');
        if (inside && (best < 0 || root.size() > best_length)) {
            best = i;
            best_length = root.size();
        }
    }
    if (best < 0)
        return std::nullopt;
    std::string dos = std::string(1, static_cast<char>('A' + best)) + ":";
    for (const auto& part : split_parts(host.substr(best_length == 1 ? 0 : best_length)))
        dos += "\\" + ansi_from_utf8(part);
    if (dos.size() == 2)
        dos += "\\";
    return dos;
}

} // namespace platform
