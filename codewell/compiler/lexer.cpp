/*
 * Turns source characters into tokens and loads the names that the scanner and the symbol table
 * need. next_token notes the position and calls scan_token, which takes characters one at a time
 * through get_char and hands strings, numbers and names to their own scanners. Their values are
 * left in the shared lexer state, so a caller must use them before it asks for another token.
 * Where a token's end shows only in the character behind it, that character goes back through
 * unget_char, which keeps line and column in step. load_keyword_tables has to run first: with an
 * empty index every keyword would come out as an identifier.
 */
#include "lexer.h"

#include "compile_errors.h"
#include "compile_progress.h"
#include "compile_state.h"
#include "compiler_strings.h"
#include "compiler_text.h"
#include "name_index.h"
#include "source_reader.h"
#include "symbols.h"
#include "windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

LexerState& lex() { return g_compile.lexer; }

// Keyword table: the 72 token names, upper case, in token order, and their
// places by name.
constexpr int keyword_count = LAST_KEYWORD_TOKEN - FIRST_KEYWORD_TOKEN + 1;
// A power of two, because NameIndex masks the hash with the size less one, and more than twice the
// number of keywords, so that a search for an ordinary name soon meets an empty entry and ends.
constexpr int keyword_index_size = 256;
char s_keywords[keyword_count][22];
NameIndex s_keyword_index{keyword_index_size};

const char* keyword_name(int place) { return s_keywords[place]; }

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// A byte that no token begins with, recorded at its own line and column:
// "invalid use of char : character 128".
void report_invalid_byte(int c)
{
    auto& l = lex();
    const auto& r = g_compile.reader;
    // Errors take their place from the token position, so the byte's own position is lent to it
    // for this one record and the token's is put back afterwards.
    int line = l.token_line, column = l.token_column;
    l.token_line = r.line;
    l.token_column = r.column - 1; // the column counts the characters read before the next
    char text[32];
    // Characters arrive signed, so byte 128 is -128 here; the cast to unsigned char makes the
    // message say 128.
    MessageArgument code{false, nullptr, static_cast<double>(static_cast<unsigned char>(c))};
    format_message(text, sizeof text, compiler_string(CompilerString::CharacterCode), &code, 1);
    record_compile_error(CompilerString::InvalidUseOfChar, text);
    l.token_line = line;
    l.token_column = column;
}

// The next character. A NUL byte can stand nowhere in a source, not even in
// a string (whose text it would cut): it is reported and read as a blank.
int get_char()
{
    int c = read_source_char();
    auto& r = g_compile.reader;
    if (c == 0) {
        ++r.column;
        auto& l = lex();
        // A NUL that was read ahead and given back is met a second time. The file and the absolute
        // position of the last one are kept so that it is reported once.
        uint32_t position = r.window_base + static_cast<uint32_t>(r.window_position);
        if (l.nul_file_index != r.file_index || l.nul_position != position)
            report_invalid_byte(c);
        l.nul_file_index = r.file_index;
        l.nul_position = position;
        return ' ';
    }
    if (c == '\n') {
        auto& l = lex();
        // Lines without a token leave last_token_line alone. A token that ends at the newline is
        // counted only after the newline was read ahead and given back, so it is the second
        // reading that records its line.
        if (l.line_token_count > 0)
            l.last_token_line = r.line;
        l.line_token_count = 0;
        ++r.line;
        r.column = 1;
        update_compile_progress();
    } else if (c != 26) {
        ++r.column;
    }
    return c;
}

void unget_char(int c)
{
    // get_char moved neither line nor column for the end mark, so there is nothing to undo.
    if (c == 26)
        return;
    unread_source_char();
    auto& r = g_compile.reader;
    // The column before a newline is not restored: reading the newline again sets it to 1 in any
    // case.
    if (c == '\n')
        --r.line;
    else if (r.column > 0)
        --r.column;
}

void skip_to_line_end()
{
    int c;
    do
        c = get_char();
    while (c != '\n' && c != 26);
    if (c == 26)
        unget_char(c);
}

