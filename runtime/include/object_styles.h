// Style records: the property block of each object, the same bytes in memory
// and in the style block of a form file. Every record begins with the 88-byte
// ObjectStyle head; the control kinds extend it to the 105-byte ControlStyle,
// and a few kinds extend that again. Fonts are LOGFONTs with the height in
// twips; a colour of SYSTEM_COLOR stands for the matching system colour.
#pragma once

#include "form_record.h"

#include "win/gdi.h"

// The head that every style record begins with.
//   OFFSET SIZE  FIELD
//      0     2   text effect flags (2 raised, 4 sunken)
//      2     2   frame style
//      4    50   LOGFONT, height in twips
//     54     2   text background mode (1 transparent, 2 opaque)
//     56     8   text background colour, text colour
//     64     2   DrawText format flags
//     66    10   border pen: style, width x, width y, colour (a LOGPEN)
//     76     2   reserved
//     78     8   pattern background colour, fill colour
//     86     2   fill pattern (41 hollow, 42 solid, else a pattern bitmap id)
#pragma pack(push, 1)
struct ObjectStyle {
    WORD text_effects;
    WORD frame_style;
    LOGFONT font;
    WORD text_bk_mode;
    COLORREF text_bk_color;
    COLORREF text_color;
    WORD draw_text_format;
    LOGPEN border_pen;
    WORD reserved_76;
    COLORREF pattern_bk_color;
    COLORREF fill_color;
    WORD fill_pattern;
};
#pragma pack(pop)
static_assert(sizeof(ObjectStyle) == 88);
static_assert(offsetof(ObjectStyle, text_bk_mode) == 54 && offsetof(ObjectStyle, border_pen) == 66);
static_assert(offsetof(ObjectStyle, fill_color) == 82 && offsetof(ObjectStyle, fill_pattern) == 86);

// Edit Box, Button, List Box, Combo Box, Scroll Bar, option list and Extended
// Table: the head and a control part.
//   88  2 unused; 90 1 button type; 91, 93, 95 option words; 97 2 unused;
//   99  2 option word; 101 4 window style of the control
#pragma pack(push, 1)
struct ControlStyle {
    ObjectStyle head;
    WORD reserved_88;
    BYTE button_type;
    WORD option_91;
    WORD option_93;
    WORD option_95;
    WORD reserved_97;
    WORD option_99;
    DWORD window_style;
};
#pragma pack(pop)
static_assert(sizeof(ControlStyle) == 105 && offsetof(ControlStyle, window_style) == 101);
static_assert(offsetof(ControlStyle, option_91) == 91 && offsetof(ControlStyle, option_99) == 99);

// InputTypeFlags, the Input Box record's input type: the first type bit
// present (in the order of the table) decides which characters a position
// accepts; the others modify.
#define FOR_EACH_INPUT_TYPE_FLAG(X)          \
    X(INPUT_ALPHABETIC, 0x0001)              \
    X(INPUT_ALPHANUMERIC, 0x0002)            \
    X(INPUT_NUMERIC, 0x0004)                 \
    X(INPUT_FORMATTED_NUMBER, 0x0008)        \
    X(INPUT_DATE, 0x0010)                    \
    X(INPUT_LOGIC, 0x0020)                   \
    X(INPUT_PASSWORD, 0x0040)                \
    X(INPUT_TEMPLATE, 0x0080)                \
    X(INPUT_UPPER_CASE, 0x0100)              \
    X(INPUT_LOWER_CASE, 0x0200)              \
    X(INPUT_DISABLED, 0x0400)                \
    X(INPUT_FIELD_PROCEDURE, 0x1000)

enum InputTypeFlags : DWORD {
#define X(name, bit) name = bit,
    FOR_EACH_INPUT_TYPE_FLAG(X)
#undef X
};

// The Input Box record.
//   105 4 input type flags; 109 2 maximum length (0 reads as 255); 111 2 decimals;
//   113 31 template; 144 2 field procedure kind; 146 131 procedure text; 277 129 help text
#pragma pack(push, 1)
struct InputBoxStyle {
    ControlStyle control;
    DWORD input_type;
    WORD max_length;
    WORD decimals;
    char template_text[31];
    WORD procedure_kind;
    char procedure_text[131];
    char help_text[129];
};
#pragma pack(pop)
static_assert(sizeof(InputBoxStyle) == 406);
static_assert(offsetof(InputBoxStyle, template_text) == 113 && offsetof(InputBoxStyle, help_text) == 277);

