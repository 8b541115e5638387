#include "command_line.h"

#include "compile_driver.h"
#include "compile_errors.h"
#include "compiler_files.h"
#include "compiler_text.h"
#include "source_names.h"
#include "source_reader.h"
#include "system_library.h"
#include "trace_file.h"

#include "win/kernel_text.h"
#include "win/modules.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The error file of the batch modes, in the current directory.
constexpr const char* error_file_name = "Bas$$$.tmp";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The option word after a "/" at `slash`: its mode, 0 when it is none.
int option_mode(const char* text, int slash, int length)
{
    int i = slash + 1;
    while (i < length && is_blank(text[i]))
        ++i;
    if (i >= length)
        return 0;
    const char* word = text + i;
    if (word[0] == 'C')
        return mode_compile;
    if (std::strcmp(word, "VELOR") == 0)
        return mode_silent;
    // Only the exact word E starts the quiet mode, which deletes the source.
    if (std::strcmp(word, "E") == 0)
        return mode_silent;
    if (word[0] == 'D')
        return mode_debug_compile;
    return 0;
}

// Cuts the name to the form the batch modes use; false when the mode must
// end silently (another extension than .ZNS, or no such file). Only the
// compile modes add ".ZNS" to a name without extension: the quiet mode,
// which deletes its source, takes the name as it is written.
bool resolve_source_name(char* name, bool adds_extension)
{
    if (adds_extension && !add_source_extension(name, command_line_name_size))
        return false;
    if (!has_extension(name, ".ZNS"))
        return false;
    OFSTRUCT of{};
    if (OpenFile(name, &of, OF_EXIST) == HFILE_ERROR)
        return false;
    // OpenFile's path is OEM; the modes go on with ANSI names.
    char ansi[sizeof of.szPathName];
    OemToAnsi(of.szPathName, ansi);
    copy_text(name, command_line_name_size, ansi);
    return true;
}

// A backslash, a colon or a closing quote ends the scan for options: what
// lies left of it is the name; so does a "/" that separates the parts of a
// path (C:/WORK/ORDERS.ZNS, as a form generated there is named).
bool is_name_stop(const char* text, int at)
{
    char c = text[at];
    return c == '\\' || c == ':' || c == '"' || (c == '/' && is_command_line_path_slash(text, static_cast<size_t>(at)));
}

// Options further left (NAME /X /C) are cut from the name as well; a "/"
// of the name's path is no option.
void cut_remaining_options(char* text)
{
    int length = static_cast<int>(std::strlen(text));
    int start = 0;
    for (int i = 0; i < length; ++i)
        if (is_name_stop(text, i) && text[i] != '/')
            start = i + 1;
    for (int i = start; i < length; ++i) {
        if (text[i] != '/' || is_name_stop(text, i))
            continue;
        while (i > 0 && is_blank(text[i - 1]))
            --i;
        text[i] = 0;
        return;
    }
}

}  // namespace

int parse_command_line(char* text)
{
    int length = static_cast<int>(std::strlen(text));
    ansi_upper_in_place(text);
    for (int i = length - 1; i >= 0; --i) {
        if (is_name_stop(text, i))
            return mode_editor;
        if (text[i] != '/')
            continue;
        int mode = option_mode(text, i, length);
        int end = i;
        while (end > 0 && is_blank(text[end - 1]))
            --end;
        text[end] = 0;
        if (mode) {
            cut_remaining_options(text);
            return mode;
        }
        length = end;
        i = end;
    }
    return mode_editor;
}

bool compile_from_command_line(char* name)
{
    if (!resolve_source_name(name, true))
        return false;
    int errors = compile_found_source_file(name, error_file_name);
    if (errors == 0)
        return true;
    // The error records become the trace file; the error file goes.
    std::vector<ErrorRecord> records = read_error_records(error_file_name, errors);
    delete_compiler_file(error_file_name);
    char trace_name[256];
    load_string_resource(trace_name, CompilerString::TraceFileName);
    write_trace_file(name, trace_name, records.data(), static_cast<int>(records.size()));
    return false;
}

bool compile_silently(char* name)
{
    return resolve_source_name(name, false) && compile_source_quietly(name) == 0;
}

void show_compiler_message_box(const char* text, const char* caption, bool beep)
{
    if (beep)
        MessageBeep(MB_ICONEXCLAMATION);
    // A message without caption shows an empty one, not the default "Error".
    MessageBox(GetActiveWindow(), text, caption ? caption : "", MB_OK | MB_TASKMODAL);
}

void write_compiler_message(const char* text, const char* caption, bool)
{
    if (caption && caption[0])
        std::fprintf(stderr, "%s: %s\n", ansi_to_terminal_text(caption).c_str(), ansi_to_terminal_text(text).c_str());
    else
        std::fprintf(stderr, "%s\n", ansi_to_terminal_text(text).c_str());
}

int command_line_mode(const char* command_line, char* pending, size_t size)
{
    // The options are read from the whole line: cut to the name's buffer
    // first, a line with a long name lost its option, so a compile asked
    // for opened the editor and ended with 0. A name that does not fit the
    // buffer is no name, rather than the other file its first bytes name.
    std::string line = command_line ? command_line : "";
    int mode = parse_command_line(line.data());
    // A name between double quotes, as a program that starts CODEWELL on a
    // path holding blanks writes it, loses its quotes.
    std::string name = without_enclosing_quotes(line.c_str());
    copy_text(pending, size, name.size() < size ? name.c_str() : "");
    return mode;
}

int run_batch_mode(HINSTANCE instance, int mode, char* name)
{
    // A batch mode has no one to press OK: a box would hold it for ever
    // where no one sees the screen, so its messages go to standard error.
    set_compiler_message_handler(write_compiler_message);
    HINSTANCE library = bind_system_library(instance);
    if (!library) {
        write_compiler_message("The system library is not available", nullptr, false);
        return 1;
    }
    // The batch modes end with 0 only when a module was written, so a build
    // step that compiles a script stops on a broken one.
    bool has_module = false;
    switch (mode) {
    case mode_compile:
        has_module = compile_from_command_line(name);
        break;
    case mode_silent:
        has_module = compile_silently(name);
        break;
    case mode_debug_compile:
        set_debug_build(true);
        has_module = compile_from_command_line(name);
        break;
    }
    free_system_library(library);
    return has_module ? 0 : 1;
}

int WINAPI CodewellBatchMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int)
{
    char pending[command_line_name_size] = {};
    int mode = command_line_mode(command_line, pending, sizeof pending);
    return run_batch_mode(instance, mode, pending);
}
