// The SQLite backend. One connection per session, opened without
// SQLITE_OPEN_CREATE so that a missing file is never replaced by an empty
// database. Statements are prepared one at a time: the text left after the
// first statement may hold only blanks and comments. Host variables are
// bound by name, texts as text and binary values as BLOBs; a parameter
// that names no value of the block refuses the statement. Values are read
// as SQLite gives them as text (so numbers read as the sqlite3 tool prints
// them, except that a number of a column declared with decimals gets as
// many), BLOBs as bytes. The statement time-out is a progress handler that
// interrupts a statement once its time has run out.
#include "sqlite_backend.h"

#include "sql_text.h"
#include "znlsql/znlsql.h"

#include "win/kernel_text.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// Virtual-machine steps between two looks at the clock.
constexpr int time_out_check_steps = 1000;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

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

std::string text_column(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

class SqliteBackend;

class SqliteResult final : public QueryResult {
public:
    SqliteResult(PreparedStatement statement, const SqliteBackend& backend)
        : m_statement(std::move(statement)), m_backend(backend)
    {
        for (int i = 0; i < column_count(); ++i) {
            const char* declared = sqlite3_column_decltype(m_statement.get(), i);
            m_scales.push_back(declared ? sqlite_column_type(declared).scale.value_or(0) : 0);
        }
    }

    int column_count() const override { return sqlite3_column_count(m_statement.get()); }
    std::string column_name(int column) const override
    {
        const char* name = sqlite3_column_name(m_statement.get(), column);
        return name ? name : "";
    }
    FetchOutcome next_row(BackendError* error) override;
    CellView cell(int column) const override;

private:
    std::string_view real_text(int column) const;
    std::string_view number_text(int column, std::string_view text) const;
    std::string& own_text(int column) const;

    PreparedStatement m_statement;
    const SqliteBackend& m_backend;
    // The decimals each column's declaration gives (NUMERIC(10,2): 2), 0
    // for none.
    std::vector<int> m_scales;
    // The texts of this row's numbers that are not SQLite's own: reals
    // that its text would round, numbers given their column's decimals.
    mutable std::vector<std::string> m_own_texts;
};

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
    // A statement on a view counts none there: the changes of the view's
    // INSTEAD OF triggers show only in the total.
    long rows_changed() const override
    {
        sqlite3_int64 moved = sqlite3_total_changes64(m_db) - m_total_changes_before;
        if (moved == 0)
            return 0;
        sqlite3_int64 own = sqlite3_changes64(m_db);
        return static_cast<long>(own > 0 ? own : moved);
    }
    bool in_transaction() const override { return sqlite3_get_autocommit(m_db) == 0; }
    void start_time_out() override;
    bool apply_options(const BackendOptions& options, BackendError* error) override;
    bool list_tables(std::string_view pattern, std::vector<TableEntry>* out, BackendError* error) override;
    bool list_columns(std::string_view owner, std::string_view table, std::vector<ColumnEntry>* out,
                      BackendError* error) override;
    bool describe(const Statement& statement, std::vector<ColumnEntry>* out, BackendError* error) override;

    // The error of the last call, in the session's words when the
    // statement time-out stopped it.
    BackendError last_error() const;

private:
    bool prepare_one(const std::string& text, PreparedStatement* out, BackendError* error);
    bool prepare_own(const char* sql, PreparedStatement* out, BackendError* error);
    bool bind_host_variables(sqlite3_stmt* prepared, const Statement& statement, BackendError* error);
    static int on_progress(void* backend) noexcept;

    sqlite3* m_db;
    sqlite3_int64 m_total_changes_before = 0;
    int m_time_out_s = 0;
    Clock::time_point m_deadline{};
    bool m_timed_out = false;
};

FetchOutcome SqliteResult::next_row(BackendError* error)
{
    int step = sqlite3_step(m_statement.get());
    if (step == SQLITE_ROW)
        return FetchOutcome::Row;
    if (step == SQLITE_DONE)
        return FetchOutcome::End;
    *error = m_backend.last_error();
    return FetchOutcome::Failed;
}

CellView SqliteResult::cell(int column) const
{
    sqlite3_stmt* statement = m_statement.get();
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return {CellKind::Null, {}};
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return {CellKind::Blob, {bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))}};
    }
    case SQLITE_FLOAT: return {CellKind::Text, number_text(column, real_text(column))};
    case SQLITE_INTEGER: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return {CellKind::Text,
                number_text(column, {text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))})};
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return {CellKind::Text, {text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))}};
    }
    }
}

