// Profile (INI) strings over INI files kept as lines of text.
//
// A file is read whole into lines (line ends dropped, bytes kept as they
// are) and written back whole; only the lines a write changes differ.
#include "win/profile.h"

#include "kernel/dos_handles.h"
#include "kernel/dos_path.h"
#include "kernel/name_codec.h"
#include "kernel/windows_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

// Reads and changes single settings in INI files. Each call that reaches a file works from the
// disk afresh: it finds the host path, reads the file into lines, finds the section's span and
// then the key's line within it. Reads copy the value or the default out; writes edit the lines
// and hand them all to write_ini. No file contents are kept between calls, only the set of files
// already reported as unreadable.
struct IniFile {
    std::vector<std::string> lines;
    // A missing file keeps this default, so a newly made one gets CR LF line ends.
    std::string line_end = "\r\n";
};

// Both parts are trimmed; quotes around the value are still there, and read_value takes them off.
struct KeyLine {
    std::string key;
    std::string value;
};

// Strips spaces and tabs only. The result points into the caller's text, so it must not outlive
// it.
std::string_view trim(std::string_view text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

// The name of a header line, nothing for any other line. "[ Fonts ] x" gives "Fonts", and without
// a closing bracket the rest of the line is the name. "[]" is still a header, with an empty name,
// and so ends the section before it.
std::optional<std::string> section_of(std::string_view line)
{
    line = trim(line);
    if (!line.starts_with('['))
        return std::nullopt;
    size_t close = line.find(']');
    return std::string(trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
}

// Splits at the first '=', so "a=b=c" has the key "a" and the value "b=c". Comments, headers,
// lines without '=' and lines with nothing before it give nothing, which makes the searches and
// the key list pass over them.
std::optional<KeyLine> key_of(std::string_view line)
{
    line = trim(line);
    size_t equals = line.find('=');
    if (line.starts_with(';') || line.starts_with('[') || equals == std::string_view::npos)
        return std::nullopt;
    std::string_view key = trim(line.substr(0, equals));
    if (key.empty())
        return std::nullopt;
    return KeyLine{std::string(key), std::string(trim(line.substr(equals + 1)))};
}

// Takes off one pair of equal quotes. A lone quote, or a value that opens with one kind and closes
// with the other, stays as it is.
std::string unquoted(std::string value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The host path of a profile file: a bare name lives in the Windows
// directory; any other name is a DOS path.
std::optional<std::string> profile_host_path(LPCSTR file)
{
    std::string name = file && *file ? file : "WIN.INI";
    if (file_part_offset(name) == 0) {
        auto dir = dos_path_of_host(windows_directory_host());
        // With the Windows directory outside every drive there is no DOS path to resolve, so the
        // host path is joined directly and the name needs its own conversion to UTF-8.
        if (!dir)
            return windows_directory_host() + "/" + utf8_from_ansi(name);
        name = *dir + "\\" + name;
    }
    ResolvedPath path;
    if (resolve_dos_path(name, path) != 0)
        return std::nullopt;
    return path.host;
}

// The largest INI file read: settings files are a few kilobytes; one of
// many megabytes is damaged or no INI file at all.
constexpr off_t max_ini_bytes = 4 << 20;

// Tells once per file why its settings are not read.
void report_unread_ini(const std::string& host, const char* why)
{
    static std::set<std::string> s_reported;
    if (s_reported.insert(host).second)
        std::fprintf(stderr, "%s: %s: its settings are not read\n", host.c_str(), why);
}

// Reads the file into lines. A missing file reads as empty; a file that
// exists but cannot be read gives nothing, so that no write replaces it:
// so do what is no regular file (a device, a pipe: never waited on) and a
// file larger than max_ini_bytes.
std::optional<IniFile> read_ini(const std::string& host)
{
    IniFile ini;
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before fstat could
    // refuse it.
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? std::optional<IniFile>(ini) : std::nullopt;
    struct stat st;
    const char* refusal = nullptr;
    // The open descriptor is examined rather than the path, so the file checked is the one read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        refusal = "not a regular file";
    else if (st.st_size > max_ini_bytes)
        refusal = "larger than 4 MB";
    if (refusal) {
        close(fd);
        report_unread_ini(host, refusal);
        return std::nullopt;
    }
    std::string text;
    char chunk[8192];
    ssize_t got;
    // The size is tested again while reading, since the file may have grown after fstat.
    while ((got = read(fd, chunk, sizeof chunk)) > 0 && text.size() <= static_cast<size_t>(max_ini_bytes))
        text.append(chunk, static_cast<size_t>(got));
    close(fd);
    // Part of a file must not pass for the whole: the next write would save only that part.
    if (got < 0)
        return std::nullopt;
    if (text.size() > static_cast<size_t>(max_ini_bytes)) {
        report_unread_ini(host, "larger than 4 MB");
        return std::nullopt;
    }
    // One CR LF anywhere, or no line feed at all, selects CR LF; only a file whose line feeds are
    // all bare keeps "\n".
    ini.line_end = text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos ? "\r\n" : "\n";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.ends_with('\r'))
            line.pop_back();
        ini.lines.push_back(std::move(line));
        // A line feed at the very end starts no further line: "a\nb\n" and "a\nb" both give two
        // lines.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return ini;
}

// Writes a temporary file and renames it over the old one, so the old contents stay whole until
// the new ones are complete, and any failure leaves them in place.
bool write_ini(const std::string& host, const IniFile& ini)
{
    std::string text;
    for (const auto& line : ini.lines)
        text += line + ini.line_end;
    // DOS does not overwrite a read-only file, whoever runs the program.
    struct stat st;
    bool exists = stat(host.c_str(), &st) == 0;
    // The rename below needs write permission on the directory, not on the file, so it would not
    // stop at a read-only file by itself.
    if (exists && is_read_only(st.st_mode))
        return false;
    // The temporary file lies beside the target because rename cannot cross file systems.
    std::string temp = host + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file for its owner alone; the replaced file's mode has to be carried
    // over.
    if (exists)
        fchmod(fd, st.st_mode & 07777);
    size_t done = 0;
    // write may take fewer bytes than offered, so the rest is offered again.
    while (done < text.size()) {
        ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    bool is_written = done == text.size() && fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when writing
    // failed.
    is_written = close(fd) == 0 && is_written;
    if (!is_written || rename(temp.c_str(), host.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

// The lines [first, last) of a section's body; first is npos when the
// file has no such section.
struct SectionSpan {
    // Index of the "[name]" line itself, needed when the whole section is removed.
    size_t header = std::string::npos;
    size_t first = std::string::npos;
    size_t last = std::string::npos;
};

// The first section of that name counts. For the lines "[a]", "x=1", "[b]", section "a" has header
// 0, first 1 and last 2; the last section in the file ends at the number of lines.
SectionSpan find_section(const IniFile& ini, std::string_view section)
{
    SectionSpan span;
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        auto name = section_of(ini.lines[i]);
        if (!name)
            continue;
        // Tested before the names are compared: whichever header comes next ends the section, even
        // one that repeats its name.
        if (span.first != std::string::npos) {
            span.last = i;
            return span;
        }
        if (ansi_equal_nocase(*name, section)) {
            span.header = i;
            span.first = i + 1;
        }
    }
    if (span.first != std::string::npos)
        span.last = ini.lines.size();
    return span;
}

// The index of the first line with that key, npos when there is none or the span is that of a
// missing section.
size_t find_key(const IniFile& ini, const SectionSpan& span, std::string_view key)
{
    for (size_t i = span.first; span.first != std::string::npos && i < span.last; ++i) {
        auto line = key_of(ini.lines[i]);
        if (line && ansi_equal_nocase(line->key, key))
            return i;
    }
    return std::string::npos;
}

// Writes each key with its NUL, then one more NUL to end the list. Keys "a" and "bc" take 5 bytes
// and need a size of 6; with size 5 the buffer gets "a", NUL, "b" and two NULs, and the result is
// 3. The size must be at least 1.
int copy_key_list(const IniFile& ini, const SectionSpan& span, LPSTR buffer, int size)
{
    std::string list;
    for (size_t i = span.first; span.first != std::string::npos && i < span.last; ++i)
        if (auto line = key_of(ini.lines[i]))
            list += line->key + '\0';
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    if (list.size() + 1 > static_cast<size_t>(size)) {
        std::memcpy(buffer, list.data(), static_cast<size_t>(size - 2));
        buffer[size - 2] = '\0';
        buffer[size - 1] = '\0';
        return size - 2;
    }
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<int>(list.empty() ? 0 : list.size());
}

// Nothing when the file, section or key cannot be had, but an empty string for a key without a
// value, so callers can tell the two apart. The key may be null only if the section is null too.
std::optional<std::string> read_value(LPCSTR section, LPCSTR key, LPCSTR file)
{
    auto host = profile_host_path(file);
    auto ini = host ? read_ini(*host) : std::nullopt;
    if (!ini || !section)
        return std::nullopt;
    SectionSpan span = find_section(*ini, section);
    size_t at = find_key(*ini, span, key);
    if (at == std::string::npos)
        return std::nullopt;
    return unquoted(key_of(ini->lines[at])->value);
}

// Puts the key line into the section, making the section when it is missing.
void set_key(IniFile& ini, std::string_view section, std::string_view key, std::string_view value)
{
    std::string line = std::string(key) + "=" + std::string(value);
    SectionSpan span = find_section(ini, section);
    if (span.first == std::string::npos) {
        // A blank line sets the new section off, unless the file is empty or already ends in one.
        if (!ini.lines.empty() && !trim(ini.lines.back()).empty())
            ini.lines.emplace_back();
        ini.lines.push_back("[" + std::string(section) + "]");
        ini.lines.push_back(line);
        return;
    }
    size_t at = find_key(ini, span, key);
    if (at != std::string::npos) {
        ini.lines[at] = line;
        return;
    }
    // The new key goes above the section's trailing blank lines, which keep separating it from the
    // next header. With "[a]", "x=1", "", "[b]" the insertion point moves from 3 to 2, right below
    // "x=1".
    size_t insert = span.last;
    while (insert > span.first && trim(ini.lines[insert - 1]).empty())
        --insert;
    ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(insert), line);
}

} // namespace
} // namespace platform

using namespace platform;

int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                                   int size, LPCSTR file)
{
    if (!buffer || size <= 0)
        return 0;
    // A section without a key asks for the names of its keys; the default plays no part here.
    if (section && !key) {
        auto host = profile_host_path(file);
        auto ini = host ? read_ini(*host) : std::nullopt;
        if (ini)
            return copy_key_list(*ini, find_section(*ini, section), buffer, size);
        buffer[0] = '\0';
        return 0;
    }
    auto value = read_value(section, key, file);
    // The default stands in only for a missing key; a key with an empty value gives the empty
    // string.
    std::string text = value ? *value : std::string(trim(default_value ? default_value : ""));
    return static_cast<int>(copy_string_out(text, buffer, static_cast<unsigned>(size)));
}

int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size)
{
    return GetPrivateProfileString(section, key, default_value, buffer, size, "WIN.INI");
}

UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file)
{
    auto value = key ? read_value(section, key, file) : std::nullopt;
    // Unlike the string call, an empty value counts as missing here.
    if (!value || value->empty())
        return static_cast<UINT>(default_value);
    const char* text = value->c_str();
    bool is_negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long number = 0;
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives
    // 0, not the default. No further digit is taken once the number has reached 0x10000000.
    for (; *text >= '0' && *text <= '9' && number < 0x10000000; ++text)
        number = number * 10 + (*text - '0');
    return static_cast<UINT>(is_negative ? -number : number);
}

UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int default_value)
{
    return GetPrivateProfileInt(section, key, default_value, "WIN.INI");
}

// A null key removes the section and a null value removes the key; when there is nothing to
// remove, the call succeeds without touching the file.
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    if (!section)
        return TRUE; // Windows flushes its cache here; there is none.
    auto host = profile_host_path(file);
    auto ini = host ? read_ini(*host) : std::nullopt;
    if (!ini)
        return FALSE;
    SectionSpan span = find_section(*ini, section);
    if (!key) {
        if (span.first == std::string::npos)
            return TRUE;
        // Everything from the header up to the next one goes, comments and blank lines included.
        ini->lines.erase(ini->lines.begin() + static_cast<std::ptrdiff_t>(span.header),
                         ini->lines.begin() + static_cast<std::ptrdiff_t>(span.last));
    } else if (!value) {
        size_t at = find_key(*ini, span, key);
        if (at == std::string::npos)
            return TRUE;
        ini->lines.erase(ini->lines.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        // Keys read from the file are trimmed, so an untrimmed one would never match and each
        // write would add another line.
        set_key(*ini, section, trim(key), value);
    }
    return write_ini(*host, *ini) ? TRUE : FALSE;
}

BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileString(section, key, value, "WIN.INI");
}
