/*
 * Turns compile errors into fixed-size records held in g_compile.errors, and decides whether the
 * compilation may go on. The report functions choose a message for a symbol or token, the record
 * functions format it, and record_message stores it, shows it if fatal and raises abort where
 * needed. New messages are refused before tables_ready is set and once abort is set, so whatever
 * must be reported has to be recorded before abort is raised.
 */
#include "compile_errors.h"

#include "compile_state.h"
#include "symbols.h"
#include "compiler_strings.h"
#include "compiler_files.h"
#include "parser_blocks.h"
#include "procedures.h"
#include "types.h"

#include <cstdio>
#include <cstring>

namespace {

// Kept outside g_compile, so an installed handler outlasts the reset before each compilation.
CompilerMessageHandler s_message_handler = nullptr;

// These errors are shown in a message as well as recorded, and that holds for the quiet mode too.
bool is_fatal(CompilerString id)
{
    return id == CompilerString::NotEnoughMemory || id == CompilerString::DataSegmentTooLarge ||
           id == CompilerString::RecordTooLarge || id == CompilerString::ArrayTooLarge ||
           id == CompilerString::CodeSegmentTooLarge;
}

// The stack overflows end the compilation at once.
bool is_overflow(CompilerString id)
{
    return id == CompilerString::InternalStackOverflow || id == CompilerString::StackOverflow;
}

// Does not look at abort itself, which lets record_message add the limit message after an error
// that has already ended the compilation.
void store_record(const char* message)
{
    auto& c = g_compile;
    ErrorRecord r{};
    // A syntax error is placed where the reader now stands, other errors where the current token
    // began.
    if (c.syntax_error) {
        r.line = static_cast<int16_t>(c.reader.line);
        r.column = static_cast<int16_t>(c.reader.column);
    } else {
        r.line = static_cast<int16_t>(c.lexer.token_line);
        r.column = static_cast<int16_t>(c.lexer.token_column);
    }
    // Both column counters start at 0, so an error before the first character would otherwise
    // break the rule that columns count from 1.
    if (r.column == 0)
        r.column = 1;
    // The record starts zeroed and the last byte is left alone, so a path cut to 127 characters or
    // a message cut to 249 still ends in NUL.
    std::strncpy(r.path, c.reader.path.c_str(), sizeof r.path - 1);
    std::strncpy(r.message, message, sizeof r.message - 1);
    // Records are appended as raw bytes so that the buffer can go to the error file unchanged,
    // with record i at byte i * 382.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
    c.errors.insert(c.errors.end(), bytes, bytes + sizeof r);
    ++c.error_count;
}

}  // namespace

void set_compiler_message_handler(CompilerMessageHandler handler) { s_message_handler = handler; }

void show_compiler_message(const char* text, bool beep)
{
    if (s_message_handler)
        s_message_handler(text, compiler_string(CompilerString::CompilerCaption).data(), beep);
}

void show_compiler_message_captioned(const char* text, const char* caption)
{
    if (s_message_handler)
        s_message_handler(text, caption, false);
}

namespace {

// Stores the message; an overflow ends the compilation, a fatal error is
// shown too and ends it, and so does passing the error limit.
int record_message(const char* message, bool overflow, bool fatal)
{
    auto& c = g_compile;
    if (overflow)
        c.abort = true;
    // Taken before storing, so the caller gets the index of its own message even when the limit
    // message follows it.
    int index = c.error_count;
    store_record(message);
    if (fatal) {
        show_compiler_message(message, true);
        c.abort = true;
    }
    // Fifty errors pass; the 51st is stored, then the limit message becomes record 52 and the
    // compilation ends. parse_sources clears abort afterwards, but the count has then passed 51,
    // so the limit message is not repeated.
    if (c.error_count == max_errors_before_abort + 1) {
        char limit[256];
        MessageArgument a{false, nullptr, max_errors_before_abort};
        format_message(limit, sizeof limit, compiler_string(CompilerString::TooManyErrors), &a, 1);
        store_record(limit);
        c.abort = true;
    }
    return index;
}

// This test is why parse_sources clears abort before its final reports and why init_compile_state
// sets tables_ready before reporting a lack of memory.
bool is_recording()
{
    return !g_compile.abort && g_compile.tables_ready;
}

}  // namespace

