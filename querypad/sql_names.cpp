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

std::string unquoted_name(const std::string& written)
{
    if (written.size() < 2 || written.front() != '"' || written.back() != '"')
        return written;
    std::string name;
    for (size_t i = 1; i + 1 < written.size(); ++i) {
        if (written[i] == '"') {
            // Inside the quotes a quote comes doubled; a lone one ends the
            // identifier early, so the text is no one quoted name.
            if (i + 2 >= written.size() || written[i + 1] != '"')
                return written;
            ++i;
        }
        name += written[i];
    }
    return name;
}

size_t qualifier_point(const std::string& written)
{
    bool in_quotes = false;
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '"')
            in_quotes = !in_quotes;
        else if (written[i] == '.' && !in_quotes)
            return i;
    }
    return std::string::npos;
}
