// One session: the state behind a session window and the handlers of its
// messages, one file for each group (connecting, statements, rows, cursors,
// catalogs, dates, long values, options, outcome).
//
// Invariants:
// 1. kind and database describe the connected backend and are 0 and empty
//    while there is none; no cursor holds a result then.
// 2. status is 0 exactly when error_text is empty.
// 3. Cursor 0 is always open; a result on a cursor came from the session's
//    backend, and the cursors are emptied before the backend goes.
#pragma once

#include "backend.h"
#include "win/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RowText;

inline constexpr int cursor_count = 10; // cursor 0 and cursors 1 to 9

struct StoredCell {
    CellKind kind = CellKind::Null;
    std::string bytes;
};

struct Cursor {
    bool is_open = false;
    std::unique_ptr<QueryResult> result; // the open result; none when dropped
    bool is_at_end = false;              // its last row has been read
    std::vector<StoredCell> current_row; // the last row returned; empty when none
    std::vector<StoredCell> held_row;    // read but left for the next fetch (it did not fit a block)
};

// Options a caller set; they hold for every connection of the window.
struct SessionOptions {
    std::optional<int> busy_time_out_ms; // none: the settings' value
    int statement_time_out_s = 0;
    bool is_read_only = false;
};

struct Session {
    std::unique_ptr<Backend> backend; // none while not connected
    std::array<Cursor, cursor_count> cursors;
    int kind = 0;
    std::string database;  // Windows-1252, as SESSION_GET_DATABASE_NAME gives it
    int data_source = 0;   // chosen for SESSION_CONNECT_DEFAULT; 0 the default
    int32_t status = 0;
    std::string error_text; // Windows-1252
    long rows_changed = 0;
    SessionOptions options;

    Session() { cursors[0].is_open = true; }
};

// Connecting (session_connect.cpp). Each returns 1 when connected, else 0.
LRESULT connect_default(Session& session);
LRESULT connect_from_block(Session& session, const char* block);
LRESULT choose_data_source(Session& session, int n);
LRESULT copy_database_name(const Session& session, char* buffer);
// Ends the connection; an open transaction is rolled back.
void disconnect(Session& session);

// Statements (session_statements.cpp).
LRESULT execute_into_rows(Session& session, WPARAM cursor, HGLOBAL block, WORD maximum_rows);
LRESULT execute_on_cursor(Session& session, WPARAM cursor, HGLOBAL block);
// SESSION_BEGIN, SESSION_COMMIT, SESSION_ROLLBACK.
enum class TransactionStep { Begin, Commit, Rollback };
LRESULT run_transaction_step(Session& session, TransactionStep step);
// The connected backend with its time-out started, for a message that runs
// statements; nullptr with the status set when not connected.
Backend* backend_for_work(Session& session);
// The cursor of a message, or nullptr with the status set when it is not
// open.
Cursor* open_cursor_of(Session& session, WPARAM cursor);
// Runs a statement the session makes itself (no host variables from the
// caller); false with the status set when it fails.
bool run_own_statement(Session& session, const Statement& statement, std::unique_ptr<QueryResult>* result);

// Rows (session_rows.cpp).
// Reads up to maximum_rows rows (0: all) of the result into `rows`, and
// keeps the last into *current when it is given; false with the status set
// when a row cannot be read or the text outgrows a block (the status
// ZNLSQL_RESULT_TOO_LARGE, the rows that fit kept in `rows`, and the row
// that did not fit in *held when it is given and could fit a block alone).
// *at_end tells whether the result has no more rows.
bool read_rows(Session& session, QueryResult& result, WORD maximum_rows, RowText& rows,
               std::vector<StoredCell>* current, bool* at_end, std::vector<StoredCell>* held = nullptr);
std::vector<std::string> column_names(const QueryResult& result);
// The reply of a data request: the rows text (0 when there are none) and,
// when `with_titles`, the titles; 0 with the status set when a block cannot
// be had.
// The titles of a catalog keep their names as they stand; those of a
// statement's result are padded to their columns' widths.
enum class TitlePadding { None, ToColumnWidths };
LRESULT reply_rows(Session& session, const RowText& rows, const std::vector<std::string>& titles, bool with_titles,
                   TitlePadding padding = TitlePadding::None);

// Cursors (session_cursors.cpp).
LRESULT open_new_cursor(Session& session);
LRESULT close_cursor(Session& session, WPARAM cursor);
enum class FetchReply { RowsWithTitles, AllWithTitles, RowsOnly };
LRESULT fetch_from_cursor(Session& session, WPARAM cursor, WORD count, FetchReply reply);
LRESULT drop_result(Session& session, WPARAM cursor);
// Drops every cursor's result (cursors 1 to 9 stay open).
void drop_all_results(Session& session);
// SESSION_COLUMN_TEXT to SESSION_COLUMN_DOUBLE: column n (from 1) of the
// current row.
enum class ColumnAs { Text, Long, Short, Byte, Double };
LRESULT read_current_column(Session& session, WPARAM cursor, int column, int limit, ColumnAs as);

// Catalogs (session_catalogs.cpp).
LRESULT answer_catalog(Session& session, HGLOBAL text_block, WORD mode);
LRESULT describe_statement(Session& session, HGLOBAL text_block);

// Dates (session_dates.cpp): the text rewritten in place; 1 when it was a
// date, 0 with the text unchanged.
LRESULT date_to_display(int date_order, char* text);
LRESULT date_from_display(int date_order, char* text);

// Long values (session_long_values.cpp).
LRESULT read_long_value(Session& session, HGLOBAL block);
LRESULT write_long_value(Session& session, HGLOBAL block);

// Options (session_options.cpp).
LRESULT set_statement_time_out(Session& session, int seconds);
LRESULT set_named_option(Session& session, HGLOBAL block);
// The options of a new connection, or of the current one after a change.
BackendOptions backend_options(const Session& session);

// The outcome of the last operation (session_status.cpp).
void succeed(Session& session);
void fail(Session& session, const BackendError& error);
void fail_with(Session& session, int32_t status, std::string_view argument = {});
LRESULT copy_error_text(const Session& session, WPARAM size, char* buffer);
