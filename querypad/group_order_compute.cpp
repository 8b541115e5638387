// The lines after the where clause (see select_generator.h): group by and
// having for a query with aggregate calls, order by from the sort marks of
// "resultable" (row 3), and the compute lines of its rows 4 and below,
// which only the session kinds 2 and 9 know.
#include "select_generator.h"

#include "builder_utilities.h"
#include "object_text.h"
#include "query_breaks.h"
#include "result_grid.h"
#include "table_slots.h"

#include "native_api.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// The aggregate test looks at this many result columns at most: a query of
// more has none.
constexpr int16_t MAX_AGGREGATE_COLUMNS = 31;
constexpr int16_t QUERY_SESSION = 1;
constexpr int COMPUTE_KINDS[] = {2, 9};
// A labelled aggregate cell of the report builder: ">> word".
constexpr char LABEL_MARK = '>';
constexpr size_t LABEL_MARK_LENGTH = 3;

constexpr const char* aggregate_names[] = {"min", "max", "sum", "avg", "count"};

const char* results() { return builder_object_name(BuilderObject::ResultTable); }

// The buffer starts empty, so a read that writes nothing into it gives an empty string, which the
// callers take as nothing entered.
std::string result_cell(HWND window, int16_t row, int16_t column)
{
    char text[SLOT_TEXT_SIZE] = "";
    api_get_value(window, results(), text, row, column);
    return text;
}

std::string joined(const std::vector<std::string>& terms)
{
    std::string text;
    for (const std::string& term : terms)
        text += (text.empty() ? "" : ", ") + term;
    return text;
}

// Which result columns hold an aggregate call (index 0 is column 1).
std::vector<bool> aggregate_columns(HWND window, int16_t columns)
{
    std::vector<bool> is_aggregate(static_cast<size_t>(columns > 0 ? columns : 0), false);
    // With 32 columns all flags stay false, so add_group_and_having writes neither a group by nor
    // a having line.
    if (columns > MAX_AGGREGATE_COLUMNS)
        return is_aggregate;
    for (int16_t column = 1; column <= columns; ++column)
        is_aggregate[static_cast<size_t>(column - 1)] = holds_aggregate_call(result_cell(window, RESULT_EXPRESSION_ROW, column).c_str());
    return is_aggregate;
}

// Every non-empty expression without an aggregate call becomes a group by term. The columns dept
// and sum(pay) give "group by dept"; count(*) alone gives no group by, but a having line can still
// follow.
void add_group_and_having(HWND window, int16_t columns)
{
    std::vector<bool> is_aggregate = aggregate_columns(window, columns);
    bool any = false;
    std::vector<std::string> grouped;
    for (int16_t column = 1; column <= columns; ++column) {
        std::string expression = result_cell(window, RESULT_EXPRESSION_ROW, column);
        if (is_aggregate[static_cast<size_t>(column - 1)])
            any = true;
        else if (!expression.empty())
            grouped.push_back(expression);
    }
    // Without an aggregate the text of the having object is left out too, even if it is filled in.
    if (!any)
        return;
    if (!grouped.empty())
        add_request_line(window, "group by " + joined(grouped));
    std::string having = object_text(window, builder_object_name(BuilderObject::Having));
    // Line breaks become blanks because the condition goes out as one request line, whatever lines
    // it was typed in.
    for (char& c : having) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    size_t first = having.find_first_not_of(" \t");
    // Both ends are trimmed, so a blank line followed by "count(*) > 1 " gives "having count(*) >
    // 1". A text of blanks only writes nothing, and the test for it also ensures that the search
    // from the end finds a character.
    if (first != std::string::npos)
        add_request_line(window, "having " + having.substr(first, having.find_last_not_of(" \t") - first + 1));
}

