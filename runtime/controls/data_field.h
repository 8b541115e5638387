// The pieces of the Data Field object that its files share: the typed value
// of the field record and its texts, the in-place editor's slot in the form
// window's state and the editor's subclass procedure.
//
// A Data Field record (FieldValue, object_styles.h) holds its value at
// offset 202 by type; each type has a null value that shows as an empty
// text:
//   0 text, 3 picture text  a heap-1 text (0: null)
//   1 integer               a signed 32-bit integer (0x7FFFFFFF: null)
//   2 real                  a double (the largest finite double: null)
//   4 date                  day, month, year (a day of 0 or less: null)
//   5 time                  hour, minute, second (an hour above 23: null)
// Bit 0x4000 of the procedure word switches input control off: the editor
// then takes any character and keeps what was typed as the raw text, which
// the field shows in place of its value until a value is set.
#pragma once

#include "controls/controls.h"

#include "object_styles.h"

#include "forms/forms.h"
#include "shell/shell.h"

#include <cfloat>
#include <cstring>
#include <string>

// The format families of text fields: the characters the editor takes, or
// a text hidden behind "#"s and edited in a password editor.
enum class TextFamily : WORD { Any = 0, Letters = 1, Words = 2, Digits = 3, Password = 4 };
inline TextFamily text_family(const FieldValue& field) { return static_cast<TextFamily>(field.format_family); }
// Format variants of text fields: the case the text is kept in.
inline constexpr WORD FIELD_VARIANT_LOWER = 1;
inline constexpr WORD FIELD_VARIANT_UPPER = 2;
// The procedure word's bit that switches input control off.
inline constexpr WORD FIELD_INPUT_CONTROL_OFF = 0x4000;

inline bool is_input_control_off(const FieldValue& field)
{
    return (field.procedure_word & FIELD_INPUT_CONTROL_OFF) != 0;
}

// ---- The value and its texts (data_field_values.cpp, data_field_texts.cpp)

inline constexpr LONG NULL_INTEGER = 0x7FFFFFFF;
inline constexpr double NULL_REAL = DBL_MAX;
inline constexpr WORD NULL_HOUR = 24;

inline FieldValueType field_type(const FieldValue& field) { return static_cast<FieldValueType>(field.value_type); }

// The value bytes read as, or written from, the type's value (the rest of
// the eight bytes cleared).
template <typename T> T field_value_as(const FieldValue& field)
{
    static_assert(sizeof(T) <= sizeof field.value);
    T value;
    std::memcpy(&value, field.value, sizeof value);
    return value;
}
template <typename T> void set_field_value_as(FieldValue& field, const T& value)
{
    static_assert(sizeof(T) <= sizeof field.value);
    std::memset(field.value, 0, sizeof field.value);
    std::memcpy(field.value, &value, sizeof value);
}

// The date order that dates are edited and read in: the [intl] order.
inline DateFormatCode edited_date_order()
{
    switch (date_order) {
    case 0: return DateFormatCode::MonthDayYear;
    case 1: return DateFormatCode::DayMonthYear;
    }
    return DateFormatCode::YearMonthDay;
}

// What taking a text into a field did. Unreadable: the text is no value of
// the field's type (an integer, real or time that ZNLDLL cannot read whole,
// a date that is no day of the calendar); the field is as it was.
enum class FieldTextResult { Unchanged, Changed, Unreadable };

// Takes the text (a heap-1 text that the field owns from now on; 0 or an
// empty text stand for the null value): as typed, it becomes the raw text;
// otherwise it is read by the field's type.
FieldTextResult take_field_text(FieldValue& field, HeapBlock text, bool as_typed);

// The value as its display or edit form.
std::string field_text(const FieldValue& field, bool display);

// ---- The digits of numbers given as text (data_field_typed_numbers.cpp)

// Keeps the text given to the real field of the record as its typed digits
// when it is a plain decimal that reads as the field's value now; forgets
// what was kept otherwise.
void keep_typed_number(HGLOBAL record, const std::string& text);
void forget_typed_number(HGLOBAL record);
// Whether the text, about to be taken into the record's real field, is a
// decimal other than the one the field holds, also when both read as one
// double.
bool is_other_typed_number(HGLOBAL record, const std::string& text);

// ---- The in-place editor (data_field_editor.cpp, data_field_keys.cpp)

// The form window's editor and the style handle of the record it serves
// (both 0 until the first editor opens).
struct FieldEditorSlot {
    HWND editor;
    HGLOBAL record;
};
FieldEditorSlot field_editor_slot(HWND form_window);

// Whether the editor takes the printable character (perhaps changing its
// case first) for the field it serves: every character passes without a
// record or with input control off.
bool field_accepts_character(const FieldValue* field, char* character);
