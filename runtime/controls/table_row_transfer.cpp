// One row of a Table or Extended Table moved into the form's objects and
// back. An object takes part when its name is one of the source's column
// titles (row 0, from column 1, without regard to case); its value goes to,
// or comes from, the cell of that column in the row. Names are kept with at
// most 70 characters, so a name of exactly 70 also matches a longer title
// that begins with it.
#include "controls/controls.h"
#include "controls/input_box.h"

#include "forms/forms.h"
#include "object_styles.h"
#include "shell/shell.h"

#include "win/controls.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <cstring>
#include <string>

namespace {

// Names are stored with at most this many characters.
constexpr size_t STORED_NAME_LENGTH = 70;
// The Button types whose value is their caption, push and picture buttons;
// the others (check boxes, radio buttons) are checked.
constexpr BYTE PUSH_BUTTON_TYPE = 0;
constexpr BYTE PICTURE_BUTTON_TYPE = 4;
// The first characters of a text that checks a Button.
constexpr char CHECKING_CHARACTERS[] = " 1YTyt";

struct RowSource {
    HWND form_window = 0;
    int index = -1;    // of the Table or Extended Table
    NameOrId name{""}; // the same, by id
    WORD kind = 0;
    int row = 0;
};

bool is_kind(WORD kind, ObjectKind wanted) { return kind == static_cast<WORD>(wanted); }
bool is_table_kind(WORD kind) { return is_kind(kind, ObjectKind::Table) || is_kind(kind, ObjectKind::ExtendedTable); }

bool find_row_source(HWND form_window, NameOrId name, int row, RowSource* source)
{
    WORD kind = 0;
    int index = find_object_by_name(form_window, name, &kind, nullptr);
    FormObject object;
    if (index < 0 || !is_table_kind(kind) || !copy_form_object(form_window, index, &object))
        return false;
    *source = {form_window, index, NameOrId::object_id(object.id), kind, row};
    return true;
}

// The column whose title is the name; 0 when none.
int matching_column(const RowSource& source, const char* name)
{
    int column = find_in_row(source.form_window, source.name, 0, 1, name);
    if (column > 0 || std::strlen(name) != STORED_NAME_LENGTH)
        return column;
    int columns = query_object_position(source.form_window, source.name, BuiltinCode::GetColCount);
    for (column = 1; column <= columns; ++column) {
        char title[OBJECT_TEXT_SIZE] = "";
        get_object_value(source.form_window, source.name, title, 0, column);
        title[STORED_NAME_LENGTH] = '\0';
        if (lstrcmpi(title, name) == 0)
            return column;
    }
    return 0;
}

bool is_caption_button(const FormObject& object)
{
    LockedBlock<const ControlStyle> style(object.style);
    BYTE type = style && style.size() >= sizeof(ControlStyle) ? style->button_type : PUSH_BUTTON_TYPE;
    return type == PUSH_BUTTON_TYPE || type == PICTURE_BUTTON_TYPE;
}

bool is_numeric_input_box(const FormObject& object)
{
    LockedBlock<const InputBoxStyle> style(object.style);
    return style && style.size() >= sizeof(InputBoxStyle) && (style->input_type & INPUT_NUMERIC) != 0;
}

void assign_text(HWND form_window, int index, const std::string& text)
{
    if (HGLOBAL block = new_text_block(text))
        assign_object_value(form_window, index, block, VALUE_TEXT, FALSE);
}

// An Edit Box takes a Table's cell with each LF written as CR-LF; from a
// grid it is cleared and takes each LF-separated line of the cell as a line.
void fill_edit_box(const RowSource& source, int index, NameOrId target, int column, const char* text)
{
    if (is_kind(source.kind, ObjectKind::Table)) {
        if (HGLOBAL cell = table_get_cell(source.form_window, source.index, source.row, column, TRUE))
            assign_object_value(source.form_window, index, cell, VALUE_TEXT, FALSE);
        return;
    }
    assign_object_value(source.form_window, index, 0, VALUE_TEXT, FALSE);
    std::string cell = text;
    for (size_t start = 0; start <= cell.size();) {
        size_t end = cell.find('\n', start);
        if (end == std::string::npos)
            end = cell.size();
        edit_object_items(source.form_window, target, 1, 1, cell.substr(start, end - start).c_str(),
                          BuiltinCode::AddLine);
        start = end + 1;
    }
}

// A Table or grid: the current cell cleared, then the first cell equal to
// the text made current, searched row by row.
void select_equal_cell(HWND form_window, const FormObject& object, NameOrId target, const char* text)
{
    if (is_kind(object.kind, ObjectKind::ExtendedTable)) {
        if (IsWindow(object.control))
            grid_set_active_cell(object.control, -1, -1);
    } else {
        set_object_position(form_window, target, 0, 0);
    }
    if (!text[0])
        return;
    int rows = query_object_position(form_window, target, BuiltinCode::GetRowCount);
    for (int row = 1; row <= rows; ++row) {
        int column = find_in_row(form_window, target, row, 1, text);
        if (column > 0) {
            set_object_position(form_window, target, row, column);
            return;
        }
    }
}

// Lists: the selection cleared, then the first item equal to the text.
void select_equal_item(HWND form_window, NameOrId target, const char* text)
{
    set_object_position(form_window, target, 0, 0);
    int item = text[0] ? find_in_column(form_window, target, 1, 1, text) : 0;
    if (item > 0)
        set_object_position(form_window, target, item, 1);
}

void give_cell_to_object(const RowSource& source, int index, const FormObject& object, int column, const char* text)
{
    HWND form_window = source.form_window;
    NameOrId target = NameOrId::object_id(object.id);
    switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::EditBox: fill_edit_box(source, index, target, column, text); return;
    case ObjectKind::Table:
    case ObjectKind::ExtendedTable: select_equal_cell(form_window, object, target, text); return;
    case ObjectKind::InputBox: {
        std::string value = text;
        if (is_numeric_input_box(object))
            std::erase(value, ',');
        edit_object_items(form_window, target, 1, 1, value.c_str(), BuiltinCode::AddLine);
        return;
    }
    case ObjectKind::Button:
        if (is_caption_button(object)) {
            assign_text(form_window, index, text);
        } else if (IsWindow(object.control)) {
            bool checks = std::strchr(CHECKING_CHARACTERS, text[0] ? text[0] : '0') != nullptr;
            SendMessage(object.control, BM_SETCHECK, checks ? 1 : 0, 0);
        }
        return;
    case ObjectKind::ListBox:
    case ObjectKind::ComboBox:
    case ObjectKind::OptionList: select_equal_item(form_window, target, text); return;
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::ScrollBar:
    case ObjectKind::DataField:
    case ObjectKind::Panel:
    case ObjectKind::LockedGroup:
    case ObjectKind::CustomControl: break;
    }
    // Every other kind is shown the text as the DISPLAY command shows it.
    execute_system_action(form_window, source.index, static_cast<WORD>(ActionCode::Display), 0, target, text);
}

