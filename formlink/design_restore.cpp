// Restoring a design from the form definition in the design area's
// PANEL_TABLE, on a design cleared before: the scroll position, one table
// window per panel of section 1 at its rectangle of section 3, the joins of
// section 4 with their link buttons, the chosen fields and the key marks.
//
// The sections end at separator rows ("~~" in column 1); a definition
// without its three separators is refused before anything is opened, so
// no section is ever read past its end. Section 4 names SQL tables, not
// panels: a join goes to the first table window of its table, and a join
// whose table has no window keeps window 0 at that end (never drawn,
// moved or written again).
//
// A stale or damaged definition opens as far as it can: a table the data
// server no longer has, a column its table no longer has, a join onto no
// table window or onto no field of one (such a join is left out), or a
// window place that is no 16-bit coordinate (the window goes where a new
// one would). Each such finding is listed in one warning, and the restore
// answers 0, so that the design is not saved back over its definition
// with the parts that did not open.
#include "designer_parts.h"

#include "win/kernel_text.h"
#include "win/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char DEFINITION[] = "PANEL_TABLE";
constexpr char TABLE_WINDOWS[] = "HIDDEN_TABLE_FORM";
constexpr char DESCRIPTION[] = "HIDDEN_TABLE";
constexpr int16_t TABLE_ANCHOR = 9;
constexpr int16_t COLUMN_NAMES = 4;

// Layout rows: the rectangle, and on the first row the scroll positions.
enum LayoutColumn : int16_t { LAYOUT_LEFT = 1, LAYOUT_TOP, LAYOUT_RIGHT, LAYOUT_BOTTOM, VERTICAL_SCROLL, HORIZONTAL_SCROLL };
enum JoinColumn : int16_t {
    JOIN_SOURCE_TABLE = 1,
    JOIN_DESTINATION_TABLE,
    JOIN_SOURCE_ITEM,
    JOIN_DESTINATION_ITEM,
    JOIN_HAS_BUTTON,
    JOIN_RELATION,
    JOIN_LABEL
};

// The findings of the restore that runs, told once it ends.
std::vector<std::string> s_findings;
// The lines a warning lists, the rest counted.
constexpr size_t LISTED_FINDINGS = 8;

HWND area() { return designer().design_area; }
std::string cell(int row, int column) { return table_cell(area(), DEFINITION, row, column); }

// A cell as a decimal number that fits a 16-bit window coordinate: false
// for an empty cell, another text or a number out of that range.
bool coordinate(int row, int column, int* value)
{
    std::string text = cell(row, column);
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || parsed < INT16_MIN || parsed > INT16_MAX)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

// A cell as a number, 0 when it is none (as a 16-bit coordinate).
int number(int row, int column)
{
    int value = 0;
    return coordinate(row, column, &value) ? value : 0;
}

void add_finding(const std::string& text)
{
    if (std::find(s_findings.begin(), s_findings.end(), text) == s_findings.end())
        s_findings.push_back(text);
}

int field_count(HWND window) { return static_cast<int>(SendMessage(control_of(window, "ID_LIST"), LB_GETCOUNT, 0, 0)); }

// The rows of the three separators, and the row count of the definition.
struct Sections {
    int first = 0;
    int second = 0;
    int third = 0;
    int rows = 0;
};

bool find_sections(Sections* sections)
{
    sections->rows = api_get_row_count(area(), DEFINITION);
    int ends[3] = {};
    bool is_whole = definition_separators(area(), ends) == 3;
    sections->first = ends[0];
    sections->second = ends[1];
    sections->third = ends[2];
    return is_whole;
}

void scroll(UINT message, WORD code, int position)
{
    SendMessage(area(), message, code, MAKELONG(static_cast<WORD>(position), 0));
}

// To the top and left, then to the positions of the first layout row.
void restore_scroll_position(const Sections& sections)
{
    scroll(WM_VSCROLL, SB_TOP, 0);
    scroll(WM_HSCROLL, SB_THUMBPOSITION, 0);
    int layout = sections.second + 1;
    scroll(WM_VSCROLL, SB_THUMBPOSITION, std::max(0, number(layout, VERTICAL_SCROLL)));
    scroll(WM_HSCROLL, SB_THUMBPOSITION, std::max(0, number(layout, HORIZONTAL_SCROLL)));
}

