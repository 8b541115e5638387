// Compile errors: each becomes a 382-byte record with the position and the
// formatted message; syntax and fatal errors end the compilation. The records
// are written to the error file when a compilation fails.
#pragma once

#include "compiler_strings.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
//   OFFSET  SIZE  DESCRIPTION
//      0     2    source line (from 1)
//      2     2    column (at least 1)
//      4   128    path of the file being read, NUL-terminated
//    132   250    message, NUL-terminated
struct ErrorRecord {
    int16_t line;
    int16_t column;
    char path[128];
    char message[250];
};
#pragma pack(pop)
static_assert(sizeof(ErrorRecord) == 382);

// Shows a compiler message box; the program installs the handler. A null
// caption means a box without caption; `beep` asks for a warning beep
// first. Without a handler nothing is shown.
using CompilerMessageHandler = void (*)(const char* text, const char* caption, bool beep);
void set_compiler_message_handler(CompilerMessageHandler handler);
// With the compiler's caption.
void show_compiler_message(const char* text, bool beep);
void show_compiler_message_captioned(const char* text, const char* caption);

// Records string `id` formatted with the text. Returns the record's index,
// or -1 when nothing was recorded.
int record_compile_error(CompilerString id, const char* text);
// Records the text itself as the message; the same result.
int record_compile_message(const char* text);
// String `id` formatted with string `text_id` formatted with its argument(s).
int record_error_text(CompilerString id, CompilerString text_id, const char* text);
int record_error_number(CompilerString id, CompilerString text_id, long number);
int record_error_number_text(CompilerString id, CompilerString text_id, long number, const char* text);
// The misuse error of a name by the kind of the symbol at fault.
void report_symbol_misuse(const char* name, int kind);
// The same error with string `text_id` formatted with the name as its text
// ("double definition : %s").
void report_symbol_misuse_as(const char* name, int kind, CompilerString text_id);
// The parser's error routine for the token it cannot use; aborts.
void report_syntax_error(int token);
// Writes the records to the named file; false when it cannot be written.
bool write_error_records(const char* file_name);
// Reads back at most `count` records of an error file; the records it holds
// whole, none when it cannot be read.
std::vector<ErrorRecord> read_error_records(const char* file_name, int count);
const ErrorRecord* error_record(int index);
