// Loading a module's debug information for a source (see debug_tables.h):
// the names derived from the source's, the module file read whole, its
// debug section read into tables, and every refusal told to the user.
#include "debug_tables.h"

#include "compiler_strings.h"
#include "debug_message.h"

#include "win/kernel_files.h"
#include "win/kernel_memory.h"

#include <cstring>
#include <vector>

namespace {

// Derives the module's name from the source's, reads that file into memory and has read_debug_info
// build the debugger's tables from it. The caller's LoadedDebugInfo is filled along the way, but
// only a result of 1 means that it is complete. Each refusal shows a message and gives 0. On
// success the source name comes from the module's own file table where it has one, and the shown
// file's index is looked up from that name.
constexpr size_t replaced_characters = 3;  // "ZNS"
// A module larger than this is no module the compiler wrote.
constexpr LONG largest_module_bytes = 16 * 1024 * 1024;

bool read_whole_file(const std::string& path, std::vector<uint8_t>* bytes)
{
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return false;
    LONG size = _llseek(file, 0, 2);
    // Seeking to the end gave the size, negative on failure. It is checked before the buffer is
    // sized, and the position must be back at 0 before reading.
    bool ok = size >= 0 && size <= largest_module_bytes && _llseek(file, 0, 0) == 0;
    if (ok) {
        bytes->resize(static_cast<size_t>(size));
        ok = size == 0 || _hread(file, bytes->data(), size) == size;
    }
    _lclose(file);
    return ok;
}

} // namespace

std::string with_module_extension(const std::string& name, const char* extension)
{
    size_t n = name.size();
    // The length test comes first, so the index cannot wrap below 0. "PROG.ZNS" has 8 characters
    // and its dot at index 4, so "PROG." is kept and the new extension added; "PROG.C" has no dot
    // there and gives an empty name.
    if (n <= replaced_characters || name[n - replaced_characters - 1] != '.')
        return {};
    return name.substr(0, n - replaced_characters) + extension;
}

int load_debug_info(HWND owner, const char* source_path, LoadedDebugInfo* out)
{
    *out = LoadedDebugInfo{};
    std::string source = source_path ? source_path : "";
    out->module_file = with_module_extension(source, "ZNX");
    out->form_file = with_module_extension(source, "ZNL");
    std::vector<uint8_t> image;
    if (out->module_file.empty() || !read_whole_file(out->module_file, &image)) {
        const std::string& named = out->module_file.empty() ? source : out->module_file;
        debug_string_message(owner, static_cast<int>(CompilerString::DebugCannotOpenModule), named.c_str(),
                             DebugMessageKind::warning);
        return 0;
    }
    std::string reason;
    // read_debug_info frees the blocks it made when it fails, so the refusals below can return
    // without any cleanup.
    switch (read_debug_info(image, &out->tables, &reason)) {
    case DebugInfoError::none: break;
    case DebugInfoError::not_a_module:
    case DebugInfoError::damaged:
        debug_string_message(owner, static_cast<int>(CompilerString::ModuleOldVersion), nullptr,
                             DebugMessageKind::warning);
        return 0;
    case DebugInfoError::release_build:
        debug_string_message(owner, static_cast<int>(CompilerString::NoSymbolicInformation),
                             out->module_file.c_str(), DebugMessageKind::warning);
        return 0;
    case DebugInfoError::no_memory:
        debug_string_message(owner, static_cast<int>(CompilerString::InsufficientMemory), nullptr,
                             DebugMessageKind::error);
        return 0;
    }
    out->source_file = source;
    if (out->tables.source_file_count > 0) {
        if (const auto* names = static_cast<const char*>(GlobalLock(out->tables.source_files))) {
            // Entry 0 of the file table replaces the path passed in; the length is bounded because
            // a full field has no terminator.
            out->source_file.assign(names, strnlen(names, source_file_name_bytes));
            GlobalUnlock(out->tables.source_files);
        }
    }
    out->shown_source_file = find_source_file_index(out->tables, out->source_file.c_str());
    return 1;
}
