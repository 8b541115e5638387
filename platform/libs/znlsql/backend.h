// The one interface behind a session: a connection to one database of one
// engine. Each engine (SQLite, PostgreSQL) implements it in files of its own
// and offers a function that connects. The session owns the layouts of
// rows and catalogs; a backend gives facts: values, tables, columns.
//
// Texts that cross this interface are UTF-8, except error texts, which the
// backend gives in Windows-1252 as the session shows them.
#pragma once

#include "sql_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A failure: the backend's error code (or one of the library's statuses)
// and its text. A text never holds a password.
struct BackendError {
    int32_t code = 0;
    std::string text;
};

// One of the library's own statuses (znlsql/znlsql.h) with its text, "%s"
// in it replaced by the argument.
BackendError library_error(int32_t status, std::string_view argument = {});

// The value of a host variable: text, or bytes bound as binary data.
struct HostValue {
    std::string bytes;
    bool is_binary = false;
};

// One statement and its host variables; host_variables[k - 1] is the value
// of ":HVk", nothing where the caller's block holds none.
struct Statement {
    std::string text;
    std::vector<std::optional<HostValue>> host_variables;
};

enum class CellKind { Null, Text, Blob };

// A value of the current row: text in UTF-8 (numbers as their text), or
// the bytes of a BLOB.
struct CellView {
    CellKind kind = CellKind::Null;
    std::string_view bytes;
};

enum class FetchOutcome { Row, End, Failed };

// The open result of a statement that has result columns; rows are read one
// at a time. It must be destroyed before the backend that made it.
class QueryResult {
public:
    virtual ~QueryResult() = default;
    virtual int column_count() const = 0;
    virtual std::string column_name(int column) const = 0;
    // Moves to the next row: Row, End after the last row, or Failed with
    // *error set.
    virtual FetchOutcome next_row(BackendError* error) = 0;
    // A value of the row next_row moved to, valid until the next call.
    virtual CellView cell(int column) const = 0;
};

// What the catalogs tell of a column: its SQL type with the precision, the
// length in bytes and the scale (none where the type has none).
struct ColumnEntry {
    std::string owner, table, name;
    const SqlTypeRow* type = nullptr;
    std::string type_name;
    long precision = 0;
    long length = 0;
    std::optional<int> scale;
    int nullable = 1; // 0 no, 1 yes, 2 unknown
};

// A column of the type, declared with a size (characters, or digits of a
// number; 0 or less: none) and the scale of a number (none: 0). Without a
// size the column has the type's own precision and length, and a NUMERIC or
// DECIMAL no scale.
ColumnEntry column_of_declared_type(SqlType type, long size, int scale);

struct TableEntry {
    std::string owner, name;
    bool is_view = false;
};

// Settings of a connection that a caller may change.
struct BackendOptions {
    int busy_time_out_ms = 0;
    int statement_time_out_s = 0; // 0: none
    bool is_read_only = false;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Runs one statement. A statement with result columns leaves its result,
    // not yet read, in *result; any other has run to its end and leaves
    // *result empty. False with *error set when it could not run.
    virtual bool execute(const Statement& statement, std::unique_ptr<QueryResult>* result,
                         BackendError* error) = 0;
    // The rows inserted, changed or deleted by the last statement executed.
    virtual long rows_changed() const = 0;
    // Whether a transaction is open (begun and not yet ended).
    virtual bool in_transaction() const = 0;
    // The statement time-out counts from here: the session calls it as each
    // message that runs or reads statements begins.
    virtual void start_time_out() = 0;
    // False with *error set when the engine refuses an option.
    virtual bool apply_options(const BackendOptions& options, BackendError* error) = 0;
    // The name a declaration gives the type on this engine; empty when the
    // engine has no such type.
    virtual std::string_view written_type_name(SqlType type) const { return sql_type(type).name; }

    // Catalogs. Tables and views whose names match a pattern ("%" any
    // text, "_" one character, "\" makes the next character plain; empty
    // for all), by name; the columns of one table (owner empty for the
    // default one) in their order; the result columns of a statement, which
    // is prepared but not run.
    virtual bool list_tables(std::string_view pattern, std::vector<TableEntry>* out, BackendError* error) = 0;
    virtual bool list_columns(std::string_view owner, std::string_view table, std::vector<ColumnEntry>* out,
                              BackendError* error) = 0;
    virtual bool describe(const Statement& statement, std::vector<ColumnEntry>* out, BackendError* error) = 0;
};
