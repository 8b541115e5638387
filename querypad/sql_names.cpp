// Quoted identifiers (see sql_names.h).
#include "sql_names.h"

#include "catalog_lists.h"
#include "dialect_rules.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// The words that SQLite or PostgreSQL refuse as a table or column name
// written bare; sorted for the search by halves.
constexpr std::string_view reserved_words[] = {
    "add", "all", "alter", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric",
    "authorization", "autoincrement", "between", "binary", "both", "case", "cast", "check", "collate",
    "collation", "column", "commit", "concurrently", "constraint", "create", "cross", "current_catalog",
    "current_date", "current_role", "current_schema", "current_time", "current_timestamp", "current_user",
    "default", "deferrable", "delete", "desc", "distinct", "do", "drop", "else", "end", "escape", "except",
    "exists", "false", "fetch", "for", "foreign", "freeze", "from", "full", "grant", "group", "having", "ilike",
    "in", "index", "initially", "inner", "insert", "intersect", "into", "is", "isnull", "join", "lateral",
    "leading", "left", "like", "limit", "localtime", "localtimestamp", "natural", "not", "nothing", "notnull",
    "null", "offset", "on", "only", "or", "order", "outer", "overlaps", "placing", "primary", "raise",
    "references", "returning", "right", "select", "session_user", "set", "similar", "some", "symmetric",
    "system_user", "table", "tablesample", "then", "to", "trailing", "transaction", "true", "union", "unique",
    "update", "user", "using", "values", "variadic", "verbose", "when", "where", "window", "with",
};
static_assert(std::is_sorted(std::begin(reserved_words), std::end(reserved_words)));

bool is_plain_start(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }
bool is_plain_part(char c) { return is_plain_start(c) || (c >= '0' && c <= '9'); }

// A name both engines read bare as itself: lower-case letters, digits and
// '_', not a digit first, and no word of SQL. PostgreSQL folds a bare name
// to lower case, so an upper-case letter needs the quotes too.
bool is_plain_name(const std::string& name)
{
    if (name.empty() || !is_plain_start(name[0]) || !std::all_of(name.begin(), name.end(), is_plain_part))
        return false;
    return !std::binary_search(std::begin(reserved_words), std::end(reserved_words), std::string_view(name));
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