// The value an object gives to its cell.
std::string value_for_cell(HWND form_window, int index, const FormObject& object)
{
    NameOrId target = NameOrId::object_id(object.id);
    if (is_kind(object.kind, ObjectKind::EditBox)) {
        HGLOBAL text = get_object_value_text(form_window_record(form_window), index, 0);
        std::string value = text_of_handle(text);
        if (text)
            GlobalFree(text);
        std::erase(value, '\r');
        return value;
    }
    if (is_kind(object.kind, ObjectKind::Button) && !is_caption_button(object))
        return get_object_check(form_window, target) ? "1" : "";
    char value[OBJECT_TEXT_SIZE] = "";
    get_object_value(form_window, target, value, -1, -1);
    return value;
}

// Each object of the form, in the order of the form record, whose name is
// one of the source's titles, with the column of that title.
template <typename Visit> void for_each_matching_object(const RowSource& source, Visit visit)
{
    for (int index = 0;; ++index) {
        FormObject object;
        if (!copy_form_object(source.form_window, index, &object))
            return;
        char name[OBJECT_TEXT_SIZE] = "";
        get_object_name(source.form_window, index, name, sizeof name);
        int column = name[0] ? matching_column(source, name) : 0;
        if (column > 0)
            visit(index, object, column);
    }
}

} // namespace

int list_row_to_fields(HWND form_window, NameOrId source_name, int row)
{
    RowSource source;
    if (!find_row_source(form_window, source_name, row, &source))
        return 0;
    int filled = 0;
    for_each_matching_object(source, [&](int index, const FormObject& object, int column) {
        char text[OBJECT_TEXT_SIZE] = "";
        get_object_value(form_window, source.name, text, row, column);
        give_cell_to_object(source, index, object, column, text);
        ++filled;
    });
    return filled;
}

int fields_to_list_row(HWND form_window, NameOrId target_name, int row)
{
    RowSource target;
    if (!find_row_source(form_window, target_name, row, &target))
        return 0;
    int stored = 0;
    for_each_matching_object(target, [&](int index, const FormObject& object, int column) {
        std::string value = value_for_cell(form_window, index, object);
        stored += set_object_value(form_window, target.name, row, column, value.c_str()) ? 1 : 0;
    });
    return stored;
}
