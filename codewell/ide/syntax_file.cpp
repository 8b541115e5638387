// Custom syntax files: the ".SYN" of a compiled debug-build module, one
// entry per procedure of the module, which the Syntax box lists beside the
// built-ins:
//   @NAME [MODULE]@ (FUNCTION)      or  (SUB)
//   Return$ = NAME$ (Text$, Number%)
// The procedures, their parameters and which of them are functions come
// from the module's debug section, read and checked whole first. An
// existing syntax file (perhaps written by hand) is replaced only by a new
// one written whole: a release build, a missing, damaged or empty module
// leaves it as it was.
#include "syntax_help.h"

#include "compiler_files.h"
#include "compiler_strings.h"
#include "compiler_text.h"
#include "debug_message.h"
#include "debug_tables.h"
#include "editor_messages.h"
#include "source_names.h"
#include "syntax_lines.h"
#include "types.h"

#include "byte_reader.h"
#include "ferrovat/syntax_text.h"
#include "win/kernel_memory.h"

#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr int16_t debug_section_version = 200;

struct SyntaxFileNames {
    std::string module;  // the base name, the module's name in the entries
    std::string syntax_file;
    std::string module_file;
};

SyntaxFileNames names_of(const char* current_name)
{
    SyntaxFileNames names;
    names.module = module_base_name(current_name);
    names.syntax_file = names.module + ".SYN";
    names.module_file = names.module + ".ZNX";
    return names;
}

bool file_exists(const char* path)
{
    OFSTRUCT of{};
    return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

// The version word of the module's debug section (read_debug_info has
// checked that the section lies in the file).
int16_t debug_version(std::span<const uint8_t> image)
{
    ByteReader r(image);
    ModuleFileHeader header;
    DebugSectionHeader debug;
    if (!r.record(&header) || !r.seek(header.sections[static_cast<int>(ModuleSection::Debug)].offset) ||
        !r.record(&debug))
        return 0;
    return debug.version;
}

// Reads the module's tables; false after telling the user why not (nothing
// at all for a module that cannot be read).
bool read_module_tables(HWND owner, const SyntaxFileNames& names, ModuleDebugTables* tables)
{
    std::string bytes;
    if (!read_file_bytes(names.module_file.c_str(), &bytes))
        return false;
    std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::string reason;
    DebugInfoError error = read_debug_info(image, tables, &reason);
    if (error == DebugInfoError::none && debug_version(image) != debug_section_version) {
        free_debug_tables(tables);
        error = DebugInfoError::damaged;
    }
    switch (error) {
    case DebugInfoError::none: return true;
    case DebugInfoError::not_a_module:
    case DebugInfoError::release_build:
        debug_string_message(owner, static_cast<int>(CompilerString::NoSymbolicInformation),
                             names.module_file.c_str(), DebugMessageKind::warning);
        return false;
    case DebugInfoError::damaged:
        debug_string_message(owner, static_cast<int>(CompilerString::ModuleOldVersion), nullptr,
                             DebugMessageKind::warning);
        return false;
    case DebugInfoError::no_memory: editor_memory_message(); return false;
    }
    return false;
}

std::string record_name(const char (&name)[name_size])
{
    return std::string(name, strnlen(name, name_size));
}

bool is_function(const ModuleDebugTables& tables, const std::string& name)
{
    for (const SymbolEntry& slot : tables.symbols->slots)
        if (slot.kind == kind_function && names_equal(record_name(slot.name).c_str(), name.c_str()))
            return true;
    return false;
}

// The entries of the module's procedures with a body (a procedure declared
// from a library or another module is none of this module's).
std::string syntax_file_text(const ModuleDebugTables& tables, const std::string& module)
{
    std::string text;
    const auto* procedures = static_cast<const ProcedureRecord*>(GlobalLock(tables.procedures));
    if (!procedures)
        return text;
    for (int i = 0; i < tables.procedure_count; ++i) {
        const ProcedureRecord& p = procedures[i];
        if (p.library_text != 0)
            continue;
        std::string name = record_name(p.name);
        bool function = is_function(tables, name);
        text += syntax_marker + name + " [" + module + "]" + syntax_marker;
        text += function ? " (FUNCTION)\r\n" : " (SUB)\r\n";
        text += format_procedure_syntax(tables, p, function) + "\r\n";
    }
    GlobalUnlock(tables.procedures);
    return text;
}

} // namespace

std::string format_procedure_syntax(const ModuleDebugTables& tables, const ProcedureRecord& procedure,
                                    bool is_function)
{
    std::string name = record_name(procedure.name);
    std::string_view return_variable = is_function ? return_variable_name(suffix_type(name.c_str())) : "";
    std::vector<std::string_view> parameters;
    const auto* locals = static_cast<const ParameterEntry*>(GlobalLock(tables.locals));
    for (int i = 0; locals && i < procedure.parameter_count; ++i) {
        int at = procedure.first_parameter + i;
        parameters.push_back(at >= 0 && at < tables.local_count ? parameter_type_name(locals[at].type) : "");
    }
    if (locals)
        GlobalUnlock(tables.locals);
    return call_syntax(return_variable, name, parameters);
}

void generate_syntax_file(const char* current_name, HWND owner)
{
    SyntaxFileNames names = names_of(current_name);
    if (names.module.empty())
        return;
    char caption[256];
    load_string_resource(caption, CompilerString::GenerateSyntaxFileCaption);
    if (file_exists(names.syntax_file.c_str()) &&
        editor_message_captioned(CompilerString::SyntaxFileExists, MB_OKCANCEL | MB_ICONQUESTION, {}, caption,
                                 owner) != IDOK)
        return;
    ModuleDebugTables tables;
    if (!read_module_tables(owner, names, &tables))
        return;
    std::string text = syntax_file_text(tables, names.module);
    free_debug_tables(&tables);
    if (text.empty())
        return;
    if (!write_whole_file(names.syntax_file.c_str(), text.data(), text.size())) {
        editor_message(CompilerString::CannotWriteTo, MB_ICONEXCLAMATION, {text_argument(names.syntax_file.c_str())});
        return;
    }
    editor_message_captioned(CompilerString::SyntaxFileCreated, MB_OK, {text_argument(names.syntax_file.c_str())},
                             caption, owner);
}
