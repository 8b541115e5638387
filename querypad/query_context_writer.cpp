// Writing a query window to a context file (see query_context.h): the
// sections are appended to "saver" in their order, then SAVE writes it.
#include "query_context.h"
#include "query_context_names.h"

#include "builder_utilities.h"
#include "join_links.h"
#include "object_text.h"
#include "table_slots.h"

#include "native_api.h"
#include "script/script.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Room for two ints of up to 11 characters each, sign included, the blank between them and the
// ending zero: 11 + 1 + 11 + 1 = 24.
constexpr size_t KEY_SIZE = 24;

// The value as one line: a CR LF pair, or a CR or LF alone, becomes one
// blank.
std::string one_line(std::string value)
{
    std::string line;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // The LF of a pair is stepped over while c still holds the CR, so the pair gives one
        // blank: "a", CR, LF, "b" becomes "a b". A CR at the very end has no next character to
        // look at and is replaced alone.
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            ++i;
        line += c == '\r' || c == '\n' ? ' ' : c;
    }
    // A longer value could not be read back at all, so it is cut.
    if (line.size() > MAX_CONTEXT_LINE)
        line.resize(MAX_CONTEXT_LINE);
    return line;
}

// Appends the file's lines to "saver" through line(), so that the one-line rule holds for keys,
// letters and values alike. It checks no order itself: the caller must write the sections as the
// reader expects them.
class ContextWriter {
public:
    explicit ContextWriter(HWND window) : m_window(window) {}

    // One call adds one item, for an empty text too: the empty item keeps the place of an empty
    // value, and the lines after it stay in step.
    void line(const std::string& text) { api_add_item(m_window, CONTEXT_LIST, one_line(text).c_str()); }
    void section(ContextSection letter) { line(std::string(1, static_cast<char>(letter))); }
    // A key has at least three characters, as in "1 1", so the reader cannot take it for a section
    // letter. read_key accepts exactly one blank and nothing after the second number.
    void key(int row, int column)
    {
        char text[KEY_SIZE];
        std::snprintf(text, sizeof text, "%d %d", row, column);
        line(text);
    }
    // A single digit is a line of one character, like a section letter; the reader therefore takes
    // numbers by their place and not by their length.
    void number(int value) { line(std::to_string(value)); }
    void check(const char* object) { line(api_get_check(m_window, object) ? CONTEXT_YES : CONTEXT_NO); }
    // The key and text of every non-empty cell of the rows, row by row,
    // left to right.
    void cells(const char* table, int16_t first_row, int16_t last_row)
    {
        int16_t columns = api_get_column_count(m_window, table);
        char cell[SLOT_TEXT_SIZE];
        for (int16_t row = first_row; row <= last_row; ++row) {
            for (int16_t column = 1; column <= columns; ++column) {
                // An empty cell gets neither key nor value, which loses nothing, as the window is
                // reset before a file is read into it.
                if (api_get_value(m_window, table, cell, row, column) == 0)
                    continue;
                key(row, column);
                line(cell);
            }
        }
    }
    // A table without rows writes nothing, and the next section letter follows at once.
    void all_cells(const char* table) { cells(table, 1, api_get_row_count(m_window, table)); }
    // The count of the lines of the list or edit box, then each line.
    void counted_lines(const char* object)
    {
        // The count comes first because a text line may itself be a single letter: the reader
        // takes exactly that many lines without looking for a section. This needs one item per
        // row, which line() ensures.
        int16_t count = api_get_row_count(m_window, object);
        number(count);
        char text[SLOT_TEXT_SIZE];
        for (int16_t row = 1; row <= count; ++row) {
            api_get_value(m_window, object, text, row, 1);
            line(text);
        }
    }

private:
    HWND m_window;
};

void write_slots(HWND window, ContextWriter& writer)
{
    char title[SLOT_TEXT_SIZE], synonym[SLOT_TEXT_SIZE], name[SLOT_NAME_SIZE];
    for (int slot = FIRST_TABLE_SLOT; slot <= LAST_TABLE_SLOT; ++slot) {
        // A slot without a table is skipped but the others keep their numbers: tables in slots 1
        // and 3 give the blocks 1 and 3.
        if (read_slot_title(window, slot, title) <= 0)
            continue;
        writer.section(SECTION_SLOT);
        writer.number(slot);
        writer.line(title);
        read_object_text(window, slot_object_name(name, "syn%d", slot), synonym);
        // Written even when empty, since the reader always takes number, table and synonym before
        // it looks for cell keys.
        writer.line(synonym);
        writer.cells(slot_object_name(name, "table%d", slot), FIRST_CONDITION_ROW, SECOND_CONDITION_ROW);
    }
}

void write_links(HWND window, ContextWriter& writer)
{
    char button[SLOT_NAME_SIZE], text[SLOT_TEXT_SIZE];
    // Each pair is visited once with the smaller slot first: 12, 13, 14, 23, 24, 34.
    for (int a = FIRST_TABLE_SLOT; a < LAST_TABLE_SLOT; ++a) {
        for (int b = a + 1; b <= LAST_TABLE_SLOT; ++b) {
            std::snprintf(button, sizeof button, "link%d%d", a, b);
            if (api_is_hidden(window, button))
                continue;
            read_link_text(window, a, b, text);
            writer.key(a, b);
            writer.line(text);
        }
    }
}

// The order here must match read_context step by step. R, S and C each open more than one section,
// so only the place of a letter tells which section it starts.
void write_context(HWND window)
{
    ContextWriter writer(window);
    const char* results = builder_object_name(BuilderObject::ResultTable);
    writer.section(SECTION_START);
    write_slots(window, writer);
    writer.section(SECTION_LINKS);
    write_links(window, writer);
    writer.section(SECTION_RESULTS);
    writer.all_cells(results);
    writer.section(SECTION_VIEW);
    writer.line(object_text(window, VIEW_NAME));
    writer.section(SECTION_DISTINCT);
    writer.check(builder_object_name(BuilderObject::Distinct));
    writer.section(SECTION_HAVING);
    writer.line(object_text(window, builder_object_name(BuilderObject::Having)));
    writer.section(SECTION_CURRENT_CELL);
    writer.key(api_get_current_row(window, results), api_get_current_column(window, results));
    writer.section(SECTION_REQUEST);
    writer.counted_lines(builder_object_name(BuilderObject::Request));
    writer.section(SECTION_ORDER);
    writer.all_cells(ORDER_LIST);
    writer.section(SECTION_JOINS);
    writer.all_cells(builder_object_name(BuilderObject::CurrentJoins));
    writer.section(SECTION_SUBQUERIES);
    writer.counted_lines(builder_object_name(BuilderObject::SubRequest));
    writer.section(SECTION_CONDITION_EDITOR);
    writer.line(object_text(window, builder_object_name(BuilderObject::ConditionEditor)));
    writer.section(SECTION_EDITOR_SLOT);
    writer.line(object_text(window, EDITOR_SLOT));
    writer.section(SECTION_ALL);
    writer.check(ALL_CHECK);
}

} // namespace

void save_query_context(HWND window)
{
    char name[CONTEXT_NAME_SIZE] = "";
    if (!choose_context_file(window, name, FILE_DIALOG_ANY_NAME))
        return;
    begin_wait_cursor();
    // Lines are only ever appended, so what an earlier save or load left in the list would
    // otherwise stand before the opening "T".
    api_clear(window, CONTEXT_LIST);
    write_context(window);
    api_save(window, CONTEXT_LIST, name);
    end_wait_cursor();
}