// The number of leading marked columns, once the marks are normalised.
int16_t add_order_by(HWND window, int16_t columns)
{
    // This must come before the marks are read, since both the order by terms and the returned
    // count rest on the normalised marks.
    normalise_sort_texts(window);
    int16_t marked = 0;
    std::vector<std::string> terms;
    for (int16_t column = 1; column <= columns; ++column) {
        std::string mark = result_cell(window, RESULT_SORT_ROW, column);
        if (mark.empty())
            continue;
        // A marked column counts even when its expression is empty and it adds no term: the count
        // selects compute rows by column position, not by the number of terms.
        ++marked;
        std::string expression = result_cell(window, RESULT_EXPRESSION_ROW, column);
        // Only the first letter matters, in either case: "d" and "Desc" sort descending, any other
        // mark ascending. The cast keeps characters with negative values valid for toupper.
        if (!expression.empty())
            terms.push_back(std::toupper(static_cast<unsigned char>(mark[0])) == 'D' ? expression + " desc" : expression);
    }
    if (!terms.empty())
        add_request_line(window, "order by " + joined(terms));
    return marked;
}

// Compute row k: its aggregates over their columns, and the break columns
// 1 to k-3 when column k-3 is sorted.
void add_compute_row(HWND window, int16_t row, int16_t columns)
{
    std::vector<std::string> terms;
    for (int16_t column = 1; column <= columns; ++column) {
        std::string word = result_cell(window, row, column);
        // The mark and the blank after it are cut off, so ">> sum" over the column pay gives
        // "sum(pay)". A cell with nothing after the mark becomes empty and is skipped like an
        // unfilled one.
        if (!word.empty() && word[0] == LABEL_MARK)
            word = word.size() > LABEL_MARK_LENGTH ? word.substr(LABEL_MARK_LENGTH) : "";
        if (!word.empty())
            terms.push_back(word + "(" + result_cell(window, RESULT_EXPRESSION_ROW, column) + ")");
    }
    if (terms.empty())
        return;
    add_request_line(window, "compute " + joined(terms));
    // Row 4 has level 1 and row 6 level 3. If column 3 is sorted, row 6 names columns 1 to 3 after
    // "by"; otherwise its compute line stands alone and covers the whole result. The test against
    // the column count comes first, so no sort mark is looked up beyond the last column.
    int16_t level = static_cast<int16_t>(row - RESULT_SORT_ROW);
    if (level > columns || result_cell(window, RESULT_SORT_ROW, level).empty())
        return;
    std::vector<std::string> breaks;
    for (int16_t column = 1; column <= level; ++column)
        breaks.push_back(result_cell(window, RESULT_EXPRESSION_ROW, column));
    add_request_line(window, "by " + joined(breaks));
}

bool has_compute_rows(int session_kind)
{
    for (int kind : COMPUTE_KINDS) {
        if (kind == session_kind)
            return true;
    }
    return false;
}

} // namespace

int holds_aggregate_call(const char* expression)
{
    std::string text = expression;
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : aggregate_names) {
        size_t length = std::strlen(name);
        // The search goes on after a name that no bracket follows: in "country + count (x)" the
        // first "count" is followed by "r", and the second one decides. Blanks and tabs before the
        // bracket are allowed.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            size_t next = text.find_first_not_of(" \t", at + length);
            if (next != std::string::npos && text[next] == '(')
                return 1;
        }
    }
    return 0;
}

void build_group_order_compute(HWND window)
{
    build_group_order_compute(window, api_sql_session_msg10(window, QUERY_SESSION));
}

void build_group_order_compute(HWND window, int session_kind)
{
    // A count of zero or less is taken as no columns, so the loops below add no terms.
    int16_t columns = api_get_column_count(window, results());
    if (columns <= 0)
        columns = 0;
    add_group_and_having(window, columns);
    int16_t marked = add_order_by(window, columns);
    if (!has_compute_rows(session_kind))
        return;
    int16_t last_row = api_get_row_count(window, results());
    // Rows that belong to sorted columns come first, from the deepest break to the outermost, and
    // the rest follow in rising order. With two marked columns and seven rows the order is 5, 4,
    // 6, 7. With none marked the first loop does nothing and the second starts at row 4, so no row
    // is written twice.
    for (int16_t row = static_cast<int16_t>(marked + RESULT_SORT_ROW); row >= RESULT_FIRST_BREAK_ROW; --row)
        add_compute_row(window, row, columns);
    for (int16_t row = static_cast<int16_t>(marked + RESULT_FIRST_BREAK_ROW); row <= last_row; ++row)
        add_compute_row(window, row, columns);
}
