// Copies of cells, lines, rows and whole tables between objects, one read
// and one write through the C API for every cell, in row and column order.
#include "list_transfer.h"

#include "list_fields.h"
#include "object_text.h"

#include "native_api.h"

namespace {

// Copies cell text between objects of two windows, or within one, through a buffer of 256 bytes.
// Rows, whole tables and moved columns are all built on copy_cell, while lists are split from the
// source's full text and added line by line. The copying functions that take two windows return 0
// without touching anything when either window is 0. Column and row counts come from the source,
// so the target follows its shape.
constexpr size_t CELL_SIZE = 256;
constexpr int16_t TITLE_ROW = 0;

bool both(HWND a, HWND b) { return a != 0 && b != 0; }

} // namespace

int16_t copy_cell(HWND source_window, const char* source, int16_t source_row, int16_t source_column,
                  HWND target_window, const char* target, int16_t target_row, int16_t target_column)
{
    if (!both(source_window, target_window))
        return 0;
    char cell[CELL_SIZE];
    read_list_field(source_window, source, source_row, source_column, cell);
    return api_set_value(target_window, target, cell, target_row, target_column);
}

int16_t copy_value_to_display(HWND source_window, const char* source, int16_t row, int16_t column,
                              HWND target_window, const char* target)
{
    if (!both(source_window, target_window))
        return 0;
    char cell[CELL_SIZE];
    read_list_field(source_window, source, row, column, cell);
    return api_display(target_window, target, cell);
}

int16_t copy_title(HWND source_window, const char* source, HWND target_window, const char* target)
{
    // The text comes from row 1, column 1, not from title row 0.
    return copy_value_to_display(source_window, source, 1, 1, target_window, target);
}

int16_t copy_list_lines(HWND source_window, const char* source, HWND target_window, const char* target,
                        int16_t mode)
{
    if (!both(source_window, target_window))
        return 0;
    // The target is cleared before the source is read, so in this mode the two must be different
    // objects. An empty source still leaves the target cleared.
    if (mode == REPLACE_LIST)
        api_clear(target_window, target);
    std::string text = object_text(source_window, source);
    int16_t lines = 0;
    // "A\r\n\r\nB" gives three items, the middle one empty, while "A\r\n" gives one: a line end
    // that closes the text starts no further line.
    for (size_t start = 0; start < text.size(); ++lines) {
        size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        api_add_item(target_window, target, line.c_str());
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

int16_t copy_row(HWND source_window, const char* source, HWND target_window, const char* target,
                 int16_t source_row, int16_t target_row, bool fit)
{
    if (!both(source_window, target_window))
        return 0;
    // A row past the source's end copies nothing, and the result is then the row number asked for,
    // not a column count.
    if (api_get_row_count(source_window, source) < source_row)
        return source_row;
    int16_t columns = api_get_column_count(source_window, source);
    for (int16_t column = 1; column <= columns; ++column) {
        copy_cell(source_window, source, source_row, column, target_window, target, target_row, column);
        if (fit)
            fit_column_width(target_window, target, column);
    }
    return columns;
}

int16_t copy_table(HWND source_window, const char* source, HWND target_window, const char* target, bool fit)
{
    if (!both(source_window, target_window))
        return 0;
    // Clearing comes before any reading, so a table cannot be copied onto itself.
    api_clear(target_window, target);
    int16_t columns = api_get_column_count(source_window, source);
    char title[CELL_SIZE];
    for (int16_t column = 1; column <= columns; ++column) {
        // Titles stand in row 0, which the row loop below, starting at 1, does not reach. With fit
        // set, the width follows the title alone, not the cells.
        api_get_value(source_window, source, title, TITLE_ROW, column);
        api_set_value(target_window, target, title, TITLE_ROW, column);
        if (fit)
            size_column_to_text(target_window, target, column, title);
    }
    int16_t rows = api_get_row_count(source_window, source);
    for (int16_t row = 1; row <= rows; ++row) {
        for (int16_t column = 1; column <= columns; ++column)
            copy_cell(source_window, source, row, column, target_window, target, row, column);
    }
    return rows;
}

int16_t delete_all_columns(HWND window, const char* table)
{
    if (!window)
        return 0;
    int16_t columns = api_get_column_count(window, table);
    // Deletes column 1 each time because the remaining columns move down by one; the count is
    // taken beforehand, as it shrinks with each deletion.
    for (int16_t n = 0; n < columns; ++n)
        api_delete_column(window, table, 1);
    return columns;
}

int16_t move_table_column(HWND window, const char* table, int16_t from, int16_t to)
{
    int16_t columns = api_get_column_count(window, table);
    if (!window || from == to || from < 1 || to < 1 || from > columns || to > columns)
        return 0;
    // The new column stands at `to` once the old one, which it comes before
    // or after, is deleted.
    auto inserted = static_cast<int16_t>(from < to ? to + 1 : to);
    // Inserting works only before an existing column, so a move to the last place appends instead:
    // with 5 columns, from 2 to 5 gives inserted 6.
    bool is_added = inserted > columns ? api_add_column(window, table, "") != 0
                                       : api_insert_column(window, table, "", inserted) != 0;
    // Nothing has been copied or deleted yet, so the old column is still in its place.
    if (!is_added)
        return 0;
    // An insertion at or before the old column pushes it one to the right. From 4 to 2, the new
    // column is 2 and the old one 5; from 2 to 4, the new one is 5 and the old one stays 2.
    auto old = static_cast<int16_t>(from < inserted ? from : from + 1);
    int16_t rows = api_get_row_count(window, table);
    for (int16_t row = 1; row <= rows; ++row)
        copy_cell(window, table, row, old, window, table, row, inserted);
    // Deleted last, since the loop reads from it. In the move from 2 to 4 this shifts the new
    // column from 5 to 4, the place asked for.
    api_delete_column(window, table, old);
    return 1;
}