int scan_string()
{
    auto& l = lex();
    int length = 0;
    for (;;) {
        int c = get_char();
        if (c == 26) {
            record_error_text(CompilerString::Expecting, CompilerString::StringDelimiter, "");
            l.token_text[length] = 0;
            return TOKEN_END_OF_INPUT;
        }
        // Two quotes in a row stand for one: the second is consumed here and the first falls
        // through to be stored, so "a""b" gives a"b.
        if (c == '"') {
            int next = get_char();
            if (next != '"') {
                unget_char(next);
                break;
            }
        }
        // Line breaks are left out of the text but do not end the string, so one without a closing
        // quote runs on to the next quote or to the end of input.
        if (c == '\r' || c == '\n')
            continue;
        // Characters past the limit are read and dropped, so the closing quote is still found.
        if (length < max_string_constant)
            l.token_text[length++] = static_cast<char>(c);
    }
    l.token_text[length] = 0;
    return TOKEN_STRING_CONST;
}

// The value of a real literal whose digits before the "." are in `digits`:
// the fraction digits are read, and the whole text is converted at once, so
// the literal is the double nearest to its decimal value, the one VAL gives
// for the same text.
double scan_real_literal(std::string digits)
{
    // For .5 the digits are empty and strtod gets ".5"; for 3. it gets "3.", and both convert.
    digits += '.';
    int c;
    while (is_digit(c = get_char()))
        digits += static_cast<char>(c);
    unget_char(c);
    return std::strtod(digits.c_str(), nullptr);
}

// The first digit has already been read by the caller. In radix 16, 1F becomes 1 * 16 + 15 = 31.
int scan_number(int first)
{
    auto& l = lex();
    double value = 0;
    std::string digits;
    int c = first;
    for (;;) {
        int digit = l.radix == 16 ? hex_digit_value(c) : (is_digit(c) ? c - '0' : -1);
        if (digit < 0)
            break;
        value = value * l.radix + digit;
        digits += static_cast<char>(c);
        c = get_char();
    }
    int token = TOKEN_INT_CONST;
    if (c == '.') {
        // The point is consumed and the literal stays an integer made of the digits before it.
        if (l.radix == 16) {
            record_error_text(CompilerString::InvalidUseOfChar, CompilerString::DecimalPointInHexValue, "");
        } else {
            value = scan_real_literal(digits);
            token = TOKEN_REAL_CONST;
        }
    } else {
        unget_char(c);
    }
    // The radix holds for one number. Left at 16, it would make a following name such as ABS begin
    // a number, since A is a hex digit.
    l.radix = 10;
    if (token == TOKEN_REAL_CONST) {
        l.token_real = value;
    } else {
        // The sum is kept in a double so that it cannot wrap: 3000000000 gives 2147483647 as the
        // integer, while token_real keeps 3000000000.
        l.token_integer = value > 2147483647.0 ? 2147483647 : static_cast<int32_t>(value);
        l.token_real = value;
    }
    return token;
}

int scan_identifier(int first)
{
    auto& l = lex();
    int length = 0;
    int c = first;
    while (is_ansi_letter(c) || is_digit(c) || c == '_') {
        if (length < max_identifier_letters)
            l.token_text[length++] = static_cast<char>(c);
        c = get_char();
    }
    // The type mark is part of the name and is added beyond the letter limit, so a name has at
    // most 21 characters. Longer names that agree in their first 20 letters and their mark are the
    // same name.
    if (c == '#' || c == '$' || c == '%')
        l.token_text[length++] = static_cast<char>(c);
    else
        unget_char(c);
    l.token_text[length] = 0;
    ansi_upper_in_place(l.token_text);
    return lookup_keyword(l.token_text);
}

}  // namespace

int hex_digit_value(int c)
{
    return lex().radix == 16 ? hex_digit(c) : -1;
}

void set_number_radix(int radix) { lex().radix = radix; }

int lookup_keyword(const char* text)
{
    int place = s_keyword_index.find(text, keyword_name);
    return place < 0 ? TOKEN_IDENTIFIER : FIRST_KEYWORD_TOKEN + place;
}

