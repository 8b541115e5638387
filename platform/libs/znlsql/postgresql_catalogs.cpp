// The catalogs of a PostgreSQL session, read from the system catalogs with
// every name bound as a parameter. A table's owner is its schema; the
// system's schemas (pg_catalog, information_schema, pg_toast and the
// other "pg_" ones) are left out. Name patterns match without regard to
// case, as they do on SQLite: PostgreSQL keeps names written without
// quotes in lower case, and callers write them as they like.
#include "postgresql_connection.h"
#include "postgresql_text.h"

#include "znlsql/znlsql.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr const char* tables_sql =
    "SELECT n.nspname, c.relname, c.relkind IN ('v', 'm')"
    " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f')"
    " AND n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\\_%'"
    " AND ($1 = '' OR c.relname ILIKE $1) ORDER BY c.relname, n.nspname";

// Without an owner, the table the search path finds, as a statement would.
constexpr const char* columns_sql =
    "SELECT n.nspname, c.relname, a.attname, a.atttypid, a.atttypmod, a.attnotnull,"
    " upper(pg_catalog.format_type(a.atttypid, NULL))"
    " FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relname = $2 AND CASE WHEN $1 = '' THEN pg_catalog.pg_table_is_visible(c.oid) ELSE n.nspname = $1 END"
    " AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";

// The type names, tables and NULL rules of a statement's result columns,
// in their order; the three arrays are their types, tables and columns.
constexpr const char* result_columns_sql =
    "SELECT upper(pg_catalog.format_type(d.type, NULL)), coalesce(c.relname, ''), a.attnotnull"
    " FROM unnest($1::pg_catalog.oid[], $2::pg_catalog.oid[], $3::pg_catalog.int2[])"
    " WITH ORDINALITY AS d(type, rel, col, place)"
    " LEFT JOIN pg_catalog.pg_class c ON c.oid = d.rel"
    " LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = d.rel AND a.attnum = d.col ORDER BY d.place";

std::string value(const PGresult* result, int row, int column) { return PQgetvalue(result, row, column); }

bool is_true(const PGresult* result, int row, int column) { return value(result, row, column) == "t"; }

// NULLABLE: 0 not null, 1 nullable, 2 not known (no column of a table).
int nullable_of(const PGresult* result, int row, int column)
{
    return PQgetisnull(result, row, column) ? 2 : is_true(result, row, column) ? 0 : 1;
}

std::string lower_case(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string array_text(const std::vector<long>& numbers)
{
    std::string text = "{";
    for (size_t i = 0; i < numbers.size(); ++i)
        text += (i ? "," : "") + std::to_string(numbers[i]);
    return text + "}";
}

} // namespace

bool PostgresqlBackend::list_tables(std::string_view pattern, std::vector<TableEntry>* out, BackendError* error)
{
    PgResult tables = run_own(tables_sql, {pattern}, error);
    if (!tables)
        return false;
    for (int row = 0; row < PQntuples(tables.get()); ++row)
        out->push_back({value(tables.get(), row, 0), value(tables.get(), row, 1), is_true(tables.get(), row, 2)});
    return true;
}

// The names as written first; when they find nothing, as PostgreSQL folds
// names written without quotes (to lower case).
bool PostgresqlBackend::list_columns(std::string_view owner, std::string_view table, std::vector<ColumnEntry>* out,
                                     BackendError* error)
{
    PgResult columns = run_own(columns_sql, {owner, table}, error);
    bool is_folded = lower_case(owner) == owner && lower_case(table) == table;
    if (columns && PQntuples(columns.get()) == 0 && !is_folded)
        columns = run_own(columns_sql, {lower_case(owner), lower_case(table)}, error);
    if (!columns)
        return false;
    const PGresult* found = columns.get();
    for (int row = 0; row < PQntuples(found); ++row) {
        auto type = static_cast<Oid>(std::strtoul(PQgetvalue(found, row, 3), nullptr, 10));
        ColumnEntry column = postgresql_column_type(type, std::atoi(PQgetvalue(found, row, 4)));
        column.owner = value(found, row, 0);
        column.table = value(found, row, 1);
        column.name = value(found, row, 2);
        column.nullable = is_true(found, row, 5) ? 0 : 1;
        column.type_name = value(found, row, 6);
        out->push_back(std::move(column));
    }
    return true;
}

bool PostgresqlBackend::describe(const Statement& statement, std::vector<ColumnEntry>* out, BackendError* error)
{
    PostgresqlText text = read_postgresql_text(statement.text);
    if (text.has_more || text.is_empty) {
        *error = library_error(text.has_more ? ZNLSQL_SEVERAL_STATEMENTS : ZNLSQL_EMPTY_STATEMENT);
        return false;
    }
    PgResult prepared(PQprepare(m_connection, "", text.text.c_str(), 0, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
        *error = error_of(prepared.get());
        return false;
    }
    PgResult described(PQdescribePrepared(m_connection, ""));
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK) {
        *error = error_of(described.get());
        return false;
    }
    const PGresult* fields = described.get();
    int count = PQnfields(fields);
    if (count == 0)
        return true;
    std::vector<long> types, tables, columns;
    for (int i = 0; i < count; ++i) {
        types.push_back(static_cast<long>(PQftype(fields, i)));
        tables.push_back(static_cast<long>(PQftable(fields, i)));
        columns.push_back(PQftablecol(fields, i));
    }
    PgResult about = run_own(result_columns_sql, {array_text(types), array_text(tables), array_text(columns)}, error);
    if (!about)
        return false;
    for (int i = 0; i < count && i < PQntuples(about.get()); ++i) {
        ColumnEntry column = postgresql_column_type(PQftype(fields, i), PQfmod(fields, i));
        column.type_name = value(about.get(), i, 0);
        column.table = value(about.get(), i, 1);
        column.nullable = nullable_of(about.get(), i, 2);
        const char* name = PQfname(fields, i);
        column.name = name ? name : "";
        out->push_back(std::move(column));
    }
    return true;
}
