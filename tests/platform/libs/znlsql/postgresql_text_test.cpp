// Statements read as PostgreSQL reads them: host variables rewritten into
// numbered parameters outside literals, quoted identifiers, comments and
// dollar quotes, and the end of the one statement of a call.
#include "postgresql_text.h"

#include <gtest/gtest.h>

// Feeds statements to read_postgresql_text and compares what it returns, with no server or session
// involved. One pass over the tables checks the rewritten text and the host variables behind its
// parameters, another where the statement ends, the last its first word and any parameter it wrote
// itself. Texts are compared whole, so whatever is not a host variable must come back unchanged.
TEST(PostgresqlText, HostVariablesBecomeNumberedParametersOnlyOutsideQuotedText)
{
    // Parameters are numbered by first use and repeats share one: :HV2, :hv1, :HV2 becomes $1, $2,
    // $1 for the variables 2 and 1. After a double colon HV1 is a type name, but a third colon
    // starts a host variable. A number of 0 or one too large is given as 0, and such uses are not
    // shared, so three of them take $1 to $3.
    const struct {
        const char* statement;
        const char* text;
        std::vector<size_t> host_variables; // of $1, $2, ...
    } cases[] = {
        {"SELECT :HV1", "SELECT $1", {1}},
        {"SELECT :HV2, :hv1, :HV2", "SELECT $1, $2, $1", {2, 1}},
        {"SELECT a[:HV1:2] FROM t WHERE x=:HV12", "SELECT a[$1:2] FROM t WHERE x=$2", {1, 12}},
        {"SELECT ':HV1', 'it''s :HV1', :HV2", "SELECT ':HV1', 'it''s :HV1', $1", {2}},
        {"SELECT 'a\\', :HV1", "SELECT 'a\\', $1", {1}},
        {"SELECT E'\\' :HV1', e'\\\\', :HV2", "SELECT E'\\' :HV1', e'\\\\', $1", {2}},
        {"SELECT U&'\\0041 :HV1', B'01', X':HV1'", "SELECT U&'\\0041 :HV1', B'01', X':HV1'", {}},
        {"SELECT \":HV1\", \"a\"\":HV1\"", "SELECT \":HV1\", \"a\"\":HV1\"", {}},
        {"SELECT 1 -- :HV1\n, :HV2", "SELECT 1 -- :HV1\n, $1", {2}},
        {"SELECT /* :HV1 /* nested */ :HV1 */ :HV3", "SELECT /* :HV1 /* nested */ :HV1 */ $1", {3}},
        {"SELECT $$ :HV1 $$, $tag$ :HV1 $$ :HV1 $tag$, :HV2", "SELECT $$ :HV1 $$, $tag$ :HV1 $$ :HV1 $tag$, $1", {2}},
        {"SELECT $a$ $b$ :HV1 $b$ $a$, :HV1", "SELECT $a$ $b$ :HV1 $b$ $a$, $1", {1}},
        {"SELECT x::HV1, y :: HV1, z:::HV1", "SELECT x::HV1, y :: HV1, z::$1", {1}},
        {"SELECT :HV1x, :HV1_, :HV1$, :HVx, :H", "SELECT :HV1x, :HV1_, :HV1$, :HVx, :H", {}},
        {"SELECT 'unclosed :HV1", "SELECT 'unclosed :HV1", {}},
        {"SELECT $$unclosed :HV1", "SELECT $$unclosed :HV1", {}},
        {"SELECT caf\xC3\xA9:HV1", "SELECT caf\xC3\xA9$1", {1}},
        {"SELECT :HV0, :HV0, :HV99999999999999999999", "SELECT $1, $2, $3", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        PostgresqlText read = read_postgresql_text(c.statement);
        EXPECT_EQ(read.text, c.text);
        std::vector<size_t> named;
        for (const HostVariableUse& use : read.parameters)
            named.push_back(use.k);
        EXPECT_EQ(named, c.host_variables);
        EXPECT_FALSE(read.has_more);
        // The $1 in the rewritten text is the reader's own work and must not be reported as one
        // the statement wrote.
        EXPECT_EQ(read.own_parameter, "");
    }
    EXPECT_EQ(read_postgresql_text("SELECT :hv7").parameters.at(0).written, ":hv7") << "as written, for the error";
}

TEST(PostgresqlText, TheStatementEndsAtItsSemicolonAndOnlyBlanksAndCommentsFollow)
{
    // The text stops before the semicolon but keeps the blanks ahead of it. Another semicolon
    // after it already counts as more, while an unclosed comment does not. A statement of comments
    // alone is empty, though its text is kept.
    const struct {
        const char* statement;
        const char* text;
        bool is_empty, has_more;
    } cases[] = {
        {"SELECT 1;", "SELECT 1", false, false},
        {"SELECT 1 ; -- end\r\n /* and */ ", "SELECT 1 ", false, false},
        {"SELECT 1; /* unclosed", "SELECT 1", false, false},
        {"SELECT 1; SELECT 2", "SELECT 1", false, true},
        {"SELECT 1;;", "SELECT 1", false, true},
        {"SELECT ';', \";\", $$;$$, E'\\';' ; ", "SELECT ';', \";\", $$;$$, E'\\';' ", false, false},
        {"SELECT 1 -- ; DELETE FROM t", "SELECT 1 -- ; DELETE FROM t", false, false},
        {"  -- only a comment\n /* and another */ ", "  -- only a comment\n /* and another */ ", true, false},
        {";", "", true, false},
        {"", "", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        PostgresqlText read = read_postgresql_text(c.statement);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.is_empty, c.is_empty);
        EXPECT_EQ(read.has_more, c.has_more);
    }
}

TEST(PostgresqlText, TheFirstWordAndParametersTheTextWritesItself)
{
    // The first word is given in capitals and skips leading comments; a parenthesis leaves it
    // empty. Of several own parameters the first is reported, and a$1 is none, being one
    // identifier.
    const struct {
        const char* statement;
        const char* first_word;
        const char* own_parameter;
    } cases[] = {
        {"commit", "COMMIT", ""},
        {" /* why */ Rollback;", "ROLLBACK", ""},
        {"(SELECT 1)", "", ""},
        {"SELECT $1, $2", "SELECT", "$1"},
        {"SELECT a$1, x1, '$1', $$ $1 $$", "SELECT", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        PostgresqlText read = read_postgresql_text(c.statement);
        EXPECT_EQ(read.first_word, c.first_word);
        EXPECT_EQ(read.own_parameter, c.own_parameter);
    }
}
