// The run-file and list-file writer.
#include "run_file_writer.h"

#include "list_file.h"
#include "packer_messages.h"
#include "progress_dialog.h"

#include "file_replace.h"
#include "win/kernel_memory.h"
#include "win/kernel_system.h"
#include "win/kernel_text.h"

#include <cstring>
#include <vector>

int save_format = SAVE_BOTH;
HGLOBAL pack_file_list = 0;
int pack_file_count = 0;

namespace {

constexpr WORD DIRECTORY_GROWTH = 20;
// Every so many bytes packed, the run file's bytes are sent on to the disk,
// so that the commit at the end waits for the last of them only.
constexpr LONG WRITE_BACK_STEP = 512 * 1024;
constexpr UINT WRITE_FAILED = static_cast<UINT>(HFILE_ERROR);

DWORD directory_bytes(WORD slots) { return RUN_FILE_HEADER_SIZE + DWORD{slots} * sizeof(RunFileEntry); }

RunFileHeader header_for(WORD slots, const char* text_95, const char* text_14)
{
    RunFileHeader header{};
    header.header_size = RUN_FILE_HEADER_SIZE;
    std::memcpy(header.signature, RUN_FILE_SIGNATURE, sizeof RUN_FILE_SIGNATURE);
    header.format = RUN_FILE_FORMAT_MEMBERS;
    header.entries_allocated = slots;
    std::strncpy(header.text_14, text_14 ? text_14 : "", sizeof header.text_14 - 1);
    std::strncpy(header.text_95, text_95 ? text_95 : "", sizeof header.text_95 - 1);
    header.extra_offset = -1;
    return header;
}

// Writes the header block at the file's current position, adding its size
// to *written; false when short.
bool write_directory(HFILE file, HGLOBAL header, LONG* written)
{
    auto* bytes = static_cast<const BYTE*>(GlobalLock(header));
    DWORD size = GlobalSize(header);
    bool complete = bytes && _lwrite(file, bytes, static_cast<UINT>(size)) == size;
    GlobalUnlock(header);
    *written += static_cast<LONG>(size);
    return complete;
}

// A copy buffer as large as memory allows, leaving 10,000 bytes free.
HGLOBAL copy_buffer(UINT* size)
{
    for (UINT try_size = 64000; try_size >= 500; try_size /= 2) {
        HGLOBAL buffer = GlobalAlloc(GHND, try_size);
        if (buffer && GlobalCompact(10000) >= 10000) {
            *size = try_size;
            return buffer;
        }
        if (buffer)
            GlobalFree(buffer);
    }
    return 0;
}

// The run file being written: the replacement that takes its name at the
// end, its full path (OEM) and the directory block. A member that cannot be
// copied, or a directory that cannot grow or be written, marks it failed:
// the old run file is then kept as it was.
struct RunFileTarget {
    FileReplacement replacement;
    std::string full_path;
    HGLOBAL header = 0;
    bool has_failed = false;
    // Taken for the first member copied and kept to the last, so that each
    // member does not take (and clear) a buffer of its own.
    HGLOBAL copy_buffer = 0;
    UINT copy_size = 0;
    // The bytes written, where the file stands, and how many of them were
    // sent on to the disk.
    LONG written = 0;
    LONG written_back = 0;
};

// Creates the run file's new contents beside it and writes the placeholder
// (and the extra block).
bool begin_run_file(RunFileTarget* target, const char* path, int count, const char* text_95, const char* text_14,
                    HGLOBAL extra_block, WORD extra_size)
{
    if (count > RUN_FILE_MAX_ENTRIES) {
        show_error(PackerMessage::TooManyFiles);
        return false;
    }
    target->header = new_run_file_header(header_for(static_cast<WORD>(count), text_95, text_14));
    if (!target->header) {
        show_error(PackerMessage::MemoryAllocation);
        return false;
    }
    std::string error;
    bool ok = begin_file_replacement(path, &target->replacement, &error) == 0;
    HFILE file = target->replacement.file;
    if (!ok)
        show_error(PackerMessage::FileCreation);
    else if (!(ok = write_directory(file, target->header, &target->written)))
        show_error(PackerMessage::DiskSpaceHeader);
    if (ok && extra_block) {
        LONG offset = target->written;
        auto* bytes = static_cast<const BYTE*>(GlobalLock(extra_block));
        ok = bytes && _lwrite(file, bytes, extra_size) == extra_size;
        GlobalUnlock(extra_block);
        target->written += extra_size;
        if (ok) {
            auto* header = static_cast<RunFileHeader*>(GlobalLock(target->header));
            header->extra_offset = offset;
            header->extra_size = extra_size;
            GlobalUnlock(target->header);
        } else {
            show_error(PackerMessage::DiskSpaceExtra);
        }
    }
    target->full_path = target->replacement.target;
    if (!ok) {
        abandon_file_replacement(&target->replacement);
        GlobalFree(target->header);
        target->header = 0;
    }
    return ok;
}

// The size of an open file, which is left at its start; -1 when unknown.
LONG open_file_size(HFILE file)
{
    LONG size = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    return size;
}

// Whether a source of `size` bytes fits in the run file after the `start`
// bytes it holds: member offsets and sizes are 32-bit, -1 standing for a
// member packed from disk.
bool fits_in_run_file(LONG start, LONG size)
{
    return size >= 0 && start >= 0 && size < RUN_FILE_MAX_OFFSET - start;
}

// Whether the last packing stopped because the host asked the program to
// end.
bool s_is_stopped_by_host = false;

// Packing dispatches no messages, so it looks for an end the host asked
// for between members; the unfinished run file is then dropped.
bool stops_at_host_request(RunFileTarget* target)
{
    if (!target->has_failed && host_asked_to_end()) {
        target->has_failed = true;
        s_is_stopped_by_host = true;
    }
    return target->has_failed;
}

// Packs one file (its full path, OEM, as OpenFile found it, and the file
// open for reading, HFILE_ERROR when it could not be opened) under the name
// of the listed path; the source is closed. Returns false when packing must
// stop.
bool pack_member(RunFileTarget* target, const std::string& listed, const std::string& full_path, HFILE source_file)
{
    auto close_source = [&source_file] {
        if (source_file != HFILE_ERROR)
            _lclose(source_file);
        source_file = HFILE_ERROR;
    };
    if (lstrcmpi(full_path.c_str(), target->full_path.c_str()) == 0) {
        close_source();
        show_error_with_name(PackerMessage::RunFileItself, listed.c_str());
        return true;
    }
    std::string name;
    file_name_of_path(listed, &name, 1);
    if (name.size() > RUN_FILE_MAX_MEMBER_NAME) {
        close_source();
        show_error_with_name(PackerMessage::NameTooLong, name.c_str());
        return true;
    }
    RunFileEntry entry{};
    entry.in_use = 1;
    std::memcpy(entry.name, name.c_str(), name.size());
    entry.offset = entry.length = -1;
    HFILE file = target->replacement.file;
    LONG start = target->written;
    DWORD count = 0;
    // The size the source has now bounds the copy: a file that grows while
    // it is copied adds nothing after it.
    LONG size = source_file == HFILE_ERROR ? -1 : open_file_size(source_file);
    if (source_file != HFILE_ERROR && !fits_in_run_file(start, size)) {
        close_source();
        show_error_with_name(PackerMessage::MemberTooLarge, listed.c_str());
        target->has_failed = true;
        return false;
    }
    if (source_file != HFILE_ERROR && !target->copy_buffer)
        target->copy_buffer = copy_buffer(&target->copy_size);
    int copied = source_file == HFILE_ERROR
                     ? -1
                     : copy_open_file_into(file, source_file, size, target->copy_buffer, target->copy_size, &count);
    close_source();
    if (copied == 0 && stops_at_host_request(target))
        return false;
    if (copied == 0) {
        _llseek(file, start, 0);
        show_error_with_name(PackerMessage::CopyFailed, listed.c_str());
        target->has_failed = true;
        return false;
    }
    if (copied == 1) {
        entry.offset = start;
        entry.length = static_cast<LONG>(count);
        target->written = start + entry.length;
        if (target->written - target->written_back >= WRITE_BACK_STEP) {
            start_file_commit(file);
            target->written_back = target->written;
        }
    }
    HGLOBAL grown = append_run_file_entry(target->header, entry);
    if (!grown) {
        show_error(PackerMessage::DirectoryGrowth);
        target->has_failed = true;
        return false;
    }
    target->header = grown;
    return true;
}

// Writes the header and directory again at 0 and puts the run file in
// place of the old one; after a failure the new file is dropped instead.
void finish_run_file(RunFileTarget* target)
{
    HFILE file = target->replacement.file;
    _llseek(file, 0, 0);
    LONG directory_size = 0;
    if (!target->has_failed && !write_directory(file, target->header, &directory_size)) {
        show_error(PackerMessage::DiskSpaceDirectory);
        target->has_failed = true;
    }
    std::string error;
    if (target->has_failed) {
        abandon_file_replacement(&target->replacement);
    } else if (commit_file_replacement(&target->replacement, &error) != 0) {
        show_error(PackerMessage::DiskSpaceDirectory);
    }
    GlobalFree(target->header);
    target->header = 0;
    if (target->copy_buffer)
        GlobalFree(target->copy_buffer);
    target->copy_buffer = 0;
    close_progress_dialog();
}

// An existing file opened for reading, with its full path (OEM), or
// HFILE_ERROR with the DOS error (access denied for what is no regular file:
// a device, a pipe, a directory).
HFILE open_existing_file(const std::string& name, std::string* full_path, unsigned* error = nullptr)
{
    OFSTRUCT of{};
    HFILE file = OpenFile(name.c_str(), &of, OF_READ);
    if (file == HFILE_ERROR) {
        if (error)
            *error = of.nErrCode;
        return HFILE_ERROR;
    }
    *full_path = of.szPathName;
    return file;
}

// Whether a file exists, with its full path (OEM).
bool existing_file(const std::string& name, std::string* full_path)
{
    HFILE file = open_existing_file(name, full_path);
    if (file == HFILE_ERROR)
        return false;
    _lclose(file);
    return true;
}

bool write_list_file(const char* run_file_path)
{
    std::string path(run_file_path);
    path = path.size() > 5 ? path.substr(0, path.size() - 4) + ".LST" : path + ".LST";
    FileReplacement replacement;
    std::string error;
    if (begin_file_replacement(path.c_str(), &replacement, &error) != 0) {
        show_error(PackerMessage::FileCreation);
        return false;
    }
    std::string text;
    for (int i = 0; i < pack_file_count; ++i)
        text += (i ? "\r\n" : "") + get_file_list_entry(i);
    bool complete = _hwrite(replacement.file, text.data(), static_cast<LONG>(text.size())) ==
                    static_cast<LONG>(text.size());
    if (!complete)
        abandon_file_replacement(&replacement);
    if (!complete || commit_file_replacement(&replacement, &error) != 0) {
        show_error(PackerMessage::DiskSpaceHeader);
        return false;
    }
    return true;
}

} // namespace

