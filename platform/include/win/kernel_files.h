// DOS files and the DOS path namespace.
//
// Paths are DOS paths: an optional drive letter and colon, parts separated by
// `\` (a `/` is taken as `\` on input), "." and ".." resolved. Each drive
// stands for a host directory (C: is `/` unless ZENDREL_DRIVES says otherwise,
// see the README). The process has a current drive and a current directory on
// each drive; a relative path starts there. Every part of a path that exists
// on the host is found without regard to case; a part that does not exist yet
// (a file being created) keeps the name as written.
//
// Character sets, as on Windows: OpenFile, the _l functions, GetTempFileName
// and GetWindowsDirectory take and give Windows (ANSI) names, except that
// OFSTRUCT.szPathName holds the full path in the OEM set (callers run
// OemToAnsi on it). The _dos_ services take and give OEM names, as DOS does.
//
// File handles are small numbers above 4 (0 to 4 are the standard devices of
// DOS); no call ever returns 0 as a file handle.
#pragma once

#include "win/types.h"

#include <string>

// OpenFile styles.
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

// DOS error codes, as OFSTRUCT.nErrCode and the _dos_ services give them.
#define FOR_EACH_DOS_ERROR(X)      \
    X(DOS_ERROR_INVALID_FUNCTION, 1) \
    X(DOS_ERROR_FILE_NOT_FOUND, 2) \
    X(DOS_ERROR_PATH_NOT_FOUND, 3) \
    X(DOS_ERROR_TOO_MANY_OPEN_FILES, 4) \
    X(DOS_ERROR_ACCESS_DENIED, 5)  \
    X(DOS_ERROR_INVALID_HANDLE, 6) \
    X(DOS_ERROR_INVALID_DATA, 13)  \
    X(DOS_ERROR_INVALID_DRIVE, 15) \
    X(DOS_ERROR_CURRENT_DIRECTORY, 16) \
    X(DOS_ERROR_NOT_SAME_DEVICE, 17) \
    X(DOS_ERROR_NO_MORE_FILES, 18) \
    X(DOS_ERROR_WRITE_FAULT, 29)   \
    X(DOS_ERROR_SHARING_VIOLATION, 32) \
    X(DOS_ERROR_LOCK_VIOLATION, 33)    \
    X(DOS_ERROR_FILE_EXISTS, 80)
#define X(name, code) inline constexpr unsigned name = code;
FOR_EACH_DOS_ERROR(X)
#undef X

// The longest DOS path the layer gives back, with its NUL.
#define DOS_MAX_PATH 128

// What OpenFile fills in: 136 bytes, as programs keep it in their records.
//   OFFSET  SIZE  DESCRIPTION
//      0     1    size of the structure (136)
//      1     1    1: the file is on a fixed disk
//      2     2    DOS error code of the last failure, 0 after success
//      4     4    reserved (DOS date and time of the file)
//      8   128    full path of the file, OEM characters, NUL-terminated
#pragma pack(push, 1)
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[DOS_MAX_PATH];
};
#pragma pack(pop)
static_assert(sizeof(OFSTRUCT) == 136);
typedef OFSTRUCT* LPOFSTRUCT;

// Opens, creates, tests, deletes or parses the file `name` as `style` says.
// A bare name (no drive, no `\`) that is not being created is searched for in
// the current directory, the Windows directory, the program's directory and
// the directories of PATH. Returns the file handle; for OF_EXIST and OF_DELETE
// a value of at least 1 (the file is not left open), for OF_PARSE 0; on
// failure HFILE_ERROR with the DOS error code in nErrCode. The disk is always
// fixed, so OF_PROMPT and OF_CANCEL never show a box.
HFILE WINAPI OpenFile(LPCSTR name, OFSTRUCT* of, UINT style);

// _lopen takes the access and sharing bits of the OpenFile styles.
HFILE WINAPI _lopen(LPCSTR path, int access);
HFILE WINAPI _lcreat(LPCSTR path, int attribute);
HFILE WINAPI _lclose(HFILE file);
// _lread and _lwrite return the count of bytes moved, or (UINT)HFILE_ERROR.
// _lwrite of 0 bytes cuts the file at the current position, as DOS does.
UINT WINAPI _lread(HFILE file, void FAR* buffer, UINT count);
UINT WINAPI _lwrite(HFILE file, const void FAR* buffer, UINT count);
LONG WINAPI _hread(HFILE file, void FAR* buffer, LONG count);
LONG WINAPI _hwrite(HFILE file, const void FAR* buffer, LONG count);
// origin: 0 from the start, 1 from the current position, 2 from the end.
// The new position, or HFILE_ERROR.
LONG WINAPI _llseek(HFILE file, LONG offset, int origin);