// SQLite writes a real with 15 digits, which not every real reads back as;
// a row written back from its cells would round it. Such a real gets the
// shortest text that reads back as itself; any other keeps SQLite's text.
std::string_view SqliteResult::real_text(int column) const
{
    sqlite3_stmt* statement = m_statement.get();
    double value = sqlite3_column_double(statement, column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    std::string_view library{text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))};
    double read_back = 0;
    auto [end, failure] = std::from_chars(library.data(), library.data() + library.size(), read_back);
    if (failure == std::errc() && end == library.data() + library.size() && read_back == value)
        return library;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return own_text(column).assign(buffer, written.ptr);
}

// A number of a column declared with decimals, with zeros added up to them
// as PostgreSQL gives such a number (SQLite keeps it as an integer or a
// real, 2234.5 for 2234.50); it keeps any further decimals it has, and one
// in an exponent or an infinity stays as it is.
std::string_view SqliteResult::number_text(int column, std::string_view text) const
{
    int scale = m_scales[static_cast<size_t>(column)];
    if (scale <= 0 || text.empty() || text.find_first_not_of("+-.0123456789") != std::string_view::npos)
        return text;
    size_t point = text.find('.');
    int decimals = point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
    if (decimals >= scale)
        return text;
    std::string padded(text);
    if (point == std::string_view::npos)
        padded += '.';
    padded.append(static_cast<size_t>(scale - decimals), '0');
    return own_text(column) = std::move(padded);
}

std::string& SqliteResult::own_text(int column) const
{
    if (m_own_texts.size() <= static_cast<size_t>(column))
        m_own_texts.resize(static_cast<size_t>(column) + 1);
    return m_own_texts[static_cast<size_t>(column)];
}

BackendError SqliteBackend::last_error() const
{
    int code = sqlite3_extended_errcode(m_db);
    if (code == SQLITE_INTERRUPT && m_timed_out)
        return library_error(ZNLSQL_TIMED_OUT, std::to_string(m_time_out_s));
    return BackendError{code, utf8_to_ansi(sqlite3_errmsg(m_db))};
}

int SqliteBackend::on_progress(void* backend) noexcept
{
    auto* self = static_cast<SqliteBackend*>(backend);
    if (Clock::now() < self->m_deadline)
        return 0;
    self->m_timed_out = true;
    return 1;
}

void SqliteBackend::start_time_out()
{
    m_timed_out = false;
    m_deadline = Clock::now() + std::chrono::seconds(m_time_out_s);
}

bool SqliteBackend::apply_options(const BackendOptions& options, BackendError* error)
{
    sqlite3_busy_timeout(m_db, options.busy_time_out_ms);
    m_time_out_s = options.statement_time_out_s;
    sqlite3_progress_handler(m_db, m_time_out_s > 0 ? time_out_check_steps : 0, m_time_out_s > 0 ? on_progress : nullptr,
                             this);
    const char* query_only = options.is_read_only ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0";
    if (sqlite3_exec(m_db, query_only, nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = last_error();
        return false;
    }
    return true;
}

// Prepares the first statement of the text; false when it does not
// compile, is empty, or more than blanks and comments follow it.
bool SqliteBackend::prepare_one(const std::string& text, PreparedStatement* out, BackendError* error)
{
    sqlite3_stmt* made = nullptr;
    const char* tail = nullptr;
    int outcome = sqlite3_prepare_v2(m_db, text.c_str(), static_cast<int>(text.size()), &made, &tail);
    out->reset(made);
    if (outcome != SQLITE_OK) {
        *error = last_error();
        return false;
    }
    if (!made) {
        *error = library_error(ZNLSQL_EMPTY_STATEMENT);
        return false;
    }
    if (!holds_only_blanks_and_comments(tail)) {
        *error = library_error(ZNLSQL_SEVERAL_STATEMENTS);
        return false;
    }
    return true;
}

bool SqliteBackend::prepare_own(const char* sql, PreparedStatement* out, BackendError* error)
{
    sqlite3_stmt* made = nullptr;
    int outcome = sqlite3_prepare_v2(m_db, sql, -1, &made, nullptr);
    out->reset(made);
    if (outcome != SQLITE_OK)
        *error = last_error();
    return outcome == SQLITE_OK;
}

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
        const HostValue& value = *statement.host_variables[k - 1];
        int bound = value.is_binary
                        ? sqlite3_bind_blob64(prepared, i, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT)
                        : sqlite3_bind_text64(prepared, i, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT,
                                              SQLITE_UTF8);
        if (bound != SQLITE_OK) {
            *error = last_error();
            return false;
        }
    }
    return true;
}

