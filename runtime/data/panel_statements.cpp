// The statements of an apply: the edited values of a line taken into its
// row, the UPDATE and INSERT of a row, and the key condition of an entry's
// saved key values.
//
// A value that cannot go inline, because it is longer than 254 characters
// or holds the "~" of the statement text rules, is written as a reference
// to its cell of the row table ("'~name(row,column)~'"), which the
// statement text rules send as its own text (a host variable when long).
// Values are quoted without a length limit, their apostrophes doubled. A
// non-empty value of a column written without quotes must be a number, and
// a date field's value for a date column a date, or the statement is
// refused. Binary columns, which rows show as hexadecimal
// text, are neither inserted nor updated.
#include "data/panels.h"

#include "controls/controls.h"
#include "object_styles.h"
#include "shell/shell.h"
#include "znlsql/znlsql.h"

#include <algorithm>
#include <optional>

namespace {

constexpr size_t INLINE_VALUE_LIMIT = 254;

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string sql_quoted(const std::string& value)
{
    std::string out = "'";
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// Whether the value, taken from a date field into a date column, is no
// date: taking the line's values wrote a date in the session's form
// (YYYY-MM-DD, a time after it), and left a text that is no date (12/31/99
// in day-month order, a date half typed) as it was shown.
bool is_refused_date(PanelRecord* panel, int row, int column, const std::string& value)
{
    if (!znlsql_type_is_date(panel->session_kind, panel_columns(panel)[column].sql_type))
        return false;
    const BoundObject* bound = line_object(panel, column, std::max(0, line_of_row(panel, row)));
    int index = bound ? object_index_of(panel->form_window, bound->id) : -1;
    if (index < 0 || !is_date_field(panel->form_window, index))
        return false;
    auto digits = [&](size_t from, size_t count) {
        return std::all_of(value.begin() + static_cast<long>(from), value.begin() + static_cast<long>(from + count),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    return value.size() < 10 || !digits(0, 4) || value[4] != '-' || !digits(5, 2) || value[7] != '-' ||
           !digits(8, 2);
}

// The value of the cell (row, column + 1) as the statement writes it: false
// when it is refused.
bool statement_value(HWND form_window, PanelRecord* panel, int row, int column, std::string* out)
{
    std::string value = table_cell_text(form_window, object_index_of(form_window, panel->row_table), row, column + 1);
    if (value.size() > INLINE_VALUE_LIMIT || value.find('~') != std::string::npos) {
        *out = "'~" + row_table_name(form_window, *panel) + "(" + std::to_string(row) + "," +
               std::to_string(column + 1) + ")~'";
        return true;
    }
    if (value.empty()) {
        *out = "NULL";
        return true;
    }
    if (!column_is_unquoted(panel, column)) {
        *out = sql_quoted(value);
        return !is_refused_date(panel, row, column, value);
    }
    *out = trimmed(value);
    return is_sql_number(out->c_str());
}

} // namespace

std::string bound_object_value(HWND form_window, const PanelRecord& panel, const BoundObject& bound)
{
    int index = object_index_of(form_window, bound.id);
    if (index < 0)
        return "";
    NameOrId name = NameOrId::object_id(bound.id);
    char out[OBJECT_TEXT_SIZE] = "";
    switch (static_cast<ObjectKind>(bound.kind)) {
    case ObjectKind::EditBox: {
        std::string text = object_text(form_window, bound.id);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }
    case ObjectKind::Button:
        if (!button_keeps_text_value(form_window, index))
            return get_object_check(form_window, name) ? "1" : "0";
        break;
    case ObjectKind::InputBox:
    case ObjectKind::DataField: {
        std::string text;
        if (bound.kind == static_cast<WORD>(ObjectKind::DataField)) {
            text = field_edit_text(form_window, index);
        } else {
            get_object_value(form_window, name, out, -1, 1);
            text = out;
        }
        if (!is_date_field(form_window, index))
            return text;
        if (holds_no_date(text))
            return "";
        out[text.copy(out, sizeof out - 1)] = '\0';
        session_date_from_display(form_window, panel.query_session, date_order, out, sizeof out);
        return out;
    }
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::Table:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::ListBox:
    case ObjectKind::ComboBox:
    case ObjectKind::ScrollBar:
    case ObjectKind::Panel:
    case ObjectKind::ExtendedTable:
    case ObjectKind::OptionList:
    case ObjectKind::LockedGroup:
    case ObjectKind::CustomControl: break;
    }
    get_object_value(form_window, name, out, -1, -1);
    return out;
}

bool notes_every_change(const BoundObject& bound)
{
    return bound.kind == static_cast<WORD>(ObjectKind::DataField) || bound.kind == static_cast<WORD>(ObjectKind::InputBox);
}

bool is_unchanged_field(const BoundObject* bound)
{
    return bound && notes_every_change(*bound) && !(bound->flags & BOUND_CHANGED);
}

void take_line_values(HWND form_window, int id, int row, bool only_changed)
{
    TabDataSeparator separator;
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return;
    int line = std::max(0, line_of_row(panel, row));
    int rows = object_index_of(form_window, panel->row_table);
    std::vector<std::optional<std::string>> values;
    for (int c = 0; c < panel->table_column_count; ++c) {
        const BoundObject* bound = line_object(panel, c, line);
        // An object that still shows its cell leaves the cell as it is, so
        // that the update keeps what the database holds.
        if (only_changed && is_left_alone(form_window, panel, c, line, table_cell_text(form_window, rows, row, c + 1))) {
            values.emplace_back();
            continue;
        }
        std::string value = bound ? bound_object_value(form_window, *panel, *bound) : "";
        // A TAB would split the row table's cell.
        std::replace(value.begin(), value.end(), '\t', ' ');
        values.emplace_back(value);
    }
    for (int c = 0; c < static_cast<int>(values.size()); ++c)
        if (const auto& value = values[static_cast<size_t>(c)])
            table_set_cell(form_window, rows, row, c + 1, value->c_str());
}

namespace {

// Whether an object that cannot show the fetched value as it is still
// shows it as the page put it there: a check box checked exactly when the
// value reads as true (a NULL unchecked, a 'Y' checked), a list without a
// selection for a value it does not list, a Table without a selection (the
// page selects the value's cell when the Table holds one, and only a
// script takes a selection away).
bool shows_as_fetched(HWND form_window, const BoundObject& bound, const std::string& value,
                      const std::string& fetched)
{
    int index = object_index_of(form_window, bound.id);
    switch (static_cast<ObjectKind>(bound.kind)) {
    case ObjectKind::Button:
        return !button_keeps_text_value(form_window, index) && value == (reads_as_true(fetched.c_str()) ? "1" : "0");
    case ObjectKind::ListBox:
    case ObjectKind::OptionList:
        return value.empty() && !fetched.empty() &&
               api_find_in_column(form_window, API_OBJECT_ID(bound.id), fetched.c_str(), 1, 1) <= 0;
    case ObjectKind::Table:
    case ObjectKind::ExtendedTable: return value.empty() && !fetched.empty();
    default: return false;
    }
}

} // namespace

bool is_left_alone(HWND form_window, PanelRecord* panel, int column, int line, const std::string& fetched)
{
    const BoundObject* bound = line_object(panel, column, line);
    if (!bound)
        return false;
    if (notes_every_change(*bound))
        return is_unchanged_field(bound);
    std::string value = bound_object_value(form_window, *panel, *bound);
    return value == fetched || shows_as_fetched(form_window, *bound, value, fetched);
}

bool build_update(HWND form_window, PanelRecord* panel, int row, const std::vector<std::string>& saved,
                  std::string* statement)
{
    *statement = std::string("update ") + table_name(panel) + " set ";
    bool is_first = true;
    int rows = object_index_of(form_window, panel->row_table);
    for (int c = 0; c < panel->table_column_count; ++c) {
        if (column_is_binary(panel, c))
            continue;
        // A value as the row held it when it was first changed stays as the
        // database holds it: no object shows a letter that Windows-1252
        // lacks, and writing the shown text back would replace it.
        size_t at = static_cast<size_t>(panel->key_column_count + c);
        std::string value;
        if (at < saved.size() && table_cell_text(form_window, rows, row, c + 1) == saved[at])
            value = column_name(panel, c);
        else if (!statement_value(form_window, panel, row, c, &value))
            return false;
        *statement += (is_first ? " " : ",") + column_name(panel, c) + " = " + value;
        is_first = false;
    }
    return true;
}

bool build_insert(HWND form_window, PanelRecord* panel, int row, std::string* statement)
{
    std::string names;
    std::string values;
    int rows = object_index_of(form_window, panel->row_table);
    for (int c = 0; c < panel->table_column_count; ++c) {
        if (column_is_binary(panel, c) || table_cell_text(form_window, rows, row, c + 1).empty())
            continue;
        std::string value;
        if (!statement_value(form_window, panel, row, c, &value))
            return false;
        const char* lead = names.empty() ? " " : ",";
        names += lead + column_name(panel, c);
        values += lead + value;
    }
    statement->clear();
    if (!names.empty())
        *statement = std::string("insert into ") + table_name(panel) + " (" + names + ")" + " values (" + values + ")";
    return true;
}

bool build_key_condition(PanelRecord* panel, const std::vector<std::string>& saved, bool allow_null,
                         std::string* condition)
{
    condition->clear();
    for (int k = 0; k < panel->key_column_count; ++k) {
        int column = panel->key_columns[k];
        const std::string& value = saved[static_cast<size_t>(k)];
        std::string piece = std::string(k == 0 ? " where " : " and ") + column_name(panel, column);
        if (value.empty()) {
            if (!allow_null)
                return false;
            *condition += piece + " IS NULL";
            continue;
        }
        std::string literal;
        if (column_is_unquoted(panel, column)) {
            literal = trimmed(value);
            if (!is_sql_number(literal.c_str()))
                return false;
        } else {
            to_sql_literal(value.c_str(), &literal, 0);
        }
        *condition += piece + " = " + literal;
    }
    return true;
}

bool build_select_by_keys(PanelRecord* panel, const std::vector<std::string>& saved, std::string* statement)
{
    *statement = "select ";
    for (int c = 0; c < panel->table_column_count; ++c)
        *statement += (c ? ", " : "") + column_name(panel, c);
    *statement += " from " + table_name(panel);
    std::string condition;
    if (!build_key_condition(panel, saved, true, &condition))
        return false;
    *statement += condition;
    return true;
}
