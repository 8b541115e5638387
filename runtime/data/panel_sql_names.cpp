// The names of a panel's table and columns as its statements write them.
// A column's name comes from the table's description as the database keeps
// it: PostgreSQL would fold a name with capitals written bare to lower case,
// and neither engine reads a name with blanks or other signs bare, so such a
// name goes between double quotes, each one inside it doubled; both engines
// read a quoted name so. A plain lower-case name stays bare, as the
// statements have always written it. A table's name is the script's own
// text, which may name its owner before a point and which PostgreSQL's
// description finds folded too: only a name holding other signs than
// letters, digits, "_" and points is quoted.
#include "data/panels.h"

namespace {

bool is_letter(char c, bool allow_capitals)
{
    return (c >= 'a' && c <= 'z') || c == '_' || (allow_capitals && c >= 'A' && c <= 'Z');
}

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
    if (is_bare_name(name, is_table))
        return name;
    std::string quoted = "\"";
    for (const char* c = name; *c; ++c) {
        quoted += *c;
        if (*c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

std::string column_name(PanelRecord* panel, int column) { return sql_name(panel_columns(panel)[column].name, false); }

std::string table_name(PanelRecord* panel) { return sql_name(panel->table, true); }
