// The form generator's field definitions: one shareable movable block,
// zero-filled, of a header and the records (FieldDefinition) in the order
// of the definition's rows:
//   OFFSET SIZE  FIELD
//      0     2   index of the last record, -1 when the list is empty
//      2     2   capacity in records (5 at first, grown by 5)
//      4     .   the records
// and the reading of section 1 of a definition into it.
#include "data/form_generator.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "native_api.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps the generator's field list in one global block and fills it from a definition table on a
// form. ensure_list makes the block on first use, append_field_definition enlarges it, and readers
// lock it only for the length of a call. read_form_definition turns the rows above the separator
// into records, numbering panels on the way, while set_type translates each SQL type. It adds to
// what the list already holds, so a fresh list needs reset_field_definitions first.
constexpr WORD GROWTH = 5;

#pragma pack(push, 1)
struct DefinitionListHeader {
    int16_t last_index;
    WORD capacity;
};
#pragma pack(pop)
// Record i starts at byte 4 + 231 * i, as 6 + 213 + 12 makes 231; padding in either type would
// shift the records, so the build stops.
static_assert(sizeof(DefinitionListHeader) == 4 && sizeof(FieldDefinition) == 3 * 2 + 3 * 71 + 6 * 2);

HGLOBAL s_definitions = 0;

constexpr DWORD list_bytes(WORD capacity)
{
    // For the first capacity of 5 this is 4 + 5 * 231 = 1159 bytes.
    return sizeof(DefinitionListHeader) + capacity * sizeof(FieldDefinition);
}

// The pointer holds only while the caller keeps the block locked.
FieldDefinition* records_of(DefinitionListHeader* header) { return reinterpret_cast<FieldDefinition*>(header + 1); }

bool ensure_list()
{
    if (s_definitions)
        return true;
    s_definitions = GlobalAlloc(GHND | GMEM_SHARE, list_bytes(GROWTH));
    LockedBlock<DefinitionListHeader> header{s_definitions};
    if (!header)
        return false;
    // Must be set explicitly: the zero-filled header would otherwise claim one record, at index 0.
    header->last_index = -1;
    header->capacity = GROWTH;
    return true;
}

// The columns of a field row.
enum DefinitionColumn {
    PANEL_COLUMN = 1,
    TABLE_COLUMN = 2,
    NAME_COLUMN = 3,
    TYPE_COLUMN = 4,
    PRECISION_COLUMN = 5,
    LENGTH_COLUMN = 6,
    SCALE_COLUMN = 7,
    KEY_COLUMN = 8,
    SHOW_COLUMN = 9,
    REPEATED_COLUMN = 10,
};

// The SQL type codes of the ODBC convention that the definitions carry.
enum SqlType {
    SQL_LONGVARCHAR = -1,
    SQL_TINYINT = -6,
    SQL_BIT = -7,
    SQL_CHAR = 1,
    SQL_NUMERIC = 2,
    SQL_DECIMAL = 3,
    SQL_INTEGER = 4,
    SQL_SMALLINT = 5,
    SQL_FLOAT = 6,
    SQL_REAL = 7,
    SQL_DOUBLE = 8,
    SQL_DATE = 9,
    SQL_TIMESTAMP = 11,
    SQL_VARCHAR = 12,
};

constexpr int LONGEST_TEXT = 255;
constexpr int LONGEST_NUMBER = 15;
constexpr int LONGEST_INTEGER = 10;

