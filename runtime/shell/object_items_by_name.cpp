// Positions, items, columns, column widths and row heights of objects by
// name, and finding items.
#include "shell/object_value_by_name.h"

#include "controls/controls.h"

#include "shell/form_view.h"
#include "forms/forms.h"
#include "shell/object_actions.h"
#include "shell/object_by_name_parts.h"
#include "shell/object_values.h"

#include "object_styles.h"
#include "win/controls.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <string>

namespace {

// Answers and carries out requests about rows, columns, items and sizes of objects given by name
// or id. Each entry point finds the object and then branches on its kind: a Table works from its
// style record, an Extended Table goes to the grid functions, and edit, list and scroll controls
// are driven by window messages. Rows, columns and lines count from 1 for callers and are
// converted where a control counts from 0. An object that is not found or does not fit the request
// gives 0.
constexpr int MAX_TABLE_COLUMN = 255;
constexpr int MAX_COLUMN_WIDTH = 3000;
constexpr int MAX_ROW_HEIGHT = 2000;

// Narrowing to int keeps the error answers of list and combo boxes at -1, so callers can test for
// values below 0.
int send_int(HWND control, UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return static_cast<int>(SendMessage(control, message, wparam, lparam));
}

int query_edit_box(HWND edit, BuiltinCode query)
{
    // The low word is the start of the selection, so row and column are those of the first
    // selected character.
    auto start = static_cast<WPARAM>(LOWORD(SendMessage(edit, EM_GETSEL, 0, 0)));
    int line = send_int(edit, EM_LINEFROMCHAR, start);
    switch (query) {
    case BuiltinCode::GetCurRow: return line + 1;
    // EM_LINEINDEX gives the position of the line's first character: a selection start of 12 in a
    // line beginning at 10 is column 3.
    case BuiltinCode::GetCurCol: return static_cast<int>(start) - send_int(edit, EM_LINEINDEX, line) + 1;
    case BuiltinCode::GetRowCount: return send_int(edit, EM_GETLINECOUNT);
    // EM_LINELENGTH takes a character position, not a line number, so the answer is the length of
    // the current line.
    case BuiltinCode::GetColCount: return send_int(edit, EM_LINELENGTH, start);
    default: break;
    }
    return 0;
}

int query_table(const FormObject& object, BuiltinCode query)
{
    LockedBlock<const TableStyle> table(object.style);
    // A block shorter than the fixed head is refused before its fields are read.
    if (!table || table.size() < sizeof(TableStyle))
        return 0;
    switch (query) {
    case BuiltinCode::GetCurRow: return table->selected_row;
    case BuiltinCode::GetCurCol: return table->selected_column;
    case BuiltinCode::GetRowCount: return table->row_count;
    case BuiltinCode::GetColCount: return table->column_count;
    default: break;
    }
    return 0;
}

int query_items(const FormObject& object, BuiltinCode query)
{
    // Dereferenced unchecked: callers must first have seen that item_messages is not null for this
    // kind.
    const ItemMessages& messages = *item_messages(object.kind);
    int selected = send_int(object.control, messages.current);
    switch (query) {
    // With nothing selected the control answers -1, which becomes row 0 and column 0.
    case BuiltinCode::GetCurRow: return selected < 0 ? 0 : selected + 1;
    case BuiltinCode::GetCurCol: return selected < 0 ? 0 : 1;
    case BuiltinCode::GetRowCount: return send_int(object.control, messages.count);
    case BuiltinCode::GetColCount: return is_kind(object, ObjectKind::OptionList) ? 2 : 1;
    default: break;
    }
    return 0;
}

int query_scroll_bar(HWND control, BuiltinCode query)
{
    int minimum = 0;
    int maximum = 0;
    // A scroll bar has no rows or columns: its position answers for both current ones, its maximum
    // for the row count and its minimum for the column count.
    GetScrollRange(control, SB_CTL, &minimum, &maximum);
    switch (query) {
    case BuiltinCode::GetCurRow:
    case BuiltinCode::GetCurCol: return GetScrollPos(control, SB_CTL);
    case BuiltinCode::GetRowCount: return maximum;
    case BuiltinCode::GetColCount: return minimum;
    default: break;
    }
    return 0;
}

int query_input_box(HWND control, BuiltinCode query)
{
    int length = GetWindowTextLength(control);
    switch (query) {
    case BuiltinCode::GetCurRow:
    case BuiltinCode::GetRowCount: return 1;
    case BuiltinCode::GetCurCol: return LOWORD(SendMessage(control, EM_GETSEL, 0, 0)) + 1;
    // Capped one below the text buffer size, which leaves room for the closing NUL.
    case BuiltinCode::GetColCount: return length < OBJECT_TEXT_SIZE - 1 ? length : OBJECT_TEXT_SIZE - 1;
    default: break;
    }
    return 0;
}

void select_item(HWND control, const ItemMessages& messages, int row)
{
    int count = send_int(control, messages.count);
    // With 5 items, row 9 selects the last one (index 4) and row 0 gives -1, which clears the
    // selection. An empty list also gives -1 for any row.
    int item = row < 1 ? -1 : (row < count ? row : count) - 1;
    SendMessage(control, messages.set_current, static_cast<WPARAM>(item), 0);
}

bool edit_line_is_empty(HWND edit, int line)
{
    // The line number is first turned into a character position, the form EM_LINELENGTH expects.
    return send_int(edit, EM_LINELENGTH, static_cast<WPARAM>(send_int(edit, EM_LINEINDEX, line))) == 0;
}

void replace_range(HWND edit, int start, int end, const std::string& text)
{
    // Start and end travel as the two 16-bit halves of one value. An empty text deletes the range.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(start, end));
    SendMessage(edit, EM_REPLACESEL, 0, pointer_to_lparam(text.c_str()));
}

// Inserts the text at the selection; a text the box's limit cuts is taken
// out again (a line is added whole or not at all): false then.
bool insert_whole(HWND edit, const std::string& text)
{
    // The caller must have placed a bare caret: replacing selected text would also shrink the
    // length and falsify the difference taken below.
    int length = GetWindowTextLength(edit);
    int at = LOWORD(SendMessage(edit, EM_GETSEL, 0, 0));
    SendMessage(edit, EM_REPLACESEL, 0, pointer_to_lparam(text.c_str()));
    // The growth shows how much the limit let in. If 4 of 10 characters fit, those 4 are removed
    // again and the answer is false.
    int inserted = GetWindowTextLength(edit) - length;
    if (inserted == static_cast<int>(text.size()))
        return true;
    if (inserted > 0)
        replace_range(edit, at, at + inserted, "");
    return false;
}

// An Edit Box's lines: added at the end, inserted before a line, deleted
// with their line break (the last line with the break before it).
int edit_edit_box(HWND edit, int position, int column, const char* text, BuiltinCode operation)
{
    int lines = send_int(edit, EM_GETLINECOUNT);
    int length = GetWindowTextLength(edit);
    if (operation == BuiltinCode::AddLine) {
        // An empty box still reports one line, so the first text fills that line instead of
        // starting a second.
        bool one_empty_line = lines == 1 && length == 0;
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(length, length));
        return insert_whole(edit, one_empty_line ? std::string(text) : "\r\n" + std::string(text)) ? 1 : 0;
    }
    if (position < 1 || position > lines)
        return 0;
    int start = send_int(edit, EM_LINEINDEX, static_cast<WPARAM>(position - 1));
    if (operation == BuiltinCode::InsertLine) {
        // The caret goes to the given column, so the new text goes in at that point of the line,
        // not necessarily at its start.
        move_edit_caret(edit, position, column);
        // An empty last line is simply filled; otherwise the break added after the text pushes the
        // rest of the line down.
        bool last_and_empty = position == lines && edit_line_is_empty(edit, position - 1);
        std::string line(text);
        return insert_whole(edit, last_and_empty ? line : line + "\r\n") ? 1 : 0;
    }
    if (position < lines)
        replace_range(edit, start, send_int(edit, EM_LINEINDEX, static_cast<WPARAM>(position)), "");
    else
        replace_range(edit, position > 1 ? start - 2 : start, length, "");
    return 1;
}

