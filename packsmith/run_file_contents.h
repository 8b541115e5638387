// What the viewer reads of a run file: its header and directory, checked
// before any slot is trusted, and the copy of one member into a file.
// Neither ever writes the run file.
#pragma once

#include "run_file.h"

#include "win/kernel_files.h"

#include <vector>

// A run file's header and directory as they lie in the file, and the
// OFSTRUCT that reopens it (its full path, OEM, in szPathName).
struct RunFileContents {
    std::vector<BYTE> bytes;
    OFSTRUCT of{};

    const RunFileHeader& header() const { return *reinterpret_cast<const RunFileHeader*>(bytes.data()); }
    const RunFileEntry& entry(WORD slot) const
    {
        return reinterpret_cast<const RunFileEntry*>(bytes.data() + RUN_FILE_HEADER_SIZE)[slot];
    }
};

// Reads and checks header and directory; false when the file cannot be
// opened, is no run file or is damaged (its directory, a name or a member
// not inside it).
bool read_run_file_contents(const char* path, RunFileContents* contents);

// The format's version text: "2.1" for a format word other than 0, else
// "1.10".
const char* run_file_version_text(const RunFileHeader& header);

// Copies the first member in use of that name (without regard to case) into
// the target, in blocks of at most 64,000 bytes through one buffer that must
// leave 10,000 bytes free. The member goes to a temporary file beside the
// target, which takes the target's name only when whole. Returns 1, or 0
// with nothing created when the run file cannot be read, the member is not
// in use, not in the file (offset -1) or of a "1.10" file (whose slots hold
// no size), the target is the run file itself, or the buffer, the temporary
// file or a read or write fails.
int extract_run_file_member(const char* run_file, const char* member_name, const char* target);
