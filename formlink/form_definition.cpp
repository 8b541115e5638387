// Building the form definition: the design area's PANEL_TABLE filled from
// the current design in four sections (fields, links, layout, joins),
// each closed from the next by a "~~" row. A ".ZFD" file is this table
// saved; the form generator reads its first two sections.
#include "designer_parts.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char DEFINITION[] = "PANEL_TABLE";
constexpr char LINKS[] = "LINK_TABLE";
constexpr char PANEL_NAMES[] = "NEXT_1";
constexpr char CHOSEN_FIELDS[] = "FORM_SELFIELDS_TEMP";
constexpr char TABLE_WINDOWS[] = "HIDDEN_TABLE_FORM";
constexpr char DESCRIPTION[] = "HIDDEN_TABLE";
constexpr char REGISTERED_PANELS[] = "PANEL_CONNECTION";
constexpr char SEPARATOR[] = "~~";

enum LinkColumn : int16_t {
    LINK_SOURCE = 1,
    LINK_DESTINATION = 2,
    LINK_SOURCE_COLUMNS = 3,
    LINK_DESTINATION_COLUMNS = 4,
    LINK_RELATION = 5,
    LINK_SOURCE_ITEMS = 6,
    LINK_DESTINATION_ITEMS = 7,
    LINK_COLUMNS = 7
};
// Columns 5, 7, 8 and 9 of the column description feed columns 4 to 7 of
// a field row.
constexpr int16_t DESCRIPTION_COLUMNS[] = {5, 7, 8, 9};
// Layout rows: the rectangle, and on the first row the scroll positions.
constexpr int16_t LAYOUT_VERTICAL_SCROLL = 5;
constexpr int16_t LAYOUT_HORIZONTAL_SCROLL = 6;

enum PanelWarningMode : uint16_t { STOP_SAVE = 0, KEYS_QUESTION = 1, DUPLICATE_NAMES = 2 };
// The main form's objects at which the panel warning opens.
constexpr int16_t DUPLICATES_ANCHOR = 1;
constexpr int16_t KEYS_ANCHOR = 70;

HWND area() { return designer().design_area; }

std::string cell(const char* table, int row, int column) { return table_cell(area(), table, row, column); }
void put(const char* table, int row, int column, const std::string& text)
{
    set_cell(area(), table, row, column, text.c_str());
}
int rows_of(const char* table) { return api_get_row_count(area(), table); }

std::string table_list_cell(int row, int column)
{
    return table_cell(designer().main_form, TABLE_WINDOWS, row, column);
}

std::string panel_of_window(HWND window) { return table_list_cell(find_table_window_row(window), PANEL_NAME); }

// A panel name as section 1 stores it: less an owner and its dot.
std::string bare_panel_name(const std::string& name)
{
    size_t point = name.find('.');
    return point == std::string::npos ? name : name.substr(point + 1);
}

// A field's column name: its item text less the key mark.
std::string column_name(HWND window, int item) { return without_key_mark(field_text(window, item)); }

// The table-list row of the j-th panel: by the panel order's names when
// there are any, else the j-th row; 0 when no row carries the name.
int panel_row(int j)
{
    if (rows_of(PANEL_NAMES) == 0)
        return j;
    std::string name = cell(PANEL_NAMES, j, 1);
    for (int row = 1; row <= table_window_rows(); ++row)
        if (table_list_cell(row, PANEL_NAME) == name)
            return row;
    return 0;
}

// The joins in use, in array order; a join restored without one of its
// windows is left out, as it names no panel at that end.
template <typename Visit> void for_each_join(Visit visit)
{
    for (int i = 0; i < designer().join_capacity; ++i)
        if (const JoinRecord* join = join_at(i); join->in_use && has_both_windows(*join))
            visit(*join);
}

int link_row(const std::string& source, const std::string& destination)
{
    for (int row = 1; row <= rows_of(LINKS); ++row)
        if (cell(LINKS, row, LINK_SOURCE) == source && cell(LINKS, row, LINK_DESTINATION) == destination)
            return row;
    return 0;
}

void append_to(const char* table, int row, int column, const std::string& text)
{
    put(table, row, column, cell(table, row, column) + text + ",");
}

void build_link_table()
{
    api_clear(area(), LINKS);
    api_clear(area(), PANEL_NAMES);
    for_each_join([](const JoinRecord& join) {
        std::string source = panel_of_window(join.source_window);
        std::string destination = panel_of_window(join.destination_window);
        int row = link_row(source, destination);
        if (row == 0) {
            row = rows_of(LINKS) + 1;
            put(LINKS, row, LINK_SOURCE, source);
            put(LINKS, row, LINK_DESTINATION, destination);
            put(LINKS, row, LINK_RELATION, std::to_string(join_relation(join.source_window, join.destination_window)));
        }
        append_to(LINKS, row, LINK_SOURCE_COLUMNS, column_name(join.source_window, join.source_item));
        append_to(LINKS, row, LINK_SOURCE_ITEMS, std::to_string(join.source_item));
        append_to(LINKS, row, LINK_DESTINATION_COLUMNS, column_name(join.destination_window, join.destination_item));
        append_to(LINKS, row, LINK_DESTINATION_ITEMS, std::to_string(join.destination_item));
    });
    for (int row = 1; row <= rows_of(LINKS); ++row) {
        for (int16_t column : {LINK_SOURCE_COLUMNS, LINK_DESTINATION_COLUMNS}) {
            std::string names = cell(LINKS, row, column);
            put(LINKS, row, column, names.substr(0, names.size() - 1));
        }
    }
    order_panels();
    int count = 0;
    const HWND* order = panel_order(&count);
    for (int i = 0; i < count; ++i)
        put(PANEL_NAMES, i + 1, 1, panel_of_window(order[i]));
}

