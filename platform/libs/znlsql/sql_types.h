// The one table of SQL types: their ODBC codes, the names written in SQL,
// how their values are written, and what the catalogs say of them. The
// column-type tests, the type list and the backends' type mapping read it.
#pragma once

#include <string_view>

// X(identifier, code, name, quoted, date, precision, length, radix, create):
// `quoted` when values are written as quoted text, `date` for the date
// types; the precision (digits or characters) and the length in bytes of a
// column declared without them; the radix of the numeric types (0: none);
// what a declaration of the type takes, as the type list shows it. Two rows
// share code 4: 64-bit integers are INTEGER with precision 19.
#define FOR_EACH_SQL_TYPE(X)                                                      \
    X(Char, 1, "CHAR", true, false, 255, 255, 0, "MAX LENGTH")                     \
    X(Varchar, 12, "VARCHAR", true, false, 255, 255, 0, "MAX LENGTH")              \
    X(LongVarchar, -1, "TEXT", true, false, 2147483647, 2147483647, 0, "")        \
    X(Numeric, 2, "NUMERIC", false, false, 15, 17, 10, "PRECISION,SCALE")          \
    X(Decimal, 3, "DECIMAL", false, false, 15, 17, 10, "PRECISION,SCALE")          \
    X(Integer, 4, "INTEGER", false, false, 10, 4, 10, "")                          \
    X(BigInt, 4, "BIGINT", false, false, 19, 8, 10, "")                            \
    X(SmallInt, 5, "SMALLINT", false, false, 5, 2, 10, "")                         \
    X(Float, 6, "FLOAT", false, false, 15, 8, 10, "")                              \
    X(Real, 7, "REAL", false, false, 7, 4, 10, "")                                 \
    X(Double, 8, "DOUBLE", false, false, 15, 8, 10, "")                            \
    X(TinyInt, -6, "TINYINT", false, false, 3, 1, 10, "")                          \
    X(Bit, -7, "BIT", false, false, 1, 1, 0, "")                                   \
    X(Date, 9, "DATE", false, true, 10, 6, 0, "")                                  \
    X(Time, 10, "TIME", true, false, 8, 6, 0, "")                                  \
    X(Timestamp, 11, "TIMESTAMP", false, true, 19, 16, 0, "")                      \
    X(LongVarBinary, -4, "BLOB", false, false, 2147483647, 2147483647, 0, "")     \
    X(Logical, -99, "BOOLEAN", false, false, 1, 1, 0, "")

enum class SqlType {
#define X(identifier, code, name, quoted, date, precision, length, radix, create) identifier,
    FOR_EACH_SQL_TYPE(X)
#undef X
};

struct SqlTypeRow {
    SqlType type;
    int code;
    std::string_view name;
    bool is_quoted;
    bool is_date;
    long precision;
    long length;
    int radix;
    std::string_view create_params;
};

inline constexpr SqlTypeRow sql_types[] = {
#define X(identifier, code, name, quoted, date, precision, length, radix, create) \
    {SqlType::identifier, code, name, quoted, date, precision, length, radix, create},
    FOR_EACH_SQL_TYPE(X)
#undef X
};

// The row of a type.
constexpr const SqlTypeRow& sql_type(SqlType type) { return sql_types[static_cast<int>(type)]; }

// The first row of an ODBC code; nullptr for a code the table does not hold.
const SqlTypeRow* find_sql_type(int code);

// Whether values of the type are exact numbers (their scale is 0 unless
// declared).
bool is_exact_number(const SqlTypeRow& row);
