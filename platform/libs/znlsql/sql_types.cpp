// The column-type tests of ordinals 6 and 7, read from the type table.
#include "sql_types.h"

#include "znlsql/znlsql.h"

const SqlTypeRow* find_sql_type(int code)
{
    for (const SqlTypeRow& row : sql_types)
        if (static_cast<int>(row.type) == code)
            return &row;
    return nullptr;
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