bool packing_stopped_by_host() { return s_is_stopped_by_host; }

std::string get_file_list_entry(int i)
{
    if (i < 0 || i > pack_file_count)
        return std::string();
    auto* slots = static_cast<const char*>(GlobalLock(pack_file_list));
    if (!slots)
        return std::string();
    std::string entry(slots + i * PACK_LIST_SLOT, strnlen(slots + i * PACK_LIST_SLOT, PACK_LIST_SLOT));
    GlobalUnlock(pack_file_list);
    return entry;
}

void free_pack_file_list()
{
    if (pack_file_list)
        GlobalFree(pack_file_list);
    pack_file_list = 0;
    pack_file_count = 0;
}

HGLOBAL new_run_file_header(const RunFileHeader& header)
{
    HGLOBAL block = GlobalAlloc(GHND, directory_bytes(header.entries_allocated));
    if (auto* p = GlobalLock(block)) {
        std::memcpy(p, &header, sizeof header);
        GlobalUnlock(block);
    }
    return block;
}

HGLOBAL append_run_file_entry(HGLOBAL header_block, const RunFileEntry& entry)
{
    auto* header = static_cast<RunFileHeader*>(GlobalLock(header_block));
    if (!header)
        return 0;
    WORD used = header->entries_used, slots = header->entries_allocated;
    GlobalUnlock(header_block);
    if (used >= slots) {
        if (slots >= RUN_FILE_MAX_ENTRIES)
            return 0;
        WORD grown = static_cast<WORD>(slots + DIRECTORY_GROWTH > RUN_FILE_MAX_ENTRIES ? RUN_FILE_MAX_ENTRIES
                                                                                        : slots + DIRECTORY_GROWTH);
        HGLOBAL larger = GlobalReAlloc(header_block, directory_bytes(grown), GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!larger)
            return 0;
        header_block = larger;
        header = static_cast<RunFileHeader*>(GlobalLock(header_block));
        header->entries_allocated = grown;
        GlobalUnlock(header_block);
    }
    header = static_cast<RunFileHeader*>(GlobalLock(header_block));
    run_file_entries(header)[header->entries_used++] = entry;
    GlobalUnlock(header_block);
    return header_block;
}

