// Running statements on a session: with rows (SESSION_EXECUTE), leaving a
// query's result open on a cursor (SESSION_EXECUTE_STATEMENT), and the
// transaction steps.
#include "session.h"

#include "parameter_block.h"
#include "row_text.h"
#include "znlsql/znlsql.h"

namespace {

// Drops what the cursor held and runs the statement of the block. False
// with the status set when nothing ran; *result then stays empty.
bool run_on_cursor(Session& session, Cursor& cursor, HGLOBAL block, std::unique_ptr<QueryResult>* result)
{
    // The cursor is emptied before the block is read, so a damaged block or a failing statement
    // also leaves it without a result or a current row.
    cursor.result.reset();
    cursor.is_at_end = false;
    cursor.current_row.clear();
    Statement statement;
    if (!read_parameter_block(block, &statement)) {
        fail_with(session, ZNLSQL_BAD_PARAMETER_BLOCK);
        return false;
    }
    return run_own_statement(session, statement, result);
}

} // namespace

// The first step of a request that needs a connection: null, with the status set, when there is
// none. The time-out is started once per request, so the several statements of write_long_value
// run under a single start. The session keeps ownership of the backend.
Backend* backend_for_work(Session& session)
{
    if (!session.backend) {
        fail_with(session, ZNLSQL_NOT_CONNECTED);
        return nullptr;
    }
    session.backend->start_time_out();
    return session.backend.get();
}

Cursor* open_cursor_of(Session& session, WPARAM cursor)
{
    // The bound is tested first, as the second test indexes the array. WPARAM is unsigned, so
    // there is no negative number to catch.
    if (cursor >= cursor_count || !session.cursors[cursor].is_open) {
        fail_with(session, ZNLSQL_NO_SUCH_CURSOR, std::to_string(cursor));
        return nullptr;
    }
    return &session.cursors[cursor];
}

// Needs a connected session, so callers go through backend_for_work first. Success leaves the
// status alone and the caller calls succeed when its whole work is done. The count of changed rows
// is 0 afterwards, whatever the outcome; callers set or restore it.
bool run_own_statement(Session& session, const Statement& statement, std::unique_ptr<QueryResult>* result)
{
    BackendError error;
    session.rows_changed = 0;
    if (!session.backend->execute(statement, result, &error)) {
        fail(session, error);
        return false;
    }
    return true;
}

LRESULT execute_into_rows(Session& session, WPARAM cursor, HGLOBAL block, WORD maximum_rows)
{
    // The connection is tested before the cursor, so an unconnected session reports that and not a
    // wrong cursor number.
    Cursor* on = backend_for_work(session) ? open_cursor_of(session, cursor) : nullptr;
    std::unique_ptr<QueryResult> result;
    if (!on || !run_on_cursor(session, *on, block, &result))
        return 0;
    // The result is not kept on the cursor: rows past maximum_rows are dropped with it and no
    // later fetch can reach them.
    RowText rows;
    bool at_end = false;
    if (result && !read_rows(session, *result, maximum_rows, rows, nullptr, &at_end)) {
        // The rows that fit one block come back, the status telling that
        // the rest was left out.
        if (session.status != ZNLSQL_RESULT_TOO_LARGE)
            return 0;
        // The names are copied out first, because the reset destroys the result they are read
        // from.
        std::vector<std::string> names = column_names(*result);
        result.reset();
        return reply_rows(session, rows, names, true, TitlePadding::ToColumnWidths);
    }
    std::vector<std::string> names = result ? column_names(*result) : std::vector<std::string>{};
    result.reset();
    session.rows_changed = session.backend->rows_changed();
    succeed(session);
    // A statement without columns replies 0 with the status 0, so only the status tells it from a
    // failure. A query that found no rows still replies its titles.
    return names.empty() ? 0 : reply_rows(session, rows, names, true, TitlePadding::ToColumnWidths);
}

LRESULT execute_on_cursor(Session& session, WPARAM cursor, HGLOBAL block)
{
    Cursor* on = backend_for_work(session) ? open_cursor_of(session, cursor) : nullptr;
    std::unique_ptr<QueryResult> result;
    if (!on || !run_on_cursor(session, *on, block, &result))
        return 0;
    // The result is empty for a statement that gave none; the cursor then holds nothing to fetch.
    on->result = std::move(result);
    session.rows_changed = session.backend->rows_changed();
    succeed(session);
    return 1;
}

LRESULT run_transaction_step(Session& session, TransactionStep step)
{
    if (!backend_for_work(session))
        return 0;
    bool wants_open = step == TransactionStep::Begin;
    // Nothing to do counts as success: a Begin inside a transaction, or a Commit or Rollback
    // outside one, returns 1 without running a statement.
    if (session.backend->in_transaction() == wants_open) {
        succeed(session);
        return 1;
    }
    Statement statement;
    statement.text = step == TransactionStep::Begin ? "BEGIN" : step == TransactionStep::Commit ? "COMMIT" : "ROLLBACK";
    std::unique_ptr<QueryResult> result;
    // run_own_statement sets the count to 0. Restoring it lets a caller still ask after the COMMIT
    // how many rows the UPDATE before it changed.
    long rows_changed = session.rows_changed;
    bool ran = run_own_statement(session, statement, &result);
    session.rows_changed = rows_changed;
    if (!ran)
        return 0;
    succeed(session);
    return 1;
}