// GetTempFileName: the drive letter is not used; temporary files go to the
// host's temporary directory ($TMPDIR, else /tmp, else the Windows
// directory). With unique 0 a file of a fresh name "~<prefix><hex>.TMP" is
// created there and its number returned; otherwise only the name is
// made and unique returned. Returns 0 when no name could be made. The name
// always fits 144 bytes whole: a temporary directory too long for it gives
// way to the Windows directory, and one that cannot either gives 0.
#define TF_FORCEDRIVE 0x80
int WINAPI GetTempFileName(BYTE drive_letter, LPCSTR prefix, UINT unique, LPSTR temp_file);
// The layer's own, not Windows: makes a new directory of this user alone
// (mode 0700) where GetTempFileName puts its files, named
// "~<prefix><8 hex digits>" with digits drawn at random, so that no other
// user can take the name first; its DOS path (ANSI, at most 143
// characters) into `directory` (144 bytes). 0, or the DOS error when no
// directory could be made.
unsigned make_temporary_directory(LPCSTR prefix, LPSTR directory);

// The Windows directory (WIN.INI and the private INI files) and the "system
// directory", which is the same here. Return the length written, 0 on
// failure; a buffer too small gets nothing and the length it needs.
UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size);
UINT WINAPI GetSystemDirectory(LPSTR buffer, UINT size);

// Drive kinds, as GetDriveType gives them (0 is "no such drive").
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
// drive: 0 for A:.
UINT WINAPI GetDriveType(int drive);

// ---- DOS services ---------------------------------------------------------
// Each returns 0 on success or the DOS error code, unless said otherwise.
// Drive numbers: 1 is A: (0, where allowed, is the current drive).

// The current drive, 1 for A:.
void _dos_getdrive(unsigned* drive);
// Selects drive (1 for A:); *drive_count gets the number of the last drive
// letter (26). An unknown drive leaves the current drive as it was.
void _dos_setdrive(unsigned drive, unsigned* drive_count);
// The current directory of a drive (0 current) without drive and leading
// `\`, at most 64 bytes with the NUL.
unsigned _dos_getcurdir(unsigned drive, char* buffer64);
// Changes the current directory of the path's drive (the current drive
// stays as it is, as in DOS).
unsigned _dos_chdir(const char* path);
unsigned _dos_mkdir(const char* path);
unsigned _dos_rmdir(const char* path);
unsigned _dos_rename(const char* old_name, const char* new_name);
unsigned _dos_unlink(const char* name);
// Creates a file that must not exist yet (DOS function 5Bh), open for
// reading and writing, into *file; DOS_ERROR_FILE_EXISTS when the name is
// taken. Two programs creating one name at once: exactly one succeeds.
unsigned _dos_creatnew(const char* path, unsigned attributes, HFILE* file);

// The attributes of a file or directory (_A_RDONLY, _A_SUBDIR, ...; see
// below) into *attributes.
unsigned _dos_getfileattr(const char* path, unsigned* attributes);
// Writes what the file's buffers hold to the disk (DOS function 68h): a
// file that has been committed survives the program and the machine
// stopping. DOS_ERROR_WRITE_FAULT when the disk cannot take it.
unsigned _dos_commit(HFILE file);
// The layer's own, not DOS: starts writing what the file's buffers hold to
// the disk and returns without waiting, so that a long write can send its
// bytes on while it goes on, leaving a later _dos_commit less to wait for.
// It promises nothing that _dos_commit does. DOS_ERROR_INVALID_HANDLE for
// a handle that is not open.
unsigned start_file_commit(HFILE file);
// The layer's own, not DOS: puts the file `new_contents` (OEM) in place of
// the existing file `file` (OEM) in one step, so that at every moment the
// name holds one complete file, the old one or the new one; the new one
// keeps the old one's spelling and permissions. DOS renames only onto names that are free,
// and replacing a file by renaming it aside leaves a moment when the name
// holds none. 0, or the DOS error: either file missing or a directory, or
// the two on different drives.
unsigned replace_file_with(const char* file, const char* new_contents);

