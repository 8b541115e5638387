// The names of a panel's table and columns as its statements write them.
// A column's name comes from the table's description as the database keeps
// it: PostgreSQL would fold a name with capitals written bare to lower case,
// and neither engine reads a name with blanks or other signs bare, so such a
// name goes between double quotes, each one inside it doubled; both engines
// read a quoted name so, and so a name that either engine reserves as a
// word of SQL ("order", "user"). Any other plain lower-case name stays bare,
// as the statements have always written it. A table's name is the script's
// own text, which may name its owner before a point and which PostgreSQL's
// description finds folded too: only a name holding other signs than
// letters, digits, "_" and points, or a reserved word in lower case, is
// quoted.
#include "data/data_access.h"
#include "data/panels.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// The words SQLite or PostgreSQL reserve; sorted for the search.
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

bool is_letter(char c, bool allow_capitals)
{
    return (c >= 'a' && c <= 'z') || c == '_' || (allow_capitals && c >= 'A' && c <= 'Z');
}

// A table's name written with capitals stays as written: PostgreSQL finds
// the table folded, and a quoted name would keep the capitals.
bool is_bare_name(const char* name, bool is_table)
{
    if (!is_letter(name[0], is_table))
        return false;
    for (const char* c = name + 1; *c; ++c)
        if (!is_letter(*c, is_table) && !(*c >= '0' && *c <= '9') && *c != '$' && !(is_table && *c == '.'))
            return false;
    return true;
}

std::string sql_name(const char* name, bool is_table)
{
    return is_bare_name(name, is_table) && !is_reserved_sql_word(name) ? std::string(name) : quoted_sql_name(name);
}

} // namespace

bool is_reserved_sql_word(std::string_view word)
{
    return std::binary_search(std::begin(reserved_words), std::end(reserved_words), word);
}

std::string quoted_sql_name(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string sql_column_name(std::string_view name) { return sql_name(std::string(name).c_str(), false); }

std::string column_name(PanelRecord* panel, int column) { return sql_name(panel_column_name(panel_columns(panel)[column]), false); }

std::string table_name(PanelRecord* panel) { return sql_name(panel->table, true); }