// The item numbers in a table-list row's column of the chosen fields.
std::vector<int> chosen_items(int column)
{
    std::vector<int> items;
    for (int row = 1; row <= rows_of(CHOSEN_FIELDS); ++row) {
        int item = std::atoi(cell(CHOSEN_FIELDS, row, column).c_str());
        if (item > 0)
            items.push_back(item);
    }
    return items;
}

// "1" unless the first join that ends at the field is a link's
// destination: that column is shown by its source panel.
const char* shown_flag(HWND window, int item)
{
    const char* flag = "1";
    bool decided = false;
    for_each_join([&](const JoinRecord& join) {
        if (decided)
            return;
        if (join.source_window == window && join.source_item == item)
            decided = true;
        else if (join.destination_window == window && join.destination_item == item)
            flag = "0", decided = true;
    });
    return flag;
}

// The description of the panel's fields into HIDDEN_TABLE: a registered
// panel's from its block in PANEL_CONNECTION, else the SQL table's, which
// is fetched only when another table was fetched last.
void describe_panel(int row, std::string& fetched)
{
    if (table_list_cell(row, REGISTERED) != "0" && !table_list_cell(row, REGISTERED).empty()) {
        load_registered_panel_fields(row, REGISTERED_PANELS);
        fetched.clear();
        return;
    }
    std::string table = table_list_cell(row, SQL_NAME);
    if (table == fetched)
        return;
    load_table_description(area(), DESCRIPTION, table.c_str(), designer().data_session);
    fetched = table;
}

// Appends the panel's rows: false when its chosen columns have no
// description to take their types from.
bool append_panel_rows(int list_row, std::string& fetched)
{
    HWND window = table_window_of_row(list_row);
    bool first_source = true;
    for_each_join([&](const JoinRecord& join) {
        if (first_source && join.source_window == window) {
            add_selected_field(window, join.source_item);
            first_source = false;
        }
    });
    std::string table = table_list_cell(list_row, SQL_NAME);
    std::string panel = bare_panel_name(table_list_cell(list_row, PANEL_NAME));
    std::vector<int> items = chosen_items(list_row);
    if (items.empty()) {
        int row = rows_of(DEFINITION) + 1;
        put(DEFINITION, row, FIELD_TABLE, table);
        put(DEFINITION, row, FIELD_PANEL, panel);
        return true;
    }
    describe_panel(list_row, fetched);
    if (rows_of(DESCRIPTION) == 0)
        return false;
    std::string registered = table_list_cell(list_row, REGISTERED);
    bool is_registered = !registered.empty() && registered != "0";
    std::string repeated = table_list_cell(list_row, REPEATED_ROWS);
    int key_ordinal = 0;
    int running = 0;
    for (int item : items) {
        int row = rows_of(DEFINITION) + 1;
        int description_row = is_registered ? ++running : item;
        put(DEFINITION, row, FIELD_REGISTERED, is_registered ? registered : "0");
        put(DEFINITION, row, FIELD_TABLE, table);
        put(DEFINITION, row, FIELD_REPEATED_ROWS, repeated.empty() ? "1" : repeated);
        put(DEFINITION, row, FIELD_PANEL, panel);
        put(DEFINITION, row, FIELD_COLUMN, column_name(window, item));
        for (int i = 0; i < 4; ++i)
            put(DEFINITION, row, FIELD_TYPE + i, cell(DESCRIPTION, description_row, DESCRIPTION_COLUMNS[i]));
        if (ends_with_key_mark(field_text(window, item)))
            put(DEFINITION, row, FIELD_KEY_ORDINAL, std::to_string(++key_ordinal));
        put(DEFINITION, row, FIELD_SHOWN, shown_flag(window, item));
    }
    return true;
}

// A data server that does not answer describes no table: a definition
// without its columns' types would replace the one saved before.
void tell_undescribed_table(int list_row)
{
    std::string text = "The columns of the table '" + table_list_cell(list_row, SQL_NAME) +
                       "' could not be read from the data server: the form definition is not saved.";
    designer_warning(text.c_str());
}

