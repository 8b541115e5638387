// Looking up the type table, and the column-type tests of ordinals 6 and 7.
#include "sql_types.h"

#include "znlsql/znlsql.h"

const SqlTypeRow* find_sql_type(int code)
{
    for (const SqlTypeRow& row : sql_types)
        if (row.code == code)
            return &row;
    return nullptr;
}

bool is_exact_number(const SqlTypeRow& row)
{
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

BOOL WINAPI znlsql_type_is_quoted_text(int session_kind, int sql_type) noexcept
{
    const SqlTypeRow* row = find_sql_type(sql_type);
    return session_kind != 0 && row && row->is_quoted;
}

BOOL WINAPI znlsql_type_is_date(int session_kind, int sql_type) noexcept
{
    const SqlTypeRow* row = find_sql_type(sql_type);
    return session_kind != 0 && row && row->is_date;
}
