// Writing a whole file so that a failure never costs the old one: the new
// contents go to a temporary file in the same directory, which takes the
// old file's name only once every byte of it is written and committed to
// the disk (a file of a new name is not committed: no old one is at stake). The runtime's saves, CODEWELL's module and message files and
// PACKSMITH's run and list files all replace files this way.
//
// A file with the DOS read-only attribute is not replaced: the save fails
// with DOS error 5 (access denied), as DOS refuses to overwrite it.
#pragma once

#include "win/kernel_files.h"

#include <span>
#include <string>

// One replacement under way: the temporary file beside the target, open
// for writing, and the names involved (OEM, as the DOS services take them).
struct FileReplacement {
    HFILE file = HFILE_ERROR;
    std::string target;    // full path of the file to replace, OEM
    std::string temporary; // full path of the new contents until they take its name
    std::string directory; // the target's directory with its trailing "\"
    bool target_existed = false; // when the replacement began
};

// Creates the temporary file for a new file_name (Windows characters).
// Returns 0, or the DOS error with its reason in *error: an invalid name,
// a read-only target (DOS_ERROR_ACCESS_DENIED), no temporary file possible.
[[nodiscard]] unsigned begin_file_replacement(const char* file_name, FileReplacement* replacement,
                                              std::string* error);
// Commits and closes the temporary file and puts it in place of the old
// file. Returns 0, or the DOS error with its reason; on failure the old file
// is as it was and the temporary file is gone.
[[nodiscard]] unsigned commit_file_replacement(FileReplacement* replacement, std::string* error);
// Closes and deletes the temporary file; the old file stays as it was.
void abandon_file_replacement(FileReplacement* replacement);

// Writes the bytes as the new contents of file_name (Windows characters):
// begin, write, commit. On success *full_path (when given) gets the file's
// full path in Windows characters. On failure returns false with the reason;
// the old file is then as it was and no temporary file is left.
[[nodiscard]] bool replace_file_contents(const char* file_name, std::span<const BYTE> bytes, std::string* full_path,
                                         std::string* error);
