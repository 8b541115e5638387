// What the builder writes differently for the loaded data source, all in
// one table: the standard forms that the data sources this build serves
// (the SQLITE and PGSQL profiles) accept, and the texts that other
// installations rely on, kept for every other dialect name, for the
// session kind served without a profile and for a session without one.
//
// Compute rows are not in the table: they are written for the session
// kinds that have them (2 and 9), which the standard dialects never are.
#pragma once

#include "data_source_profiles.h"

#include <string>

struct DialectRules {
    BuilderDialect dialect;
    // A result column's header: expression AS "header" (true), or
    // header = expression.
    bool header_after_expression;
    // A condition cell reading null: column is null (true), or column = null.
    bool null_condition_as_is_null;
    // What a blank-only condition on a quoted column compares with.
    const char* blank_text_value;
    // Whether LIKE knows the bracket classes [a-z] and [^a-z].
    bool has_bracket_wildcards;
    // Whether a catalog name that is no plain identifier goes into a
    // statement as a quoted identifier (sql_names.h); where a double-quoted
    // text is a string, it goes as the catalog has it.
    bool quotes_catalog_names;
};

// The rules of the loaded data source (builder_dialect()).
const DialectRules& dialect_rules();

// The text in double quotes, each double quote in it doubled: an SQL
// identifier that keeps its case, blanks and punctuation.
std::string double_quoted(const std::string& text);