int copy_open_file_into(HFILE run_file, HFILE source, LONG source_size, HGLOBAL buffer, UINT buffer_size,
                        DWORD* count)
{
    *count = 0;
    auto* bytes = buffer ? static_cast<BYTE*>(GlobalLock(buffer)) : nullptr;
    if (!bytes)
        return 0;
    UINT size = buffer_size;
    LONG remaining = source_size;
    bool ok = remaining >= 0;
    UINT got = 0;
    while (ok && remaining > 0) {
        // A large member takes long: an end the host asks for stops here.
        if (host_asked_to_end()) {
            ok = false;
            break;
        }
        UINT wanted = remaining < static_cast<LONG>(size) ? static_cast<UINT>(remaining) : size;
        got = _lread(source, bytes, wanted);
        ok = got != WRITE_FAILED && _lwrite(run_file, bytes, got) == got;
        *count += ok ? got : 0;
        remaining -= ok ? static_cast<LONG>(got) : 0;
        if (got < wanted)
            break;
    }
    GlobalUnlock(buffer);
    if (!ok) {
        *count = 0;
        return 0;
    }
    return 1;
}

int write_run_file(const char* run_file_path, const char* text_95, const char* text_14, HGLOBAL extra_block,
                   WORD extra_size)
{
    s_is_stopped_by_host = false;
    bool ok = true;
    if (save_format == SAVE_LIST_FILE || save_format == SAVE_BOTH)
        ok = write_list_file(run_file_path);
    RunFileTarget target;
    if (ok && (save_format == SAVE_RUN_FILE || save_format == SAVE_BOTH) &&
        begin_run_file(&target, run_file_path, pack_file_count, text_95, text_14, extra_block, extra_size)) {
        open_progress_dialog(run_file_path);
        for (int i = 0; i < pack_file_count && !stops_at_host_request(&target); ++i) {
            std::string path = get_file_list_entry(i);
            std::string name, full_path;
            file_name_of_path(path, &name, 1);
            update_progress(i + 1, pack_file_count, name.c_str());
            // A file that cannot be opened gets an entry of offset -1 and
            // length -1: the runtime then reads it from disk.
            HFILE source = open_existing_file(path, &full_path);
            if (source == HFILE_ERROR)
                full_path = path;
            if (!pack_member(&target, path, full_path, source))
                break;
        }
        finish_run_file(&target);
    }
    free_pack_file_list();
    return 0;
}

