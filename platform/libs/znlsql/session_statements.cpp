// Running statements on a session: with rows (SESSION_EXECUTE), without
// (SESSION_EXECUTE_STATEMENT), and the transaction steps.
#include "session.h"

#include "global_blocks.h"
#include "parameter_block.h"
#include "row_text.h"
#include "znlsql/znlsql.h"

#include "win/kernel_memory.h"

#include <vector>

namespace {

// The statement of the block, run on the cursor. False with the status set
// when nothing ran; *result then stays empty.
bool run_statement(Session& session, WPARAM cursor, HGLOBAL block, std::unique_ptr<QueryResult>* result)
{
    if (!session.backend) {
        fail_with(session, ZNLSQL_NOT_CONNECTED);
        return false;
    }
    if (cursor != 0) {
        fail_with(session, ZNLSQL_NO_SUCH_CURSOR, std::to_string(cursor));
        return false;
    }
    Statement statement;
    if (!read_parameter_block(block, &statement)) {
        fail_with(session, ZNLSQL_BAD_PARAMETER_BLOCK);
        return false;
    }
    BackendError error;
    session.rows_changed = 0;
    if (!session.backend->execute(statement, result, &error)) {
        fail(session, error);
        return false;
    }
    return true;
}

// Reads up to `maximum_rows` rows (0: all) into `rows`; false with the
// status set when a row cannot be read or the text outgrows a block.
bool read_rows(Session& session, QueryResult& result, WORD maximum_rows, RowText& rows)
{
    BackendError error;
    while (maximum_rows == 0 || rows.row_count() < maximum_rows) {
        FetchOutcome outcome = result.fetch_row(rows, &error);
        if (outcome == FetchOutcome::End)
            return true;
        if (outcome == FetchOutcome::Failed) {
            fail(session, error);
            return false;
        }
        if (rows.text().size() >= GLOBAL_MAX_BLOCK) {
            fail_with(session, ZNLSQL_RESULT_TOO_LARGE);
            return false;
        }
    }
    return true;
}

std::vector<std::string> column_names(const QueryResult& result)
{
    std::vector<std::string> names;
    for (int column = 0; column < result.column_count(); ++column)
        names.push_back(result.column_name(column));
    return names;
}

} // namespace

LRESULT execute_into_rows(Session& session, WPARAM cursor, HGLOBAL block, WORD maximum_rows)
{
    std::unique_ptr<QueryResult> result;
    if (!run_statement(session, cursor, block, &result))
        return 0;
    RowText rows;
    if (result && !read_rows(session, *result, maximum_rows, rows))
        return 0;
    std::vector<std::string> names = result ? column_names(*result) : std::vector<std::string>{};
    result.reset();
    session.rows_changed = session.backend->rows_changed();
    succeed(session);
    if (names.empty())
        return 0;
    HGLOBAL rows_block = rows.row_count() > 0 ? new_text_block(rows.text()) : 0;
    HGLOBAL titles_block = new_text_block(titles_line(names));
    if (titles_block == 0 || (rows.row_count() > 0 && rows_block == 0)) {
        GlobalFree(rows_block);
        GlobalFree(titles_block);
        fail_with(session, ZNLSQL_OUT_OF_MEMORY);
        return 0;
    }
    return MAKELONG(rows_block, titles_block);
}

LRESULT execute_without_rows(Session& session, WPARAM cursor, HGLOBAL block)
{
    std::unique_ptr<QueryResult> result;
    if (!run_statement(session, cursor, block, &result))
        return 0;
    // A query runs to its end; its rows are read and dropped one at a time.
    for (RowText row; result; row = RowText{}) {
        BackendError error;
        FetchOutcome outcome = result->fetch_row(row, &error);
        if (outcome == FetchOutcome::Failed) {
            fail(session, error);
            return 0;
        }
        if (outcome == FetchOutcome::End)
            result.reset();
    }
    session.rows_changed = session.backend->rows_changed();
    succeed(session);
    return 1;
}

LRESULT run_transaction_step(Session& session, TransactionStep step)
{
    if (!session.backend) {
        fail_with(session, ZNLSQL_NOT_CONNECTED);
        return 0;
    }
    bool wants_open = step == TransactionStep::Begin;
    if (session.backend->in_transaction() == wants_open) {
        succeed(session);
        return 1;
    }
    Statement statement;
    statement.text = step == TransactionStep::Begin ? "BEGIN" : step == TransactionStep::Commit ? "COMMIT" : "ROLLBACK";
    std::unique_ptr<QueryResult> result;
    BackendError error;
    if (!session.backend->execute(statement, &result, &error)) {
        fail(session, error);
        return 0;
    }
    succeed(session);
    return 1;
}
