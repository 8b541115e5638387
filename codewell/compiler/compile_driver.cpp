/*
 * Takes one source, from a file or from memory, through parsing to a module file or a set of error
 * records. An entry point first fills g_compile.reader, then init_compile_state rebuilds the
 * tables around it, parse_sources reads the main source with its includes, and the result is
 * written out. The steps share g_compile, so a compilation must not be started inside another.
 */
#include "compile_driver.h"

#include "compile_errors.h"
#include "compile_state.h"
#include "compiler_files.h"
#include "compiler_strings.h"
#include "compiler_text.h"
#include "emitter.h"
#include "lexer.h"
#include "module_writer.h"
#include "parser_blocks.h"
#include "parser_value.h"
#include "procedures.h"
#include "source_reader.h"
#include "symbols.h"
#include "types.h"
#include "windows.h"

#include <cstdio>
#include <cstring>

CompileState g_compile;

namespace {

// "c:\src\demo.txt" gives "DEMO.TXT", and so does "a:demo.txt"; a path without a separator is
// taken whole.
std::string upper_file_part(const std::string& path)
{
    size_t cut = path.find_last_of("\\:/");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    for (auto& c : name)
        c = ansi_upper(c);
    return name;
}

void show_open_failure(int error, const char* path)
{
    char text[256];
    std::snprintf(text, sizeof text, "Error %d opening %s.", error, path);
    show_compiler_message_captioned(text, nullptr);
}

// A failure before any record could be stored: one record, so the caller
// never sees 0 errors for nothing compiled.
int fail_without_compiling(const char* message, const char* error_file)
{
    // This record goes straight to the error file and does not enter g_compile.errors, so
    // error_record will not find it.
    ErrorRecord r{};
    r.line = 1;
    r.column = 1;
    copy_text(r.path, sizeof r.path, g_compile.reader.path.c_str());
    copy_text(r.message, sizeof r.message, message);
    if (error_file)
        write_whole_file(error_file, &r, sizeof r);
    return 1;
}

// Parses the main source and every include file to the end; true when the
// compilation was aborted.
bool parse_sources()
{
    auto& c = g_compile;
    // Each pass parses to the end of one input; a nonzero result, an abort or a cleared
    // include_flag ends the loop.
    while (parse_program() == 0 && !c.abort && c.reader.include_flag)
        resume_after_include();
    bool aborted = c.abort;
    // While abort is set no error is recorded, so it is cleared to let the two reports below be
    // stored; the caller gets the saved value.
    c.abort = false;
    report_undefined_labels();
    report_missing_bodies();
    return aborted;
}

}  // namespace

void reset_compile_state()
{
    bool debug = g_compile.debug_build;
    g_compile = CompileState{};
    g_compile.debug_build = debug;
}

void set_debug_build(bool on) { g_compile.debug_build = on; }

bool init_compile_state()
{
    // The fields that name the source are lifted out before the reset wipes them; line, column and
    // window positions restart from their defaults.
    std::string path = std::move(g_compile.reader.path);
    bool from_memory = g_compile.reader.from_memory;
    std::string text = std::move(g_compile.reader.memory_text);
    reset_compile_state();
    auto& c = g_compile;
    c.reader.path = path;
    c.reader.from_memory = from_memory;
    c.reader.memory_text = std::move(text);
    c.main_from_memory = from_memory;
    reset_reader();
    if (!reset_emitter(c.debug_build)) {
        // Recording is refused until tables_ready is set, so without this line the memory error
        // would be lost and the count would stay 0.
        c.tables_ready = true;
        record_compile_error(CompilerString::NotEnoughMemory, "");
        return false;
    }
    g_types = TypesState{};
    g_procedures = ProceduresState{};
    reset_blocks();
    make_symbol_table(c.symbols);
    c.errors.reserve(10 * sizeof(ErrorRecord));
    c.tables_ready = true;
    reset_symbol_origins(g_compile.symbols);
    // The main source takes index 0, which matches the file_index of a fresh reader.
    c.source_files.push_back(upper_file_part(path));
    load_keyword_tables();
    reset_expression_type();
    return true;
}