int record_compile_error(CompilerString id, const char* text)
{
    if (!is_recording())
        return -1;
    char argument[256];
    // An overflow reported without a text of its own gets the SimplifyProgram string as its
    // argument.
    if (is_overflow(id) && (!text || !*text))
        std::snprintf(argument, sizeof argument, "%s", compiler_string(CompilerString::SimplifyProgram).data());
    else
        std::snprintf(argument, sizeof argument, "%s", text ? text : "");
    char message[256];
    format_string_resource(message, id, argument);
    return record_message(message, is_overflow(id), is_fatal(id));
}

int record_compile_message(const char* text)
{
    if (!is_recording())
        return -1;
    char message[256];
    std::snprintf(message, sizeof message, "%s", text ? text : "");
    // Neither overflow nor fatal, so such a message ends the compilation just when it passes the
    // error limit, towards which it counts.
    return record_message(message, false, false);
}

// Formats in two steps: the text goes into string text_id, and that result becomes the argument of
// string id.
int record_error_text(CompilerString id, CompilerString text_id, const char* text)
{
    char argument[256];
    format_string_resource(argument, text_id, text);
    return record_compile_error(id, argument);
}

int record_error_number(CompilerString id, CompilerString text_id, long number)
{
    char argument[256];
    // A number of 0 means that there is none to show: the string is used as loaded, without
    // formatting.
    if (number == 0) {
        load_string_resource(argument, text_id);
    } else {
        MessageArgument a{false, nullptr, static_cast<double>(number)};
        format_message(argument, sizeof argument, compiler_string(text_id), &a, 1);
    }
    return record_compile_error(id, argument);
}

int record_error_number_text(CompilerString id, CompilerString text_id, long number, const char* text)
{
    char argument[256];
    // The order is fixed, number first and text second, and string text_id has to expect them that
    // way. A double holds a 32-bit number exactly.
    MessageArgument a[2] = {{false, nullptr, static_cast<double>(number)}, {true, text, 0}};
    format_message(argument, sizeof argument, compiler_string(text_id), a, 2);
    return record_compile_error(id, argument);
}

namespace {

CompilerString misuse_error(const char* name, int kind)
{
    switch (kind) {
    case kind_label: return CompilerString::InvalidUseOfLabel;
    case kind_sub: case kind_extern_sub: return CompilerString::InvalidUseOfSubName;
    case kind_function: case kind_extern_function: return CompilerString::InvalidUseOfFunctionName;
    case kind_command: return CompilerString::InvalidUseOfReservedCommandName;
    case kind_builtin: return CompilerString::InvalidUseOfReservedFunctionName;
    case kind_record:
        // A record definition and a record variable share this kind; a link of -1 marks the
        // definition.
        return symbol_link(g_compile.symbols, name) == -1 ? CompilerString::InvalidUseOfRecordDefinitionName
                                       : CompilerString::InvalidUseOfRecordName;
    case kind_const: return CompilerString::InvalidUseOfConstName;
    case kind_array: return CompilerString::InvalidUseOfArrayName;
    }
    // Kinds without a case, such as the plain variables and kind_empty, end here.
    return CompilerString::InvalidUseOfIdentifier;
}

}  // namespace

void report_symbol_misuse(const char* name, int kind) { record_compile_error(misuse_error(name, kind), name); }

void report_symbol_misuse_as(const char* name, int kind, CompilerString text_id)
{
    record_error_text(misuse_error(name, kind), text_id, name);
}

