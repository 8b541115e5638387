// Looking up the type table, columns of a declared type, and the
// column-type tests of ordinals 6 and 7.
#include "sql_types.h"

#include "backend.h"

#include "znlsql/znlsql.h"

// Null for a code the table lacks, so callers test the row before using it.
const SqlTypeRow* find_sql_type(int code)
{
    for (const SqlTypeRow& row : sql_types)
        if (row.code == code)
            return &row;
    return nullptr;
}

bool is_exact_number(const SqlTypeRow& row)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a SqlType is added. The return after the switch serves values outside the enumeration.
    switch (row.type) {
    case SqlType::Numeric:
    case SqlType::Decimal:
    case SqlType::Integer:
    case SqlType::BigInt:
    case SqlType::SmallInt:
    case SqlType::TinyInt: return true;
    case SqlType::Char:
    case SqlType::Varchar:
    case SqlType::LongVarchar:
    case SqlType::Float:
    case SqlType::Real:
    case SqlType::Double:
    case SqlType::Bit:
    case SqlType::Date:
    case SqlType::Time:
    case SqlType::Timestamp:
    case SqlType::LongVarBinary:
    case SqlType::Logical: return false;
    }
    return false;
}

// Starts from the type's row in the table and lets a declared size replace its figures.
// VARCHAR(40) gets the precision and length 40; NUMERIC(10, 2) gets the precision 10, the length
// 12 and the scale 2. A size of 0 or less counts as not declared.
ColumnEntry column_of_declared_type(SqlType type, long size, int scale)
{
    const SqlTypeRow& row = sql_type(type);
    ColumnEntry entry;
    entry.type = &row;
    entry.precision = row.precision;
    entry.length = row.length;
    // An exact number declared without a size (NUMERIC, DECIMAL) holds any
    // scale, so it reports none; whole-number types have the scale 0.
    bool is_fraction_type = type == SqlType::Numeric || type == SqlType::Decimal;
    // INTEGER gets the scale 0 here with or without a size. NUMERIC without a size keeps the scale
    // a new ColumnEntry starts with; with one, the switch below puts the declared scale in place
    // of the 0.
    if (is_exact_number(row) && (size > 0 || !is_fraction_type))
        entry.scale = 0;
    if (size <= 0)
        return entry;
    switch (type) {
    case SqlType::Char:
    case SqlType::Varchar: entry.precision = entry.length = size; break;
    case SqlType::Numeric:
    case SqlType::Decimal:
        entry.precision = size;
        entry.length = size + 2;
        entry.scale = scale;
        break;
    // For these types a declared size changes nothing: the table's precision and length stand.
    case SqlType::LongVarchar:
    case SqlType::Integer:
    case SqlType::BigInt:
    case SqlType::SmallInt:
    case SqlType::Float:
    case SqlType::Real:
    case SqlType::Double:
    case SqlType::TinyInt:
    case SqlType::Bit:
    case SqlType::Date:
    case SqlType::Time:
    case SqlType::Timestamp:
    case SqlType::LongVarBinary:
    case SqlType::Logical: break;
    }
    return entry;
}

// False for the session kind 0, which means not connected, and for a type code the table lacks.
// Other kinds share one table and get the same answer.
BOOL WINAPI znlsql_type_is_quoted_text(int session_kind, int sql_type) noexcept
{
    const SqlTypeRow* row = find_sql_type(sql_type);
    return session_kind != 0 && row && row->is_quoted;
}

BOOL WINAPI znlsql_type_is_date(int session_kind, int sql_type) noexcept
{
    const SqlTypeRow* row = find_sql_type(sql_type);
    // The row is tested before its flag is read, as an unknown code gives null.
    return session_kind != 0 && row && row->is_date;
}
