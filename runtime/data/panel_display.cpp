// Showing a panel's page: each bound object of the table columns gets the
// cell of the row its line shows, put in by the object's kind; then the
// details follow the new page and the lookups fill their targets.
//
// While the objects are filled the panel's filling bit is set, so that the
// changes it makes itself are not taken for the user's.
#include "data/panels.h"

#include "controls/controls.h"
#include "object_styles.h"
#include "shell/shell.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int CELL_TEXT_SIZE = 256;

const char* id_name(WORD id) { return API_OBJECT_ID(id); }

bool is_numeric_input_box(HWND form_window, int index)
{
    FormObject object{};
    if (!copy_form_object(form_window, index, &object) || !object.style)
        return false;
    LockedBlock<const InputBoxStyle> style(object.style);
    return style && style.size() >= sizeof(InputBoxStyle) && (style->input_type & INPUT_NUMERIC) != 0;
}

// Whether a fetched date or timestamp is one before Christ: the sessions
// write such a date with " BC" after it (and after its time).
bool is_before_christ(const char* value)
{
    std::string text = value;
    text.erase(text.find_last_not_of(' ') + 1);
    constexpr const char* era = " BC";
    return text.size() > std::strlen(era) && text.compare(text.size() - std::strlen(era), std::string::npos, era) == 0;
}

// The first cell of a Table that holds the value becomes its selection.
void select_table_cell(HWND form_window, WORD id, const char* value, const char* separator)
{
    char ignored[2];
    char panel_separator[2];
    set_data_separator(separator, panel_separator);
    int rows = api_get_row_count(form_window, id_name(id));
    for (int row = 1; row <= rows; ++row) {
        int column = api_find_in_row(form_window, id_name(id), value, static_cast<int16_t>(row), 1);
        if (column > 0) {
            api_set_position(form_window, id_name(id), static_cast<int16_t>(row), static_cast<int16_t>(column));
            break;
        }
    }
    set_data_separator(panel_separator, ignored);
}

struct Cell {
    int row_table;  // index of the row table
    int row;        // 0: the line shows no fetched row
    int column;
};

// The whole text of the cell (empty on a line without a fetched row) as
// the object's value.
void show_whole_cell(HWND form_window, int index, const Cell& cell)
{
    HGLOBAL text = cell.row > 0 ? table_get_cell(form_window, cell.row_table, cell.row, cell.column, TRUE) : 0;
    if (!text)
        text = new_text_block("");
    if (text)
        assign_object_value(form_window, index, text, VALUE_TEXT, FALSE);
}

// A Data Field takes the cell's text as its value. A text that it cannot
// hold (a date the calendar lacks, as PostgreSQL's infinity, a date with
// more than its day, as one before Christ, a whole number past 32 bits)
// would change nothing, and the field would go on showing the row shown
// before, or would show a year before Christ as one after: it holds no
// value then, and shows the text as it stands (its raw text), which an
// update of the row leaves alone.
void show_in_data_field(HWND form_window, int index, const char* name, const char* value, bool is_date_shown)
{
    FormObject object{};
    if (!copy_form_object(form_window, index, &object))
        return;
    if (value[0] == '\0' || (is_date_shown && field_reads_text(object.style, value))) {
        api_add_item(form_window, name, value);
        return;
    }
    api_add_item(form_window, name, "");
    if (HeapBlock text = heap_strdup(0, value); text && set_data_field_from_text(form_window, index, object, text, TRUE))
        invalidate_object(form_window, index);
}