int scan_token()
{
    auto& l = lex();
    for (;;) {
        int c = get_char();
        while (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r')
            c = get_char();
        int token;
        if (c == 26) {
            unget_char(c);
            return TOKEN_END_OF_INPUT;
        }
        if (c == '"') {
            token = scan_string();
        } else if (c == '\'') {
            skip_to_line_end();
            continue;
        } else if (c == '<') {
            int next = get_char();
            if (next == '>')
                token = TOKEN_NE;
            else if (next == '=')
                token = TOKEN_LE;
            else {
                unget_char(next);
                token = TOKEN_LT;
            }
        } else if (c == '=') {
            token = TOKEN_EQ;
        } else if (c == '>') {
            int next = get_char();
            if (next == '=')
                token = TOKEN_GE;
            else {
                unget_char(next);
                token = TOKEN_GT;
            }
        } else if (is_digit(c) || hex_digit_value(c) >= 0) {
            // Tested before letters, so that FF after &H is read as a number and not as a name.
            token = scan_number(c);
        } else if (c == '.') {
            int next = get_char();
            unget_char(next);
            if (is_digit(next)) {
                l.token_real = scan_real_literal("");
                token = TOKEN_REAL_CONST;
            } else {
                token = '.';
            }
        } else if (is_ansi_letter(c)) {
            token = scan_identifier(c);
            // Found only after the whole word is scanned, so REMARK stays a name.
            if (token == TOKEN_REM) {
                skip_to_line_end();
                continue;
            }
            if (token == TOKEN_IDENTIFIER)
                copy_text(l.last_identifier, sizeof l.last_identifier, l.token_text);
        } else if (c == '&') {
            int next = get_char();
            if (next == 'H' || next == 'h') {
                token = TOKEN_HEX;
            } else {
                unget_char(next);
                token = '&';
            }
        } else if (c < 0) {
            // Bytes 128 to 255 are Windows characters: letters begin names
            // (above), the others belong in strings and comments only.
            report_invalid_byte(c);
            continue;
        } else {
            token = c;
        }
        ++l.line_token_count;
        return token;
    }
}

int next_token()
{
    auto& l = lex();
    // Taken before scan_token skips blanks and comments, so this is where the reader stood after
    // the previous token.
    l.token_line = g_compile.reader.line;
    l.token_column = g_compile.reader.column;
    int token = scan_token();
    if (token == '(')
        copy_text(l.current_name, sizeof l.current_name, l.last_identifier);
    return token;
}

void load_keyword_tables()
{
    s_keyword_index.clear();
    for (int i = 0; i < keyword_count; ++i) {
        std::string name(token_text(FIRST_KEYWORD_TOKEN + i));
        // The index stores only the place and compares through keyword_name, so the text must be
        // in the table before it is entered.
        copy_text(s_keywords[i], sizeof s_keywords[i], name.c_str());
        s_keyword_index.insert_first(s_keywords[i], i, keyword_name);
    }
    const auto& library = g_system_library;
    if (!library.load_name)
        return;
    // The names are read from the library's string table a block at a time,
    // each as load_name would read it (at most 21 characters).
    struct Range {
        WORD first;
        int kind;
    };
    auto enter = [](void* context, UINT id, const char* text, int length) noexcept {
        const Range& range = *static_cast<const Range*>(context);
        // The text comes with a length; the zeroed buffer supplies the closing NUL after at most
        // 21 characters.
        char name[22] = {};
        std::memcpy(name, text, static_cast<size_t>(std::min(length, 21)));
        ansi_upper_in_place(name);
        // The ids that bound a range are not names themselves. With first 100 and last 104, the
        // names are 101 to 103 and are entered with the values 0 to 2.
        enter_symbol(name, range.kind, static_cast<int>(id) - range.first - 1, 0);
    };
    auto enter_range = [&](WORD first, WORD last, int kind) {
        Range range{first, kind};
        if (last > first + 1)
            load_string_range(library.instance, first + 1u, last - 1u, enter, &range);
    };
    enter_range(library.function_first, library.function_last, kind_builtin);
    enter_range(library.command_first, library.command_last, kind_command);
}
