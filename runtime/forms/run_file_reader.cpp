// The run-file reader.
//
// The directory is checked once, when it is read: the header, every slot in
// use and every member it names lie inside the file. Lookups then trust the
// kept directory; each reopens the file through run_file_ofstruct. The
// loaded run file's directory is looked up through an index, built at its
// first lookup and dropped with it; any other directory is searched slot by
// slot, by the same rule.
#include "forms/run_file_reader.h"

#include "forms/file_errors.h"
#include "forms/locked_block.h"
#include "forms/run_file_index.h"
#include "run_file_check.h"

#include "win/kernel_memory.h"
#include "win/kernel_text.h"

#include <cstring>
#include <string_view>
#include <vector>

HGLOBAL current_run_file = 0;
OFSTRUCT run_file_ofstruct{};

namespace {

// The file-name part of a name: after its last '\' or ':'.
std::string file_name_part(const char* name)
{
    std::string text(name);
    size_t cut = text.find_last_of("\\:");
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

std::string base_name_part(const char* name)
{
    std::string part = file_name_part(name);
    return part.substr(0, part.find('.'));
}

void put_name(char* buffer, size_t size, const std::string& text)
{
    if (text.size() < size)
        std::memcpy(buffer, text.c_str(), text.size() + 1);
}

std::string full_path_of(const OFSTRUCT& of)
{
    char ansi[DOS_MAX_PATH];
    OemToAnsi(of.szPathName, ansi);
    return ansi;
}

LONG file_size(HFILE file)
{
    LONG size = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    return size;
}

HFILE reopen_run_file()
{
    HFILE file = OpenFile(nullptr, &run_file_ofstruct, OF_REOPEN | OF_READ);
    return file == HFILE_ERROR ? 0 : file;
}

// The index of current_run_file when load_run_file installed it: a block
// freed and allocated again under the same handle would otherwise pass for
// it, so every directory read, and every free, drops it.
struct IndexedDirectory {
    HGLOBAL directory = 0;
    bool is_built = false;
    RunFileIndex index;
};
IndexedDirectory s_indexed;

void drop_index()
{
    s_indexed.directory = 0;
    s_indexed.is_built = false;
    s_indexed.index.clear();
}

// The slot of the first entry in use named `name`, or -1.
int find_slot(HGLOBAL directory, RunFileHeader* header, std::string_view name)
{
    const RunFileEntry* entries = run_file_entries(header);
    if (directory == current_run_file && directory == s_indexed.directory) {
        if (!s_indexed.is_built) {
            s_indexed.index.build(entries, header->entries_used);
            s_indexed.is_built = true;
        }
        return s_indexed.index.find(name);
    }
    for (WORD i = 0; i < header->entries_used; ++i)
        if (entries[i].in_use && is_member_named(entries[i].name, name))
            return i;
    return -1;
}

// The offset of the member in the directory, or -1.
LONG find_entry(HGLOBAL directory, const std::string& name, bool want_module, LONG* length)
{
    *length = -1;
    LockedBlock<RunFileHeader> header(directory);
    if (!header)
        return -1;
    int slot = find_slot(directory, header.get(), name);
    if (slot < 0)
        return -1;
    const RunFileEntry& entry = run_file_entries(header.get())[slot];
    if (header->format == RUN_FILE_FORMAT_FORMS)
        return want_module ? entry.length : entry.offset;
    *length = entry.length;
    return entry.offset;
}

HFILE open_disk_file(const char* name, OFSTRUCT* of)
{
    HFILE file = OpenFile(name, of, OF_READ);
    return file == HFILE_ERROR ? 0 : file;
}

// A form or module from the run file, else from disk (*from_disk set, and
// *of as the open left it).
HFILE open_compiled_source(const char* name, bool want_form, LONG* offset, LONG* length, bool* from_disk,
                           OFSTRUCT* of)
{
    *offset = -1;
    *length = -1;
    *from_disk = false;
    if (!name || !*name)
        return 0;
    if (current_run_file) {
        HFILE file = reopen_run_file();
        if (!file)
            return 0;
        *offset = find_run_file_form(current_run_file, base_name_part(name).c_str(), want_form, length);
        if (*offset != -1)
            return file;
        _lclose(file);
    }
    *offset = 0;
    *length = -1;
    *from_disk = true;
    return open_disk_file(name, of);
}

} // namespace

HGLOBAL read_run_file_directory(char* name, size_t name_size, std::string* error)
{
    drop_index();
    HFILE file = OpenFile(name, &run_file_ofstruct, OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    put_name(name, name_size, full_path_of(run_file_ofstruct));
    LONG size = file_size(file);
    RunFileHeader header{};
    if (_lread(file, &header, sizeof header) != sizeof header || !is_run_file_header(header)) {
        _lclose(file);
        return 0;
    }
    // The check refuses a directory larger than the file before any is read.
    size_t directory_size = run_file_directory_size(header);
    std::vector<BYTE> bytes(directory_size <= static_cast<size_t>(size) ? directory_size : sizeof header);
    _llseek(file, 0, 0);
    UINT got = _lread(file, bytes.data(), static_cast<UINT>(bytes.size()));
    _lclose(file);
    bytes.resize(got == static_cast<UINT>(HFILE_ERROR) ? 0 : got);
    if (check_run_file(bytes, size, error) != RunFileCheck::Valid) {
        if (error->empty())
            *error = "the header cannot be read again";
        return 0;
    }
    HGLOBAL directory = GlobalAlloc(GHND, directory_size);
    if (auto* p = GlobalLock(directory)) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(directory);
    }
    return directory;
}

HGLOBAL load_run_file_quietly(char* name, size_t name_size, RunFileRefusal* refusal, std::string* why)
{
    why->clear();
    HGLOBAL directory = read_run_file_directory(name, name_size, why);
    OFSTRUCT of{};
    *refusal = directory           ? RunFileRefusal::None
               : !why->empty()     ? RunFileRefusal::Damaged
               : OpenFile(name, &of, OF_EXIST) == HFILE_ERROR ? RunFileRefusal::CannotOpen
                                                              : RunFileRefusal::NotARunFile;
    free_run_file_directory();
    current_run_file = directory;
    s_indexed.directory = directory;
    return directory;
}

HGLOBAL load_run_file(char* name, size_t name_size)
{
    RunFileRefusal refusal = RunFileRefusal::None;
    std::string why;
    HGLOBAL directory = load_run_file_quietly(name, name_size, &refusal, &why);
    if (refusal == RunFileRefusal::Damaged)
        report_file_error(std::string(name) + ": " + why);
    return directory;
}

void free_run_file_directory()
{
    drop_index();
    if (current_run_file)
        GlobalFree(current_run_file);
    current_run_file = 0;
}

LONG find_run_file_form(HGLOBAL directory, const char* base_name, bool want_form, LONG* length)
{
    LockedBlock<const RunFileHeader> header(directory);
    if (!header)
        return -1;
    if (header->format == RUN_FILE_FORMAT_FORMS)
        return find_entry(directory, base_name, !want_form, length);
    return find_entry(directory, std::string(base_name) + (want_form ? ".ZNL" : ".ZNX"), false, length);
}

LONG find_run_file_member(HGLOBAL directory, const char* member_name, LONG* length)
{
    *length = 0;
    LockedBlock<const RunFileHeader> header(directory);
    if (!header || header->format == RUN_FILE_FORMAT_FORMS)
        return -1;
    LONG offset = find_entry(directory, member_name, false, length);
    if (offset == -1)
        *length = 0;
    return offset;
}

HFILE open_form_source(char* name, size_t name_size, LONG* offset, LONG* length)
{
    bool from_disk = false;
    OFSTRUCT opened{};
    HFILE file = open_compiled_source(name, true, offset, length, &from_disk, &opened);
    // The open's own full path names the file it found, also when a bare
    // name was found through the search in another directory than the
    // current one.
    if (file && from_disk)
        put_name(name, name_size, full_path_of(opened));
    return file;
}

HFILE open_script_source(const char* name, LONG* offset, LONG* length)
{
    bool from_disk = false;
    OFSTRUCT of{};
    return open_compiled_source(name, false, offset, length, &from_disk, &of);
}

HFILE open_member_file(const char* name, LONG* offset, LONG* length)
{
    *length = 0;
    *offset = 0;
    if (!name || !*name)
        return 0;
    HFILE file = 0;
    LONG found = current_run_file ? find_run_file_member(current_run_file, file_name_part(name).c_str(), length) : -1;
    if (found != -1) {
        file = reopen_run_file();
        *offset = found;
    } else {
        OFSTRUCT of{};
        file = open_disk_file(name, &of);
        *offset = 0;
        *length = file ? file_size(file) : 0;
    }
    if (file)
        _llseek(file, *offset, 0);
    return file;
}

int resolve_member_name(char* name, size_t name_size)
{
    LONG length = 0;
    std::string part = file_name_part(name);
    if (current_run_file && find_run_file_member(current_run_file, part.c_str(), &length) != -1) {
        put_name(name, name_size, part);
        return 1;
    }
    OFSTRUCT of{};
    if (OpenFile(name, &of, OF_EXIST) == HFILE_ERROR)
        return 0;
    put_name(name, name_size, full_path_of(of));
    return 1;
}

int run_file_has_member(const char* name)
{
    LONG length = 0;
    return current_run_file && find_run_file_member(current_run_file, file_name_part(name).c_str(), &length) != -1;
}

HGLOBAL read_file_to_handle(const char* name, DWORD* length)
{
    *length = 0;
    LONG offset = 0, size = 0;
    HFILE file = open_member_file(name, &offset, &size);
    if (!file)
        return 0;
    HGLOBAL block = size > 0 && static_cast<DWORD>(size) < GLOBAL_MAX_BLOCK ? GlobalAlloc(GHND, size + 1) : 0;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    bool complete = bytes && _hread(file, bytes, size) == size;
    _lclose(file);
    if (bytes)
        GlobalUnlock(block);
    if (!complete) {
        if (block)
            GlobalFree(block);
        return 0;
    }
    *length = static_cast<DWORD>(size);
    return block;
}

int write_handle_to_file(const char* name, HGLOBAL handle, DWORD count)
{
    OFSTRUCT of{};
    HFILE file = OpenFile(name, &of, OF_CREATE | OF_WRITE);
    if (file == HFILE_ERROR)
        return 0;
    LockedBlock<const BYTE> bytes(handle);
    bool complete = bytes && count <= bytes.size() &&
                    _hwrite(file, bytes.get(), static_cast<LONG>(count)) == static_cast<LONG>(count);
    return _lclose(file) != HFILE_ERROR && complete;
}