// Items of a list or combo box; an empty control takes an insert as an add.
// The data text follows the one item changed (read back whole only when it
// cannot), so that a list filled item by item is not read back at every
// item. An item the control refuses (a full list) gives 0.
int edit_items(const NamedObject& named, int position, const char* text, BuiltinCode operation)
{
    HWND control = named.object.control;
    const ItemMessages& messages = *item_messages(named.object.kind);
    // Taken before the change, and passed on as such to items_changed.
    int count = send_int(control, messages.count);
    // A sorted control chooses the place itself, so inserts become adds and the position has no
    // effect.
    bool sorted = (GetWindowLong(control, GWL_STYLE) & messages.sorted_style) != 0;
    LPARAM item = pointer_to_lparam(text);
    int changed = -1;
    if (operation == BuiltinCode::DeleteLine) {
        // A position outside 1 to count deletes nothing and leaves `changed` at -1.
        if (position >= 1 && position <= count && send_int(control, messages.remove, static_cast<WPARAM>(position - 1)) >= 0)
            changed = position - 1;
    } else if (operation == BuiltinCode::AddLine || count == 0 || sorted || position > count) {
        // The answer is the index the item really got: inserting at position 9 among 5 items gives
        // 5.
        changed = send_int(control, messages.add, 0, item);
    } else if (position >= 1) {
        changed = send_int(control, messages.insert, static_cast<WPARAM>(position - 1), item);
    } else {
        return 1;
    }
    // Nothing changed or the control refused. The items are read back whole, and a delete still
    // answers 1.
    if (changed < 0) {
        read_items_back(named.record, named.index, named.object);
        return operation == BuiltinCode::DeleteLine ? 1 : 0;
    }
    items_changed(named.record, named.index, named.object, count, changed,
                  operation == BuiltinCode::DeleteLine ? nullptr : text);
    return 1;
}

