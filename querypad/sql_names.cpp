// Quoted identifiers (see sql_names.h).
#include "sql_names.h"

#include "catalog_lists.h"
#include "dialect_rules.h"

#include "data/data_access.h"

#include <algorithm>

namespace {

bool is_plain_start(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }
bool is_plain_part(char c) { return is_plain_start(c) || (c >= '0' && c <= '9'); }

// A name both engines read bare as itself: lower-case letters, digits and
// '_', not a digit first, and no word of SQL. PostgreSQL folds a bare name
// to lower case, so an upper-case letter needs the quotes too.
bool is_plain_name(const std::string& name)
{
    if (name.empty() || !is_plain_start(name[0]) || !std::all_of(name.begin(), name.end(), is_plain_part))
        return false;
    return !is_reserved_sql_word(name);
}

} // namespace

std::string sql_name(const std::string& name)
{
    if (!dialect_rules().quotes_catalog_names || is_plain_name(name))
        return name;
    return double_quoted(name);
}

std::string sql_table_name(const std::string& title)
{
    size_t point = catalog_lists_owners() ? title.find('.') : std::string::npos;
    if (point == std::string::npos)
        return sql_name(title);
    return sql_name(title.substr(0, point)) + "." + sql_name(title.substr(point + 1));
}

std::string sql_qualified_column(const std::string& qualifier, const std::string& column)
{
    return qualifier + "." + sql_name(column);
}
