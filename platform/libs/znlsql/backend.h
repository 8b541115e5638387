// The one interface behind a session: a connection to one database of one
// engine. Each engine (SQLite, PostgreSQL) implements it in a file of its
// own and offers a function that connects.
//
// Texts that cross this interface are UTF-8, except error texts, which the
// backend gives in Windows-1252 as the session shows them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RowText;

// A failure: the backend's error code (or one of the library's statuses)
// and its text. A text never holds a password.
struct BackendError {
    int32_t code = 0;
    std::string text;
};

// One of the library's own statuses (znlsql/znlsql.h) with its text, "%s"
// in it replaced by the argument.
BackendError library_error(int32_t status, std::string_view argument = {});

// One statement and the texts of its host variables; host_variables[k - 1]
// is the text of ":HVk", nothing where the caller's block holds none.
struct Statement {
    std::string text;
    std::vector<std::optional<std::string>> host_variables;
};

enum class FetchOutcome { Row, End, Failed };

// The open result of a statement that has result columns; rows are read one
// at a time. It must be destroyed before the backend that made it.
class QueryResult {
public:
    virtual ~QueryResult() = default;
    virtual int column_count() const = 0;
    virtual std::string column_name(int column) const = 0;
    // Writes the next row into `rows`: Row, End after the last row, or Failed
    // with *error set.
    virtual FetchOutcome fetch_row(RowText& rows, BackendError* error) = 0;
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
};