// Locks or unlocks `length` bytes at `offset` of an open file (DOS function
// 5Ch), to keep programs of one desktop apart. A range that another handle
// holds, of this program or another, is refused at once with
// DOS_ERROR_LOCK_VIOLATION; the range may lie past the end of the file.
// DOS_LOCK_SHARED, the layer's addition, takes a range that other shared
// locks may overlap but no exclusive one. Locking a range the handle holds
// already changes its kind; unlocking frees exactly the bytes named. A lock
// belongs to its handle: closing another handle of the same file leaves it,
// closing this one frees it. DOS_ERROR_INVALID_HANDLE, or
// DOS_ERROR_INVALID_FUNCTION for another function or a length of 0.
#define DOS_LOCK_EXCLUSIVE 0
#define DOS_UNLOCK 1
#define DOS_LOCK_SHARED 2
unsigned _dos_lock(HFILE file, unsigned function, DWORD offset, DWORD length);

struct diskfree_t {
    unsigned total_clusters;
    unsigned avail_clusters;
    unsigned sectors_per_cluster;
    unsigned bytes_per_sector;
};
// An unknown drive gives DOS_ERROR_INVALID_DRIVE and leaves *space alone.
unsigned _dos_getdiskfree(unsigned drive, diskfree_t* space);

// File date and time in DOS packing: date ((year-1980)<<9 | month<<5 | day),
// time (hour<<11 | minute<<5 | seconds/2), local time.
unsigned _dos_getftime(HFILE file, unsigned* date, unsigned* time);
unsigned _dos_setftime(HFILE file, unsigned date, unsigned time);

struct dosdate_t {
    unsigned char day;
    unsigned char month;
    unsigned short year;
    unsigned char dayofweek; // 0 Sunday
};
struct dostime_t {
    unsigned char hour;
    unsigned char minute;
    unsigned char second;
    unsigned char hsecond;
};
void _dos_getdate(dosdate_t* date);
void _dos_gettime(dostime_t* time);

// Directory scan. Attributes as DOS gives them; a scan asking for
// _A_SUBDIR, _A_HIDDEN or _A_SYSTEM also returns entries of those kinds,
// otherwise only plain files. Host files whose name starts with "." count as
// hidden. Patterns match as in DOS, without regard to case: "?" one
// character, "*" the rest of the name or of the extension; a pattern without
// a "." matches names without extension; "*.*" matches everything.
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// One entry. The name is in the OEM set; host names may be longer than DOS
// 8.3 names, so the field has room for a full name. `reserved` holds the
// state of the scan between calls; a scan that is not run to its end keeps
// that state until 16 more scans have started.
struct find_t {
    char reserved[21];
    char attrib;
    unsigned wr_time;
    unsigned wr_date;
    LONG size;
    char name[256];
};
// The first entry matching pattern (a path whose last part may hold
// wildcards) and attributes, or DOS_ERROR_FILE_NOT_FOUND /
// DOS_ERROR_PATH_NOT_FOUND / DOS_ERROR_NO_MORE_FILES. Entries come in name
// order; "." and ".." of a directory other than a drive's root come first
// when directories are asked for.
unsigned _dos_findfirst(const char* pattern, unsigned attributes, find_t* entry);
unsigned _dos_findnext(find_t* entry);

// ---- The host boundary (the layer's own, not Windows API) -----------------
// For libraries that hand a file to host code (a database engine opens its
// file by a host path): the file a DOS path (ANSI) names, resolved against
// the current drive and directory without any search, each existing part
// found without regard to case.
struct HostFile {
    std::string host; // absolute host path, UTF-8
    std::string dos;  // the full DOS path, ANSI
    bool exists = false;
    bool is_directory = false;
};
// Returns 0 with *out filled, or DOS_ERROR_INVALID_DRIVE,
// DOS_ERROR_PATH_NOT_FOUND (a directory part that is invalid or missing) or
// DOS_ERROR_FILE_NOT_FOUND (an empty or invalid file name).
unsigned host_file_of_dos_path(LPCSTR name, HostFile* out);
// The other way, for host tools that take host paths: the full DOS path
// (ANSI) of a host path (UTF-8; a relative one counts from the process's
// working directory), through the drives as they are set. False when no
// drive holds the path or the working directory cannot be had.
bool dos_path_of_host_path(const std::string& host, std::string* dos);
// The host file that a write replacing `host` (UTF-8) must replace: `host`
// itself, or where it is a symbolic link, the file at the end of its chain
// of links, which need not exist. A save that renamed its new file over the
// link would put a plain file in the link's place and leave the linked file
// as it was. `host` as it is when the chain loops or cannot be read, or
// passes a link that the host's guard of shared directories would not
// follow: one in a sticky directory open to every user (/tmp) that belongs
// neither to this user nor to the directory's owner.
std::string host_file_behind_links(const std::string& host);
