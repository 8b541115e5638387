// The form generator's pieces inside data access: the [FormGen] settings
// of ZNLEDIT.INI, the list of field definitions read from a form
// definition, the layout of the form and the text of its script.
//
// A form definition is a table of text cells (a table file loaded into a
// hidden Table): section 1 has one row per field (panel, table, column, SQL
// type, precision, length, scale, key ordinal, show flag, repeated rows),
// up to the first row whose column 1 begins with "~~"; section 2, after
// it, one row per link (source panel, destination panel, source columns,
// destination columns), up to the next such row or the last row.
#pragma once

#include "win/gdi.h"
#include "win/types.h"

#include <cstdint>

// ---- The [FormGen] settings

enum class ScreenType : WORD { Current = 0, Vga = 1, Svga = 2, Large = 3 };

struct FormGenSettings {
    ScreenType screen_type;
    COLORREF screen_color;
    COLORREF object_color;
    COLORREF label_color;
    COLORREF value_color;
    COLORREF border_color;
    WORD frame_width;      // Style part 1, of both parts of a field
    WORD back_mode;        // 42, or 41 when ObjectColor starts with -1
    DWORD label_frame;     // single fields and first rows
    DWORD further_frame;   // the further rows of a repeated panel
    DWORD value_frame;     // Style part 4
    WORD form_width;       // pixels
    WORD form_height;
    WORD font_size;        // points
};

// Every [FormGen] key of ZNLEDIT.INI with its default.
void read_formgen_settings(FormGenSettings* settings);

// The frame kind of both parts of a field: 0 with a frame width, else 5.
inline WORD frame_kind(const FormGenSettings& settings) { return settings.frame_width != 0 ? 0 : 5; }

// ---- Field definitions

inline constexpr size_t FIELD_DEFINITION_NAME_SIZE = 71;

// The value kinds of generated Data Fields.
inline constexpr WORD GENERATED_TEXT = 0;
inline constexpr WORD GENERATED_INTEGER = 1;
inline constexpr WORD GENERATED_DECIMAL = 2;
inline constexpr WORD GENERATED_DATE = 4;

#pragma pack(push, 1)
struct FieldDefinition {
    WORD panel_number;  // 1 for the first panel
    WORD repeated;      // repeated rows; during layout the instance number
    WORD unused;
    char panel_name[FIELD_DEFINITION_NAME_SIZE];
    char table_name[FIELD_DEFINITION_NAME_SIZE];
    char column_name[FIELD_DEFINITION_NAME_SIZE];
    WORD value_kind;
    WORD decimal_type;  // 1 for SQL type DECIMAL
    WORD width;         // characters
    WORD decimals;
    WORD key;           // 1 for a key column
    WORD show;          // 0 hidden, 1 shown, above 1 skipped
};
#pragma pack(pop)

void reset_field_definitions();
void free_field_definitions();
// Record n (from 0) into *record: 0 past the end.
int get_field_definition(int index, FieldDefinition* record);
// 0 when the list cannot grow.
int append_field_definition(const FieldDefinition& record);
// The panel number of the first record of that panel name (any case), 0
// when none has it.
int find_panel_number(const char* panel_name);
int field_definition_count();

// Reads section 1 of the definition in the form's table object into the
// list: 1, or 0 when the table has no rows or the list cannot grow. The row
// after the first "~~" row goes to *first_link_row (0 when there is none).
int read_form_definition(HWND form_window, const char* table_name, int* first_link_row);

// The cell of the form's table object as text (at most size - 1
// characters); "" for a cell or table that is not there.
void definition_cell(HWND form_window, const char* table_name, int row, int column, char* buffer, int size);
// The number of rows of the table object.
int definition_rows(HWND form_window, const char* table_name);
// Whether the row is a separator ("~~" at the start of column 1).
bool is_separator_row(HWND form_window, const char* table_name, int row);

// ---- The form and its script

// A Panel object named by the panel, or a Data Field named "panel.column"
// (".n" added for row n of a repeated field) with its property block and
// the column name as its data; placed after the object of `after_id` when
// it is not 0. The id, -1 when it could not be made.
int add_generated_object(HGLOBAL* record, WORD kind, const FieldDefinition& field, const FormGenSettings& settings,
                         const LOGFONT& font, POINT top_left, POINT bottom_right, WORD after_id);

// Lays out the form of the list and saves it as `output_name` (".ZNL"
// added when it has not that ending), then writes the script beside it and
// starts CODEWELL to compile it: 1 when the form and the script were
// written; 0 when the form could not be laid out or saved, or the script
// not written (then no compiler is started).
int generate_form(HWND form_window, const FormGenSettings& settings, const char* output_name,
                  const char* table_name, int first_link_row);

// The script of the list and the links: a new text block, 0 when the list
// is empty or memory is short.
HGLOBAL build_generated_script(HWND form_window, const char* table_name, int first_link_row);
// Appends the line and CR LF to the text block (0: a new block of 2000
// bytes), which grows to the size needed plus 40: the block, 0 when memory
// is short (the old block is freed then).
HGLOBAL append_script_line(HGLOBAL text, const char* line);
// The text between double quotes as the script's lexer reads a string:
// each double quote inside written twice, into `out` of `size` bytes.
void quote_script_text(const char* text, char* out, size_t size);