int merge_from_list_file(const char* list_path)
{
    s_is_stopped_by_host = false;
    ListFileError list_error = ListFileError::None;
    HGLOBAL list = load_list_file(list_path, &list_error);
    if (!list) {
        show_error_with_name(list_error == ListFileError::TooLong ? PackerMessage::ListTooLong
                                                                   : PackerMessage::InputMissing,
                             list_path);
        return 0;
    }
    std::string main_line, full_path;
    read_list_line(list, 1, &main_line);
    std::string base;
    if (!is_list_entry(main_line) || !file_name_of_path(main_line, &base, 2)) {
        show_error(PackerMessage::NoMainFile);
    } else if (!existing_file(main_line, &full_path)) {
        show_error_with_name(PackerMessage::MainFileMissing, main_line.c_str());
    } else {
        int count = count_list_entries(list);
        std::string run_file = base + ".ZNR";
        RunFileTarget target;
        if (begin_run_file(&target, run_file.c_str(), count, "", "", 0, 0)) {
            open_progress_dialog(run_file.c_str());
            int packed = 0;
            std::string line;
            for (ListCursor cursor; !stops_at_host_request(&target) && next_list_line(list, &cursor, &line);) {
                if (!is_list_entry(line))
                    continue;
                unsigned missing = 0;
                HFILE source = open_existing_file(line, &full_path, &missing);
                if (source == HFILE_ERROR) {
                    PackerMessage message = missing == DOS_ERROR_ACCESS_DENIED ? PackerMessage::NotAFile
                                                                               : PackerMessage::FileMissing;
                    if (ask_error_with_name(message, line.c_str()) == PACKER_CANCEL)
                        break;
                    continue;
                }
                std::string name;
                file_name_of_path(line, &name, 1);
                update_progress(++packed, count, name.c_str());
                if (!pack_member(&target, line, full_path, source))
                    break;
            }
            finish_run_file(&target);
        }
    }
    GlobalFree(list);
    return 0;
}
