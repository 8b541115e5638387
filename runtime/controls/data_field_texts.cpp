// A Data Field's value as text: the display form that the painter shows and
// the edit form that the editor edits, DDE and the clipboard carry and a
// script reads back.
//
// The display form follows the field's format (number, currency or percent
// of the [intl] settings, a date format, a clock) and shows the raw text in
// place of the value while there is one. The edit form is the one that
// reads back to the same value: integers in plain decimal, reals as built-in
// 1006 writes them (with more digits when 15 do not read back), dates in the
// [intl] order with four-digit years, times on the 24-hour clock with their
// seconds. Texts are built whole and copied into blocks of their own length,
// so no format is cut; a real whose format would make it longer than a shown
// number may be shows its 15 digits.
#include "controls/data_field.h"

#include "script/script.h"

#include "znldll.h"

#include <charconv>
#include <cstdio>
#include <cstring>


namespace {

// Date variants 0 to 7 choose the format code 'd' + variant / 2; odd ones
// show four-digit years. Time variants 0 and 1 use the 24-hour clock, odd
// ones show the seconds.
constexpr WORD DATE_FORMAT_CODE_BASE = static_cast<WORD>(DateFormatCode::DayMonthNameYear);
constexpr WORD VARIANT_SHOWS_MORE = 1;
constexpr WORD FIRST_TWELVE_HOUR_VARIANT = 2;
constexpr WORD FOUR_DIGIT_YEARS = 1;
// The buffer format_real writes into.
constexpr size_t REAL_TEXT_SIZE = 256;
// The most characters a shown number has: its text buffer holds 30 bytes.
constexpr size_t SHOWN_NUMBER_LIMIT = 29;

std::string text_of(FarPtr text)
{
    const char* chars = heap_text(text);
    return chars ? chars : "";
}

bool is_odd(WORD variant) { return (variant & VARIANT_SHOWS_MORE) != 0; }

DateRecord date_of(const FieldValue& field) { return field_value_as<DateRecord>(field); }

bool is_shown_date(const DateRecord& date)
{
    return static_cast<int16_t>(date.day) > 0 &&
           znldll::is_valid_date(static_cast<int16_t>(date.day), static_cast<int16_t>(date.month),
                                 static_cast<int16_t>(date.year));
}

std::string date_text(const FieldValue& field, WORD format_code, WORD year_digits)
{
    DateRecord date = date_of(field);
    if (!is_shown_date(date))
        return {};
    char text[DATE_TEXT_SIZE] = "";
    format_date_value(date, text, sizeof text, {year_digits, date_separator, format_code, field.datetime_parameter});
    return text;
}

std::string time_text(const FieldValue& field, bool shows_seconds, bool is_24_hour)
{
    char text[znldll::TIME_TEXT_SIZE] = "";
    znldll::time_to_text(field_value_as<znldll::TimeValue>(field), time_separator, field.datetime_parameter,
                         shows_seconds, is_24_hour, text, sizeof text);
    return text;
}

// A real with 15 digits, as built-in 1006 writes it.
std::string real_text(double value)
{
    char text[REAL_TEXT_SIZE] = "";
    format_real(value, text);
    return text;
}

// A real as the edit form writes it: with 15 digits when they read back as
// the value, else the shortest text that does. Statements, the clipboard
// and DDE take the edit form, and a value that no one edited must not lose
// its last digits on the way.
std::string real_edit_text(double value)
{
    std::string text = real_text(value);
    double read_back = 0.0;
    if (znldll::text_to_real(text.c_str(), &read_back) && read_back == value)
        return text;
    char shortest[REAL_TEXT_SIZE] = "";
    auto written = std::to_chars(shortest, shortest + sizeof shortest - 1, value);
    return std::string(shortest, written.ptr);
}

bool is_password(const FieldValue& field)
{
    return field_type(field) == FieldValueType::Text && text_family(field) == TextFamily::Password;
}

// A password shows one "#" per character, whether it is the value or the
// raw text typed with input control off.
std::string hidden(std::string text)
{
    text.assign(text.size(), '#');
    return text;
}

std::string display_text(const FieldValue& field)
{
    if (field.raw_text)
        return is_password(field) ? hidden(text_of(field.raw_text)) : text_of(field.raw_text);
    WORD variant = field.format_variant;
    switch (field_type(field)) {
    case FieldValueType::Text: {
        std::string text = text_of(field_value_as<FarPtr>(field));
        return is_password(field) ? hidden(text) : text;
    }
    case FieldValueType::PictureText: return text_of(field_value_as<FarPtr>(field));
    case FieldValueType::Integer: {
        LONG value = field_value_as<LONG>(field);
        if (value == NULL_INTEGER)
            return {};
        return long_value_text(value, field.format_family, variant, field.format_parameter);
    }
    case FieldValueType::Real: {
        double value = field_value_as<double>(field);
        if (value == NULL_REAL)
            return {};
        // A format that makes the number longer than a shown number may be
        // (a huge value in fixed decimals, hundreds of decimals) shows the
        // edit form: the field would show a clipped end of digits.
        std::string text = double_value_text(value, field.format_family, variant, field.format_parameter);
        return text.size() <= SHOWN_NUMBER_LIMIT ? text : real_text(value);
    }
    case FieldValueType::Date:
        return date_text(field, static_cast<WORD>(DATE_FORMAT_CODE_BASE + variant / 2), is_odd(variant) ? 1 : 0);
    case FieldValueType::Time:
        if (field_value_as<znldll::TimeValue>(field).hour >= NULL_HOUR)
            return {};
        return time_text(field, is_odd(variant), variant < FIRST_TWELVE_HOUR_VARIANT);
    }
    return {};
}

// The edit form's date, in the [intl] order with a four-digit year also
// below the year 1000: the formatter writes such a year in as few digits as
// it has (at least two), and 0079 written as 79 would read back as 1979.
std::string edited_date_text(const FieldValue& field)
{
    DateFormatCode order = edited_date_order();
    std::string text = date_text(field, static_cast<WORD>(order), FOUR_DIGIT_YEARS);
    unsigned year = date_of(field).year;
    constexpr unsigned first_four_digit_year = 1000;
    if (text.empty() || year >= first_four_digit_year)
        return text;
    char written[8];
    char full[8];
    std::snprintf(written, sizeof written, "%02u", year);
    std::snprintf(full, sizeof full, "%04u", year);
    size_t length = std::strlen(written);
    if (text.size() < length)
        return text;
    if (order == DateFormatCode::YearMonthDay)
        return full + text.substr(length);
    return text.substr(0, text.size() - length) + full;
}

std::string edit_text(const FieldValue& field)
{
    switch (field_type(field)) {
    case FieldValueType::Text:
    case FieldValueType::PictureText: return text_of(field_value_as<FarPtr>(field));
    case FieldValueType::Integer: {
        LONG value = field_value_as<LONG>(field);
        if (value == NULL_INTEGER)
            return {};
        char text[znldll::INTEGER_TEXT_SIZE] = "";
        znldll::integer_to_text(value, text, sizeof text);
        return text;
    }
    case FieldValueType::Real: {
        double value = field_value_as<double>(field);
        if (value == NULL_REAL)
            return {};
        return real_edit_text(value);
    }
    case FieldValueType::Date: return edited_date_text(field);
    case FieldValueType::Time: {
        znldll::TimeValue time = field_value_as<znldll::TimeValue>(field);
        if (time.hour >= NULL_HOUR || time.minute >= 60 || time.second >= 60)
            return {};
        return time_text(field, true, true);
    }
    }
    return {};
}

} // namespace

std::string field_text(const FieldValue& field, bool display)
{
    return display ? display_text(field) : edit_text(field);
}

HeapBlock field_value_to_text(const FieldValue& field, BOOL display)
{
    return heap_strdup(0, field_text(field, display != FALSE).c_str());
}

HGLOBAL field_value_to_shared_text(HGLOBAL field_record)
{
    std::string text;
    {
        LockedBlock<const FieldValue> field(field_record);
        if (!field || field.size() < sizeof(FieldValue))
            return 0;
        text = edit_text(*field);
    }
    return text.empty() ? 0 : new_text_block(text, GMEM_DDESHARE);
}
