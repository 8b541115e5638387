// Taking the query's sort texts and break rows over into a report grid: the
// layout of the report form and the aggregate grid of the report aggregates
// form both call it "table", with row 1 the column titles and rows 2 on the
// break rows.
#include "query_breaks.h"

#include "list_transfer.h"
#include "report_layout.h"

#include "native_api.h"

#include <string>

namespace {

constexpr const char* RESULT_TABLE = "resultable";
constexpr const char* REPORT_GRID = "table";
constexpr size_t CELL_SIZE = 256;
// A break row r of "resultable" stands in row r - 2 of the report grid.
constexpr int16_t BREAK_ROW_SHIFT = RESULT_FIRST_BREAK_ROW - (TITLE_ROW + 1);

std::string result_cell(HWND query, int16_t row, int16_t column)
{
    char text[CELL_SIZE] = "";
    api_get_value(query, RESULT_TABLE, text, row, column);
    return text;
}

} // namespace

int16_t count_sort_texts(HWND query)
{
    int16_t columns = api_get_column_count(query, RESULT_TABLE);
    int16_t sorted = 0;
    for (int16_t column = 1; column <= columns; ++column) {
        if (!result_cell(query, RESULT_SORT_ROW, column).empty())
            ++sorted;
    }
    return sorted;
}

void normalise_sort_texts(HWND query)
{
    if (!query)
        return;
    int16_t columns = api_get_column_count(query, RESULT_TABLE);
    bool in_first_run = false, after_first_run = false;
    for (int16_t column = 1; column <= columns; ++column) {
        bool is_sorted = !result_cell(query, RESULT_SORT_ROW, column).empty();
        if (after_first_run) {
            if (is_sorted)
                api_set_value(query, RESULT_TABLE, "", RESULT_SORT_ROW, column);
        } else if (is_sorted) {
            in_first_run = true;
        } else if (in_first_run) {
            after_first_run = true;
        }
    }
}

void copy_query_breaks(HWND query, HWND target, bool fit_columns)
{
    if (!query || !target)
        return;
    normalise_sort_texts(query);
    int16_t rows = api_get_row_count(query, RESULT_TABLE);
    for (int16_t row = RESULT_FIRST_BREAK_ROW; row <= rows; ++row)
        copy_row(query, RESULT_TABLE, target, REPORT_GRID, row, static_cast<int16_t>(row - BREAK_ROW_SHIFT),
                 fit_columns);
    // Sorted columns stand leftmost: break row j breaks on the j-th.
    int16_t sorted = count_sort_texts(query);
    for (int16_t j = 1; j <= sorted; ++j) {
        auto break_row = static_cast<int16_t>(TITLE_ROW + j);
        std::string marked = ">> " + result_cell(query, static_cast<int16_t>(break_row + BREAK_ROW_SHIFT), j);
        api_set_value(target, REPORT_GRID, marked.c_str(), break_row, j);
    }
}