// The column entry of a Table's style record, nullptr when the column lies
// outside 0..columns (and 255).
TableColumn* table_column(const LockedBlock<TableStyle>& table, int column)
{
    // The pointer returned lies inside the locked block, so it may be used only while the caller's
    // lock lasts.
    if (!table || table.size() < sizeof(TableStyle) || column < 0 || column > MAX_TABLE_COLUMN ||
        column > table->column_count)
        return nullptr;
    // The entries follow the fixed head and start with column 0, so column 2 needs room for three.
    size_t end = sizeof(TableStyle) + (static_cast<size_t>(column) + 1) * sizeof(TableColumn);
    if (table.size() < end)
        return nullptr;
    return reinterpret_cast<TableColumn*>(reinterpret_cast<BYTE*>(table.get()) + sizeof(TableStyle)) + column;
}

// The named Table or Extended Table; false for any other object.
bool find_table(HWND form_window, NameOrId name, NamedObject* named)
{
    // When this is false because of the kind, `named` still holds the object found; find_in_column
    // relies on that.
    return find_named_object(form_window, name, named) &&
           (is_kind(named->object, ObjectKind::Table) || is_kind(named->object, ObjectKind::ExtendedTable));
}

bool is_grid(const NamedObject& named) { return is_kind(named.object, ObjectKind::ExtendedTable); }

// An item equals the text without regard to case, trailing blanks of the
// item ignored while it is longer than the text.
bool item_equals(std::string item, const std::string& text)
{
    // The item "ab  " matches "ab", but blanks in the text itself count: "ab" does not match "ab
    // ".
    while (item.size() > text.size() && item.back() == ' ')
        item.pop_back();
    return lstrcmpi(item.c_str(), text.c_str()) == 0;
}

std::string compared_part(const FormObject& object, const std::string& item, int column, const char* text)
{
    // An Option List item is split at its tab only for column 2, or for column 1 when the text
    // sought is empty. Otherwise the whole item is compared.
    if (!is_kind(object, ObjectKind::OptionList) || (column != 2 && !(column == 1 && text[0] == '\0')))
        return item;
    char field[OBJECT_TEXT_SIZE];
    pick_tab_field(item.c_str(), column, field);
    return field;
}

} // namespace

