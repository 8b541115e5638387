// The column editor of the create-table form: the fields of one column
// definition, shown by the kind of its type, stored into and loaded from
// the rows of "resultable".
#include "create_table_form.h"

#include "builder_utilities.h"
#include "list_fields.h"

#include "shell/shell.h"

#include "win/dialogs.h"
#include "win/kernel_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace create_table {

namespace {

// Edits one column definition at a time through a set of form fields. The number held in the
// EDITED_ROW object ties those fields to a row of the definitions table: a store writes the fields
// there and moves on to the next row, a click on another row loads that one, and a deletion sets
// the number to 0, so that the next store looks for a free row. The kind of the chosen type
// decides which fields are shown. That visibility also counts as data, since a hidden length or
// scale is stored as empty text.
constexpr size_t TEXT_SIZE = 256;

// 1 until the form opens with a "char" type.
int16_t s_default_type_row = 1;

enum class TypeKind { MaxLength, Precision, Other };

// Which kinds show each of the seven length, scale and default fields.
struct KindField {
    int16_t id;
    bool for_max_length;
    bool for_precision;
};
// A field with both flags set stays visible for either kind. TypeKind::Other has no flag, so it
// hides all seven.
constexpr KindField kind_fields[] = {
    {LENGTH_LABEL, true, false},   {PRECISION_LABEL, false, true}, {LENGTH, true, true},
    {DEFAULT_LENGTH, true, true},  {DEFAULT_LABEL, true, true},    {SCALE_LABEL, false, true},
    {SCALE, false, true},
};

// The row of "resultable" being edited.
int16_t edited_row(HWND window) { return static_cast<int16_t>(object_number(window, object(EDITED_ROW))); }
// Row 0 means that no row is being edited.
void set_edited_row(HWND window, int16_t row) { set_object_number(window, object(EDITED_ROW), row); }

// The kind text is put in upper case before it is compared with the upper-case constants. "MAX
// LENGTH" must match as a whole, while for precision the prefix is enough, so "precision,scale"
// counts as Precision. An empty or unknown kind, or a row below 1, gives Other.
TypeKind kind_of_type(HWND window, int16_t type_row)
{
    if (type_row < 1)
        return TypeKind::Other;
    char kind[TEXT_SIZE] = "";
    api_get_value(window, object(DATA_TYPES), kind, type_row, TYPE_KIND_COLUMN);
    AnsiUpper(kind);
    if (std::strcmp(kind, MAX_LENGTH_KIND) == 0)
        return TypeKind::MaxLength;
    if (std::strncmp(kind, PRECISION_PREFIX, std::strlen(PRECISION_PREFIX)) == 0)
        return TypeKind::Precision;
    return TypeKind::Other;
}

void show_fields_of_kind(HWND window, TypeKind kind)
{
    for (const KindField& field : kind_fields)
        set_object_shown(window, object(field.id),
                         (kind == TypeKind::MaxLength && field.for_max_length) ||
                             (kind == TypeKind::Precision && field.for_precision));
}

std::string default_length_of(HWND window, int16_t type_row)
{
    return type_row < 1 ? std::string() : cell_of(window, DATA_TYPES, type_row, DEFAULT_LENGTH_COLUMN);
}

void set_not_null(HWND window, bool checked)
{
    if (checked)
        api_setcheck(window, object(NOT_NULL), "");
    else
        api_uncheck(window, object(NOT_NULL));
}

// The range is tested before the cell is read, so the row just past the end, where a store of the
// last row leads, counts as unnamed.
bool row_has_name(HWND window, int16_t row)
{
    return row >= 1 && row <= api_get_row_count(window, object(DEFINITIONS)) &&
           !cell_of(window, DEFINITIONS, row, NAME_COLUMN).empty();
}

void load_definition(HWND window, int16_t row)
{
    show_text(window, FIELD_NAME, cell_of(window, DEFINITIONS, row, NAME_COLUMN).c_str());
    show_text(window, LENGTH, cell_of(window, DEFINITIONS, row, LENGTH_COLUMN).c_str());
    show_text(window, SCALE, cell_of(window, DEFINITIONS, row, SCALE_COLUMN).c_str());
    show_text(window, INDEX_NAME, cell_of(window, DEFINITIONS, row, INDEX_COLUMN).c_str());
    set_not_null(window, cell_of(window, DEFINITIONS, row, NOT_NULL_COLUMN) == NOT_NULL_TEXT);
    // The type is found again by its row number, not its name, which relies on "fieldtype" and the
    // data-type table having the same order. Empty text gives 0: the list keeps its selection and
    // the length and scale fields are hidden.
    int16_t type_row = static_cast<int16_t>(std::atoi(cell_of(window, DEFINITIONS, row, TYPE_ROW_COLUMN).c_str()));
    if (type_row >= 1)
        api_set_position(window, object(FIELD_TYPE), type_row, 1);
    show_fields_of_type(window, type_row);
}

void load_or_reset(HWND window, int16_t row)
{
    if (row_has_name(window, row))
        load_definition(window, row);
    else
        reset_editor(window);
}

// The row a stored definition goes to: the edited one, or after a deletion
// (no edited row) the first row without a name, so that no definition and
// not the title row is written over.
int16_t row_to_store(HWND window)
{
    int16_t row = edited_row(window);
    if (row >= 1)
        return row;
    // With three rows of which the third has no name this gives 3; with all three named it gives
    // 4, a row that make_row then adds.
    int16_t rows = api_get_row_count(window, object(DEFINITIONS));
    for (row = 1; row <= rows; ++row) {
        if (!row_has_name(window, row))
            return row;
    }
    return static_cast<int16_t>(rows + 1);
}

// The table grows by empty rows up to the row.
void make_row(HWND window, int16_t row)
{
    while (api_get_row_count(window, object(DEFINITIONS)) < row) {
        // Without this return a refused row would keep the count below the target and the loop
        // would never end.
        if (!api_add_item(window, object(DEFINITIONS), ""))
            return;
    }
}

} // namespace

