// The data-source profiles: which profile file serves the kind of data
// source that SQL session 1 is connected to, and its lines.
//
// QUERYPAD.CMD lies beside the program (the program's path with "CMD" for
// its extension). Its k-th '$' starts the entry of session kind k: blanks
// after the '$' are skipped, and the word up to the next line end, blank or
// TAB names the profile file, found through the system's file search.
// Anything else in the file is a comment. Kind 9 is served by the session's
// own catalogs and needs no profile.
//
// A profile is a text file of lines ended by CR (a LF after it belongs to
// the line end; a lone LF ends a line too): line 0 describes the catalog,
// line 1 is the catalog request, line 3 the statement after a successful
// change, line 4 the one after a failed change; the lines after the line of
// the file's first '$' are numbered from 100 (the create-table form's data
// types). A line that begins with '*' reads as empty.
#pragma once

#include "win/types.h"

#include <cstddef>

// The session kind served without a profile, and the entry that names it.
inline constexpr int CATALOG_SESSION_KIND = 9;
inline constexpr char NO_PROFILE_ENTRY[] = "LINKPAD.CMD";
// An entry holds at most 79 characters; a buffer for one holds 80 bytes.
inline constexpr size_t COMMAND_ENTRY_SIZE = 80;
// A profile line holds at most 255 characters; a longer one is cut.
inline constexpr size_t PROFILE_LINE_SIZE = 256;
// The profile lines callers read by number.
inline constexpr int CATALOG_DESCRIPTION_LINE = 0;
inline constexpr int CATALOG_REQUEST_LINE = 1;
inline constexpr int AFTER_CHANGE_LINE = 3;
inline constexpr int AFTER_FAILURE_LINE = 4;
inline constexpr int FIRST_DATA_TYPE_LINE = 100;

// The profile file's name of session kind k into the buffer: 1 when found
// (NO_PROFILE_ENTRY for kind 9, without reading the file); 0, and an empty
// buffer, when the command file cannot be read or has no k-th entry.
int read_command_file_entry(int kind, char* buffer);
// The same from the command file of that DOS path.
int read_command_file_entry_from(const char* command_file, int kind, char* buffer);

// Loads the profile of session 1's kind: 1 when a profile is loaded or none
// is needed (kind 9: none is kept then); 0 when the command file has no
// entry for the kind or the profile cannot be read, and the previous
// profile stays.
int load_data_source_profile(HWND window);
// The same for a kind and the command file of that DOS path.
int load_profile_of_kind(const char* command_file, int kind);
// Back to no profile, as at start.
void forget_data_source_profile();

// Reads line n of the loaded profile into the current profile line: 1 when
// it is not empty; 1 with an empty line when no profile is loaded; 0 for a
// missing or empty line.
int read_profile_line(int n);
// The current profile line, shared by every caller.
const char* current_profile_line();
// Line n of the loaded profile into a buffer of PROFILE_LINE_SIZE bytes,
// leaving the current line as it is; 0 and an empty buffer for a missing
// or empty line or without a profile.
int copy_profile_line(int n, char* buffer);

// Which texts the builder writes for the loaded data source: standard SQL
// for the profiles of the data sources this build serves (the dialects
// "SQLITE" and "PGSQL" of line 0), the texts other installations rely on
// for every other dialect, for kind 9 and without a profile.
enum class BuilderDialect { Standard, Original };
BuilderDialect builder_dialect();

// The dialect name of a catalog description line: the text after its first
// character up to the first ']' (empty without one).
void dialect_name_of(const char* line, char* buffer);