void move_edit_caret(HWND edit, int row, int column)
{
    int lines = send_int(edit, EM_GETLINECOUNT);
    // Rows outside the text are drawn to the first or last line.
    int line = row <= 1 ? 0 : (row < lines ? row : lines) - 1;
    int at = send_int(edit, EM_LINEINDEX, static_cast<WPARAM>(line)) + (column <= 1 ? 0 : column - 1);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(at, at));
}

int query_object_position(HWND form_window, NameOrId name, BuiltinCode query)
{
    NamedObject named{};
    if (!find_named_object(form_window, name, &named))
        return 0;
    const FormObject& object = named.object;
    // Comes before the test for a control, because a Table answers from its record alone.
    if (is_kind(object, ObjectKind::Table))
        return query_table(object, query);
    if (!object.control)
        return 0;
    if (is_kind(object, ObjectKind::EditBox))
        return query_edit_box(object.control, query);
    if (is_kind(object, ObjectKind::InputBox))
        return query_input_box(object.control, query);
    // Besides choosing the kinds that have items, this test allows query_items to use the messages
    // unchecked.
    if (item_messages(object.kind))
        return query_items(object, query);
    if (is_kind(object, ObjectKind::ScrollBar))
        return query_scroll_bar(object.control, query);
    if (is_grid(named))
        return query_grid(named, query);
    return 0;
}

int set_object_position(HWND form_window, NameOrId name, int row, int column)
{
    NamedObject named{};
    if (!find_named_object(form_window, name, &named))
        return 0;
    const FormObject& object = named.object;
    if (is_kind(object, ObjectKind::Table))
        return set_table_position(named, row, column);
    if (is_grid(named))
        return set_grid_position(named, row, column);
    HWND control = object.control;
    if (!control)
        return 0;
    // An Edit Box uses row and column, an Input Box only the column, lists and scroll bars only
    // the row. The answer is 1 without asking whether the control took the position.
    if (is_kind(object, ObjectKind::EditBox))
        move_edit_caret(control, row, column);
    else if (is_kind(object, ObjectKind::InputBox))
        SendMessage(control, EM_SETSEL, 0, MAKELONG(column - 1, column - 1));
    else if (item_messages(object.kind))
        select_item(control, *item_messages(object.kind), row);
    else if (is_kind(object, ObjectKind::ScrollBar))
        SetScrollPos(control, SB_CTL, row, TRUE);
    else
        return 0;
    return 1;
}

int edit_object_items(HWND form_window, NameOrId name, int position, int column, const char* text,
                      BuiltinCode operation)
{
    NamedObject named{};
    if (!find_named_object(form_window, name, &named))
        return 0;
    const FormObject& object = named.object;
    // For objects that hold a single value, deleting a line means emptying them.
    const char* value = operation == BuiltinCode::DeleteLine ? "" : text;
    if (is_kind(object, ObjectKind::Table))
        return edit_table_rows(named, position, text, operation);
    if (is_grid(named))
        return edit_grid_rows(named, position, text, operation);
    if (object.control && is_kind(object, ObjectKind::EditBox))
        return edit_edit_box(object.control, position, column, text, operation);
    if (object.control && (is_kind(object, ObjectKind::InputBox) || is_kind(object, ObjectKind::CustomControl))) {
        // There are no separate lines here, so adding and inserting also replace the whole text.
        SetWindowText(object.control, value);
        return 1;
    }
    if (object.control && item_messages(object.kind))
        return edit_items(named, position, text, operation);
    // Also reached by edit and list objects that have no control.
    return set_object_value(form_window, name, position, column, value);
}

int edit_object_columns(HWND form_window, NameOrId name, int column, const char* title, BuiltinCode operation)
{
    NamedObject named{};
    if (!find_table(form_window, name, &named))
        return 0;
    // find_table lets through only these two kinds, so whatever is not a grid is a Table.
    return is_grid(named) ? edit_grid_columns(named, column, title, operation)
                          : edit_table_columns(named, column, title, operation);
}

