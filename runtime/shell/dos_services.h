// The DOS services the runtime shares, with one return convention: 0 on
// success or the DOS error code, unless said otherwise. Names are DOS names
// in the OEM character set. Drive numbers are 1 for A: (0, where allowed,
// the current drive), except that get_current_drive counts from 0.
#pragma once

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
#pragma pack(pop)
static_assert(sizeof(DosTimestamp) == 14);

// Loads and runs a program with a DOS parameter block. Program launch goes
// through WinExec on this system; answers DOS_ERROR_INVALID_FUNCTION.
WORD exec_program_service(LPCSTR program_path, const void* parameter_block);

// Makes the drive (when the path starts with a letter and ':') and the
// directory of path current; 1 on success, 0 on failure.
int change_drive_and_directory(LPCSTR path);
// The current drive, 0 for A:.
int get_current_drive();
// The current directory of drive, without drive and leading '\', into a
// buffer of 64 bytes.
WORD get_current_directory(int drive, char* buffer64);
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