void free_compile_state()
{
    free_record_chains();
    free_emitter();
    // From here on errors are refused until a compilation sets the flag again.
    g_compile.tables_ready = false;
}

// A null argument skips the matching output; compile_text passes two nulls and so writes nothing.
int run_compile(const char* error_file, const char* module_path)
{
    auto& c = g_compile;
    // parse_sources has to stay the first operand, because the error count and the syntax flag are
    // set while it runs.
    bool failed = parse_sources() || c.error_count > 0 || c.syntax_error;
    if (failed) {
        if (error_file)
            write_error_records(error_file);
    } else if (module_path && !write_module_file(module_path)) {
        char text[256];
        std::snprintf(text, sizeof text, "Cannot write %s", module_path);
        show_compiler_message(text, false);
        // Recording depends on this flag; the stored message raises the count above 0, which is
        // how the caller learns that the write failed.
        c.tables_ready = true;
        record_compile_message(text);
        if (error_file)
            write_error_records(error_file);
    }
    return c.error_count;
}

namespace {

// Whether the path that compile_file is given is the full path an open of
// the source just gave, or a name to be looked for.
enum class SourcePath { Found, ToLookFor };

int compile_file(const char* source_path, const char* error_file, SourcePath given);

int compile_under_wait_cursor(const char* source_path, const char* error_file, SourcePath given)
{
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    int errors = compile_file(source_path, error_file, given);
    SetCursor(previous);
    return errors;
}

}  // namespace

// The hourglass stays for the whole compilation.
int compile_source_file(const char* source_path, const char* error_file)
{
    return compile_under_wait_cursor(source_path, error_file, SourcePath::ToLookFor);
}

int compile_found_source_file(const char* full_path, const char* error_file)
{
    return compile_under_wait_cursor(full_path, error_file, SourcePath::Found);
}

namespace {

int compile_file(const char* source_path, const char* error_file, SourcePath given)
{
    auto& c = g_compile;
    c.reader = SourceReader{};
    // The name as given is stored first so that an early failure record carries it; the full path
    // replaces it once the source is found.
    c.reader.path = source_path;
    int error = 0;
    std::string full = source_path;
    // For a path already found the test stops at its first half: no search is made and full stays
    // as given.
    if (given == SourcePath::ToLookFor && !source_file_exists(source_path, &full, &error)) {
        show_open_failure(error, source_path);
        return fail_without_compiling("Cannot open file", error_file);
    }
    if (!system_library_bound()) {
        show_compiler_message("The system library is not available", false);
        return fail_without_compiling("The system library is not available", error_file);
    }
    c.reader.path = full;
    int errors;
    if (init_compile_state()) {
        errors = run_compile(error_file, module_file_name(full.c_str()).c_str());
    } else {
        errors = c.error_count;
        if (error_file)
            write_error_records(error_file);
    }
    free_compile_state();
    return errors;
}

}  // namespace

int compile_source_quietly(const char* source_path)
{
    auto& c = g_compile;
    c.reader = SourceReader{};
    c.reader.path = source_path;
    std::string full;
    if (!source_file_exists(source_path, &full, nullptr) || !system_library_bound())
        return 1;
    c.reader.path = full;
    bool ready = init_compile_state();
    std::string module = module_file_name(full.c_str());
    bool aborted = !ready || parse_sources();
    // The source is deleted whether or not parsing succeeded, and before the module is written, so
    // the module name is worked out beforehand.
    delete_compiler_file(full.c_str());
    int errors = c.error_count;
    // An abort or syntax error that left no record still counts as 1, which keeps 0 for a written
    // module.
    if (errors == 0 && (aborted || c.syntax_error))
        errors = 1;
    if (errors == 0 && !write_module_file(module.c_str()))
        errors = 1;
    free_compile_state();
    return errors;
}

int compile_text(const char* source_path, const char* text)
{
    auto& c = g_compile;
    c.reader = SourceReader{};
    c.reader.path = source_path;
    // Must follow the reader's reset above, which would clear a text already held there.
    set_memory_source(text);
    if (!init_compile_state())
        return c.error_count;
    return run_compile(nullptr, nullptr);
}