void report_syntax_error(int token)
{
    auto& c = g_compile;
    // Set before anything is recorded, because store_record reads it to choose the error position.
    c.syntax_error = true;
    char text[256] = {};
    const auto& lex = c.lexer;
    if (token == TOKEN_END_OF_INPUT) {
        record_error_text(CompilerString::SyntaxError, CompilerString::UnexpectedEndOfFile, "");
    } else if (token >= '\a' && token <= '\r') {
        // Codes 7 to 13 are the escapes a, b, t, n, v, f, r in that order: a tab is 9, index 2,
        // and is shown as "\t" in quotes.
        std::snprintf(text, sizeof text, "\"\\%c\"", "abtnvfr"[token - '\a']);
        record_compile_error(CompilerString::SyntaxError, text);
    } else if (token >= FIRST_KEYWORD_TOKEN && token <= LAST_KEYWORD_TOKEN) {
        const char* name = token_text(token).data();
        switch (token) {
        case TOKEN_GE: case TOKEN_LE: case TOKEN_NE: case TOKEN_UMINUS: case TOKEN_UPLUS:
            record_compile_error(CompilerString::SyntaxError, name);
            break;
        case TOKEN_IDENTIFIER:
            report_symbol_misuse(lex.token_text, name_type(lex.token_text));
            break;
        case TOKEN_STRING_CONST: {
            int length = std::snprintf(text, sizeof text, "\"%s\"", lex.token_text);
            // The opening quote and the string, when longer than 30
            // characters, keep the quote and 28 characters (less trailing
            // blanks), then "...".
            if (length - 1 > 30) {
                // A string of 40 letters gives length 42, and 41 exceeds 30: the quote and 28
                // letters stay, then three dots and a quote follow, 33 characters in all. A string
                // of 29 characters is still shown whole.
                int p = 29;
                while (p > 3 && text[p] == ' ')
                    --p;
                std::snprintf(text + p, sizeof text - p, "...\"");
            }
            record_compile_error(CompilerString::InvalidUseOfString, text);
            break;
        }
        case TOKEN_INT_CONST:
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(lex.token_integer));
            record_compile_error(CompilerString::InvalidUseOfInteger, text);
            break;
        case TOKEN_REAL_CONST:
            std::snprintf(text, sizeof text, "%g", lex.token_real);
            record_compile_error(CompilerString::InvalidUseOfReal, text);
            break;
        // The operators written with signs are characters; those written
        // as words are reserved words.
        case TOKEN_PLUS_OP: case TOKEN_MINUS_OP: case TOKEN_TIMES_OP: case TOKEN_DIVIDE_OP: case TOKEN_EQ:
        case TOKEN_GT: case TOKEN_LT: case TOKEN_POWER_OP: case TOKEN_IDIV_OP:
            record_compile_error(CompilerString::InvalidUseOfChar, name);
            break;
        default:
            record_compile_error(CompilerString::InvalidUseOfReservedWord, name);
        }
    } else if (token != TOKEN_ERROR) {
        // Here the token is taken as a character code, so an opening parenthesis is shown as "("
        // in quotes; TOKEN_ERROR adds no message of its own.
        std::snprintf(text, sizeof text, "\"%c\"", static_cast<char>(token));
        record_compile_error(CompilerString::InvalidUseOfChar, text);
    }
    char aborted[256];
    load_string_resource(aborted, CompilerString::CompilationAborted);
    record_compile_message(aborted);
    report_open_blocks();
    // Raised last, since the abort message and the open blocks above could not be recorded after
    // it.
    c.abort = true;
}

bool write_error_records(const char* file_name)
{
    return write_whole_file(file_name, g_compile.errors.data(), g_compile.errors.size());
}

std::vector<ErrorRecord> read_error_records(const char* file_name, int count)
{
    // A count of 0 or less gives an empty list, and the file is then not read.
    std::vector<ErrorRecord> records(count > 0 ? static_cast<size_t>(count) : 0);
    int wanted = static_cast<int>(records.size() * sizeof(ErrorRecord));
    int read = wanted ? read_source_block(file_name, 0, reinterpret_cast<char*>(records.data()), wanted, nullptr) : 0;
    // The division drops a record cut short: 1000 bytes read give 2 records, and the last 236
    // bytes are ignored.
    records.resize(read > 0 ? static_cast<size_t>(read) / sizeof(ErrorRecord) : 0);
    // The texts end within their fields, whatever the file held.
    for (ErrorRecord& r : records) {
        r.path[sizeof r.path - 1] = 0;
        r.message[sizeof r.message - 1] = 0;
    }
    return records;
}

// The pointer leads into the error buffer, so it goes stale once another error is stored or the
// state is reset.
const ErrorRecord* error_record(int index)
{
    if (index < 0 || index >= g_compile.error_count)
        return nullptr;
    return reinterpret_cast<const ErrorRecord*>(g_compile.errors.data() + index * sizeof(ErrorRecord));
}