// A table file's cell ends at the data separator or a TAB, so the table
// list kept only the part of such a name before it, and no description or
// definition can name the table: the title of its window holds it whole.
bool tell_unkept_table_name(HWND window)
{
    char title[128] = "";
    GetWindowText(window, title, sizeof title);
    const char* mark = std::strpbrk(title, ";\t");
    if (!mark)
        return false;
    std::string text = std::string("The table name '") + title + "' holds " +
                       (*mark == ';' ? "the data separator ';'" : "a TAB") +
                       ", which a form definition cannot keep: the form definition is not saved.";
    designer_warning(text.c_str());
    return true;
}

int build_panel_rows()
{
    DesignerState& d = designer();
    if (find_duplicate_panel_names()) {
        d.dialog_mode = DUPLICATE_NAMES;
        api_modalpopup(d.main_form, DUPLICATES_ANCHOR, "PANELDEL.ZNL");
        repaint_design_area();
        return 0;
    }
    api_clear(area(), DEFINITION);
    std::string fetched;
    for (int j = 1; j <= table_window_rows(); ++j) {
        int row = panel_row(j);
        if (row != 0 && tell_unkept_table_name(table_window_of_row(row)))
            return 0;
        if (row != 0 && table_window_of_row(row) && !append_panel_rows(row, fetched)) {
            tell_undescribed_table(row);
            return 0;
        }
    }
    return 1;
}

bool lists_keyless(int count, const std::string& panel)
{
    for (int row = 1; row <= count; ++row)
        if (cell(DEFINITION, row, KEYLESS_PANELS) == panel)
            return true;
    return false;
}

// Lists the panels of section 1 without a key column in column 13 and asks
// whether to save without them: 1 to go on, 0 to stop.
int check_primary_keys()
{
    DesignerState& d = designer();
    int rows = rows_of(DEFINITION);
    int listed = 0;
    for (int i = 1; i <= rows;) {
        std::string panel = cell(DEFINITION, i, FIELD_PANEL);
        int last = i;
        bool has_key = false;
        for (; last <= rows && cell(DEFINITION, last, FIELD_PANEL) == panel; ++last)
            has_key = has_key || cell(DEFINITION, last, FIELD_KEY_ORDINAL) == "1";
        if (!has_key && !lists_keyless(listed, panel))
            put(DEFINITION, ++listed, KEYLESS_PANELS, panel);
        i = last;
    }
    if (listed == 0)
        return 1;
    d.dialog_mode = KEYS_QUESTION;
    api_modalpopup(d.main_form, KEYS_ANCHOR, "PANELDEL.ZNL");
    repaint_design_area();
    return d.dialog_mode == STOP_SAVE ? 0 : 1;
}

int append_separator()
{
    int row = rows_of(DEFINITION) + 1;
    put(DEFINITION, row, 1, SEPARATOR);
    return row;
}

void append_link_section()
{
    int separator = append_separator();
    put(DEFINITION, separator, 2, "1");
    for (int link = 1; link <= rows_of(LINKS); ++link)
        for (int column = 1; column <= LINK_COLUMNS; ++column)
            put(DEFINITION, separator + link, column, cell(LINKS, link, column));
}

void append_layout_section()
{
    int row = append_separator() + 1;
    if (table_window_rows() == 0)
        return;
    put(DEFINITION, row, LAYOUT_VERTICAL_SCROLL, std::to_string(GetScrollPos(area(), SB_VERT)));
    put(DEFINITION, row, LAYOUT_HORIZONTAL_SCROLL, std::to_string(GetScrollPos(area(), SB_HORZ)));
    for (int j = 1; j <= table_window_rows(); ++j) {
        HWND window = table_window_of_row(panel_row(j));
        if (!window)
            continue;
        RECT r{};
        GetWindowRect(window, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        for (POINT& corner : corners)
            ScreenToClient(area(), &corner);
        const LONG sides[] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        for (int i = 0; i < 4; ++i)
            put(DEFINITION, row, i + 1, std::to_string(sides[i]));
        ++row;
    }
}

void append_join_section()
{
    append_separator();
    for_each_join([](const JoinRecord& join) {
        int row = rows_of(DEFINITION) + 1;
        const std::string cells[] = {
            table_list_cell(find_table_window_row(join.source_window), SQL_NAME),
            table_list_cell(find_table_window_row(join.destination_window), SQL_NAME),
            std::to_string(join.source_item),
            std::to_string(join.destination_item),
            std::to_string(join.has_button),
            std::to_string(join.relation),
            std::string(join.label, strnlen(join.label, sizeof join.label)),
        };
        for (int i = 0; i < 7; ++i)
            put(DEFINITION, row, i + 1, cells[i]);
    });
}

} // namespace

int definition_separators(HWND area, int separators[3])
{
    int rows = api_get_row_count(area, DEFINITION);
    int found = 0;
    for (int row = 1; row <= rows && found < 3; ++row)
        if (table_cell(area, DEFINITION, row, 1) == SEPARATOR)
            separators[found++] = row;
    return found;
}

int build_form_definition()
{
    build_link_table();
    if (!designer().keys_preselected)
        select_key_fields();
    if (!build_panel_rows() || !check_primary_keys())
        return 0;
    append_link_section();
    append_layout_section();
    append_join_section();
    return 1;
}
