/*
 * Delivers the compiler's source one character at a time from a window that is refilled from a
 * file or from a text in memory. The place in the source is an offset, window_base plus
 * window_position, so a window can be dropped and read again at will. Entering an include file
 * pushes the reader's state on the include stack and resets the reader for the new file. Returning
 * pops that state and leaves the window empty, so the next read refills it at the saved offset.
 * All of this works on the single reader in g_compile.
 */
#include "source_reader.h"

#include "compile_errors.h"
#include "compile_progress.h"
#include "compile_state.h"
#include "compiler_files.h"
#include "compiler_strings.h"
#include "compiler_text.h"

#include <cstring>

namespace {

// The part of a path after its last "\" or ":".
const char* file_part(const char* path)
{
    const char* part = path;
    // A "/" ends the directory part too: "C:\SRC/A.INC" gives "A.INC". A path that ends in a
    // separator gives an empty string.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == ':' || *p == '/')
            part = p + 1;
    return part;
}

// At the end of the input, and when the file cannot be read, window_count stays 0, which the
// caller turns into 26.
void fill_window()
{
    auto& r = g_compile.reader;
    r.window_position = 0;
    r.window_count = 0;
    if (r.from_memory) {
        const auto& text = r.memory_text;
        uint32_t size = static_cast<uint32_t>(text.size());
        r.file_size = size;
        // Held at the end of the text, so an offset at or past it copies nothing.
        uint32_t start = r.next_unread < size ? r.next_unread : size;
        int n = static_cast<int>(size - start < source_window_size ? size - start : source_window_size);
        std::memcpy(r.window, text.data() + start, n);
        r.window_count = n;
        r.window_base = start;
        r.next_unread = start + n;
        r.window[n] = 0;
        return;
    }
    uint32_t size = 0;
    // The size is asked for only while file_size is 0, as reset_reader leaves it for a new file.
    int n = read_source_block(r.path.c_str(), r.next_unread, r.window, source_window_size,
                              r.file_size == 0 ? &size : nullptr);
    if (n < 0) {
        show_compiler_message_captioned("Cannot open file", r.path.c_str());
        return;
    }
    if (r.file_size == 0)
        r.file_size = size;
    r.window_base = r.next_unread;
    r.next_unread += n;
    r.window_count = n;
    r.window[n] = 0;
}

}  // namespace

int read_source_char_past_window()
{
    auto& r = g_compile.reader;
    fill_window();
    if (r.window_position >= r.window_count) {
        update_compile_progress();
        return 26;
    }
    return take_window_char(r);
}

void unread_source_char()
{
    auto& r = g_compile.reader;
    if (r.window_position > 0)
        --r.window_position;
}

void reset_reader()
{
    auto& r = g_compile.reader;
    r.line = 1;
    r.column = 0;
    r.window_count = 0;
    r.window_position = 0;
    r.window_base = 0;
    r.next_unread = 0;
    r.file_size = 0;
}

void set_memory_source(const char* text)
{
    auto& r = g_compile.reader;
    r.memory_text = text;
    r.from_memory = true;
    // Remembered apart from from_memory, which an include file clears while it is being read.
    g_compile.main_from_memory = true;
    reset_reader();
}

int source_progress()
{
    const auto& r = g_compile.reader;
    if (r.file_size == 0)
        return 0;
    // Widened to 64 bits because the product with 100 can pass 32 bits. With base 5120, position
    // 880 and size 12000 it gives 50.
    return static_cast<int>((static_cast<uint64_t>(r.window_base) + r.window_position) * 100 / r.file_size);
}

bool has_extension(const char* path, const char* extension)
{
    // Only the file part is searched, so the dot in "A.B\C" does not count as an extension.
    const char* dot = std::strrchr(file_part(path), '.');
    return dot && names_equal(dot, extension);
}

void open_include_file(const char* name)
{
    auto& c = g_compile;
    if (!has_extension(name, ".INC")) {
        char argument[256];
        MessageArgument a[2] = {{true, name, 0}, {true, ".INC", 0}};
        format_message(argument, sizeof argument, compiler_string(CompilerString::ExtensionExpected), a, 2);
        record_compile_error(CompilerString::InvalidIncludeFileName, argument);
        return;
    }
    // An include file is found beside the file that includes it, or as named.
    std::string path = name;
    std::string full;
    int error = 0;
    // The directory of the including file with its separator, "C:\SRC\" for "C:\SRC\MAIN.BAS". It
    // is empty for a bare name, and then only the name as given is tried.
    std::string beside = c.reader.path.substr(0, c.reader.path.size() - std::strlen(file_part(c.reader.path.c_str())));
    if (!(beside.size() && file_part(name) == name && source_file_exists((beside + name).c_str(), &full, &error)) &&
        !source_file_exists(name, &full, &error)) {
        record_error_text(CompilerString::InvalidIncludeFileName, CompilerString::CannotOpenFile, name);
        return;
    }
    // An include file that is already being read would include itself
    // without end; nesting is bounded so that no chain of files does.
    bool is_open = names_equal(full.c_str(), c.reader.path.c_str());
    for (const IncludeEntry& e : c.include_stack)
        is_open = is_open || names_equal(full.c_str(), e.path.c_str());
    if (is_open) {
        record_error_text(CompilerString::InvalidIncludeFileName, CompilerString::IncludeAlreadyOpen, name);
        return;
    }
    if (c.include_stack.size() >= max_include_depth) {
        record_error_number_text(CompilerString::InvalidIncludeFileName, CompilerString::IncludeTooDeep,
                                 max_include_depth, name);
        return;
    }
    std::string upper = name;
    for (auto& ch : upper)
        ch = ansi_upper(ch);
    c.source_files.push_back(upper);
    auto& r = c.reader;
    // Saves the offset of the next unconsumed character, not next_unread, which already lies past
    // the window: base 5120 and position 300 save 5420. This must come before the reader is
    // changed below.
    c.include_stack.push_back({r.path, r.include_flag, r.line, r.file_index, r.file_size, r.column,
                               r.window_base + static_cast<uint32_t>(r.window_position)});
    r.include_flag = 1;
    r.path = full;
    r.from_memory = false;
    r.file_index = static_cast<int>(c.source_files.size()) - 1;
    reset_reader();
}

void resume_after_include()
{
    auto& c = g_compile;
    if (c.include_stack.empty())
        return;
    IncludeEntry e = c.include_stack.back();
    c.include_stack.pop_back();
    auto& r = c.reader;
    r.path = e.path;
    r.include_flag = e.include_flag;
    r.line = e.line;
    r.file_index = e.file_index;
    r.file_size = e.file_size;
    r.column = e.column;
    r.next_unread = e.next_unread;
    r.window_count = 0;
    r.window_position = 0;
    // Only the main source, whose flag is 0, can come from memory; a file that was itself included
    // is read from disk again.
    r.from_memory = r.include_flag == 0 && c.main_from_memory;
}
