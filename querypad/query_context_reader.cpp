// Reading a context file into a query window (see query_context.h): its
// lines go into "saver", and the sections are restored in their order. Any
// line that is not what its place asks for ends the reading there; what
// was restored until then stays.
#include "query_context.h"
#include "query_context_names.h"

#include "builder_utilities.h"
#include "join_links.h"
#include "list_transfer.h"
#include "object_text.h"
#include "query_window.h"
#include "result_grid.h"
#include "select_generator.h"
#include "table_slots.h"

#include "forms/forms.h"
#include "native_api.h"
#include "script/script.h"
#include "shell/shell.h"

#include "win/kernel_memory.h"
#include "win/user.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// What a query window's condition editor keeps of its caller.
constexpr char EDITOR_CALLER[] = "caller";

// The number the whole text reads as, within 0 to 32767; false for any
// other text.
bool read_number(const char*& text, int& number)
{
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno || value > INT16_MAX)
        return false;
    number = static_cast<int>(value);
    text = end;
    return true;
}

// Where the cells of a section may go. The window's own tables are empty
// after the reset and grow to each cell; a slot's grid has its table's
// columns from the catalog, and a condition of a column the table no longer
// has is left out rather than put under a column without a name. A cell
// outside its range is left out and the reading goes on.
enum class CellRange { Grows, ConditionCells };
// A window's own table grows to at most this row and column: no window
// holds that many result columns, compute rows or joins, and a damaged key
// must not make a table of thousands of rows.
constexpr int MAX_GROWN_CELL = 255;

bool read_count(const char* text, int& count) { return read_number(text, count) && *text == '\0'; }

// A key "row column": two numbers and one blank between them.
bool read_key(const char* text, int& row, int& column)
{
    return read_number(text, row) && *text++ == ' ' && read_number(text, column) && *text == '\0';
}

class ContextReader {
public:
    ContextReader(HWND window, int line_count) : m_window(window), m_count(line_count) {}

    char next() { return next_context_line(m_window, m_buffer, m_line, m_count); }
    const char* text() const { return m_buffer; }
    // The next line is that section letter.
    bool expect(ContextSection letter) { return next() == letter; }
    // A value line; false at the end of the file.
    bool value() { return next() != CONTEXT_END; }
    // A line of one value unless the section letter that follows comes at
    // once: the value is given to `take`, and true when the letter came.
    template <typename Take>
    bool optional_value(ContextSection following, Take take)
    {
        char line = next();
        if (line == following)
            return true;
        if (line == CONTEXT_END)
            return false;
        take(m_buffer);
        return expect(following);
    }
    // Key and value pairs into the cells of the table until one of the
    // two section letters comes (answered; 0 when the reading stops).
    char cells(const char* table, CellRange range, ContextSection until, ContextSection or_until)
    {
        for (;;) {
            char line = next();
            if (line == until || line == or_until)
                return line;
            int row = 0, column = 0;
            if (line != CONTEXT_VALUE || !read_key(m_buffer, row, column) || !value())
                return 0;
            set_table_cell(table, range, row, column, m_buffer);
        }
    }
    bool cells(const char* table, ContextSection until) { return cells(table, CellRange::Grows, until, until) != 0; }
    // A count line, then that many lines appended to the object.
    bool counted_lines(const char* object)
    {
        int count = 0;
        if (!value() || !read_count(m_buffer, count))
            return false;
        for (int n = 0; n < count; ++n) {
            if (!value())
                return false;
            api_add_item(m_window, object, m_buffer);
        }
        return true;
    }

private:
    void set_table_cell(const char* table, CellRange range, int row, int column, const char* text)
    {
        switch (range) {
        case CellRange::Grows:
            if (row > MAX_GROWN_CELL || column > MAX_GROWN_CELL)
                return;
            while (api_get_column_count(m_window, table) < column)
                api_add_column(m_window, table, "");
            while (api_get_row_count(m_window, table) < row)
                api_add_item(m_window, table, "");
            break;
        case CellRange::ConditionCells:
            if (row < FIRST_CONDITION_ROW || row > SECOND_CONDITION_ROW || column < 1 ||
                column > api_get_column_count(m_window, table))
                return;
            break;
        }
        api_set_value(m_window, table, text, static_cast<int16_t>(row), static_cast<int16_t>(column));
    }

    HWND m_window;
    int m_count;
    int m_line = 0;
    char m_buffer[SLOT_TEXT_SIZE] = "";
};

// Slot blocks while "#" comes; the letter that ended them (0: stop).
char read_slots(HWND window, ContextReader& reader)
{
    char line = reader.next();
    char table[SLOT_TEXT_SIZE], name[SLOT_NAME_SIZE];
    while (line == SECTION_SLOT) {
        int slot = 0;
        if (!reader.value() || !read_count(reader.text(), slot) || slot < FIRST_TABLE_SLOT || slot > LAST_TABLE_SLOT)
            return 0;
        if (!reader.value())
            return 0;
        std::strcpy(table, reader.text());
        if (!reader.value())
            return 0;
        fill_table_slot(window, table, slot, builder_object_name(BuilderObject::TableColumns), 1);
        if (reader.text()[0]) {
            // The alias is shown and hidden with the synonym.
            set_object_text(window, slot_object_name(name, "syn%d", slot), reader.text());
            api_show(window, name);
            api_show(window, slot_object_name(name, "alias%d", slot));
        }
        set_object_shown(window, builder_object_name(BuilderObject::Information), true);
        set_object_shown(window, builder_object_name(BuilderObject::Editor), true);
        line = reader.cells(slot_object_name(name, "table%d", slot), CellRange::ConditionCells, SECTION_SLOT,
                            SECTION_LINKS);
    }
    return line;
}