// The window at its layout row's rectangle; without a usable one, where a
// table window opened from the table list would go.
void place_restored_window(HWND window, const std::string& table, const Sections& sections, int layout_row)
{
    if (layout_row < sections.third) {
        int sides[4] = {};
        bool is_number = true;
        for (int16_t column = LAYOUT_LEFT; column <= LAYOUT_BOTTOM; ++column)
            is_number = coordinate(layout_row, column, &sides[column - LAYOUT_LEFT]) && is_number;
        int width = sides[2] - sides[0], height = sides[3] - sides[1];
        if (is_number && width > 0 && height > 0) {
            MoveWindow(window, sides[0], sides[1], width, height, TRUE);
            return;
        }
        add_finding("the place of the table window of '" + table + "' is damaged");
    }
    if (designer().opened_since_clear == 0)
        designer().placement = PlacementCursor{};
    place_table_window(window);
}

// The table window of one panel, whose first field row is `row`: listed
// in row `list_row` of the table list, with its table's fields; false when
// the window could not open (nothing is listed then).
bool restore_table_window(int row, int list_row, const Sections& sections)
{
    DesignerState& d = designer();
    std::string table = cell(row, FIELD_TABLE);
    HWND window = open_design_area_form(TABLE_ANCHOR, "LISTWND.ZNL");
    if (!window) {
        add_finding("the table window of '" + table + "' could not be opened");
        return false;
    }
    auto list_cell = [list_row](int16_t column, const std::string& text) {
        set_cell(designer().main_form, TABLE_WINDOWS, list_row, column, text.c_str());
    };
    list_cell(PANEL_NAME, cell(row, FIELD_PANEL));
    list_cell(REPEATED_ROWS, cell(row, FIELD_REPEATED_ROWS));
    list_cell(REGISTERED, cell(row, FIELD_REGISTERED));
    d.last_table_window = window;
    place_restored_window(window, table, sections, sections.second + list_row);
    load_table_description(area(), DESCRIPTION, table.c_str(), d.data_session);
    fill_list_from_column(window, "ID_LIST", area(), DESCRIPTION, COLUMN_NAMES);
    if (field_count(window) == 0)
        add_finding("the data server has no table '" + table + "'");
    ++d.opened_since_clear;
    api_settitle(window, table.c_str());
    list_cell(SQL_NAME, table);
    list_cell(WINDOW, std::to_string(static_cast<unsigned>(window)));
    list_cell(IN_USE, "1");
    // The fields now come from the SQL table, whatever the panel was
    // registered as, so the restored design carries no registered panel.
    list_cell(REGISTERED, "0");
    handle_posted_form_events(window);
    return true;
}

// Section 1: a new panel, and its window, wherever the panel name or the
// table changes from the row before.
void restore_table_windows(const Sections& sections)
{
    std::string panel, table;
    int list_row = 0;
    for (int row = 1; row < sections.first; ++row) {
        std::string next_panel = cell(row, FIELD_PANEL), next_table = cell(row, FIELD_TABLE);
        if (row > 1 && next_panel == panel && next_table == table)
            continue;
        panel = next_panel;
        table = next_table;
        // The chosen fields and the panel order hold this many tables.
        if (list_row == MAX_TABLE_WINDOWS) {
            add_finding("a design holds at most 80 tables: the panels from '" + panel + "' on are not opened");
            return;
        }
        if (restore_table_window(row, list_row + 1, sections))
            ++list_row;
    }
}

// The first table window of an SQL table, 0 when the design has none.
HWND window_of_table(const std::string& table)
{
    for (int row = 1; row <= table_window_rows(); ++row)
        if (table_cell(designer().main_form, TABLE_WINDOWS, row, SQL_NAME) == table)
            return table_window_of_row(row);
    return 0;
}

// One end of a join row: its table's window (0 when the design has none)
// and its item; false when the item is no field of that window.
bool join_end(int row, int16_t table_column, int16_t item_column, HWND* window, WORD* item)
{
    std::string table = cell(row, table_column);
    *window = window_of_table(table);
    if (!*window) {
        add_finding("a join names the table '" + table + "', which has no table window");
        *item = static_cast<WORD>(number(row, item_column));
        return true;
    }
    int fields = field_count(*window);
    int value = number(row, item_column);
    if (value < 1 || value > fields) {
        if (fields > 0)
            add_finding("a join names field '" + cell(row, item_column) + "' of '" + table + "', which has " +
                        std::to_string(fields) + " fields");
        return false;
    }
    *item = static_cast<WORD>(value);
    return true;
}

