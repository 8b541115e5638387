// The compiler's program-wide state. One compilation runs at a time; every
// table is created by init_compile_state and released by free_compile_state,
// so nothing survives from one compilation to the next.
#pragma once

#include "name_index.h"
#include "pcode.h"
#include "system_library.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int source_window_size = 5120;
inline constexpr int symbol_slot_count = 2003;
inline constexpr int symbol_limit = 2002;
inline constexpr int16_t symbol_origin_empty = static_cast<int16_t>(0x8001);
// The name index of the symbol table: a power of two above twice its slots.
inline constexpr int symbol_index_size = 4096;
inline constexpr int token_value_size = 128;
inline constexpr int name_size = 22;
inline constexpr int max_instructions = 16384;
inline constexpr int max_errors_before_abort = 50;

// Symbol kinds (the kind field of SymbolEntry).
enum SymbolKind : int16_t {
    kind_empty = 0,
    kind_long = 1,
    kind_string = 2,
    kind_real = 3,
    kind_label = 4,
    kind_sub = 5,
    kind_function = 6,
    kind_command = 7,
    kind_builtin = 8,
    kind_record = 9,
    kind_integer = 10,
    kind_const = 13,
    kind_array = 14,
    kind_byte = 16,
    kind_extern_sub = 18,
    kind_extern_function = 19,
};

// Include stack entry: the reading state of the file that included another.
struct IncludeEntry {
    std::string path;
    int include_flag;
    int line;
    int file_index;
    uint32_t file_size;
    int column;
    uint32_t next_unread;
};

struct SourceReader {
    std::string path;
    int include_flag = 0;
    int line = 1;
    int column = 0;
    int file_index = 0;
    uint32_t file_size = 0;
    uint32_t window_base = 0;
    int window_count = 0;
    int window_position = 0;
    uint32_t next_unread = 0;
    char window[source_window_size + 1] = {};
    // A source held in memory (the debugger's expressions, tests): read in
    // the same windows as a file. Empty for a file.
    std::string memory_text;
    bool from_memory = false;
};

struct ErrorRecord;

struct LexerState {
    int radix = 10;
    int token_line = 1;        // where the last token began (error positions)
    int token_column = 0;
    int last_token_line = 1;   // the last line that held a token before this one
    int line_token_count = 0;
    char token_text[token_value_size] = {};
    int32_t token_integer = 0;
    double token_real = 0;
    char last_identifier[token_value_size] = {};
    char current_name[token_value_size] = {};
    // The file and position after the last NUL byte reported, so that one
    // read again after a step back is not reported twice.
    int nul_file_index = -1;
    uint32_t nul_position = 0;
};

// A symbol table (symbols.h): the compiler's own, or one that the debugger
// rebuilds for each debugged module. Empty slots until make_symbol_table.
struct SymbolTable {
    std::vector<SymbolEntry> slots;
    std::vector<int16_t> origins;  // the source file of each slot's symbol
    int count = 0;
    // The slot of each name, and for each slot one on the way to the first
    // empty slot from there.
    NameIndex index{symbol_index_size};
    std::vector<int16_t> free_links;
};

struct CompileState {
    SourceReader reader;
    std::vector<IncludeEntry> include_stack;
    std::vector<std::string> source_files;  // upper case, main source first
    LexerState lexer;

    bool abort = false;
    bool syntax_error = false;
    bool debug_build = false;
    bool tables_ready = false;
    bool main_from_memory = false;

    // Errors: 382-byte records, kept as bytes.
    std::vector<uint8_t> errors;
    int error_count = 0;

    // The compiler's own symbol table.
    SymbolTable symbols;
};

extern CompileState g_compile;

// Reset of everything but the debug flag; the tables become empty.
void reset_compile_state();
