// The DOS path namespace: drive letters standing for host directories, the
// current drive and the current directory of each drive, and the mapping of
// a DOS path (ANSI) to the host path (UTF-8) it names.
//
// Drives: C: is `/`; ZENDREL_DRIVES ("D:=/srv/data;E:=/mnt/e") adds drives or
// moves C:. A drive's root is its floor: ".." never climbs above it. At
// start the current drive and directory are those holding the host's
// working directory.
//
// Invariant: the stored current directories name directories that existed
// when they were set, in the spelling found on disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ResolvedPath {
    int drive = 0;                  // 0 for A:
    std::vector<std::string> parts; // ANSI, on-disk spelling where the part exists
    std::string dos;                // "C:\DIR\NAME", ANSI
    std::string host;               // absolute host path, UTF-8
    bool exists = false;            // the whole path exists on the host
    bool parent_exists = false;     // every part but the last exists as a directory
    bool is_directory = false;
};

// Resolves `name` (ANSI) against the current drive and directory. Returns 0,
// or DOS_ERROR_INVALID_DRIVE, DOS_ERROR_FILE_NOT_FOUND (an invalid name, or
// wildcards when they are not allowed, in the last part),
// DOS_ERROR_PATH_NOT_FOUND (the same in a directory part). A path that does
// not exist still resolves; see exists and parent_exists.
enum class Wildcards { Refused, Allowed };
unsigned resolve_dos_path(std::string_view name, ResolvedPath& out,
                          Wildcards wildcards = Wildcards::Refused);

// The host path (UTF-8) of a DOS path (ANSI) already in the form that
// resolve_dos_path gives ("C:\DIR\NAME": the drive in upper case, no "." or
// "..", no part ending in a dot or blank, no character a part refuses),
// each part taken as spelled; nothing for a path in any other form. Where
// every part exists as spelled, it is the host path that resolve_dos_path
// finds, since an exact spelling comes first.
std::optional<std::string> host_path_as_spelled(std::string_view dos);

// The DOS path (ANSI) of an absolute host path, or nothing when no drive
// holds it.
std::optional<std::string> dos_path_of_host(std::string_view host);

bool drive_exists(int drive);
// The host directory of a drive ("" when there is none).
std::string drive_root(int drive);

// Reads ZENDREL_DRIVES again and places the current drive and directory
// where the host's working directory is, as at start: the current
// directories of the drives are forgotten. The layer reads the setting
// once, at first use; this is for a process that changes it later (a test
// of the setting among other tests).
void read_drives_again();

int current_drive();
bool select_drive(int drive);
// The current directory of a drive, "\" or "\DIR\SUB" (ANSI).
std::string current_directory(int drive);
// Makes an existing directory current on its drive: 0 or
// DOS_ERROR_PATH_NOT_FOUND / DOS_ERROR_INVALID_DRIVE.
unsigned change_directory(std::string_view name);
// The host path of the current directory of the current drive.
std::string current_host_directory();

// The on-disk name in host directory `dir` that matches `part` (ANSI)
// without regard to case, preferring an exact match; nothing when none does.
std::optional<std::string> find_part(const std::string& dir, const std::string& part);

bool has_wildcards(std::string_view name);
// The index of the last part of a DOS path (after the last `\`, `/` or ':').
size_t file_part_offset(std::string_view name);

} // namespace platform
