// Cursors: opening and closing them, reading the rows of the result left
// open on one, and reading the columns of its current row (the last row
// returned) as text or as numbers.
#include "session.h"

#include "global_blocks.h"
#include "row_text.h"
#include "znlsql/znlsql.h"

#include "win/kernel_memory.h"
#include "win/kernel_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

void drop(Cursor& cursor)
{
    cursor.result.reset();
    cursor.is_at_end = false;
    cursor.current_row.clear();
    cursor.held_row.clear();
}

// The text of a stored value as a caller reads it: Windows-1252, a BLOB in
// hexadecimal, NULL empty.
std::string text_of(const StoredCell& cell)
{
    switch (cell.kind) {
    case CellKind::Null: return {};
    case CellKind::Text: return utf8_to_ansi(cell.bytes);
    case CellKind::Blob: {
        std::string hex;
        append_hex(hex, cell.bytes);
        return hex;
    }
    }
    return {};
}

// The number a stored value holds: NULL reads as 0; a text must be a whole
// number or a real, blanks around it allowed. False for anything else.
bool number_of(const StoredCell& cell, double* out)
{
    if (cell.kind == CellKind::Null) {
        *out = 0;
        return true;
    }
    if (cell.kind != CellKind::Text)
        return false;
    std::string_view text = cell.bytes;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return error == std::errc{} && end == text.data() + text.size() && std::isfinite(*out);
}

// A new block holding a number's bytes.
template <typename Number>
HGLOBAL number_block(Number value)
{
    return new_block_of({reinterpret_cast<const char*>(&value), sizeof value}, sizeof value);
}

// The whole number a column reads as, cut toward zero, when it lies in
// [low, high]; 0 with the status set otherwise.
bool whole_number_of(Session& session, const StoredCell& cell, int column, double low, double high, long* out)
{
    double value = 0;
    if (!number_of(cell, &value)) {
        fail_with(session, ZNLSQL_NOT_A_NUMBER, std::to_string(column));
        return false;
    }
    value = std::trunc(value);
    if (value < low || value > high) {
        fail_with(session, ZNLSQL_NUMBER_OUT_OF_RANGE, std::to_string(column));
        return false;
    }
    *out = static_cast<long>(value);
    return true;
}

LRESULT reply_handle(Session& session, HGLOBAL handle)
{
    if (handle == 0) {
        fail_with(session, ZNLSQL_OUT_OF_MEMORY);
        return 0;
    }
    succeed(session);
    return handle;
}

} // namespace

LRESULT open_new_cursor(Session& session)
{
    if (!backend_for_work(session))
        return 0;
    for (int n = 1; n < cursor_count; ++n) {
        if (!session.cursors[n].is_open) {
            session.cursors[n].is_open = true;
            succeed(session);
            return n;
        }
    }
    fail_with(session, ZNLSQL_NO_FREE_CURSOR);
    return 0;
}

LRESULT close_cursor(Session& session, WPARAM cursor)
{
    Cursor* on = open_cursor_of(session, cursor);
    if (!on)
        return 0;
    drop(*on);
    on->is_open = cursor == 0;
    succeed(session);
    return 1;
}

void drop_all_results(Session& session)
{
    for (Cursor& cursor : session.cursors)
        drop(cursor);
}

LRESULT drop_result(Session& session, WPARAM cursor)
{
    Cursor* on = open_cursor_of(session, cursor);
    if (!on)
        return 0;
    drop(*on);
    succeed(session);
    return 1;
}

LRESULT fetch_from_cursor(Session& session, WPARAM cursor, WORD count, FetchReply reply)
{
    Cursor* on = backend_for_work(session) ? open_cursor_of(session, cursor) : nullptr;
    if (!on)
        return 0;
    if (!on->result) {
        fail_with(session, ZNLSQL_NO_OPEN_RESULT, std::to_string(cursor));
        return 0;
    }
    RowText rows;
    WORD limit = reply == FetchReply::AllWithTitles ? 0 : count;
    // The row that did not fit the last fetch comes first.
    if (!on->held_row.empty()) {
        for (const StoredCell& cell : on->held_row)
            rows.add(CellView{cell.kind, cell.bytes});
        rows.end_row();
        on->current_row = std::move(on->held_row);
        on->held_row.clear();
    }
    bool whole = true;
    if (!on->is_at_end && (limit == 0 || rows.row_count() < limit)) {
        auto left = static_cast<WORD>(limit == 0 ? 0 : limit - rows.row_count());
        whole = read_rows(session, *on->result, left, rows, &on->current_row, &on->is_at_end, &on->held_row);
        // Past one block the rows that fit come, the status telling that
        // the rest waits for the next fetch.
        if (!whole && session.status != ZNLSQL_RESULT_TOO_LARGE)
            return 0;
    }
    if (whole)
        succeed(session);
    return reply_rows(session, rows, column_names(*on->result), reply != FetchReply::RowsOnly,
                      TitlePadding::ToColumnWidths);
}

LRESULT read_current_column(Session& session, WPARAM cursor, int column, int limit, ColumnAs as)
{
    Cursor* on = open_cursor_of(session, cursor);
    if (!on)
        return 0;
    if (on->current_row.empty()) {
        fail_with(session, ZNLSQL_NO_CURRENT_ROW, std::to_string(cursor));
        return 0;
    }
    if (column < 1 || static_cast<size_t>(column) > on->current_row.size()) {
        fail_with(session, ZNLSQL_NO_SUCH_COLUMN, std::to_string(column));
        return 0;
    }
    const StoredCell& cell = on->current_row[static_cast<size_t>(column - 1)];
    long whole = 0;
    double real = 0;
    switch (as) {
    case ColumnAs::Text: {
        std::string text = text_of(cell);
        if (limit > 0 && text.size() > static_cast<size_t>(limit))
            text.resize(static_cast<size_t>(limit));
        return reply_handle(session, new_text_block(text));
    }
    case ColumnAs::Long: {
        if (!whole_number_of(session, cell, column, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max(), &whole))
            return 0;
        return reply_handle(session, number_block(static_cast<int32_t>(whole)));
    }
    case ColumnAs::Short:
        if (!whole_number_of(session, cell, column, std::numeric_limits<int16_t>::min(),
                             std::numeric_limits<int16_t>::max(), &whole))
            return 0;
        succeed(session);
        return static_cast<int16_t>(whole);
    case ColumnAs::Byte:
        if (!whole_number_of(session, cell, column, 0, 255, &whole))
            return 0;
        succeed(session);
        return whole;
    case ColumnAs::Double:
        if (!number_of(cell, &real)) {
            fail_with(session, ZNLSQL_NOT_A_NUMBER, std::to_string(column));
            return 0;
        }
        return reply_handle(session, number_block(real));
    }
    return 0;
}
