// Field values between the record buffer and their display form, and the
// descriptions of a table's fields.
//
// Stored dates are YYYYMMDD; displayed dates follow the [intl] order and
// separator with two-digit years. A displayed year reads back in the
// window 1950 to 2049 (parse_date). A text or a date whose display was not
// changed keeps its stored value, so no untouched date moves a century and
// no letter of the table's code page that Windows lacks is replaced.
#include "data/dbf_slots.h"

#include "shell/shell.h"
#include "win/kernel_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t stored_date_length = 8;
// The longest display text a field gives: one script text.
constexpr size_t max_display_length = dbf_text_size - 1;

DateFormatCode date_format_code()
{
    switch (date_order) {
    case 1: return DateFormatCode::DayMonthYear;
    case 2: return DateFormatCode::YearMonthDay;
    }
    return DateFormatCode::MonthDayYear;
}

bool is_leap_year(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned days_in_month(unsigned year, unsigned month)
{
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// The stored form (YYYYMMDD) of a display date; false for a text that is no
// date of the calendar.
bool display_to_stored_date(const char* text, std::string* stored)
{
    DateFormatDescriptor format{0, date_separator, static_cast<WORD>(date_format_code()), 0};
    DateRecord date{};
    if (!parse_date(text, &date, format) || date.year < 1 || date.year > 9999 || date.month < 1 ||
        date.month > 12 || date.day < 1 || date.day > days_in_month(date.year, date.month))
        return false;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04u%02u%02u", unsigned{date.year}, unsigned{date.month},
                  unsigned{date.day});
    *stored = digits;
    return true;
}

std::string display_text(const DbfTableSlot& slot, const DbfField& field, const std::string& raw)
{
    switch (field.type) {
    case 'C': return dbf_text_to_ansi(slot.code_page, raw);
    case 'D': return dbf_date_display(raw);
    case 'M': return "memo";
    case 'P': return "pict";
    }
    return raw;
}

// The value a logical field stores for a text: dBASE readers know T, Y, F,
// N (either case) and ? or a blank for unknown, and refuse the whole table
// for anything else; a logic box also takes 1 and 0. False for any other
// text.
bool stored_logical(const char* text, std::string* stored)
{
    std::string value = text;
    trim_trailing_blanks(&value);
    value.erase(0, std::min(value.find_first_not_of(' '), value.size()));
    if (value.size() > 1)
        return false;
    char letter = value.empty() ? ' ' : value[0];
    if (letter == '1' || letter == '0')
        letter = letter == '1' ? 'T' : 'F';
    if (!std::strchr("TtYyFfNn? ", letter))
        return false;
    *stored = std::string(1, letter);
    return true;
}

// A number text with the blanks around it taken away.
std::string trimmed_number(const char* text)
{
    std::string number = text;
    trim_trailing_blanks(&number);
    return number.substr(std::min(number.find_first_not_of(' '), number.size()));
}

} // namespace

std::string dbf_date_display(const std::string& stored)
{
    std::string date = stored;
    if (date.size() < stored_date_length)
        date.append(stored_date_length - date.size(), ' ');
    if (date[0] == ' ' || date[0] == '\0')
        return std::string();
    std::string year = date.substr(2, 2), month = date.substr(4, 2), day = date.substr(6, 2);
    std::string separator(1, date_separator);
    switch (date_format_code()) {
    case DateFormatCode::DayMonthYear: return day + separator + month + separator + year;
    case DateFormatCode::YearMonthDay: return year + separator + month + separator + day;
    case DateFormatCode::MonthDayYear:
    case DateFormatCode::DayMonthNameYear: break;
    }
    return month + separator + day + separator + year;
}

int dbf_get_field(int number, int field_number, char* buffer, char* type)
{
    buffer[0] = '\0';
    if (type)
        *type = '\0';
    DbfField field;
    DbfTableSlot* slot = find_dbf_field(number, field_number, &field);
    if (!slot)
        return 0;
    if (type)
        *type = field.type;
    std::string text = display_text(*slot, field, raw_dbf_field(*slot, field));
    trim_trailing_blanks(&text);
    size_t length = std::min(std::strlen(text.c_str()), max_display_length);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return 1;
}

int dbf_put_field(int number, int field_number, const char* text)
{
    DbfField field;
    DbfTableSlot* slot = find_dbf_field(number, field_number, &field);
    if (!slot)
        return 0;
    if (!text)
        text = "";
    // A text or a date whose display was left as it was keeps what the
    // field holds: the display shows no letter of the table's code page
    // that Windows lacks (a box-drawing line becomes "|"), nor a century.
    std::string shown = text;
    trim_trailing_blanks(&shown);
    std::string displayed = display_text(*slot, field, raw_dbf_field(*slot, field));
    trim_trailing_blanks(&displayed);
    if ((field.type == 'C' || field.type == 'D') && shown == displayed)
        return 1;
    std::string value;
    switch (field.type) {
    case 'C':
        if (!ansi_to_dbf_text(slot->code_page, text, &value))
            return 0;
        break;
    case 'L':
        if (!stored_logical(text, &value))
            return 0;
        break;
    case 'D':
        if (!shown.empty() && !display_to_stored_date(shown.c_str(), &value))
            return 0;
        break;
    case 'N': value = trimmed_number(text); break;
    default: return 1;
    }
    LockedBlock<char> buffer(slot->buffer);
    if (!buffer || buffer.size() < slot->record_length)
        return 0;
    char* place = buffer.get() + field.offset;
    if (field.type == 'N' && !value.empty())
        return xb_store_number(value.c_str(), field.width, field.decimals, place) == XB_OK ? 1 : 0;
    return xb_store_text(place, 'L', field.width, value.c_str()) == XB_OK ? 1 : 0;
}

int dbf_field_name(int number, int field_number, char* buffer)
{
    DbfField field{};
    bool is_found = find_dbf_field(number, field_number, &field) != nullptr;
    std::strcpy(buffer, is_found ? field.name : "");
    return is_found ? 1 : 0;
}

int dbf_field_number(int number, const char* name)
{
    int count = dbf_field_count(number);
    for (int i = 1; i <= count; ++i) {
        DbfField field;
        if (find_dbf_field(number, i, &field) && lstrcmpi(field.name, name) == 0)
            return i;
    }
    return 0;
}

int dbf_field_count(int number)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    WORD record_length = 0, field_count = 0;
    if (!slot || xb_table_header(slot->table, &record_length, &field_count) != XB_OK)
        return 0;
    return field_count;
}

int32_t dbf_record_count(int number)
{
    DbfTableSlot* slot = usable_dbf_slot(number);
    DWORD count = 0;
    return slot && dbf_count_records(*slot, &count) ? static_cast<int32_t>(count) : 0;
}

int dbf_field_type(int number, int field_number, char* buffer)
{
    DbfField field{};
    bool is_found = find_dbf_field(number, field_number, &field) != nullptr;
    buffer[0] = is_found ? field.type : '\0';
    buffer[1] = '\0';
    return is_found ? 1 : 0;
}

int dbf_field_width(int number, int field_number)
{
    DbfField field;
    return find_dbf_field(number, field_number, &field) ? field.width : 0;
}

int dbf_field_decimals(int number, int field_number)
{
    DbfField field;
    return find_dbf_field(number, field_number, &field) ? field.decimals : 0;
}
