// Conditions typed by the user as SQL values, and which columns take their
// values in quotes (see select_generator.h).
#include "select_generator.h"

#include "dialect_rules.h"
#include "list_fields.h"

#include "native_api.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The catalog list's fields of a column's name and type code.
constexpr int16_t CATALOG_NAME_FIELD = 4;
constexpr int16_t CATALOG_TYPE_FIELD = 5;
constexpr size_t FIELD_SIZE = 256;

// The SQL type codes of numbers: numeric, decimal, integer, smallint,
// float, real, double, and bit and tinyint.
constexpr long FIRST_NUMERIC_CODE = 2;
constexpr long LAST_NUMERIC_CODE = 8;
constexpr long BIT_CODE = -7;
constexpr long TINYINT_CODE = -6;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n'; }

const char* skip_white(const char* text)
{
    while (is_white(*text))
        ++text;
    return text;
}

bool begins_with(const char* text, const char* word) { return strncasecmp(text, word, std::strlen(word)) == 0; }

// "is" + blank, then (after white space) the word.
bool is_followed_by(const char* text, const char* opening, const char* word)
{
    if (!begins_with(text, opening))
        return false;
    return begins_with(skip_white(text + std::strlen(opening)), word);
}

bool is_taken_as_typed(const char* text)
{
    return is_followed_by(text, "is ", "null") || is_followed_by(text, "is ", "not") || begins_with(text, "like") ||
           is_followed_by(text, "in", "(") || begins_with(text, "not ") || begins_with(text, "between");
}

// The operator at the front: one of = > < ! ^, with a second '=' or the
// '>' of "<>". Its length (0 for none).
size_t operator_length(const std::string& text)
{
    if (text.empty() || !std::strchr("=><!^", text[0]))
        return 0;
    if (text.size() > 1 && (text[1] == '=' || (text[0] == '<' && text[1] == '>')))
        return 2;
    return 1;
}

bool is_enclosed_in(const std::string& value, char quote)
{
    return value.size() >= 2 && value.front() == quote && value.back() == quote;
}

} // namespace

std::string doubled_quotes(const std::string& value)
{
    std::string doubled;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\'') {
            doubled += value[i];
            continue;
        }
        doubled += "''";
        if (i + 1 < value.size() && value[i + 1] == '\'')
            ++i;
    }
    return doubled;
}

std::string quoted_value(std::string value)
{
    if (is_enclosed_in(value, '\'') || is_enclosed_in(value, '"'))
        value = value.substr(1, value.size() - 2);
    return "'" + doubled_quotes(value) + "'";
}

int parse_condition_value(const char* text, std::string& result, int quote)
{
    result = text;
    if (!*text)
        return CONDITION_VALUE;
    size_t first = 0, end = result.size();
    while (first < end && is_blank(result[first]))
        ++first;
    while (end > first && is_blank(result[end - 1]))
        --end;
    if (first == end) {
        if (quote)
            result = dialect_rules().blank_text_value;
        return CONDITION_VALUE;
    }
    std::string trimmed = result.substr(first, end - first);
    result = trimmed;
    if (is_taken_as_typed(trimmed.c_str()))
        return CONDITION_AS_TYPED;
    // Only the keyword itself stays bare: "nullify" or "null or 1=1" is a
    // value like any other, which would otherwise reach the SQL as typed.
    if (strcasecmp(trimmed.c_str(), "null") == 0)
        return CONDITION_VALUE;
    size_t length = operator_length(trimmed);
    if (quote) {
        std::string operator_text = length ? trimmed.substr(0, length) + " " : "";
        std::string value = skip_white(trimmed.c_str() + length);
        result = operator_text + (value[0] == '~' ? value.substr(1) : quoted_value(value));
    }
    return length ? CONDITION_AFTER_OPERATOR : CONDITION_VALUE;
}

int type_needs_quotes(const char* type_code)
{
    const char* start = type_code;
    while (is_blank(*start))
        ++start;
    char* end = nullptr;
    errno = 0;
    long code = std::strtol(start, &end, 10);
    if (end == start || errno != 0)
        return 1;
    while (is_blank(*end))
        ++end;
    if (*end)
        return 1;
    bool is_numeric = (code >= FIRST_NUMERIC_CODE && code <= LAST_NUMERIC_CODE) || code == BIT_CODE ||
                      code == TINYINT_CODE;
    return is_numeric ? 0 : 1;
}

int column_needs_quotes(HWND window, const char* catalog_list, const char* column)
{
    char name[FIELD_SIZE], type_code[FIELD_SIZE];
    int16_t rows = api_get_row_count(window, catalog_list);
    for (int16_t row = 1; row <= rows; ++row) {
        read_list_field(window, catalog_list, row, CATALOG_NAME_FIELD, name);
        if (strcasecmp(name, column) != 0)
            continue;
        read_list_field(window, catalog_list, row, CATALOG_TYPE_FIELD, type_code);
        return type_needs_quotes(type_code);
    }
    return 1;
}