void show_by_kind(HWND form_window, const PanelRecord& panel, const BoundObject& bound, const Cell& cell,
                  const TabDataSeparator& separator)
{
    int index = object_index_of(form_window, bound.id);
    if (index < 0)
        return;
    if (bound.kind == static_cast<WORD>(ObjectKind::EditBox)) {
        show_whole_cell(form_window, index, cell);
        return;
    }
    char value[CELL_TEXT_SIZE] = "";
    if (cell.row > 0)
        get_table_cell_text(form_window, cell.row_table, MAKELONG(cell.row, cell.column), value, sizeof value);
    const char* name = id_name(bound.id);
    switch (static_cast<ObjectKind>(bound.kind)) {
    case ObjectKind::Table:
    case ObjectKind::ExtendedTable:
        api_set_position(form_window, name, 0, 0);
        if (value[0])
            select_table_cell(form_window, bound.id, value, separator.previous());
        return;
    case ObjectKind::InputBox:
        if (is_date_field(form_window, index)) {
            // A date box shows days after Christ: one before Christ shows
            // empty, as a date that is no day (PostgreSQL's infinity)
            // does, where the box would show its year as one after Christ.
            if (is_before_christ(value))
                value[0] = '\0';
            session_date_to_display(form_window, panel.query_session, date_order, value, sizeof value);
        } else if (is_numeric_input_box(form_window, index)) {
            char* end = std::remove(value, value + std::strlen(value), ',');
            *end = '\0';
        }
        api_add_item(form_window, name, value);
        return;
    case ObjectKind::Button:
        if (button_keeps_text_value(form_window, index))
            api_set_value(form_window, name, value, -1, -1);
        else if (reads_as_true(value))
            api_setcheck(form_window, name, "");
        else
            api_uncheck(form_window, name);
        return;
    case ObjectKind::ListBox:
    case ObjectKind::OptionList:
    case ObjectKind::ComboBox: {
        api_set_position(form_window, name, 0, 0);
        int item = value[0] ? api_find_in_column(form_window, name, value, 1, 1) : 0;
        if (item > 0)
            api_set_position(form_window, name, static_cast<int16_t>(item), 1);
        else if (bound.kind == static_cast<WORD>(ObjectKind::ComboBox) && value[0])
            api_set_value(form_window, name, value, 0, 1);
        return;
    }
    case ObjectKind::DataField: {
        bool is_date_shown = true;
        if (is_date_field(form_window, index)) {
            // A date box holds a day: a text with more after the date (a
            // time, the " BC" of a year before Christ) is no day it holds.
            constexpr size_t shown_date_length = 10; // "MM/DD/YYYY"
            std::string fetched = value;
            is_date_shown =
                session_date_to_display(form_window, panel.query_session, date_order, value, sizeof value) != 0 &&
                std::strlen(value) == shown_date_length;
            if (!is_date_shown)
                std::snprintf(value, sizeof value, "%s", fetched.c_str());
        } else if (std::strlen(value) + 1 >= sizeof value) {
            // A text longer than the buffer goes whole, as an Edit Box's
            // does: the field holds it, and a statement writes it back.
            show_whole_cell(form_window, index, cell);
            return;
        }
        show_in_data_field(form_window, index, name, value, is_date_shown);
        return;
    }
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::EditBox:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::ScrollBar:
    case ObjectKind::Panel:
    case ObjectKind::CustomControl:
    case ObjectKind::LockedGroup: break;
    }
    // Any other object shows the file that the value names.
    api_display(form_window, name, value);
}

void fill_objects(HWND form_window, int id, const TabDataSeparator& separator)
{
    PanelRecord* panel = find_panel(form_window, id);
    const WORD* row_map = panel ? panel_row_map(panel) : nullptr;
    if (!row_map)
        return;
    std::vector<WORD> rows(row_map, row_map + panel->visible_rows);
    int row_table = object_index_of(form_window, panel->row_table);
    for (int c = 0; c < panel->table_column_count; ++c) {
        const PanelColumn& column = panel_columns(panel)[c];
        const auto* objects =
            static_cast<const BoundObject*>(far_to_native(column.objects, column.object_count * sizeof(BoundObject)));
        std::vector<BoundObject> line_objects(objects, objects ? objects + column.object_count : objects);
        for (size_t line = 0; line < line_objects.size(); ++line) {
            int row = line < rows.size() && rows[line] < NO_FETCHED_ROW ? rows[line] : 0;
            show_by_kind(form_window, *panel, line_objects[line], Cell{row_table, row, c + 1}, separator);
            if (!(panel = find_panel(form_window, id)))
                return;
        }
        // The rows just shown have no changes of the user yet.
        const PanelColumn& shown = panel_columns(panel)[c];
        if (BoundObject* shown_objects = column_objects(shown))
            for (int k = 0; k < shown.object_count; ++k)
                shown_objects[k].flags = 0;
    }
}