bool read_links(HWND window, ContextReader& reader)
{
    for (;;) {
        char line = reader.next();
        if (line == SECTION_RESULTS)
            return true;
        int a = 0, b = 0;
        if (line != CONTEXT_VALUE || !read_key(reader.text(), a, b) || !reader.value())
            return false;
        restore_link(window, a, b, reader.text());
    }
}

void fit_every_column(HWND window, const char* table)
{
    for (int16_t column = api_get_column_count(window, table); column >= 1; --column)
        fit_column_width(window, table, column);
}

bool read_check(HWND window, ContextReader& reader, const char* check)
{
    if (!reader.value())
        return false;
    if (std::strcmp(reader.text(), CONTEXT_YES) == 0)
        api_setcheck(window, check, "");
    else if (std::strcmp(reader.text(), CONTEXT_NO) != 0)
        return false;
    return true;
}

// The condition editor's window comes back only when it is still open for
// this window: any other number would pass for an open editor, so that the
// window could never open its own, and would have the slots' conditions
// sent to whatever window holds that handle now.
void restore_condition_editor(HWND window, const char* text)
{
    HWND editor = static_cast<HWND>(std::strtoul(text, nullptr, 10));
    if (editor && IsWindow(editor) && object_number(editor, EDITOR_CALLER) == window)
        api_display(window, builder_object_name(BuilderObject::ConditionEditor), text);
}

void read_context(HWND window, ContextReader& reader)
{
    const char* results = builder_object_name(BuilderObject::ResultTable);
    if (!reader.expect(SECTION_START) || read_slots(window, reader) != SECTION_LINKS || !read_links(window, reader))
        return;
    bool results_read = reader.cells(results, SECTION_VIEW);
    fit_every_column(window, results);
    if (!results_read)
        return;
    auto set_text = [&](const char* object) { return [=](const char* text) { set_object_text(window, object, text); }; };
    if (!reader.optional_value(SECTION_DISTINCT, set_text(VIEW_NAME)) ||
        !read_check(window, reader, builder_object_name(BuilderObject::Distinct)) || !reader.expect(SECTION_HAVING) ||
        !reader.optional_value(SECTION_CURRENT_CELL, set_text(builder_object_name(BuilderObject::Having))))
        return;
    int row = 0, column = 0;
    if (!reader.value() || !read_key(reader.text(), row, column))
        return;
    api_set_position(window, results, static_cast<int16_t>(row), static_cast<int16_t>(column));
    show_result_cell_state(window);
    const char* request = builder_object_name(BuilderObject::Request);
    bool request_read = reader.expect(SECTION_REQUEST) && reader.counted_lines(request);
    show_request_from_start(window);
    if (!request_read || !reader.expect(SECTION_ORDER) || !reader.cells(ORDER_LIST, SECTION_JOINS) ||
        !reader.cells(builder_object_name(BuilderObject::CurrentJoins), SECTION_SUBQUERIES) ||
        !reader.counted_lines(builder_object_name(BuilderObject::SubRequest)) ||
        !reader.expect(SECTION_CONDITION_EDITOR) ||
        !reader.optional_value(SECTION_EDITOR_SLOT, [&](const char* text) { restore_condition_editor(window, text); }) ||
        !reader.optional_value(SECTION_ALL, [&](const char* text) { api_display(window, EDITOR_SLOT, text); }))
        return;
    read_check(window, reader, ALL_CHECK);
}

// The file's lines as items of "saver", each cut to what an item holds.
// Empty lines stay items: an empty value is a line of its own, and the
// runtime's LOAD, which skips empty lines, would throw every later key and
// value off by one. Lines end with CR LF, CR or LF.
void load_context_lines(HWND window, const char* name)
{
    api_clear(window, CONTEXT_LIST);
    HGLOBAL file = load_text_file(name);
    if (!file)
        return;
    std::string text = text_of_handle(file);
    GlobalFree(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        api_add_item(window, CONTEXT_LIST, text.substr(start, std::min(end - start, MAX_CONTEXT_LINE)).c_str());
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

} // namespace

char next_context_line(HWND window, char* buffer, int& line, int line_count)
{
    buffer[0] = '\0';
    if (++line > line_count)
        return CONTEXT_END;
    api_get_value(window, CONTEXT_LIST, buffer, static_cast<int16_t>(line), 1);
    return std::strlen(buffer) == 1 ? buffer[0] : CONTEXT_VALUE;
}

void load_query_context(HWND window)
{
    char name[CONTEXT_NAME_SIZE] = "";
    if (!choose_context_file(window, name, FILE_DIALOG_MUST_OPEN))
        return;
    new_query(window);
    load_context_lines(window, name);
    ContextReader reader(window, api_get_row_count(window, CONTEXT_LIST));
    read_context(window, reader);
}
