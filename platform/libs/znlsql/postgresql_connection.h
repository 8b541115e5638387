// The PostgreSQL backend's connection, shared by its files: statements and
// options (postgresql_backend.cpp), results (postgresql_result.cpp),
// catalogs (postgresql_catalogs.cpp) and types (postgresql_types.cpp).
//
// Invariants:
// 1. m_connection is a connection that was made (it may have been lost
//    since; then every statement fails with the reason).
// 2. m_options are the options last applied; when some were applied inside
//    a transaction that then rolled back, they are applied again, since
//    PostgreSQL undoes a SET with its transaction.
#pragma once

#include "backend.h"

#include <libpq-fe.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

struct ResultClear {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, ResultClear>;

class PostgresqlBackend final : public Backend {
public:
    explicit PostgresqlBackend(PGconn* connection)
        : m_connection(connection)
    {
    }
    ~PostgresqlBackend() override { PQfinish(m_connection); }

    bool execute(const Statement& statement, std::unique_ptr<QueryResult>* result, BackendError* error) override;
    long rows_changed() const override { return m_rows_changed; }
    bool in_transaction() const override { return PQtransactionStatus(m_connection) != PQTRANS_IDLE; }
    // The server keeps the statement time-out (statement_timeout): nothing
    // to start here.
    void start_time_out() override {}
    bool apply_options(const BackendOptions& options, BackendError* error) override;
    std::string_view written_type_name(SqlType type) const override;
    bool list_tables(std::string_view pattern, std::vector<TableEntry>* out, BackendError* error) override;
    bool list_columns(std::string_view owner, std::string_view table, std::vector<ColumnEntry>* out,
                      BackendError* error) override;
    bool describe(const Statement& statement, std::vector<ColumnEntry>* out, BackendError* error) override;

    // Runs one of the backend's own statements, its parameters (UTF-8) bound
    // as text; the result, or nothing with *error set.
    PgResult run_own(const char* sql, std::initializer_list<std::string_view> parameters, BackendError* error);
    // The error a failed result (or a lost connection) stands for.
    BackendError error_of(const PGresult* result) const;

private:
    bool send_options(BackendError* error);

    PGconn* m_connection;
    long m_rows_changed = 0;
    BackendOptions m_options;
    bool m_options_set_in_transaction = false;
};

// What a column of a type (its OID) and type modifier holds, by the one
// type table: precision, length and scale from the modifier where the type
// takes them ("varchar(30)", "numeric(10,2)"), else the type's own. The
// type name is left for the caller. Types the table lacks read as text.
ColumnEntry postgresql_column_type(Oid type, int modifier);

// How the rows of a result read a column's values.
enum class ValueReading { Text, Boolean, Bytes };
ValueReading value_reading_of(Oid type);

// A result that keeps its rows (PGresult) and reads them one at a time.
std::unique_ptr<QueryResult> make_postgresql_result(PgResult result);
