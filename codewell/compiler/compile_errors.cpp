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

CompilerMessageHandler s_message_handler = nullptr;

bool is_fatal(int id)
{
    return id == 31 || id == 166 || id == 167 || id == 168 || id == 169;
}

void store_record(const char* message)
{
    auto& c = g_compile;
    ErrorRecord r{};
    if (c.syntax_error) {
        r.line = static_cast<int16_t>(c.reader.line);
        r.column = static_cast<int16_t>(c.reader.column);
    } else {
        r.line = static_cast<int16_t>(c.lexer.token_line);
        r.column = static_cast<int16_t>(c.lexer.token_column);
    }
    if (r.column == 0)
        r.column = 1;
    std::strncpy(r.path, c.reader.path.c_str(), sizeof r.path - 1);
    std::strncpy(r.message, message, sizeof r.message - 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
    c.errors.insert(c.errors.end(), bytes, bytes + sizeof r);
    ++c.error_count;
}

}  // namespace

void set_compiler_message_handler(CompilerMessageHandler handler) { s_message_handler = handler; }

void show_compiler_message(const char* text, bool beep)
{
    if (s_message_handler)
        s_message_handler(text, compiler_string(125).data(), beep);
}

void show_compiler_message_captioned(const char* text, const char* caption)
{
    if (s_message_handler)
        s_message_handler(text, caption, false);
}

int record_compile_error(int id, const char* text)
{
    auto& c = g_compile;
    if (c.abort || !c.tables_ready)
        return -1;
    char message[256];
    if (id == -1) {
        std::snprintf(message, sizeof message, "%s", text ? text : "");
    } else {
        char argument[256];
        if ((id == 0 || id == 1) && (!text || !*text))
            std::snprintf(argument, sizeof argument, "%s", compiler_string(143).data());
        else
            std::snprintf(argument, sizeof argument, "%s", text ? text : "");
        format_string_resource(message, id, argument);
    }
    if (id == 0 || id == 1)
        c.abort = true;
    int index = c.error_count;
    store_record(message);
    if (is_fatal(id)) {
        show_compiler_message(message, true);
        c.abort = true;
    }
    if (c.error_count == max_errors_before_abort + 1) {
        char limit[256];
        MessageArgument a{false, nullptr, max_errors_before_abort};
        format_message(limit, sizeof limit, compiler_string(144), &a, 1);
        store_record(limit);
        c.abort = true;
    }
    return index;
}

int record_error_text(int id, int text_id, const char* text)
{
    char argument[256];
    format_string_resource(argument, text_id, text);
    return record_compile_error(id, argument);
}

int record_error_number(int id, int text_id, long number)
{
    char argument[256];
    if (number == 0) {
        load_string_resource(argument, text_id);
    } else {
        MessageArgument a{false, nullptr, static_cast<double>(number)};
        format_message(argument, sizeof argument, compiler_string(text_id), &a, 1);
    }
    return record_compile_error(id, argument);
}

int record_error_number_text(int id, int text_id, long number, const char* text)
{
    char argument[256];
    MessageArgument a[2] = {{false, nullptr, static_cast<double>(number)}, {true, text, 0}};
    format_message(argument, sizeof argument, compiler_string(text_id), a, 2);
    return record_compile_error(id, argument);
}

void report_symbol_misuse(const char* name, int kind)
{
    int id = 10;
    switch (kind) {
    case kind_label: id = 20; break;
    case kind_sub: case kind_extern_sub: id = 16; break;
    case kind_function: case kind_extern_function: id = 17; break;
    case kind_command: id = 19; break;
    case kind_builtin: id = 18; break;
    case kind_record: id = symbol_link(name) == -1 ? 22 : 21; break;
    case kind_const: id = 52; break;
    case kind_array: id = 162; break;
    }
    record_compile_error(id, name);
}

void report_syntax_error(int token)
{
    auto& c = g_compile;
    c.syntax_error = true;
    char text[256] = {};
    const auto& lex = c.lexer;
    if (token == 0) {
        record_error_text(2, 146, "");
    } else if (token >= 7 && token <= 13) {
        std::snprintf(text, sizeof text, "\"\\%c\"", "abtnvfr"[token - 7]);
        record_compile_error(2, text);
    } else if (token >= 258 && token <= 329) {
        const char* name = compiler_string(token).data();
        switch (token) {
        case 306: case 308: case 310: case 315: case 316:
            record_compile_error(2, name);
            break;
        case 291:
            report_symbol_misuse(lex.token_text, name_type(lex.token_text));
            break;
        case 294: {
            int length = std::snprintf(text, sizeof text, "\"%s\"", lex.token_text);
            // The opening quote and the string, when longer than 30
            // characters, keep the quote and 28 characters (less trailing
            // blanks), then "...".
            if (length - 1 > 30) {
                int p = 29;
                while (p > 3 && text[p] == ' ')
                    --p;
                std::snprintf(text + p, sizeof text - p, "...\"");
            }
            record_compile_error(13, text);
            break;
        }
        case 292:
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(lex.token_integer));
            record_compile_error(11, text);
            break;
        case 293:
            std::snprintf(text, sizeof text, "%g", lex.token_real);
            record_compile_error(12, text);
            break;
        default:
            if (token >= 298 && token <= 319 && token != 302 && token != 303 && token != 304 && token != 311 &&
                token != 312 && token != 313 && token != 314 && token != 317)
                record_compile_error(14, name);
            else
                record_compile_error(15, name);
        }
    } else if (token != 256) {
        std::snprintf(text, sizeof text, "\"%c\"", static_cast<char>(token));
        record_compile_error(14, text);
    }
    char aborted[256];
    load_string_resource(aborted, 145);
    record_compile_error(-1, aborted);
    report_open_blocks();
    c.abort = true;
}

bool write_error_records(const char* file_name)
{
    return write_whole_file(file_name, g_compile.errors.data(), g_compile.errors.size());
}

const ErrorRecord* error_record(int index)
{
    if (index < 0 || index >= g_compile.error_count)
        return nullptr;
    return reinterpret_cast<const ErrorRecord*>(g_compile.errors.data() + index * sizeof(ErrorRecord));
}
