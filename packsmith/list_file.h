// List files (".LST"): one file a line, the main form file first. Lines end
// at CR (an LF right after it belongs to the end; a lone LF does not end a
// line); leading blanks are skipped and a line ends at its first blank; a
// line of more than five characters is an entry; lines are cut to 127
// characters. A list file holds at most 65,535 bytes.
#pragma once

#include "win/types.h"

#include <string>

// As long as a name of the pack list (a 128-byte slot): a list file that the
// merge dialog wrote reads back with every name whole, where a cut name
// would leave its file out of the run file or name the run file wrongly.
inline constexpr size_t LIST_LINE_MAX = 127;
inline constexpr size_t LIST_FILE_MAX_BYTES = 65535;

// Why a list file did not load.
enum class ListFileError { None, NotFound, TooLong, Unreadable };

// The whole file in a new block with a NUL behind the text (a relative name
// is searched for as OpenFile searches); 0 when it cannot be opened, is too
// long or memory is short, with the reason in *error.
HGLOBAL load_list_file(const char* path, ListFileError* error);

// Where the next line of a list text begins. A walk over the lines with
// next_list_line reads the text once, however many lines it has.
struct ListCursor {
    size_t offset = 0;
    bool is_at_end = false;
};
// The line at the cursor by the rules above, and the cursor moved to the
// next one; false (and an empty line) once the last line has been read.
bool next_list_line(HGLOBAL list, ListCursor* cursor, std::string* line);
// Line n (from 1) by the rules above; false (and an empty line) when the
// text has fewer than n - 1 line ends. Line 1 always exists.
bool read_list_line(HGLOBAL list, int n, std::string* line);
bool is_list_entry(const std::string& line);
int count_list_entries(HGLOBAL list);

// The file name of a path (mode 1: after its last '\', '/' or ':'; mode 2:
// the same without its last four characters, the extension). A '/' counts
// as a separator as DOS takes it for one, so no name keeps a path part. False, leaving
// *out alone, for a path of at most five characters; else whether the
// result is not empty.
bool file_name_of_path(const std::string& path, std::string* out, int mode);