void set_default_type_row(int16_t row) { s_default_type_row = row; }

void show_fields_of_type(HWND window, int16_t type_row) { show_fields_of_kind(window, kind_of_type(window, type_row)); }

void reset_editor(HWND window)
{
    // SCALE is hidden for this kind, so the text left in it is stored as empty.
    show_fields_of_kind(window, TypeKind::MaxLength);
    api_set_position(window, object(FIELD_TYPE), s_default_type_row, 1);
    show_text(window, LENGTH, FIRST_LENGTH);
    show_text(window, DEFAULT_LENGTH, default_length_of(window, s_default_type_row).c_str());
    show_text(window, FIELD_NAME, "");
    show_text(window, INDEX_NAME, "");
    set_not_null(window, false);
    api_setfocus(window, object(FIELD_NAME));
}

void choose_type(HWND window)
{
    int16_t type_row = api_get_current_row(window, object(FIELD_TYPE));
    switch (kind_of_type(window, type_row)) {
    case TypeKind::MaxLength:
        show_text(window, DEFAULT_LENGTH, default_length_of(window, type_row).c_str());
        show_text(window, LENGTH, FIRST_LENGTH);
        break;
    case TypeKind::Precision:
        show_text(window, DEFAULT_LENGTH, default_length_of(window, type_row).c_str());
        show_text(window, SCALE, "");
        show_text(window, LENGTH, FIRST_PRECISION);
        break;
    // The old length and scale texts may stay, because the fields are hidden next and so are
    // stored as empty.
    case TypeKind::Other: break;
    }
    show_fields_of_type(window, type_row);
}

