// A Data Field's value set from a text, and the change of its type.
//
// Every text handed in belongs to the field from then on: it is stored (as
// the raw text or a text value) or freed once read. A text that is no value
// of the field's type changes nothing, so that a typed "99/99/99" never
// becomes some date; the editor then keeps it for correction.
#include "controls/data_field.h"

#include "znldll.h"

#include "win/kernel_text.h"

namespace {

// A time text is read through a working buffer of this many characters; a
// longer one is no time.
constexpr size_t TIME_WORKING_SIZE = 28;

const char* text_of(HeapBlock text)
{
    const char* chars = heap_text(text);
    return chars ? chars : "";
}

void free_text(HeapBlock text)
{
    if (text)
        main_heap_free(text);
}

FarPtr text_value(const FieldValue& field) { return field_value_as<FarPtr>(field); }

// The raw text replaced by the typed one.
FieldTextResult take_raw_text(FieldValue& field, HeapBlock text)
{
    if (!text && !field.raw_text)
        return FieldTextResult::Unchanged;
    if (text && field.raw_text && std::strcmp(text_of(text), text_of(field.raw_text)) == 0) {
        free_text(text);
        return FieldTextResult::Unchanged;
    }
    free_text(field.raw_text);
    field.raw_text = text;
    return FieldTextResult::Changed;
}

// A text field's text in the field's case (the system's conversion, so that
// accented letters change too); the text itself when it cannot be copied.
HeapBlock in_field_case(const FieldValue& field, HeapBlock text)
{
    bool is_upper = field.format_variant == FIELD_VARIANT_UPPER;
    if (!text || (!is_upper && field.format_variant != FIELD_VARIANT_LOWER))
        return text;
    std::string chars = text_of(text);
    if (is_upper)
        AnsiUpper(chars.data());
    else
        AnsiLower(chars.data());
    HeapBlock converted = heap_strdup(text, chars.c_str());
    return converted ? converted : text;
}

// A text value replaced, unless the texts are equal (with case).
FieldTextResult take_text_value(FieldValue& field, HeapBlock text)
{
    FarPtr old = text_value(field);
    if (!text && !old)
        return FieldTextResult::Unchanged;
    if (text && old && std::strcmp(text_of(text), text_of(old)) == 0) {
        free_text(text);
        return FieldTextResult::Unchanged;
    }
    free_text(old);
    set_field_value_as<FarPtr>(field, text);
    return FieldTextResult::Changed;
}

// The number that stands for the null value is no value the field can
// hold: taken, it would show empty and be written as NULL.
bool read_integer(const FieldValue&, const char* text, LONG* value)
{
    BOOL is_whole = FALSE;
    *value = znldll::text_to_integer(text, &is_whole);
    return is_whole != FALSE && *value != NULL_INTEGER;
}

bool read_real(const FieldValue&, const char* text, double* value)
{
    return znldll::text_to_real(text, value) != FALSE && *value != NULL_REAL;
}

bool read_date(const FieldValue& field, const char* text, DateRecord* date)
{
    DateFormatDescriptor format{0, date_separator, static_cast<WORD>(edited_date_order()), field.datetime_parameter};
    return parse_date(text, date, format) == 1 &&
           znldll::is_valid_date(static_cast<int16_t>(date->day), static_cast<int16_t>(date->month),
                                 static_cast<int16_t>(date->year)) != FALSE;
}

// A time whose hour is written with one digit ("9:30") gets its leading 0.
bool read_time(const FieldValue& field, const char* text, znldll::TimeValue* time)
{
    std::string chars = text;
    if (chars.size() > 1 && chars[1] == time_separator)
        chars.insert(chars.begin(), '0');
    if (chars.size() > TIME_WORKING_SIZE)
        return false;
    return znldll::text_to_time(chars.c_str(), time_separator, field.datetime_parameter, time) != FALSE;
}

// Reads a number, date or time text (then frees it) and stores the value;
// no text stores the null value.
template <typename T>
FieldTextResult take_read_value(FieldValue& field, HeapBlock text, const T& null_value,
                                bool (*read)(const FieldValue&, const char*, T*))
{
    T value = null_value;
    if (text) {
        bool is_read = read(field, text_of(text), &value);
        free_text(text);
        if (!is_read)
            return FieldTextResult::Unreadable;
    }
    BYTE before[sizeof field.value];
    std::memcpy(before, field.value, sizeof before);
    set_field_value_as<T>(field, value);
    bool is_same = std::memcmp(before, field.value, sizeof before) == 0;
    return is_same ? FieldTextResult::Unchanged : FieldTextResult::Changed;
}

FieldTextResult take_typed_value(FieldValue& field, HeapBlock text)
{
    switch (field_type(field)) {
    case FieldValueType::Text: return take_text_value(field, in_field_case(field, text));
    case FieldValueType::PictureText: return take_text_value(field, text);
    case FieldValueType::Integer: return take_read_value<LONG>(field, text, NULL_INTEGER, read_integer);
    case FieldValueType::Real: return take_read_value<double>(field, text, NULL_REAL, read_real);
    case FieldValueType::Date: return take_read_value<DateRecord>(field, text, {0, 0, 0}, read_date);
    case FieldValueType::Time: return take_read_value<znldll::TimeValue>(field, text, {NULL_HOUR, 0, 0}, read_time);
    }
    // A type of no known kind holds no value: the text is dropped.
    free_text(text);
    return FieldTextResult::Changed;
}

} // namespace

