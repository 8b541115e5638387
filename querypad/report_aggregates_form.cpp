// The aggregate form "sqlagre": the aggregates of the query's result
// columns at each break. Its "table" shows the result columns (row 1) and
// the query's break rows (rows 2 on); the break cell of a sorted column
// carries the break marker ">> " while the form is open. The buttons put
// an aggregate into the current break cell, keeping its marker; OK strips
// the markers and writes the break rows back into the query's
// "resultable" (rows 4 on).
#include "builder_handlers.h"

#include "builder_forms.h"
#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "list_transfer.h"
#include "object_text.h"
#include "query_breaks.h"
#include "report_layout.h"

#include "native_api.h"

#include <algorithm>
#include <string>

namespace {

enum AggregateFormObject : int16_t {
    OPEN_ID = 16,
    RESET_ID = 4,
    OK_ID = 7,
};

struct AggregateButton {
    int16_t id;
    const char* word;
};
constexpr AggregateButton aggregate_buttons[] = {
    {20, "min "}, {21, "max "}, {22, "avg "}, {23, "sum "}, {24, "count "}, {25, ""},
};

constexpr const char* BREAKS = "table";
constexpr int16_t FIRST_BREAK_ROW = 2;
constexpr const char* MARKED = ">> ";

const char* results() { return builder_object_name(BuilderObject::ResultTable); }

bool is_marked(const std::string& text) { return text.rfind(BREAK_MARKER, 0) == 0; }

void fill(HWND window)
{
    HWND query = take_popup_caller(BuilderForm::ReportAggregates, window);
    if (!query)
        return;
    int16_t columns = api_get_column_count(query, results());
    for (int16_t column = 1; column <= columns; ++column) {
        api_add_column(window, BREAKS, "");
        api_set_value(window, BREAKS, cell_text(query, results(), RESULT_EXPRESSION_ROW, column).c_str(),
                      RESULT_EXPRESSION_ROW, column);
    }
    copy_query_breaks(query, window, true);
}

// The current break cell (not a title) takes the aggregate's word after
// its marker.
void put_aggregate(HWND window, const char* word)
{
    int16_t row = api_get_current_row(window, BREAKS);
    int16_t column = api_get_current_column(window, BREAKS);
    if (column < 1 || row < FIRST_BREAK_ROW)
        return;
    std::string text = is_marked(cell_text(window, BREAKS, row, column)) ? MARKED : "";
    api_set_value(window, BREAKS, (text + word).c_str(), row, column);
}

// Every break row emptied, and the break cells of the sorted columns
// marked again.
void reset(HWND window)
{
    HWND query = handler_caller(BuilderForm::ReportAggregates);
    int16_t rows = api_get_row_count(window, BREAKS);
    int16_t columns = api_get_column_count(window, BREAKS);
    for (int16_t column = 1; column <= columns; ++column) {
        for (int16_t row = FIRST_BREAK_ROW; row <= rows; ++row)
            api_set_value(window, BREAKS, "", row, column);
        fit_column_width(window, BREAKS, column);
    }
    int16_t sorted = query ? count_sort_texts(query) : 0;
    for (int16_t column = 1; column <= sorted && column < rows; ++column)
        api_set_value(window, BREAKS, MARKED, static_cast<int16_t>(column + 1), column);
}

void apply(HWND window)
{
    HWND query = handler_caller(BuilderForm::ReportAggregates);
    if (query) {
        int16_t rows = api_get_row_count(window, BREAKS);
        int16_t columns = api_get_column_count(window, BREAKS);
        for (int16_t column = 1; column <= std::min<int16_t>(static_cast<int16_t>(rows - 1), columns); ++column) {
            auto row = static_cast<int16_t>(column + 1);
            std::string text = cell_text(window, BREAKS, row, column);
            if (!is_marked(text))
                continue;
            size_t rest = text.size() > 2 && text[2] == ' ' ? 3 : 2;
            api_set_value(window, BREAKS, text.substr(rest).c_str(), row, column);
        }
        for (int16_t row = FIRST_BREAK_ROW; row <= rows; ++row)
            copy_row(window, BREAKS, query, results(), row, static_cast<int16_t>(row + RESULT_FIRST_BREAK_ROW - FIRST_BREAK_ROW),
                     false);
    }
    api_close(window);
}

} // namespace

void handle_report_aggregates(HWND window, int16_t id, WORD, const char*)
{
    keep_handler_window(BuilderForm::ReportAggregates, window);
    switch (id) {
    case OPEN_ID: fill(window); return;
    case RESET_ID: reset(window); return;
    case OK_ID: apply(window); return;
    }
    for (const AggregateButton& button : aggregate_buttons) {
        if (button.id == id)
            put_aggregate(window, button.word);
    }
}