void store_column_definition(HWND window)
{
    int16_t row = row_to_store(window);
    std::string name = text_of(window, FIELD_NAME);
    api_setfocus(window, object(FIELD_NAME));
    api_set_position(window, object(DEFINITIONS), row, NAME_COLUMN);
    // An empty name stores nothing; the focus and the table position have already been set.
    if (name.empty())
        return;
    int16_t type_row = api_get_current_row(window, object(FIELD_TYPE));
    char type[TEXT_SIZE] = "";
    if (type_row >= 1)
        api_get_value(window, object(FIELD_TYPE), type, type_row, 1);
    // The order must follow the column numbers 1 to 7, as the loop below writes cells[column - 1]
    // into each column. With no type chosen the type name is empty and the type row is 0, and
    // generate_create_table leaves such a row out of its column lines.
    const std::string cells[DEFINITION_COLUMNS] = {
        name,
        type,
        api_is_hidden(window, object(LENGTH)) ? std::string() : text_of(window, LENGTH),
        api_is_hidden(window, object(SCALE)) ? std::string() : text_of(window, SCALE),
        api_get_check(window, object(NOT_NULL)) ? NOT_NULL_TEXT : "",
        text_of(window, INDEX_NAME),
        std::to_string(type_row < 1 ? 0 : type_row),
    };
    // Each text is a cell of the definition's row: one that would end its
    // cell early would cut it and shift the rest of the row.
    for (const std::string& cell : cells) {
        // All cells are checked before the table grows or a cell is written, so a refusal leaves
        // the table and the typed fields as they were.
        if (!fits_one_cell(cell.c_str())) {
            MessageBeep(0);
            return;
        }
    }
    make_row(window, row);
    for (int16_t column = 1; column <= DEFINITION_COLUMNS; ++column)
        api_set_value(window, object(DEFINITIONS), cells[column - 1].c_str(), row, column);

    // After row 3 of 3 the edited row becomes 4, which does not exist yet: the editor is reset,
    // and the next store adds the row. If the next row already has a name, its definition is
    // loaded instead.
    ++row;
    api_set_position(window, object(DEFINITIONS), row, NAME_COLUMN);
    show_text(window, FIELD_NAME, "");
    set_edited_row(window, row);
    load_or_reset(window, row);
}

void select_column_definition(HWND window)
{
    int16_t row = api_get_current_row(window, object(DEFINITIONS));
    int16_t column = api_get_current_column(window, object(DEFINITIONS));
    if (row < 1)
        return;
    // A click within the row already being edited moves just the focus, so that typed text not yet
    // stored is kept.
    if (row != edited_row(window)) {
        set_edited_row(window, row);
        load_or_reset(window, row);
    }
    // The name field takes the focus for the other columns, and when the length or scale field
    // clicked for is hidden.
    int16_t focus = FIELD_NAME;
    if (column == LENGTH_COLUMN && !api_is_hidden(window, object(LENGTH)))
        focus = LENGTH;
    else if (column == SCALE_COLUMN && !api_is_hidden(window, object(SCALE)))
        focus = SCALE;
    else if (column == INDEX_COLUMN)
        focus = INDEX_NAME;
    api_setfocus(window, object(focus));
}

void delete_dragged_definition(HWND window)
{
    DragRecord drop{};
    if (!api_get_drop_record(window, reinterpret_cast<char*>(&drop)))
        return;
    // Only a definition of this form's own list is deleted.
    if (drop.source_window != window || lstrcmpi(drop.source_name, DEFINITIONS_NAME) != 0)
        return;
    int16_t row = static_cast<int16_t>(drop.source_row);
    // The row comes from the drag record, so it is checked against the table's present size before
    // the deletion.
    if (row < 1 || row > api_get_row_count(window, object(DEFINITIONS)))
        return;
    api_delete_item(window, object(DEFINITIONS), row);
    // An empty row makes up for the deleted one and keeps the table's row count.
    api_add_item(window, object(DEFINITIONS), "");
    // Rows below the deleted one have moved up, so the old number could now mean another
    // definition. After row 2 of three named rows is deleted, row_to_store finds the empty row and
    // the two remaining definitions are kept.
    set_edited_row(window, 0);
    for (int16_t id : {FIELD_NAME, LENGTH, SCALE, INDEX_NAME})
        show_text(window, id, "");
    set_not_null(window, false);
}

} // namespace create_table