FieldTextResult take_field_text(FieldValue& field, HeapBlock text, bool as_typed)
{
    if (text && text_of(text)[0] == '\0') {
        free_text(text);
        text = 0;
    }
    if (as_typed)
        return take_raw_text(field, text);
    FieldTextResult result = take_typed_value(field, text);
    if (result != FieldTextResult::Unreadable && field.raw_text) {
        free_text(field.raw_text);
        field.raw_text = 0;
        result = FieldTextResult::Changed;
    }
    return result;
}

int set_field_value_from_text(HGLOBAL field_record, HeapBlock text, BOOL as_typed)
{
    std::string given = text_of(text);
    FieldTextResult result = FieldTextResult::Unreadable;
    {
        LockedBlock<FieldValue> field(field_record);
        if (!field || field.size() < sizeof(FieldValue)) {
            free_text(text);
            return 0;
        }
        result = take_field_text(*field, text, as_typed != FALSE);
    }
    if (!as_typed && result != FieldTextResult::Unreadable)
        keep_typed_number(field_record, given);
    return result == FieldTextResult::Changed ? 1 : 0;
}

bool field_reads_text(HGLOBAL field_record, const char* text)
{
    LockedBlock<FieldValue> field(field_record);
    if (!field || field.size() < sizeof(FieldValue) || !text)
        return false;
    switch (field_type(*field)) {
    case FieldValueType::Text:
    case FieldValueType::PictureText: return true;
    case FieldValueType::Integer: {
        LONG value = 0;
        return read_integer(*field, text, &value);
    }
    case FieldValueType::Real: {
        double value = 0;
        return read_real(*field, text, &value);
    }
    case FieldValueType::Date: {
        DateRecord date{};
        return read_date(*field, text, &date);
    }
    case FieldValueType::Time: {
        znldll::TimeValue time{};
        return read_time(*field, text, &time);
    }
    }
    return false;
}

void set_field_value_type(FieldValue& field, WORD value_type)
{
    if (field_value_is_text(field.value_type))
        free_text(text_value(field));
    free_text(field.raw_text);
    field.raw_text = 0;
    field.format_family = 0;
    field.format_parameter = 0;
    field.format_variant = 0;
    field.format_rest = 0;
    field.datetime_parameter = 0;
    field.value_type = value_type;
    set_field_null_value(field);
}

void set_field_null_value(FieldValue& field)
{
    std::memset(field.value, 0, sizeof field.value);
    switch (field_type(field)) {
    case FieldValueType::Integer: set_field_value_as<LONG>(field, NULL_INTEGER); return;
    case FieldValueType::Real: set_field_value_as<double>(field, NULL_REAL); return;
    case FieldValueType::Time: set_field_value_as<znldll::TimeValue>(field, {NULL_HOUR, 0, 0}); return;
    case FieldValueType::Text:
    case FieldValueType::PictureText:
    case FieldValueType::Date: return;
    }
}
