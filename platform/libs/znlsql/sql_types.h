// The one table of SQL types: their ODBC codes, names and how their values
// are written in SQL. The column-type tests and the backends' type mapping
// read it.
#pragma once

#include <string_view>

// X(identifier, code, name, quoted, date): `quoted` when values are written
// as quoted text, `date` for the date types.
#define FOR_EACH_SQL_TYPE(X)                               \
    X(Char, 1, "CHAR", true, false)                        \
    X(Varchar, 12, "VARCHAR", true, false)                 \
    X(LongVarchar, -1, "LONGVARCHAR", true, false)         \
    X(Numeric, 2, "NUMERIC", false, false)                 \
    X(Decimal, 3, "DECIMAL", false, false)                 \
    X(Integer, 4, "INTEGER", false, false)                 \
    X(SmallInt, 5, "SMALLINT", false, false)               \
    X(Float, 6, "FLOAT", false, false)                     \
    X(Real, 7, "REAL", false, false)                       \
    X(Double, 8, "DOUBLE", false, false)                   \
    X(TinyInt, -6, "TINYINT", false, false)                \
    X(Bit, -7, "BIT", false, false)                        \
    X(Date, 9, "DATE", false, true)                        \
    X(Time, 10, "TIME", true, false)                       \
    X(Timestamp, 11, "TIMESTAMP", false, true)             \
    X(LongVarBinary, -4, "LONGVARBINARY", false, false)    \
    X(Logical, -99, "BOOLEAN", false, false)

enum class SqlType : int {
#define X(identifier, code, name, quoted, date) identifier = code,
    FOR_EACH_SQL_TYPE(X)
#undef X
};

struct SqlTypeRow {
    SqlType type;
    std::string_view name;
    bool is_quoted;
    bool is_date;
};

inline constexpr SqlTypeRow sql_types[] = {
#define X(identifier, code, name, quoted, date) {SqlType::identifier, name, quoted, date},
    FOR_EACH_SQL_TYPE(X)
#undef X
};

// The row of an ODBC code; nullptr for a code the table does not hold.
const SqlTypeRow* find_sql_type(int code);
