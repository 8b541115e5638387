// The DOS path namespace (see dos_path.h).
#include "kernel/dos_path.h"

#include "kernel/codepage.h"
#include "kernel/name_codec.h"
#include "win/kernel_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

// ZENDREL_DRIVES: entries "X:=/host/dir" separated by ';'. Malformed entries
// and relative roots are ignored.
void read_drive_setting(Namespace& ns)
{
    const char* setting = std::getenv("ZENDREL_DRIVES");
    std::string_view rest = setting ? setting : "";
    while (!rest.empty()) {
        size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (entry.size() < 4 || entry[1] != ':' || entry[2] != '=' || entry[3] != '/')
            continue;
        int letter = ansi_to_upper(static_cast<uint8_t>(entry[0]));
        if (letter < 'A' || letter > 'Z')
            continue;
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

Namespace& the_namespace()
{
    static Namespace ns = [] {
        Namespace made;
        made.drives[s_drive_c] = Drive{"/", {}};
        read_drive_setting(made);
        return made;
    }();
    static bool placed = false;
    if (!placed) {
        placed = true;
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) {
            if (auto dos = dos_path_of_host(buffer)) {
                ns.current = (*dos)[0] - 'A';
                ns.drives[ns.current]->current = split_parts(std::string_view(*dos).substr(2));
            }
        }
    }
    return ns;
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

} // namespace

std::optional<std::string> find_part(const std::string& dir, const std::string& part)
{
    std::string exact = utf8_from_ansi(part);
    struct stat st;
    if (lstat(join_host(dir, exact).c_str(), &st) == 0)
        return exact;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (ansi_equal_nocase(ansi_from_utf8(name), part) && (!found || name < *found))
            found = name;
    }
    closedir(d);
    return found;
}

namespace {

bool host_is_directory(const std::string& host)
{
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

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
    for (size_t i = 0; i < parts.size(); ++i) {
        std::optional<std::string> found;
        if (existing && !has_wildcards(parts[i]))
            found = find_part(out.host, parts[i]);
        if (i + 1 < parts.size() && found && !host_is_directory(join_host(out.host, *found)))
            found.reset();
        if (found) {
            out.host = join_host(out.host, *found);
            parts[i] = ansi_from_utf8(*found);
        } else {
            out.host = join_host(out.host, utf8_from_ansi(parts[i]));
            if (i + 1 < parts.size())
                out.parent_exists = false;
            existing = false;
        }
    }
    out.exists = existing;
    out.is_directory = existing && host_is_directory(out.host);
    out.dos = std::string(1, static_cast<char>('A' + drive)) + ":";
    for (const auto& part : parts)
        out.dos += "\\" + part;
    if (parts.empty())
        out.dos += "\\";
    out.parts = std::move(parts);
    return 0;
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
