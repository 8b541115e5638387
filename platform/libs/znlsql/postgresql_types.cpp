// PostgreSQL's types mapped onto the type table, by their OIDs (the
// built-in types keep the same OIDs on every server), the names the type
// list writes for a PostgreSQL session, and SQLSTATEs as statuses.
#include "postgresql_backend.h"
#include "postgresql_connection.h"

#include <cctype>
#include <cstdint>

namespace {

// X(oid, PostgreSQL's name, type of the table, how values read)
#define FOR_EACH_POSTGRESQL_TYPE(X)                       \
    X(16, "boolean", Logical, Boolean)                    \
    X(17, "bytea", LongVarBinary, Bytes)                  \
    X(18, "\"char\"", Char, Text)                         \
    X(19, "name", Varchar, Text)                          \
    X(20, "bigint", BigInt, Text)                         \
    X(21, "smallint", SmallInt, Text)                     \
    X(23, "integer", Integer, Text)                       \
    X(25, "text", LongVarchar, Text)                      \
    X(26, "oid", BigInt, Text)                            \
    X(700, "real", Real, Text)                            \
    X(701, "double precision", Double, Text)              \
    X(1042, "character", Char, Text)                      \
    X(1043, "character varying", Varchar, Text)           \
    X(1082, "date", Date, Text)                           \
    X(1083, "time without time zone", Time, Text)         \
    X(1114, "timestamp without time zone", Timestamp, Text) \
    X(1184, "timestamp with time zone", Timestamp, Text)  \
    X(1266, "time with time zone", Time, Text)            \
    X(1700, "numeric", Numeric, Text)

struct PostgresqlType {
    Oid oid;
    std::string_view name;
    SqlType type;
    ValueReading reading;
};

constexpr PostgresqlType postgresql_types[] = {
#define X(oid, name, type, reading) {oid, name, SqlType::type, ValueReading::reading},
    FOR_EACH_POSTGRESQL_TYPE(X)
#undef X
};

const PostgresqlType* find_type(Oid oid)
{
    for (const PostgresqlType& known : postgresql_types)
        if (known.oid == oid)
            return &known;
    return nullptr;
}

// A type modifier holds the declared size plus this (the varlena header).
constexpr int modifier_offset = 4;

} // namespace

ColumnEntry postgresql_column_type(Oid oid, int modifier)
{
    const PostgresqlType* known = find_type(oid);
    SqlType type = known ? known->type : SqlType::LongVarchar;
    // A modifier holds the declared size; numeric packs precision and scale.
    long size = modifier >= modifier_offset ? modifier - modifier_offset : 0;
    if (type == SqlType::Numeric)
        return column_of_declared_type(type, (size >> 16) & 0xFFFF, static_cast<int16_t>(size & 0xFFFF));
    return column_of_declared_type(type, size, 0);
}

ValueReading value_reading_of(Oid oid)
{
    const PostgresqlType* known = find_type(oid);
    return known ? known->reading : ValueReading::Text;
}

// The names a declaration takes; the types PostgreSQL lacks (TINYINT, a
// BIT that is a number) have none, so the type list leaves them out.
std::string_view PostgresqlBackend::written_type_name(SqlType type) const
{
    switch (type) {
    case SqlType::Double: return "DOUBLE PRECISION";
    case SqlType::LongVarBinary: return "BYTEA";
    case SqlType::TinyInt:
    case SqlType::Bit: return {};
    case SqlType::Char:
    case SqlType::Varchar:
    case SqlType::LongVarchar:
    case SqlType::Numeric:
    case SqlType::Decimal:
    case SqlType::Integer:
    case SqlType::BigInt:
    case SqlType::SmallInt:
    case SqlType::Float:
    case SqlType::Real:
    case SqlType::Date:
    case SqlType::Time:
    case SqlType::Timestamp:
    case SqlType::Logical: break;
    }
    return sql_type(type).name;
}

int32_t status_of_sqlstate(const char* sqlstate)
{
    if (!sqlstate)
        return 0;
    int32_t status = 0;
    for (int i = 0; i < 5; ++i) {
        char c = sqlstate[i];
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : c >= 'A' && c <= 'Z'                      ? c - 'A' + 10
                                                                : -1;
        if (digit < 0)
            return 0;
        status = status * 36 + digit;
    }
    return sqlstate[5] == '\0' ? status : 0;
}