// The Custom Control record: the control part, then the class name at 105
// (at most 19 characters), zero up to the end.
#pragma pack(push, 1)
struct CustomControlStyle {
    ControlStyle control;
    char class_name[288];
};
#pragma pack(pop)
static_assert(sizeof(CustomControlStyle) == 393);

// The Data Field record: a label head, a value head, then the value.
//   176 layout; 178 value type; 180 4 carried; 184 maximum length;
//   186..195 format block; 196 6 carried; 202 8 value (text types: a far
//   pointer); 210 raw text; 214 cleared on load; 218 procedure text;
//   222 further text; 226 procedure word; 228 help text; 232 10 carried.
// The texts are far pointers to heap-1 strings; in a file they follow the
// record as NUL-terminated strings.
#pragma pack(push, 1)
struct FieldValue {
    ObjectStyle label;
    ObjectStyle value_style;
    WORD layout;
    WORD value_type;
    WORD carried_180;
    WORD carried_182;
    WORD max_length;
    WORD format_family;
    WORD format_parameter;
    WORD format_variant;
    WORD format_rest;
    WORD datetime_parameter;
    BYTE carried_196[6];
    BYTE value[8];
    FarPtr raw_text;
    FarPtr cleared_214;
    FarPtr procedure_text;
    FarPtr further_text;
    WORD procedure_word;
    FarPtr help_text;
    BYTE carried_232[10];
};
#pragma pack(pop)
static_assert(sizeof(FieldValue) == 242);
static_assert(offsetof(FieldValue, value_type) == 178 && offsetof(FieldValue, value) == 202);
static_assert(offsetof(FieldValue, raw_text) == 210 && offsetof(FieldValue, procedure_text) == 218);
static_assert(offsetof(FieldValue, procedure_word) == 226 && offsetof(FieldValue, help_text) == 228);

// Data Field layout codes: where the value lies and the label with it.
inline constexpr WORD FIELD_LAYOUT_VALUE_BELOW = 16;
inline constexpr WORD FIELD_LAYOUT_VALUE_ABOVE = 32;
inline constexpr WORD FIELD_LAYOUT_LABEL_LEFT = 64;
inline constexpr WORD FIELD_LAYOUT_LABEL_RIGHT = 128;
inline constexpr WORD FIELD_LAYOUT_VALUE_ONLY = 4096;

// Data Field value types; text and picture text hold a heap text at `value`.
#define FOR_EACH_FIELD_VALUE_TYPE(X) \
    X(Text, 0)                       \
    X(Integer, 1)                    \
    X(Real, 2)                       \
    X(PictureText, 3)                \
    X(Date, 4)                       \
    X(Time, 5)

enum class FieldValueType : WORD {
#define X(name, code) name = code,
    FOR_EACH_FIELD_VALUE_TYPE(X)
#undef X
};

inline constexpr WORD FIELD_TEXT = static_cast<WORD>(FieldValueType::Text);
inline constexpr WORD FIELD_PICTURE_TEXT = static_cast<WORD>(FieldValueType::PictureText);
inline constexpr bool field_value_is_text(WORD value_type)
{
    return value_type == FIELD_TEXT || value_type == FIELD_PICTURE_TEXT;
}

// A Table's record: the control part, the table's settings and one column
// entry for the row-number column and each data column.
#pragma pack(push, 1)
struct TableColumn {
    WORD width;
    char title[32];
    BYTE color;
};
struct TableStyle {
    ControlStyle control;
    WORD default_text_color;
    // 1 while the content came whole from the data side (a session's rows,
    // whose values may hold the data separator): its cells end at TAB alone.
    // 0 (as in every older file): TAB and the data separator end a cell.
    BYTE cells_end_at_tab;
    BYTE reserved_108[199];
    WORD default_column_width;
    WORD row_height;
    WORD first_visible_row;
    WORD first_visible_column;
    WORD last_painted_row;
    WORD last_painted_column;
    WORD selected_row;
    WORD selected_column;
    WORD row_count;
    WORD column_count;
    WORD title_row_shown;
    WORD row_number_column_shown;
    WORD scroll_forced;
    WORD frame_options;
    WORD grid_lines;
};
#pragma pack(pop)
static_assert(sizeof(TableColumn) == 35);
static_assert(sizeof(TableStyle) == 337 && offsetof(TableStyle, default_column_width) == 307);
static_assert(offsetof(TableStyle, row_count) == 323 && offsetof(TableStyle, grid_lines) == 335);