int set_column_width(HWND form_window, NameOrId name, int column, int width)
{
    NamedObject named{};
    if (!find_table(form_window, name, &named))
        return 0;
    if (is_grid(named))
        return set_grid_size(named, GridSize::ColumnWidth, column, width);
    // Out of range widths are adjusted, not refused, and the caller gets back what was stored:
    // 5000 becomes 3000, -5 becomes 0.
    int stored = width < 0 ? 0 : (width > MAX_COLUMN_WIDTH ? MAX_COLUMN_WIDTH : width);
    {
        // The inner scope releases the lock before the repaint is asked for; `entry` is of no use
        // after it.
        LockedBlock<TableStyle> table(named.object.style);
        TableColumn* entry = table_column(table, column);
        if (!entry)
            return 0;
        entry->width = static_cast<WORD>(stored);
    }
    invalidate_object(form_window, named.index);
    return stored;
}

int get_column_width(HWND form_window, NameOrId name, int column)
{
    NamedObject named{};
    if (!find_table(form_window, name, &named))
        return 0;
    if (is_grid(named))
        return get_grid_size(named, GridSize::ColumnWidth, column);
    LockedBlock<TableStyle> table(named.object.style);
    TableColumn* entry = table_column(table, column);
    // A column without an entry gives 0, the same answer as a width of 0.
    return entry ? entry->width : 0;
}

int set_row_height(HWND form_window, NameOrId name, int row, int height)
{
    NamedObject named{};
    if (!find_table(form_window, name, &named))
        return 0;
    // A Table has one height for all its rows.
    if (is_grid(named))
        return set_grid_size(named, GridSize::RowHeight, row, height);
    int stored = height < 0 ? 1 : (height > MAX_ROW_HEIGHT ? MAX_ROW_HEIGHT : height);
    {
        LockedBlock<TableStyle> table(named.object.style);
        if (!table || table.size() < sizeof(TableStyle))
            return 0;
        table->row_height = static_cast<WORD>(stored);
    }
    // The whole object is repainted, as a new height moves every row.
    invalidate_object(form_window, named.index);
    return stored;
}

int get_row_height(HWND form_window, NameOrId name, int row)
{
    NamedObject named{};
    if (!find_table(form_window, name, &named))
        return 0;
    if (is_grid(named))
        return get_grid_size(named, GridSize::RowHeight, row);
    LockedBlock<const TableStyle> table(named.object.style);
    // The row plays no part for a Table, even when no such row exists.
    return table && table.size() >= sizeof(TableStyle) ? table->row_height : 0;
}

int find_in_row(HWND form_window, NameOrId name, int row, int start_column, const char* text)
{
    NamedObject named{};
    // Lists and combo boxes give 0 here; of the two searches only find_in_column handles them.
    if (!find_table(form_window, name, &named))
        return 0;
    if (is_grid(named))
        return find_in_grid_row(named, row, start_column, text);
    return table_find_in_row(form_window, named.index, row, start_column, text);
}

int find_in_column(HWND form_window, NameOrId name, int start_row, int column, const char* text)
{
    NamedObject named{};
    // False also stands for an object of another kind, which `named` then holds; the checks below
    // pick out those with items.
    if (find_table(form_window, name, &named))
        return is_grid(named) ? find_in_grid_column(named, start_row, column, text)
                              : table_find_in_column(form_window, named.index, start_row, column, text);
    const ItemMessages* messages = item_messages(named.object.kind);
    HWND control = named.object.control;
    if (named.index < 0 || !messages || !control)
        return 0;
    int count = send_int(control, messages->count);
    // An empty control is refused here too, since any start row is above a count of 0.
    if (start_row < 1 || start_row > count)
        return 0;
    // Start row 3 begins at index 2, and a match at index 4 is answered as row 5. The search does
    // not wrap round to the rows before the start.
    for (int item = start_row - 1; item < count; ++item) {
        std::string item_text;
        // An item whose text cannot be read is passed over and the search goes on.
        if (read_item_text(control, *messages, item, &item_text) &&
            item_equals(compared_part(named.object, item_text, column, text), text))
            return item + 1;
    }
    return 0;
}
