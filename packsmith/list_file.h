// List files (".LST"): one file a line, the main form file first. Lines end
// at CR (an LF right after it belongs to the end; a lone LF does not end a
// line); leading blanks are skipped and a line ends at its first blank; a
// line of more than five characters is an entry; lines are cut to 79
// characters. A list file holds at most 65,535 bytes.
#pragma once

#include "win/types.h"

#include <string>

inline constexpr size_t LIST_LINE_MAX = 79;

// The whole file in a new block with a NUL behind the text (a relative name
// is searched for as OpenFile searches); 0 when it cannot be opened, is too
// large or memory is short.
HGLOBAL load_list_file(const char* path);
// Line n (from 1) by the rules above; false (and an empty line) when the
// text has fewer than n - 1 line ends. Line 1 always exists.
bool read_list_line(HGLOBAL list, int n, std::string* line);
bool is_list_entry(const std::string& line);
int count_list_entries(HGLOBAL list);

// The file name of a path (mode 1: after its last '\' or ':'; mode 2: the
// same without its last four characters, the extension). False, leaving
// *out alone, for a path of at most five characters; else whether the
// result is not empty.
bool file_name_of_path(const std::string& path, std::string* out, int mode);
