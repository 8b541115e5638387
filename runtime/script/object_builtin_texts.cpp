// The built-ins on texts that serve data access: the data separator, SQL
// quoting and the numeric tab record.
#include "script/object_builtins.h"

#include "shell/shell.h"
#include "script/report_engine.h"

#include <cstring>

namespace {

// A quoted text holds at most this many characters, both quotes counted.
constexpr size_t quoted_text_limit = 255;

// The longest field the record reads as one number; longer digits are cut.
constexpr size_t field_text_size = 32;

// The number at the start of the field [begin, end).
int32_t field_number(const char* begin, const char* end)
{
    char field[field_text_size];
    size_t length = static_cast<size_t>(end - begin);
    if (length > field_text_size - 1)
        length = field_text_size - 1;
    std::memcpy(field, begin, length);
    field[length] = '\0';
    return leading_integer(field);
}

} // namespace

void set_data_separator(const char* separator, char* out)
{
    out[0] = data_separator;
    out[1] = '\0';
    data_separator = separator ? separator[0] : '\0';
    report_engine_set_data_separator(data_separator);
}

void quote_sql_text(const char* text, const char* quote, char* out)
{
    const char mark = quote ? quote[0] : '\0';
    size_t length = 0;
    out[length++] = mark;
    // Room is kept for the closing quote throughout.
    for (size_t i = 0; text && text[i] != '\0';) {
        bool is_mark = mark != '\0' && text[i] == mark;
        size_t needed = is_mark ? 2 : 1;
        if (length + needed + 1 > quoted_text_limit)
            break;
        if (is_mark) {
            out[length++] = mark;
            out[length++] = mark;
            i += text[i + 1] == mark ? 2 : 1;
        } else {
            out[length++] = text[i++];
        }
    }
    out[length++] = mark;
    out[length] = '\0';
}

int parse_tab_record(const char* text, TabRecord* record)
{
    if (!record)
        return 0;
    *record = TabRecord{};
    if (!text)
        return 0;
    int16_t* const words[] = {&record->first, &record->second, &record->third};
    const char* field = text;
    for (int16_t* word : words) {
        const char* tab = std::strchr(field, '\t');
        if (!tab)
            return 0;
        *word = static_cast<int16_t>(field_number(field, tab));
        field = tab + 1;
    }
    if (*field == '\0')
        return 0;
    while (*field == ' ' || *field == '\t')
        ++field;
    record->fourth = leading_integer(field);
    return 1;
}
