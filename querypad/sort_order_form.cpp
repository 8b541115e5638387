// The sort-order form "sqlorder": the result columns of the query window
// that opened it, and the sort list "order" (a row per sort key: its
// number, the result column's text, "ASC" or "DESC"). A result column
// dropped onto the list is added ascending, a row dropped onto the bin is
// taken out, a click on a direction switches it; OK moves the sorted
// result columns leftmost in the list's order and gives them their
// directions, the only sort texts left.
#include "builder_handlers.h"

#include "builder_forms.h"
#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "list_transfer.h"
#include "object_text.h"
#include "query_breaks.h"

#include "native_api.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

enum SortOrderObject : int16_t {
    OPEN_ID = 8,
    COLUMNS_ID = 1,
    ORDER_ID = 4,
    OK_ID = 6,
};

constexpr const char* COLUMNS = "table"; // row 1: the result column texts
constexpr const char* ORDER = "order";
constexpr const char* BIN = "bin";
constexpr int16_t NUMBER_COLUMN = 1;
constexpr int16_t TEXT_COLUMN = 2;
constexpr int16_t DIRECTION_COLUMN = 3;
constexpr WORD DROPPED = 32;
constexpr const char* ASCENDING = "ASC";
constexpr const char* DESCENDING = "DESC";

const char* results() { return builder_object_name(BuilderObject::ResultTable); }

// The rows of the sort list, renumbered 1, 2, ... from the top.
void number_sort_keys(HWND window)
{
    int16_t rows = api_get_row_count(window, ORDER);
    for (int16_t row = 1; row <= rows; ++row)
        api_set_value(window, ORDER, std::to_string(row).c_str(), row, NUMBER_COLUMN);
}

// A new last row for the column text, unless the list holds it already.
void add_sort_key(HWND window, const std::string& text, const char* direction)
{
    if (text.empty() || api_find_in_column(window, ORDER, text.c_str(), TEXT_COLUMN, 1) > 0)
        return;
    int16_t row = static_cast<int16_t>(api_get_row_count(window, ORDER) + 1);
    api_add_item(window, ORDER, std::to_string(row).c_str());
    api_set_value(window, ORDER, text.c_str(), row, TEXT_COLUMN);
    api_set_value(window, ORDER, direction, row, DIRECTION_COLUMN);
}

void fill(HWND window)
{
    HWND query = take_popup_caller(BuilderForm::SortOrder, window);
    if (!query)
        return;
    normalise_sort_texts(query);
    int16_t columns = api_get_column_count(query, results());
    for (int16_t column = 1; column <= columns; ++column) {
        api_add_column(window, COLUMNS, "");
        std::string text = cell_text(query, results(), RESULT_EXPRESSION_ROW, column);
        api_set_value(window, COLUMNS, text.c_str(), RESULT_EXPRESSION_ROW, column);
        fit_column_width(window, COLUMNS, column);
        std::string direction = cell_text(query, results(), RESULT_SORT_ROW, column);
        if (!direction.empty())
            add_sort_key(window, text, direction.c_str());
    }
    fit_column_width(window, ORDER, TEXT_COLUMN);
}

void on_sort_list(HWND window, WORD event, const char* first)
{
    int16_t row = api_get_current_row(window, ORDER);
    if (event == DROPPED && first && std::strcmp(first, BIN) == 0) {
        if (row >= 1 && api_delete_item(window, ORDER, row))
            number_sort_keys(window);
        return;
    }
    if (row < 1 || api_get_current_column(window, ORDER) != DIRECTION_COLUMN)
        return;
    bool is_ascending = cell_text(window, ORDER, row, DIRECTION_COLUMN).rfind('A', 0) == 0;
    api_set_value(window, ORDER, is_ascending ? DESCENDING : ASCENDING, row, DIRECTION_COLUMN);
}

void apply(HWND window)
{
    HWND query = handler_caller(BuilderForm::SortOrder);
    if (query) {
        begin_wait_cursor();
        int16_t keys = api_get_row_count(window, ORDER);
        int16_t columns = api_get_column_count(query, results());
        std::vector<std::string> directions(static_cast<size_t>(columns) + 1);
        for (int16_t key = 1; key <= keys && key <= columns; ++key) {
            std::string text = cell_text(window, ORDER, key, TEXT_COLUMN);
            int16_t from = api_find_in_row(query, results(), text.c_str(), RESULT_EXPRESSION_ROW, 1);
            if (from < 1)
                continue;
            if (from != key) {
                move_table_column(query, results(), from, key);
                fit_column_width(query, results(), key);
            }
            directions[static_cast<size_t>(key)] = cell_text(window, ORDER, key, DIRECTION_COLUMN);
        }
        for (int16_t column = 1; column <= columns; ++column)
            api_set_value(query, results(), directions[static_cast<size_t>(column)].c_str(), RESULT_SORT_ROW, column);
        end_wait_cursor();
    }
    api_close(window);
}

} // namespace

void handle_sort_order(HWND window, int16_t id, WORD event, const char* first)
{
    keep_handler_window(BuilderForm::SortOrder, window);
    switch (id) {
    case OPEN_ID: fill(window); return;
    case COLUMNS_ID:
        if (event == DROPPED && first && std::strcmp(first, ORDER) == 0) {
            int16_t column = api_get_current_column(window, COLUMNS);
            if (column >= 1) {
                add_sort_key(window, cell_text(window, COLUMNS, RESULT_EXPRESSION_ROW, column), ASCENDING);
                // The list was sized when the form opened, to the keys it had.
                fit_column_width(window, ORDER, TEXT_COLUMN);
            }
        }
        return;
    case ORDER_ID: on_sort_list(window, event, first); return;
    case OK_ID: apply(window); return;
    }
}
