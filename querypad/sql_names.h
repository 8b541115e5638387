// Table and column names as the builder writes them into its statements.
// The names come from the data source's catalog, so they may hold blanks,
// quotes, characters of the code page or upper-case letters, or be words
// of SQL itself; written as they stand, such a name breaks the statement
// or, through a quote, changes what it does. Where the dialect quotes
// catalog names (dialect_rules.h), a name that is not a plain lower-case
// identifier is written as a quoted identifier: in double quotes, its
// double quotes doubled. The other dialects keep the name as it stands.
#pragma once

#include <string>

// The column (or any one name) as the statement names it.
std::string sql_name(const std::string& name);
// A table slot's title: the name, or owner.name when the catalog lists
// owners (each part then written as a name of its own).
std::string sql_table_name(const std::string& title);
// qualifier.column, the qualifier as it stands (a synonym typed by the
// user, or a table already written by sql_table_name).
std::string sql_qualified_column(const std::string& qualifier, const std::string& column);
// The name a written name stands for: a quoted identifier without its
// quotes, each doubled quote in it made one; any other text as it stands.
std::string unquoted_name(const std::string& written);
// Where a written qualifier.column splits: at its first point outside
// double quotes; npos when it has none.
size_t qualifier_point(const std::string& written);