bool SqliteBackend::execute(const Statement& statement, std::unique_ptr<QueryResult>* result, BackendError* error)
{
    result->reset();
    m_total_changes_before = sqlite3_total_changes64(m_db);
    PreparedStatement prepared;
    if (!prepare_one(statement.text, &prepared, error) || !bind_host_variables(prepared.get(), statement, error))
        return false;
    if (sqlite3_column_count(prepared.get()) > 0) {
        *result = std::make_unique<SqliteResult>(std::move(prepared), *this);
        return true;
    }
    if (sqlite3_step(prepared.get()) != SQLITE_DONE) {
        *error = last_error();
        return false;
    }
    return true;
}

bool SqliteBackend::list_tables(std::string_view pattern, std::vector<TableEntry>* out, BackendError* error)
{
    PreparedStatement listing;
    if (!prepare_own("SELECT name, type FROM sqlite_schema WHERE type IN ('table', 'view')"
                     " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                     " AND (?1 = '' OR name LIKE ?1 ESCAPE '\\') ORDER BY name",
                     &listing, error))
        return false;
    sqlite3_bind_text64(listing.get(), 1, pattern.data(), pattern.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    int step;
    while ((step = sqlite3_step(listing.get())) == SQLITE_ROW)
        out->push_back({"", text_column(listing.get(), 0), text_column(listing.get(), 1) == "view"});
    if (step != SQLITE_DONE)
        *error = last_error();
    return step == SQLITE_DONE;
}

bool SqliteBackend::list_columns(std::string_view owner, std::string_view table, std::vector<ColumnEntry>* out,
                                 BackendError* error)
{
    PreparedStatement listing;
    if (!prepare_own("SELECT name, type, \"notnull\" FROM pragma_table_info(?1, ?2) ORDER BY cid", &listing, error))
        return false;
    sqlite3_bind_text64(listing.get(), 1, table.data(), table.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (!owner.empty())
        sqlite3_bind_text64(listing.get(), 2, owner.data(), owner.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    int step;
    while ((step = sqlite3_step(listing.get())) == SQLITE_ROW) {
        ColumnEntry column = sqlite_column_type(text_column(listing.get(), 1));
        column.owner = owner;
        column.table = table;
        column.name = text_column(listing.get(), 0);
        column.nullable = sqlite3_column_int(listing.get(), 2) ? 0 : 1;
        out->push_back(std::move(column));
    }
    if (step != SQLITE_DONE)
        *error = last_error();
    return step == SQLITE_DONE;
}

bool SqliteBackend::describe(const Statement& statement, std::vector<ColumnEntry>* out, BackendError* error)
{
    PreparedStatement prepared;
    if (!prepare_one(statement.text, &prepared, error))
        return false;
    sqlite3_stmt* described = prepared.get();
    for (int i = 0; i < sqlite3_column_count(described); ++i) {
        const char* declared = sqlite3_column_decltype(described, i);
        ColumnEntry column = sqlite_column_type(declared ? declared : "");
        const char* table = sqlite3_column_table_name(described, i);
        const char* origin = sqlite3_column_origin_name(described, i);
        const char* schema = sqlite3_column_database_name(described, i);
        int not_null = 0;
        column.nullable = 2;
        if (table && origin &&
            sqlite3_table_column_metadata(m_db, schema, table, origin, nullptr, nullptr, &not_null, nullptr,
                                          nullptr) == SQLITE_OK)
            column.nullable = not_null ? 0 : 1;
        column.table = table ? table : "";
        const char* name = sqlite3_column_name(described, i);
        column.name = name ? name : "";
        out->push_back(std::move(column));
    }
    return true;
}

} // namespace

std::unique_ptr<Backend> connect_sqlite(const std::string& host_path, const BackendOptions& options,
                                        BackendError* error)
{
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(host_path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        *error = db ? BackendError{sqlite3_extended_errcode(db), utf8_to_ansi(sqlite3_errmsg(db))}
                    : library_error(ZNLSQL_OUT_OF_MEMORY);
        sqlite3_close_v2(db);
        return nullptr;
    }
    auto backend = std::make_unique<SqliteBackend>(db);
    if (!backend->apply_options(options, error))
        return nullptr;
    // SQLite keeps a schema's REFERENCES only when asked, connection by
    // connection; PostgreSQL always does, and a database must hold the same
    // rows whichever engine serves it.
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = backend->last_error();
        return nullptr;
    }
    // SQLite reads the file only when a statement needs it: read its schema
    // now, so that a file that is no database fails the connect.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = backend->last_error();
        return nullptr;
    }
    return backend;
}