// The value kind, width and decimals of a column of the SQL type.
void set_type(FieldDefinition* field, int type, long precision, long length, long scale)
{
    // These defaults stand for a type the switch does not list: text 12 wide.
    field->value_kind = GENERATED_TEXT;
    field->decimal_type = 0;
    field->width = 12;
    field->decimals = 0;
    auto word = [](long value) { return static_cast<WORD>(value); };
    switch (type) {
    case SQL_CHAR:
    // A length of 40 is kept; 0 or 300 becomes 255.
    case SQL_VARCHAR: field->width = word(length >= 1 && length <= LONGEST_TEXT ? length : LONGEST_TEXT); return;
    case SQL_LONGVARCHAR: field->width = LONGEST_TEXT; return;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
        field->value_kind = GENERATED_DECIMAL;
        field->decimal_type = type == SQL_DECIMAL ? 1 : 0;
        // A precision of 10 gives width 12; a precision of 0 or 1 counts as not given and takes
        // 15.
        field->width = word(precision > 1 ? precision + 2 : LONGEST_NUMBER);
        // The scale counts only along with a usable precision; otherwise it is 2 for SQL_DECIMAL
        // and 4 for the others.
        field->decimals = word(precision > 1 ? scale : type == SQL_DECIMAL ? 2 : 4);
        return;
    case SQL_INTEGER:
        // Precision 12 becomes a decimal kind of width 12, and 20 one of width 15. Up to 10 it
        // stays an integer, with 0 taken as width 10.
        if (precision > LONGEST_INTEGER) {
            field->value_kind = GENERATED_DECIMAL;
            field->width = word(precision < LONGEST_NUMBER ? precision : LONGEST_NUMBER);
        } else {
            field->value_kind = GENERATED_INTEGER;
            field->width = word(precision >= 1 ? precision : LONGEST_INTEGER);
        }
        return;
    case SQL_SMALLINT: field->value_kind = GENERATED_INTEGER; field->width = 6; return;
    case SQL_DATE:
    case SQL_TIMESTAMP: field->value_kind = GENERATED_DATE; field->width = 8; return;
    case SQL_TINYINT: field->value_kind = GENERATED_INTEGER; field->width = 3; return;
    case SQL_BIT: field->value_kind = GENERATED_INTEGER; field->width = 1; return;
    }
}

long number_cell(HWND form_window, const char* table, int row, int column)
{
    char text[32];
    definition_cell(form_window, table, row, column, text, sizeof text);
    // An empty or non-numeric cell gives 0, which set_type treats as an unknown type or a missing
    // precision or length.
    return std::strtol(text, nullptr, 10);
}

} // namespace

void reset_field_definitions()
{
    if (!ensure_list())
        return;
    LockedBlock<DefinitionListHeader> header{s_definitions};
    // Only the index is reset; the block keeps its capacity for the next fill.
    if (header)
        header->last_index = -1;
}

void free_field_definitions()
{
    if (s_definitions)
        GlobalFree(s_definitions);
    // Without this, ensure_list would take the freed handle for a live list.
    s_definitions = 0;
}

int field_definition_count()
{
    LockedBlock<DefinitionListHeader> header{s_definitions};
    return header ? header->last_index + 1 : 0;
}

int get_field_definition(int index, FieldDefinition* record)
{
    LockedBlock<DefinitionListHeader> header{s_definitions};
    if (!header || index < 0 || index > header->last_index)
        return 0;
    *record = records_of(header.get())[index];
    return 1;
}

int append_field_definition(const FieldDefinition& record)
{
    if (!ensure_list())
        return 0;
    WORD capacity = 0;
    int16_t last = 0;
    {
        // The lock ends with this scope because GlobalReAlloc may move the block and leave a
        // pointer into it stale; only the two values are carried out.
        LockedBlock<DefinitionListHeader> header{s_definitions};
        if (!header)
            return 0;
        capacity = header->capacity;
        last = header->last_index;
    }
    // With capacity 5 and last index 4, the next record would be the sixth, so the block grows to
    // 10 first.
    if (last + 1 >= capacity) {
        HGLOBAL grown = GlobalReAlloc(s_definitions, list_bytes(static_cast<WORD>(capacity + GROWTH)),
                                      GMEM_MOVEABLE | GMEM_ZEROINIT);
        // On failure the old block is still held by s_definitions with its records intact.
        if (!grown)
            return 0;
        s_definitions = grown;
        capacity = static_cast<WORD>(capacity + GROWTH);
    }
    LockedBlock<DefinitionListHeader> header{s_definitions};
    if (!header)
        return 0;
    header->capacity = capacity;
    // The index is raised before use, so the first record goes from -1 to index 0.
    records_of(header.get())[++header->last_index] = record;
    return 1;
}