// Section 4 into join records 0, 1, 2 ...: false when a row without a
// source table ended the walk (or the array could not grow, which closes
// the main form). A join onto no field stays out of use.
bool restore_joins(const Sections& sections)
{
    int index = 0;
    for (int row = sections.third + 1; row <= sections.rows; ++row, ++index) {
        if (cell(row, JOIN_SOURCE_TABLE).empty()) {
            add_finding("a join names no source table: it and the joins after it are not opened");
            return false;
        }
        if (index >= designer().join_capacity && !grow_join_array(JOIN_GROWTH))
            return false;
        JoinRecord* join = join_at(index);
        *join = JoinRecord{};
        HWND source = 0, destination = 0;
        WORD source_item = 0, destination_item = 0;
        if (!join_end(row, JOIN_SOURCE_TABLE, JOIN_SOURCE_ITEM, &source, &source_item) ||
            !join_end(row, JOIN_DESTINATION_TABLE, JOIN_DESTINATION_ITEM, &destination, &destination_item))
            continue;
        join->in_use = 1;
        join->source_window = source;
        join->source_item = source_item;
        join->destination_window = destination;
        join->destination_item = destination_item;
        join->has_button = number(row, JOIN_HAS_BUTTON) != 0 ? 1 : 0;
        join->relation = static_cast<WORD>(number(row, JOIN_RELATION));
        lstrcpyn(join->label, cell(row, JOIN_LABEL).c_str(), sizeof join->label);
    }
    return true;
}

void open_link_buttons()
{
    for (int i = 0; i < designer().join_capacity; ++i) {
        JoinRecord* join = join_at(i);
        if (!join->in_use || !join->has_button || !has_both_windows(*join))
            continue;
        join->button_window = open_design_area_form(LINK_ANCHOR, "BUTWND.ZNL");
        handle_posted_form_events(join->button_window);
    }
}

// Every column of section 1 that its table's window lacks (a table
// without fields is told once, as missing).
void find_missing_columns(const Sections& sections)
{
    for (int row = 1; row < sections.first; ++row) {
        std::string table = cell(row, FIELD_TABLE), name = cell(row, FIELD_COLUMN);
        HWND window = window_of_table(table);
        if (name.empty() || !window || field_count(window) == 0)
            continue;
        if (field_item(window, name) == 0 && field_item(window, name + KEY_MARK_SUFFIX) == 0)
            add_finding("the table '" + table + "' has no column '" + name + "'");
    }
}

// The findings in one warning: false when there were none.
bool tell_findings()
{
    if (s_findings.empty())
        return false;
    std::string text = "'" + std::string(designer().design_name) + "' could not be opened whole:\r";
    for (size_t i = 0; i < s_findings.size() && i < LISTED_FINDINGS; ++i)
        text += "\r- " + s_findings[i];
    if (s_findings.size() > LISTED_FINDINGS)
        text += "\r- and " + std::to_string(s_findings.size() - LISTED_FINDINGS) + " more";
    text += "\r\rSave asks for a new name, which keeps the definition as it is.";
    designer_warning(text.c_str());
    s_findings.clear();
    return true;
}

// Every key field of section 1 shown with its mark again, and selected.
void mark_key_fields(const Sections& sections)
{
    for (int row = 1; row < sections.first; ++row) {
        if (number(row, FIELD_KEY_ORDINAL) == 0)
            continue;
        HWND window = window_of_table(cell(row, FIELD_TABLE));
        std::string name = cell(row, FIELD_COLUMN);
        int item = window ? field_item(window, name) : 0;
        if (item == 0)
            continue;
        HWND list = control_of(window, "ID_LIST");
        std::string marked = name + KEY_MARK_SUFFIX;
        SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(item - 1), 0);
        SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(item - 1), pointer_to_lparam(marked.c_str()));
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(item - 1), 0);
    }
}

void refuse_definition()
{
    char text[DESIGN_NAME_SIZE + 80];
    std::snprintf(text, sizeof text, "'%s' is not a form definition: its section separators are missing!",
                  designer().design_name);
    designer_warning(text);
    api_clear(area(), DEFINITION);
}

} // namespace

int restore_design()
{
    Sections sections;
    if (!find_sections(&sections)) {
        refuse_definition();
        return 0;
    }
    s_findings.clear();
    restore_scroll_position(sections);
    restore_table_windows(sections);
    find_missing_columns(sections);
    if (!restore_joins(sections)) {
        tell_findings();
        return 0;
    }
    open_link_buttons();
    designer().keys_preselected = 1;
    mark_link_fields();
    mark_key_fields(sections);
    repaint_design_area();
    return tell_findings() ? 0 : 1;
}