// Each lookup's statement, filtered by its column's term on the first line,
// runs into its target; a filter without a value empties the target.
void run_lookups(HWND form_window, int id)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || panel->lookup_count == 0)
        return;
    std::string kept = object_text(form_window, panel->request_object);
    for (int i = 0; (panel = find_panel(form_window, id)) != nullptr && i < panel->lookup_count; ++i) {
        WORD target = panel->lookup_targets[i];
        set_object_text(form_window, panel->request_object, "");
        std::string statement = text_of_handle(panel->lookup_texts[i]);
        int filter = panel->lookup_filter_columns[i];
        if (filter >= 0) {
            std::string term;
            if (build_where_term(panel, filter, &term, 0, 0) == TERM_REFUSED)
                panel->last_error = PANEL_VALUE_NOT_A_NUMBER;
            if (term.empty()) {
                api_clear(form_window, id_name(target));
                continue;
            }
            statement += "\r\n where " + column_name(panel, filter) + " " + term;
        }
        set_object_text(form_window, panel->request_object, statement);
        char request[MAX_OBJECT_NAME_LENGTH + 1] = "";
        get_object_name(form_window, object_index_of(form_window, panel->request_object), request, sizeof request);
        int session = panel->lookup_sessions[i] > 0 ? panel->lookup_sessions[i] : panel->query_session;
        execute_sql(form_window, session, NameOrId::object_id(target), request, 0);
    }
    if (panel)
        set_object_text(form_window, panel->request_object, kept);
}

void show_rows(HWND form_window, int id)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return;
    if (panel->display_mode == DISPLAY_TABLE_ROWS) {
        int rows = std::max(0, static_cast<int>(api_get_row_count(form_window, API_OBJECT_ID(panel->row_table))));
        panel->row_count = static_cast<WORD>(rows);
        panel->has_rows = rows > 0 ? 1 : 0;
        // A page already within the rows stays where it is.
        if (rows == 0 || panel->top_row == 0 || panel->top_row > rows + 1)
            panel->top_row = panel->has_rows;
    }
    {
        TabDataSeparator separator;
        panel->state |= PANEL_FILLING;
        if (panel->has_rows)
            panel->state &= static_cast<WORD>(~PANEL_CLEARED);
        compute_row_map(panel);
        fill_objects(form_window, id, separator);
        if (!(panel = find_panel(form_window, id)))
            return;
        panel->state &= static_cast<WORD>(~PANEL_FILLING);
        bool has_details = panel->detail_count > 0;
        refresh_details(form_window, id);
        if (!has_details)
            run_evaluation_procedures(form_window, nullptr);
        run_lookups(form_window, id);
    }
}

// How deep details are being refreshed: masters and details linked in a
// circle stop here.
int s_refresh_depth = 0;

} // namespace

void show_panel_rows(HWND form_window, int id) { show_rows(form_window, id); }

void refresh_details(HWND form_window, int id)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || s_refresh_depth >= MAX_DETAIL_DEPTH)
        return;
    ++s_refresh_depth;
    std::vector<DWORD> details(panel->details, panel->details + panel->detail_count);
    for (DWORD handle : details) {
        HWND detail_form = HIWORD(handle);
        int detail = static_cast<int16_t>(LOWORD(handle));
        if (!find_panel(detail_form, detail))
            continue;
        apply_before_request(detail_form, detail);
        PanelRecord* record = find_panel(detail_form, detail);
        if (!record)
            continue;
        bool shows_only = record->display_mode > 0;
        WORD session = record->query_session;
        if (shows_only || (request_panel(detail_form, detail) == 0 && session_status(detail_form, session) == 0)) {
            set_panel_top_row(detail_form, detail, PANEL_FIRST_ROW);
            show_rows(detail_form, detail);
        }
    }
    --s_refresh_depth;
}
