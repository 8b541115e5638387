// The DOS services the runtime shares, with one return convention: 0 on
// success or the DOS error code, unless said otherwise. Names are DOS names
// in the OEM character set. Drive numbers are 1 for A: (0, where allowed,
// the current drive), except that get_current_drive counts from 0.
#pragma once

// change_drive_and_directory, which the file dialog and the DOS services share.
#include "file_dialog.h"

#include <cstddef>
#include <string>

#include "win/kernel_memory.h"
#include "win/types.h"

#pragma pack(push, 1)
struct DosTimestamp {
    WORD hour;
    WORD minute;
    WORD second;
    WORD weekday; // 0 Sunday
    WORD month;
    WORD day;
    WORD year;
};

// The parameter block of the DOS load-and-execute call.
//   OFFSET  SIZE  DESCRIPTION
//      0     2    environment segment (0: the caller's environment)
//      2     4    far pointer to the command tail: a count byte, the text, CR
//      6     4    far pointer to the first FCB (not used)
//     10     4    far pointer to the second FCB (not used)
struct DosExecParameters {
    WORD environment;
    FarPtr command_tail;
    FarPtr first_fcb;
    FarPtr second_fcb;
};
#pragma pack(pop)
static_assert(sizeof(DosTimestamp) == 14);
static_assert(sizeof(DosExecParameters) == 14 && offsetof(DosExecParameters, command_tail) == 2);

// Starts the program with the command tail of the parameter block, through
// the layer's program launch: returns 0 once the program runs, or the DOS
// error code (2 file not found, 3 path not found, 5 access denied, 8 not
// enough memory, 11 not a program). The environment is always the caller's.
WORD exec_program_service(LPCSTR program_path, const DosExecParameters* parameters);

// The current drive, 0 for A:.
int get_current_drive();
// The current directory of drive, without drive and leading '\', into a
// buffer of 64 bytes.
WORD get_current_directory(int drive, char* buffer64);

// The current drive and directory, read when it is made and made current
// again when it ends: it keeps them around a dialog in which the user
// browses other directories. When they cannot be read, nothing is changed
// at the end.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper();
    ~CurrentDirectoryKeeper();
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    char m_path[3 + 64];  // "C:\" and the directory
    bool m_is_known = false;
};

// A text of the Windows set in the OEM set, and back (up to the first NUL):
// the programs' names are ANSI, the DOS calls' names OEM.
std::string ansi_to_oem_text(const char* ansi);
std::string oem_to_ansi_text(const std::string& oem);

WORD make_directory(LPCSTR path);
WORD remove_directory(LPCSTR path);
WORD rename_file(LPCSTR old_name, LPCSTR new_name);
WORD delete_file(LPCSTR name);
// Bytes per cluster (a 16-bit count) and free clusters of drive; 0, or -1
// for an invalid drive, which leaves both outputs alone.
int get_disk_free_space(int drive, WORD* bytes_per_cluster, DWORD* free_clusters);
// File date and time in DOS packing; get_file_time writes its outputs only
// on success.
WORD set_file_time(HFILE file, WORD date, WORD time);
WORD get_file_time(HFILE file, WORD* date, WORD* time);
// The system's time and date; returns 1.
int get_dos_timestamp(DosTimestamp* timestamp);
