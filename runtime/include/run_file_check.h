// The one check of a run file's header and directory, made by every reader
// before it trusts a slot: the runtime when it loads a run file, PACKSMITH's
// viewer before it lists or extracts a member. It works on the bytes as
// they lie in the file, so it needs nothing but the records.
#pragma once

#include "run_file.h"

#include "byte_reader.h"

#include <cstring>
#include <span>
#include <string>

enum class RunFileCheck {
    Valid,
    NotARunFile, // header size or signature wrong: the file is no run file
    Damaged,     // a run file whose directory or members do not lie inside it
};

// Whether the 114 bytes are a run file's header: its size field and the
// signature, NUL-terminated within its 6 bytes, compared without regard to
// case (the signature is plain ASCII, so no code page enters).
inline bool is_run_file_header(const RunFileHeader& header)
{
    if (header.header_size != RUN_FILE_HEADER_SIZE ||
        strnlen(header.signature, sizeof header.signature) != sizeof RUN_FILE_SIGNATURE - 1)
        return false;
    for (size_t i = 0; i < sizeof RUN_FILE_SIGNATURE - 1; ++i) {
        char c = header.signature[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != RUN_FILE_SIGNATURE[i])
            return false;
    }
    return true;
}

// The size of header and directory together, as the header announces it.
inline size_t run_file_directory_size(const RunFileHeader& header)
{
    return RUN_FILE_HEADER_SIZE + size_t{header.entries_allocated} * sizeof(RunFileEntry);
}

// Whether a member at offset, of length (-1: unknown), lies inside a file
// of `size` bytes; offset -1 marks a member that is not in the file.
inline bool run_file_member_inside(LONG offset, LONG length, LONG size)
{
    if (offset == -1)
        return true;
    return offset >= 0 && offset <= size && (length < 0 ? length == -1 : length <= size - offset);
}

// Checks the header and directory bytes (the header and every slot it
// announces, at least what was read of them) of a file of `file_size`
// bytes: the header, a directory inside the file and within the one read
// the format allows, no more slots in use than there are, every name ending
// within its 13 bytes (unused slots too, since a viewer lists them), and
// every member in use inside the file. On damage *error says what.
inline RunFileCheck check_run_file(std::span<const BYTE> bytes, LONG file_size, std::string* error)
{
    ByteReader reader(bytes);
    RunFileHeader header{};
    if (file_size < 0 || !reader.record(&header) || !is_run_file_header(header))
        return RunFileCheck::NotARunFile;
    size_t directory_size = run_file_directory_size(header);
    if (header.entries_allocated > RUN_FILE_MAX_ENTRIES || directory_size > static_cast<size_t>(file_size) ||
        bytes.size() < directory_size) {
        *error = "the directory of " + std::to_string(header.entries_allocated) + " slots does not fit in the file";
        return RunFileCheck::Damaged;
    }
    if (header.entries_used > header.entries_allocated) {
        *error = std::to_string(header.entries_used) + " entries in use exceed the " +
                 std::to_string(header.entries_allocated) + " slots";
        return RunFileCheck::Damaged;
    }
    for (WORD i = 0; i < header.entries_allocated; ++i) {
        RunFileEntry entry{};
        reader.record(&entry);
        if (strnlen(entry.name, sizeof entry.name) == sizeof entry.name) {
            *error = "the name of entry " + std::to_string(i + 1) + " does not end within its 13 bytes";
            return RunFileCheck::Damaged;
        }
        if (i >= header.entries_used || !entry.in_use)
            continue;
        bool inside = header.format != RUN_FILE_FORMAT_FORMS
                          ? run_file_member_inside(entry.offset, entry.offset == -1 ? -1 : entry.length, file_size)
                          : run_file_member_inside(entry.offset, -1, file_size) &&
                                run_file_member_inside(entry.length, -1, file_size);
        if (!inside) {
            *error = "entry " + std::to_string(i + 1) + " names bytes outside the file of " +
                     std::to_string(file_size) + " bytes";
            return RunFileCheck::Damaged;
        }
    }
    return RunFileCheck::Valid;
}
