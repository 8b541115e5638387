// A statement read the way PostgreSQL's lexer reads it, to rewrite its host
// variables into PostgreSQL's numbered parameters and to find where the
// statement ends.
//
// Outside string literals ('...' with '' inside, E'...' also with
// backslash escapes), quoted identifiers ("..." with ""), comments ("--" to
// the end of the line, "/* */" nested) and dollar-quoted strings ($$...$$,
// $tag$...$tag$), ":HVk" (letters in any case, k decimal and not followed
// by a letter, digit, "_" or "$") becomes "$m": the first host variable
// named becomes $1, the next other one $2, and a host variable named twice
// keeps its number. "::" is a cast, never the start of a host variable.
// Nothing inside the literals, identifiers, comments and dollar quotes
// changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct HostVariableUse {
    size_t k;            // ":HVk"; 0 for ":HV0" or a number too large to be one
    std::string written; // as the text spells it, for an error text
};

struct PostgresqlText {
    // The statement up to its first ";" outside literals and comments, with
    // its host variables rewritten.
    std::string text;
    // The host variable of $1, $2, ... in order.
    std::vector<HostVariableUse> parameters;
    // The text holds nothing but blanks and comments before its ";".
    bool is_empty = true;
    // After the first ";" comes more than blanks and comments.
    bool has_more = false;
    // The statement's first word (a keyword or a name) in upper case; empty
    // when it begins otherwise.
    std::string first_word;
    // A numbered parameter ("$1") that the text writes itself: only host
    // variables name values. Empty when there is none.
    std::string own_parameter;
};

PostgresqlText read_postgresql_text(std::string_view statement);
