// Reading a run file for the viewer and copying a member out of it.
#include "run_file_contents.h"

#include "file_replace.h"
#include "run_file_check.h"

#include "win/kernel_files.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"

#include <algorithm>

namespace {

constexpr UINT extraction_block = 64000;
constexpr DWORD free_memory_kept = 10000;

// An open file that is closed when it goes out of scope.
struct OpenedFile {
    HFILE handle = HFILE_ERROR;
    ~OpenedFile()
    {
        if (handle != HFILE_ERROR)
            _lclose(handle);
    }
};

// The copy buffer: 64,000 bytes, or 0 when they cannot be had with 10,000
// bytes left free.
HGLOBAL extraction_buffer()
{
    HGLOBAL buffer = GlobalAlloc(GMEM_MOVEABLE, extraction_block);
    if (buffer && GlobalCompact(free_memory_kept) >= free_memory_kept)
        return buffer;
    if (buffer)
        GlobalFree(buffer);
    return 0;
}

// The slot of the first member in use of that name, or -1.
int find_member_slot(const RunFileContents& contents, const char* member_name)
{
    for (WORD i = 0; i < contents.header().entries_used; ++i) {
        const RunFileEntry& entry = contents.entry(i);
        if (entry.in_use && lstrcmpi(entry.name, member_name) == 0)
            return i;
    }
    return -1;
}

// Copies `length` bytes from the run file's position into the open target.
bool copy_member_bytes(HFILE run_file, HFILE target, LONG length)
{
    HGLOBAL buffer = extraction_buffer();
    auto* bytes = static_cast<BYTE*>(GlobalLock(buffer));
    bool complete = bytes != nullptr;
    while (complete && length > 0) {
        UINT block = static_cast<UINT>(std::min<LONG>(length, extraction_block));
        complete = _lread(run_file, bytes, block) == block && _lwrite(target, bytes, block) == block;
        length -= static_cast<LONG>(block);
    }
    if (buffer) {
        GlobalUnlock(buffer);
        GlobalFree(buffer);
    }
    return complete;
}

} // namespace

bool read_run_file_contents(const char* path, RunFileContents* contents)
{
    OpenedFile file{OpenFile(path, &contents->of, OF_READ)};
    if (file.handle == HFILE_ERROR)
        return false;
    LONG size = _llseek(file.handle, 0, 2);
    RunFileHeader header{};
    if (size < 0 || _llseek(file.handle, 0, 0) != 0 ||
        _lread(file.handle, &header, sizeof header) != sizeof header || !is_run_file_header(header))
        return false;
    // A directory larger than the file is refused by the check before any
    // of it is read.
    size_t wanted = std::min(run_file_directory_size(header), static_cast<size_t>(size));
    contents->bytes.assign(wanted, 0);
    if (_llseek(file.handle, 0, 0) != 0 ||
        _lread(file.handle, contents->bytes.data(), static_cast<UINT>(wanted)) != wanted)
        return false;
    std::string error;
    if (check_run_file(contents->bytes, size, &error) != RunFileCheck::Valid)
        return false;
    return true;
}

const char* run_file_version_text(const RunFileHeader& header)
{
    return header.format != RUN_FILE_FORMAT_FORMS ? "2.1" : "1.10";
}

int extract_run_file_member(const char* run_file, const char* member_name, const char* target)
{
    RunFileContents contents;
    if (!read_run_file_contents(run_file, &contents) || contents.header().format == RUN_FILE_FORMAT_FORMS)
        return 0;
    int slot = find_member_slot(contents, member_name);
    if (slot < 0)
        return 0;
    const RunFileEntry& entry = contents.entry(static_cast<WORD>(slot));
    if (entry.offset < 0 || entry.length < 0)
        return 0;
    OFSTRUCT parsed{};
    if (OpenFile(target, &parsed, OF_PARSE) == HFILE_ERROR || lstrcmpi(parsed.szPathName, contents.of.szPathName) == 0)
        return 0;
    OpenedFile source{OpenFile(nullptr, &contents.of, OF_REOPEN | OF_READ)};
    if (source.handle == HFILE_ERROR || _llseek(source.handle, entry.offset, 0) != entry.offset)
        return 0;
    FileReplacement replacement;
    std::string error;
    if (begin_file_replacement(target, &replacement, &error) != 0)
        return 0;
    if (!copy_member_bytes(source.handle, replacement.file, entry.length)) {
        abandon_file_replacement(&replacement);
        return 0;
    }
    return commit_file_replacement(&replacement, &error) == 0 ? 1 : 0;
}
