// SQLite's declared column types mapped onto the type table. SQLite keeps
// a column's declaration as written ("VARCHAR(30)", "NUMERIC(10,2)", none)
// and stores any value in any column; the declaration is what tells a
// caller how to show and quote the column's values.
#include "sqlite_backend.h"

#include <cctype>
#include <cstdlib>

namespace {

struct DeclaredName {
    std::string_view name;
    SqlType type;
};

// Declared names (upper case, blanks folded) and their types. Integers of
// every width but SMALLINT and TINYINT hold 64 bits in SQLite.
constexpr DeclaredName declared_names[] = {
    {"CHAR", SqlType::Char},
    {"CHARACTER", SqlType::Char},
    {"NCHAR", SqlType::Char},
    {"NATIVE CHARACTER", SqlType::Char},
    {"VARCHAR", SqlType::Varchar},
    {"NVARCHAR", SqlType::Varchar},
    {"VARCHAR2", SqlType::Varchar},
    {"VARYING CHARACTER", SqlType::Varchar},
    {"CHARACTER VARYING", SqlType::Varchar},
    {"TEXT", SqlType::LongVarchar},
    {"CLOB", SqlType::LongVarchar},
    {"LONGVARCHAR", SqlType::LongVarchar},
    {"NUMERIC", SqlType::Numeric},
    {"DECIMAL", SqlType::Decimal},
    {"DEC", SqlType::Decimal},
    {"INT", SqlType::BigInt},
    {"INTEGER", SqlType::BigInt},
    {"MEDIUMINT", SqlType::BigInt},
    {"BIGINT", SqlType::BigInt},
    {"INT8", SqlType::BigInt},
    {"UNSIGNED BIG INT", SqlType::BigInt},
    {"SMALLINT", SqlType::SmallInt},
    {"INT2", SqlType::SmallInt},
    {"TINYINT", SqlType::TinyInt},
    {"FLOAT", SqlType::Float},
    {"REAL", SqlType::Real},
    {"FLOAT4", SqlType::Real},
    {"DOUBLE", SqlType::Double},
    {"DOUBLE PRECISION", SqlType::Double},
    {"FLOAT8", SqlType::Double},
    {"BIT", SqlType::Bit},
    {"BOOLEAN", SqlType::Logical},
    {"BOOL", SqlType::Logical},
    {"DATE", SqlType::Date},
    {"TIME", SqlType::Time},
    {"TIMESTAMP", SqlType::Timestamp},
    {"DATETIME", SqlType::Timestamp},
    {"BLOB", SqlType::LongVarBinary},
    {"BINARY", SqlType::LongVarBinary},
    {"VARBINARY", SqlType::LongVarBinary},
};

// SQLite's rules for a name it does not know, in its order.
SqlType type_by_affinity(std::string_view name)
{
    auto has = [name](std::string_view part) { return name.find(part) != std::string_view::npos; };
    if (has("INT"))
        return SqlType::BigInt;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return SqlType::LongVarchar;
    if (has("BLOB"))
        return SqlType::LongVarBinary;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return SqlType::Double;
    return SqlType::Numeric;
}

// The declaration upper-cased with its blanks folded, split into the name
// and the numbers in parentheses (at most two; none when they are not
// numbers).
void split_declaration(std::string_view declared, std::string* name, std::vector<long>* numbers)
{
    size_t open = declared.find('(');
    std::string_view head = declared.substr(0, open);
    for (char c : head) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!name->empty() && name->back() != ' ')
                *name += ' ';
        } else {
            *name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    if (!name->empty() && name->back() == ' ')
        name->pop_back();
    if (open == std::string_view::npos)
        return;
    std::string inside(declared.substr(open + 1, declared.find(')', open) - open - 1));
    const char* p = inside.c_str();
    while (*p && numbers->size() < 2) {
        char* end = nullptr;
        long value = std::strtol(p, &end, 10);
        while (*end == ' ')
            ++end;
        if (end == p || (*end != ',' && *end != '\0')) {
            numbers->clear();
            return;
        }
        numbers->push_back(value);
        p = *end == ',' ? end + 1 : end;
    }
}

} // namespace

ColumnEntry sqlite_column_type(std::string_view declared)
{
    std::string name;
    std::vector<long> numbers;
    split_declaration(declared, &name, &numbers);
    SqlType type = SqlType::LongVarchar;
    if (!name.empty()) {
        type = type_by_affinity(name);
        for (const DeclaredName& known : declared_names)
            if (known.name == name)
                type = known.type;
    }
    bool has_size = !numbers.empty() && numbers[0] > 0;
    ColumnEntry entry = column_of_declared_type(type, has_size ? numbers[0] : 0,
                                                numbers.size() > 1 ? static_cast<int>(numbers[1]) : 0);
    entry.type_name = name;
    return entry;
}
