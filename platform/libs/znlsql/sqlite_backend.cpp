// The SQLite backend. One connection per session, opened without
// SQLITE_OPEN_CREATE so that a missing file is never replaced by an empty
// database. Statements are prepared one at a time: the text left after the
// first statement may hold only blanks and comments. Host variables are
// bound by name as text; a parameter that names no text of the block
// refuses the statement. Values are read as SQLite gives them as text (so
// numbers read as the sqlite3 tool prints them), BLOBs as bytes.
#include "sqlite_backend.h"

#include "row_text.h"
#include "sql_text.h"
#include "znlsql/znlsql.h"

#include "win/kernel_text.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>

namespace {

BackendError error_of(sqlite3* db)
{
    return BackendError{sqlite3_extended_errcode(db), utf8_to_ansi(sqlite3_errmsg(db))};
}

// k for a parameter named ":HVk" (letters in any case), 0 for any other.
size_t host_variable_number(const char* name)
{
    if (!name || name[0] != ':' || std::toupper(static_cast<unsigned char>(name[1])) != 'H' ||
        std::toupper(static_cast<unsigned char>(name[2])) != 'V' || !std::isdigit(static_cast<unsigned char>(name[3])))
        return 0;
    char* end = nullptr;
    unsigned long k = std::strtoul(name + 3, &end, 10);
    return *end == '\0' ? static_cast<size_t>(k) : 0;
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

class SqliteResult final : public QueryResult {
public:
    explicit SqliteResult(PreparedStatement statement)
        : m_owned(std::move(statement)), m_statement(m_owned.get())
    {
    }

    int column_count() const override { return sqlite3_column_count(m_statement); }
    std::string column_name(int column) const override
    {
        const char* name = sqlite3_column_name(m_statement, column);
        return name ? name : "";
    }
    FetchOutcome fetch_row(RowText& rows, BackendError* error) override;

private:
    PreparedStatement m_owned;
    sqlite3_stmt* m_statement;
};

FetchOutcome SqliteResult::fetch_row(RowText& rows, BackendError* error)
{
    int step = sqlite3_step(m_statement);
    if (step == SQLITE_DONE)
        return FetchOutcome::End;
    if (step != SQLITE_ROW) {
        *error = error_of(sqlite3_db_handle(m_statement));
        return FetchOutcome::Failed;
    }
    int columns = sqlite3_column_count(m_statement);
    for (int column = 0; column < columns; ++column) {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_NULL:
            rows.null_cell();
            break;
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(m_statement, column));
            rows.blob_cell({bytes, static_cast<size_t>(sqlite3_column_bytes(m_statement, column))});
            break;
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
            rows.text_cell({text ? text : "", static_cast<size_t>(sqlite3_column_bytes(m_statement, column))});
            break;
        }
        }
    }
    rows.end_row();
    return FetchOutcome::Row;
}

class SqliteBackend final : public Backend {
public:
    explicit SqliteBackend(sqlite3* db)
        : m_db(db)
    {
    }
    ~SqliteBackend() override { sqlite3_close_v2(m_db); }

    bool execute(const Statement& statement, std::unique_ptr<QueryResult>* result, BackendError* error) override;
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE
    // until another one runs; it is this statement's only when the total moved.
    long rows_changed() const override
    {
        return sqlite3_total_changes64(m_db) != m_total_changes_before ? static_cast<long>(sqlite3_changes64(m_db)) : 0;
    }
    bool in_transaction() const override { return sqlite3_get_autocommit(m_db) == 0; }

private:
    bool bind_host_variables(sqlite3_stmt* prepared, const Statement& statement, BackendError* error);

    sqlite3* m_db;
    sqlite3_int64 m_total_changes_before = 0;
};

bool SqliteBackend::bind_host_variables(sqlite3_stmt* prepared, const Statement& statement, BackendError* error)
{
    int count = sqlite3_bind_parameter_count(prepared);
    for (int i = 1; i <= count; ++i) {
        const char* name = sqlite3_bind_parameter_name(prepared, i);
        size_t k = host_variable_number(name);
        if (k == 0 || k > statement.host_variables.size() || !statement.host_variables[k - 1]) {
            *error = library_error(ZNLSQL_MISSING_HOST_VARIABLE, name ? utf8_to_ansi(name) : "?" + std::to_string(i));
            return false;
        }
        const std::string& value = *statement.host_variables[k - 1];
        if (sqlite3_bind_text64(prepared, i, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
            *error = error_of(m_db);
            return false;
        }
    }
    return true;
}

bool SqliteBackend::execute(const Statement& statement, std::unique_ptr<QueryResult>* result, BackendError* error)
{
    result->reset();
    m_total_changes_before = sqlite3_total_changes64(m_db);
    sqlite3_stmt* made = nullptr;
    const char* tail = nullptr;
    int outcome = sqlite3_prepare_v2(m_db, statement.text.c_str(), static_cast<int>(statement.text.size()), &made, &tail);
    PreparedStatement prepared(made);
    if (outcome != SQLITE_OK) {
        *error = error_of(m_db);
        return false;
    }
    if (!prepared) {
        *error = library_error(ZNLSQL_EMPTY_STATEMENT);
        return false;
    }
    if (!holds_only_blanks_and_comments(tail)) {
        *error = library_error(ZNLSQL_SEVERAL_STATEMENTS);
        return false;
    }
    if (!bind_host_variables(prepared.get(), statement, error))
        return false;
    if (sqlite3_column_count(prepared.get()) > 0) {
        *result = std::make_unique<SqliteResult>(std::move(prepared));
        return true;
    }
    if (sqlite3_step(prepared.get()) != SQLITE_DONE) {
        *error = error_of(m_db);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Backend> connect_sqlite(const std::string& host_path, int busy_time_out_ms, BackendError* error)
{
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(host_path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        *error = db ? error_of(db) : BackendError{SQLITE_NOMEM, library_error(ZNLSQL_OUT_OF_MEMORY).text};
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busy_time_out_ms);
    // SQLite reads the file only when a statement needs it: read its schema
    // now, so that a file that is no database fails the connect.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = error_of(db);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::make_unique<SqliteBackend>(db);
}