int find_panel_number(const char* panel_name)
{
    LockedBlock<DefinitionListHeader> header{s_definitions};
    // The first match wins, ignoring case. A result of 0 means no such panel, since
    // read_form_definition numbers panels from 1.
    for (int i = 0; header && i <= header->last_index; ++i)
        if (lstrcmpi(records_of(header.get())[i].panel_name, panel_name) == 0)
            return records_of(header.get())[i].panel_number;
    return 0;
}

void definition_cell(HWND form_window, const char* table_name, int row, int column, char* buffer, int size)
{
    // Emptied first, so a table name that is not found reads as an empty cell; the buffer needs at
    // least one byte.
    buffer[0] = '\0';
    int index = find_object_by_name(form_window, table_name, nullptr, nullptr);
    if (index >= 0)
        get_table_cell_text(form_window, index, MAKELONG(row, column), buffer, size);
}

int definition_rows(HWND form_window, const char* table_name)
{
    return api_get_row_count(form_window, table_name);
}

bool is_separator_row(HWND form_window, const char* table_name, int row)
{
    char first[8];
    definition_cell(form_window, table_name, row, PANEL_COLUMN, first, sizeof first);
    // Only the first two characters count, so a longer text beginning with them also separates.
    return std::strncmp(first, "~~", 2) == 0;
}

int read_form_definition(HWND form_window, const char* table_name, int* first_link_row)
{
    *first_link_row = 0;
    int rows = definition_rows(form_window, table_name);
    if (rows <= 0)
        return 0;
    char previous_panel[FIELD_DEFINITION_NAME_SIZE] = "";
    WORD panel_number = 0;
    for (int row = 1; row <= rows; ++row) {
        // A separator in row 6 sets the first link row to 7, even if the table ends at 6; without
        // a separator it stays 0.
        if (is_separator_row(form_window, table_name, row)) {
            *first_link_row = row + 1;
            break;
        }
        FieldDefinition field{};
        definition_cell(form_window, table_name, row, TABLE_COLUMN, field.table_name, sizeof field.table_name);
        definition_cell(form_window, table_name, row, NAME_COLUMN, field.column_name, sizeof field.column_name);
        // Skipped before the panel is looked at, so an incomplete row neither starts a panel nor
        // interrupts one.
        if (!field.table_name[0] || !field.column_name[0])
            continue;
        definition_cell(form_window, table_name, row, PANEL_COLUMN, field.panel_name, sizeof field.panel_name);
        if (!field.panel_name[0])
            lstrcpy(field.panel_name, field.table_name);
        // Compares only with the last row taken: panels A, a, B, A get the numbers 1, 1, 2, 3, so
        // rows of one panel must stand together to share a number.
        if (panel_number == 0 || lstrcmpi(field.panel_name, previous_panel) != 0)
            ++panel_number;
        lstrcpy(previous_panel, field.panel_name);
        field.panel_number = panel_number;
        set_type(&field, static_cast<int>(number_cell(form_window, table_name, row, TYPE_COLUMN)),
                 number_cell(form_window, table_name, row, PRECISION_COLUMN),
                 number_cell(form_window, table_name, row, LENGTH_COLUMN),
                 number_cell(form_window, table_name, row, SCALE_COLUMN));
        field.key = number_cell(form_window, table_name, row, KEY_COLUMN) != 0 ? 1 : 0;
        field.show = static_cast<WORD>(number_cell(form_window, table_name, row, SHOW_COLUMN));
        field.repeated = static_cast<WORD>(number_cell(form_window, table_name, row, REPEATED_COLUMN));
        // Rows appended before the failure stay in the list.
        if (!append_field_definition(field))
            return 0;
    }
    return 1;
}
