// Statements on a session of each engine: the rows text against what the
// engine's own tool prints, row limits, host variables, one statement per
// call, and the engine's failures.
#include "test_databases.h"

#include "win/kernel_text.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

using namespace znlsql_tests;

namespace {

// Every test starts with a connected session and its own table t. The tests prepare and check data
// through tool() and use the library through the session, so what the library reports is measured
// against something outside it. As a member of the derived struct, the session is destroyed before
// the database in the base.
struct Statements : OnEachEngine {
    SessionDriver session;
    void SetUp() override
    {
        // SQLite accepts a column without a type and keeps each value as it came, while PostgreSQL
        // needs one, hence TEXT. The table and key names matter beyond this line: the conflict
        // texts expected further down name t.id and t_pkey.
        tool(either("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, v);",
                    "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, v TEXT);"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // session that isn't connected.
        ASSERT_EQ(connect(session), 1) << session.error_text();
    }
    // Asks the engine's tool rather than the session, so a count doesn't depend on the code under
    // test. atoi stops at the line break after the number.
    int count_rows() const { return std::atoi(tool("SELECT count(*) FROM t;").c_str()); }
};

// Without this the TEST_P bodies below would have no engine to run on; with it each one runs once
// on SQLite and once on PostgreSQL.
ON_EACH_ENGINE(Statements);

// The titles line with the blanks that pad each title taken off.
std::string without_padding(const std::string& titles)
{
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t end = titles.find('\t', start);
        std::string title = titles.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // For a title of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // title becomes empty. "id    " gives 1 + 1 = 2 characters, "id".
        out += title.substr(0, title.find_last_not_of(' ') + 1);
        // The last title has no TAB after it, so the loop ends here, after that title has been
        // added.
        if (end == std::string::npos)
            return out;
        out += '\t';
        start = end + 1;
    }
}

} // namespace

TEST_P(Statements, RowsOfEveryValueKindReadAsTheToolPrintsThem)
{
    // The rows gather the edge cases: the smallest 64-bit integer, an empty BLOB, NULLs, a
    // negative zero, CR LF next to a lone CR and a lone LF, and a Greek letter that Windows-1252
    // lacks beside a euro sign that it has. Only SQLite can hold text in a BLOB column or an empty
    // text as a date.
    tool(either("CREATE TABLE kinds(i INTEGER, r REAL, t TEXT, d DATE, b BLOB, f BOOLEAN);"
                "INSERT INTO kinds VALUES (42, 2.5, 'O''Brien''s', '2024-02-29', x'00FF41', 1),"
                " (-9223372036854775808, 1e20, 'tab' || char(9) || 'and' || char(13, 10) || 'crlf',"
                " '1999-12-31 23:59:59', x'', 0),"
                " (NULL, 0.1, 'lone' || char(13) || 'cr' || char(10) || 'lf', NULL, NULL, NULL),"
                " (7, -0.0, 'caf' || char(233) || ' ' || char(945) || char(8364), '', 'text in a blob column', 1);",
                "CREATE TABLE kinds(i BIGINT, r DOUBLE PRECISION, t TEXT, d DATE, b BYTEA, f BOOLEAN,"
                " s TIMESTAMP, n NUMERIC(10, 2));"
                "INSERT INTO kinds VALUES (42, 2.5, 'O''Brien''s', '2024-02-29', '\\x00FF41', true,"
                " '1999-12-31 23:59:59', 12.5),"
                " (-9223372036854775808, 1e20, 'tab' || chr(9) || 'and' || chr(13) || chr(10) || 'crlf',"
                " '0099-01-01', '', false, '2024-02-29 08:30:00.25', -0.01),"
                " (NULL, 0.1, 'lone' || chr(13) || 'cr' || chr(10) || 'lf', NULL, NULL, NULL, NULL, NULL),"
                " (7, -0.0, 'caf' || chr(233) || ' ' || chr(945) || chr(8364), '2000-01-01', 'x', true,"
                " NULL, 0);"));
    // The tool's own text of the same rows, with the library's rules applied
    // in SQL: line breaks inside values as LF, TAB as a blank, BLOBs in hex,
    // booleans as 1 and 0.
    std::string expected = tool(either(
        "SELECT i, r, replace(replace(replace(t, char(13, 10), char(10)), char(13), char(10)), char(9), ' '), d,"
        " CASE typeof(b) WHEN 'blob' THEN hex(b) ELSE b END, f FROM kinds;",
        "SELECT i, r, replace(replace(replace(t, E'\\r\\n', E'\\n'), E'\\r', E'\\n'), E'\\t', ' '), d,"
        " upper(encode(b, 'hex')), CASE WHEN f THEN 1 WHEN NOT f THEN 0 END, s, n FROM kinds;"));
    Reply reply = session.execute(either("SELECT i, r, t, d, b, f FROM kinds", "SELECT * FROM kinds"));
    // The tool answers in UTF-8 and the session in the ANSI code page, so the expected text is
    // converted first. In the SQL above, CR LF must be replaced before the lone CR, or each pair
    // would end as two line feeds.
    EXPECT_EQ(reply.rows, utf8_to_ansi(expected));
    EXPECT_EQ(without_padding(reply.titles), either("i\tr\tt\td\tb\tf", "i\tr\tt\td\tb\tf\ts\tn"));
    // Checked against literal bytes because the comparison above relies on utf8_to_ansi. Character
    // 233 is E9, 945 has no place in the code page and gives ?, and 8364 is 80.
    EXPECT_NE(reply.rows.find("caf\xE9 ?\x80"), std::string::npos)
        << "Windows-1252 characters as themselves, others as ?";
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(session.error_text(), "");
}

// A real reads as a text that reads back as the same real, so a row written
// back from its cells keeps every digit.
TEST_P(Statements, RealsReadAsTextsThatReadBackWhole)
{
    // These values need care in printing: 0.1 + 0.2 is 0.30000000000000004 and differs from 0.3
    // only in the 17th digit, and the list also has the lowest finite double and the smallest one
    // above zero.
    const double reals[] = {0.1 + 0.2, 1.0 / 3, -1.7976931348623157e308, 2.5, 123456789.12345678, 5e-324};
    tool(either("CREATE TABLE reals(n INTEGER, r REAL);", "CREATE TABLE reals(n INTEGER, r DOUBLE PRECISION);"));
    for (size_t i = 0; i < std::size(reals); ++i) {
        char insert[96];
        // Seventeen significant digits identify any double, so the database receives exactly the
        // value in the array. The index goes into n, and ORDER BY n later returns the rows in the
        // array's order.
        std::snprintf(insert, sizeof insert, "INSERT INTO reals VALUES (%zu, %.17g);", i, reals[i]);
        tool(insert);
    }
    Reply reply = session.execute("SELECT r FROM reals ORDER BY n");
    std::istringstream rows(reply.rows);
    std::string cell;
    for (double real : reals) {
        // Rows end in CR LF and getline splits at the LF, so the cell still ends in a CR, where
        // strtod stops reading.
        ASSERT_TRUE(std::getline(rows, cell, '\n'));
        SCOPED_TRACE(cell);
        // An exact comparison on purpose: one with a tolerance would let a lost last digit pass.
        EXPECT_EQ(std::strtod(cell.c_str(), nullptr), real);
    }
}

// A number of a column declared with decimals reads with as many, as
// PostgreSQL gives it, where SQLite, which keeps such a number as an
// integer or a real, gave 2234.5 and 10 for a DECIMAL(10,2) and a report's
// decimal points did not line up. A number with more decimals than its
// column declares (SQLite keeps any) keeps them all, and one in an
// exponent or an infinity, or a column without declared decimals, reads as
// it stands.
TEST_P(Statements, NumbersOfAColumnWithDecimalsReadWithThem)
{
    tool("CREATE TABLE money(n INTEGER, price DECIMAL(10,2), rate NUMERIC(8,3), loose NUMERIC, whole NUMERIC(6));"
         "INSERT INTO money VALUES (1, 2234.5, 1.5, 2.5, 7), (2, 10, -2, 3, 8), (3, NULL, 0.125, 0.5, NULL);");
    // Only SQLite can store these rows. PostgreSQL would round 1.2345 to the declared two
    // decimals, and refuse 'n/a' and numbers too large for NUMERIC(8,3).
    if (!on_postgresql())
        tool("INSERT INTO money VALUES (4, 1.2345, 1e20, 1, 9), (5, 'n/a', 9e999, 1, 9);");
    Reply reply = session.execute("SELECT price, rate, loose, whole FROM money ORDER BY n");
    // With two declared decimals 2234.5 gains a zero and 10 becomes 10.00; with three, -2 becomes
    // -2.000. 1.2345 isn't cut to 1.23. A NULL is an empty cell and isn't filled up with zeros,
    // which is why the third row starts with a TAB.
    EXPECT_EQ(reply.rows, either("2234.50\t1.500\t2.5\t7\r\n10.00\t-2.000\t3\t8\r\n\t0.125\t0.5\t\r\n"
                                 "1.2345\t1.0e+20\t1\t9\r\nn/a\tInf\t1\t9\r\n",
                                 "2234.50\t1.500\t2.5\t7\r\n10.00\t-2.000\t3\t8\r\n\t0.125\t0.5\t\r\n"));
}

// A table takes its column widths from the titles as they stand, so each
// title is padded to a character more than the longest cell of its column
// (room for the cell's margins), up to 40 characters.
TEST_P(Statements, TitlesArePaddedToTheLongestCellOfTheirColumn)
{
    tool("INSERT INTO t VALUES (12345, 'ab', NULL);"
         "INSERT INTO t VALUES (7, 'a name far longer than forty characters, cut', 'x');");
    Reply reply = session.execute("SELECT id, name AS a_long_title, v FROM t ORDER BY id");
    // The longest id, 12345, has five characters, so "id" is padded to six. The long name would
    // ask for more than 40, so its 12-character title gets 28 blanks. The x under v makes that
    // title two wide, and the NULL adds nothing.
    EXPECT_EQ(reply.titles, "id    \ta_long_title" + std::string(40 - 12, ' ') + "\tv ");
    Reply empty = session.execute("SELECT id FROM t WHERE id < 0");
    EXPECT_EQ(empty.titles, "id") << "no rows, nothing to pad to";
}

// A row that other rows reference stays, on SQLite as on PostgreSQL.
TEST_P(Statements, ReferencesAreKeptOnEveryEngine)
{
    tool("CREATE TABLE parent(id INTEGER PRIMARY KEY);"
         "CREATE TABLE child(id INTEGER PRIMARY KEY, parent INTEGER REFERENCES parent(id));"
         "INSERT INTO parent VALUES (1); INSERT INTO child VALUES (10, 1);");
    // SQLite doesn't enforce foreign keys on a connection unless told to, so there this passes
    // only if the session's own connection has them switched on.
    session.execute("DELETE FROM parent WHERE id = 1");
    EXPECT_NE(session.status(), 0) << "the delete is refused";
    session.execute("INSERT INTO child VALUES (11, 2)");
    EXPECT_NE(session.status(), 0) << "a reference to no row is refused";
    // The status alone wouldn't show that the data stayed as it was, so the tool confirms that
    // parent 1 is still there and child 11 was not added.
    EXPECT_EQ(std::atoi(tool("SELECT count(*) FROM parent;").c_str()), 1);
    EXPECT_EQ(std::atoi(tool("SELECT count(*) FROM child;").c_str()), 1);
}

TEST_P(Statements, TheRowLimitIsTheHighWordReadUnsigned)
{
    tool("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 5)"
         " INSERT INTO t(id) SELECT k FROM n;");
    // 0 means no limit. 40000 is the case for the unsigned reading: as a signed 16-bit number it
    // would be -25536, while unsigned it is simply more than the five rows there are.
    const struct {
        WORD limit;
        std::string rows;
    } cases[] = {
        {0, "1\r\n2\r\n3\r\n4\r\n5\r\n"},
        {2, "1\r\n2\r\n"},
        {40000, "1\r\n2\r\n3\r\n4\r\n5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(session.execute("SELECT id FROM t ORDER BY id", {}, c.limit).rows, c.rows);
    }
    Reply none = session.execute("SELECT id FROM t WHERE id > 99");
    EXPECT_EQ(none.rows, "(none)") << "no rows: no rows block";
    // A query that finds nothing still has columns, so its titles come back even though the rows
    // don't.
    EXPECT_EQ(none.titles, "id");
}

TEST_P(Statements, ARowLongerThanSixtyFourKilobytesStaysWhole)
{
    // 70000 characters are more than a 16-bit length can count (65535), so a size kept in a WORD
    // anywhere on the way would cut or wrap this row.
    tool(either("INSERT INTO t VALUES (1, 'a', printf('%.70000c', 'x'));",
                "INSERT INTO t VALUES (1, 'a', repeat('x', 70000));"));
    Reply reply = session.execute("SELECT name, v FROM t");
    EXPECT_EQ(reply.rows, "a\t" + std::string(70000, 'x') + "\r\n");
}

// Rows of about a megabyte each: the block of 16 MB holds 16 of them. The
// rows that fit come back, and the status says that more were left out.
TEST_P(Statements, RowsPastOneBlockGiveTheRowsThatFitAndSayWhy)
{
    Reply reply = session.execute(
        either("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 20)"
               " SELECT k, printf('%.1000000c', 'x') AS v FROM n ORDER BY k",
               "SELECT k, repeat('x', 1000000) AS v FROM generate_series(1, 20) k ORDER BY k"));
    // Rows 1 to 9 take 1000004 bytes and later ones 1000005, so 16 rows make 16000071 bytes. A
    // 17th would bring them to 17000076, past the 16777216 of the block.
    EXPECT_EQ(session.status(), ZNLSQL_RESULT_TOO_LARGE);
    EXPECT_EQ(without_padding(reply.titles), "k\tv");
    std::string row;
    for (int k = 1; k <= 16; ++k)
        row += std::to_string(k) + "\t" + std::string(1000000, 'x') + "\r\n";
    // EXPECT_TRUE instead of EXPECT_EQ, so that a failure prints the size and not two texts of 16
    // million characters.
    EXPECT_TRUE(reply.rows == row) << "the rows that fit, whole: " << reply.rows.size() << " bytes";
}

TEST_P(Statements, AStatementWithoutResultColumnsGivesNoBlocksAndCountsItsRows)
{
    tool("INSERT INTO t(id) VALUES (1), (2), (3);");
    Reply update = session.execute("UPDATE t SET name = 'n' WHERE id >= 2");
    EXPECT_EQ(update.rows, "(none)");
    EXPECT_EQ(update.titles, "(none)");
    EXPECT_EQ(session.status(), 0);
    // The count is asked for with a message of its own after the statement: ids 2 and 3 match, so
    // it is 2.
    EXPECT_EQ(session.send(SESSION_ROWS_CHANGED), 2);

    EXPECT_NE(session.run("DELETE FROM t WHERE id = 1"), 0);
    EXPECT_EQ(session.send(SESSION_ROWS_CHANGED), 1);
    EXPECT_NE(session.run("CREATE TABLE other(x INTEGER)"), 0);
    // SQLite's own change counter still holds the 1 of the DELETE after a CREATE TABLE, so passing
    // that counter on as it stands would fail here.
    EXPECT_EQ(session.send(SESSION_ROWS_CHANGED), 0) << "no row changed, whatever the DELETE before counted";
    // The rows of this query are not fetched before the tool reads the same table, so the check
    // after it also shows that an open query doesn't keep the tool out.
    EXPECT_NE(session.run("SELECT * FROM t"), 0) << "a query is left open on the cursor";
    EXPECT_EQ(tool("SELECT id, name FROM t;"), "2\tn\r\n3\tn\r\n");
}

// A view whose triggers make its changes counts the rows they changed.
TEST_P(Statements, AStatementOnAViewCountsTheRowsItsTriggersChanged)
{
    tool("INSERT INTO t(id) VALUES (1), (2), (3);"
         "CREATE VIEW tv AS SELECT id, name FROM t;");
    // SQLite needs one trigger for each kind of change, while PostgreSQL can share a function that
    // looks at TG_OP. The function has to return OLD or NEW: after a NULL PostgreSQL takes the row
    // as not changed and leaves it out of the count.
    tool(either("CREATE TRIGGER tvu INSTEAD OF UPDATE ON tv BEGIN UPDATE t SET name = new.name WHERE id = old.id; END;"
                "CREATE TRIGGER tvd INSTEAD OF DELETE ON tv BEGIN DELETE FROM t WHERE id = old.id; END;",
                "CREATE FUNCTION tv_change() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                " IF TG_OP = 'DELETE' THEN DELETE FROM t WHERE id = OLD.id; RETURN OLD; END IF;"
                " UPDATE t SET name = NEW.name WHERE id = OLD.id; RETURN NEW; END $$;"
                "CREATE TRIGGER tv_change INSTEAD OF UPDATE OR DELETE ON tv FOR EACH ROW EXECUTE FUNCTION tv_change();"));
    EXPECT_NE(session.run("UPDATE tv SET name = 'v' WHERE id >= 2"), 0);
    // SQLite's change counter leaves out rows that INSTEAD OF triggers handle, so this 2, for ids
    // 2 and 3, can't come from that counter alone.
    EXPECT_EQ(session.send(SESSION_ROWS_CHANGED), 2);
    EXPECT_NE(session.run("DELETE FROM tv WHERE id = 3"), 0);
    EXPECT_EQ(session.send(SESSION_ROWS_CHANGED), 1);
    EXPECT_NE(session.run("UPDATE tv SET name = 'w' WHERE id = 99"), 0);
    // Nothing matches id 99, so no trigger fires and the count must fall to 0, not stay at the 1
    // of the DELETE.
    EXPECT_EQ(session.send(SESSION_ROWS_CHANGED), 0);
    EXPECT_EQ(tool("SELECT id, name FROM t ORDER BY id;"), "1\t\r\n2\tv\r\n");
}

TEST_P(Statements, HostVariablesAreBoundAsTextNeverSpliced)
{
    std::string long_text;
    while (long_text.size() < 300)
        long_text += "line with 'quotes'; -- and a comment\r\n";
    // Eight lines of 38 characters make 304, and the cut to 300 falls inside the last word. The
    // value thus ends without a line break, and the one expected after it below is the tool's own.
    long_text.resize(300);
    // Pasted into the statement, this would close the quoted value and drop t. Bound as a value it
    // is plain text, and the reads from t below show that the table is still there.
    std::string sly = "x'); DROP TABLE t; --";
    ASSERT_NE(session.run("INSERT INTO t(id, name, v) VALUES (1, :HV1, :HV2)", {long_text, sly}), 0)
        << session.error_text();
    EXPECT_EQ(tool("SELECT name FROM t;"), long_text + "\r\n") << "stored exactly as the tool shows it";
    EXPECT_EQ(tool("SELECT v FROM t;"), sly + "\r\n");

    EXPECT_NE(session.run("INSERT INTO t(id, name) VALUES (2, :HV1)", {"caf\xE9"}), 0);
    // The é leaves the test as the single byte E9 and must be stored as C3 A9, after 63 61 66 for
    // "caf". Reading the bytes in hex keeps the tool's own text conversion out of the check.
    EXPECT_EQ(tool(either("SELECT hex(name) FROM t WHERE id = 2;",
                          "SELECT upper(encode(convert_to(name, 'UTF8'), 'hex')) FROM t WHERE id = 2;")),
              "636166C3A9\r\n")
        << "UTF-8 in the database";
    // Covers both directions at once: the bound value must be converted to match the stored name,
    // and the result converted back to E9.
    EXPECT_EQ(session.execute("SELECT name FROM t WHERE name = :HV1", {"caf\xE9"}).rows, "caf\xE9\r\n");
}

TEST_P(Statements, AParameterWithoutAValueRunsNothing)
{
    // One value is given each time, so only :HV1 would have one. :HV2 lies past the end, :hv0 lies
    // before the first and shows that small letters count too, and the last case uses the engine's
    // own way of writing a parameter.
    const struct {
        std::string sql;
        std::vector<std::string> values;
        std::string named;
    } cases[] = {
        {"INSERT INTO t(id, name) VALUES (1, :HV2)", {"one"}, ":HV2"},
        {"INSERT INTO t(id, name) VALUES (1, :hv0)", {"one"}, ":hv0"},
        {either("INSERT INTO t(id, name) VALUES (1, ?)", "INSERT INTO t(id, name) VALUES (1, $1)"), {"one"},
         either("?1", "$1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(session.run(c.sql, c.values), 0);
        EXPECT_EQ(session.status(), ZNLSQL_MISSING_HOST_VARIABLE);
        EXPECT_EQ(session.error_text(),
                  "The statement names " + c.named + ", which has no value; nothing was run.");
    }
    EXPECT_EQ(session.run("INSERT INTO t(id, name) VALUES (1, :other)"), 0);
    // SQLite reads any name after a colon as a parameter, so this one lacks a value. PostgreSQL
    // has no such syntax, and its server reports a syntax error instead.
    EXPECT_EQ(session.status(), either(ZNLSQL_MISSING_HOST_VARIABLE, postgresql_syntax_error));
    EXPECT_EQ(count_rows(), 0);
}

TEST_P(Statements, OnlyOneStatementRunsInACall)
{
    // What follows the first semicolon decides. Blanks and comments may follow, even a comment
    // left open, but a second semicolon already counts as another statement. A semicolon inside a
    // comment or a quoted text separates nothing.
    const struct {
        const char* sql;
        bool runs;
    } cases[] = {
        {"INSERT INTO t(id) VALUES (1); INSERT INTO t(id) VALUES (2)", false},
        {"INSERT INTO t(id) VALUES (1);;", false},
        {"INSERT INTO t(id) VALUES (1); /* unterminated", true},
        {"INSERT INTO t(id) VALUES (1) -- a comment; DELETE FROM t", true},
        {"INSERT INTO t(id) VALUES (1) ;  -- note\r\n  /* and */  ", true},
        {"INSERT INTO t(id, name) VALUES (1, 'a;b')", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case inserts id 1, so a row left by the case before would turn a good statement
        // into a key conflict.
        tool("DELETE FROM t;");
        EXPECT_EQ(session.run(c.sql) != 0, c.runs);
        EXPECT_EQ(count_rows(), c.runs ? 1 : 0) << "a refused call changes nothing";
        if (!c.runs) {
            EXPECT_EQ(session.status(), ZNLSQL_SEVERAL_STATEMENTS);
            EXPECT_EQ(session.error_text(), "Only one statement runs at a time; nothing was run.");
        }
    }
    Reply refused = session.execute("SELECT 1; DELETE FROM t");
    EXPECT_EQ(refused.titles, "(none)");
    // The one row comes from the last case of the loop. It shows that the DELETE didn't run, and
    // the missing titles show that the SELECT before it didn't either.
    EXPECT_EQ(count_rows(), 1);
}

TEST_P(Statements, FailuresGiveTheEnginesStatusAndText)
{
    EXPECT_EQ(session.execute("SELECT * FROM missing").titles, "(none)");
    EXPECT_EQ(session.status(), either(1, postgresql_undefined_table));
    EXPECT_EQ(session.error_text(), either("no such table: missing", "relation \"missing\" does not exist"));

    tool("INSERT INTO t(id) VALUES (1);");
    EXPECT_EQ(session.run("INSERT INTO t(id) VALUES (1)"), 0);
    // SQLite gives its extended code: 19 for a constraint plus 6 * 256 for the primary key is
    // 1555. With the plain code 19, a key conflict would look like any other broken constraint.
    EXPECT_EQ(session.status(), either(1555, postgresql_unique_violation)) << "the engine's code of a key conflict";
    // PostgreSQL's message and its detail come as two parts, and the expected text has them on one
    // line with a blank between.
    EXPECT_EQ(session.error_text(), either("UNIQUE constraint failed: t.id",
                                           "duplicate key value violates unique constraint \"t_pkey\""
                                           " Key (id)=(1) already exists."));
    EXPECT_EQ(session.send(SESSION_ROWS_CHANGED), 0);

    EXPECT_EQ(session.run("  -- nothing but a comment"), 0);
    EXPECT_EQ(session.status(), ZNLSQL_EMPTY_STATEMENT);

    EXPECT_NE(session.run("SELECT 1"), 0);
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(session.error_text(), "") << "success clears the text";
}

TEST_P(Statements, DamagedBlocksAndCursorsRunNothing)
{
    // The first 16-bit word of a parameter block is its number of host variables. A count of -1
    // must be refused before it is used to walk through the block.
    HGLOBAL negative = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
    static_cast<int16_t*>(GlobalLock(negative))[0] = -1;
    GlobalUnlock(negative);
    HGLOBAL short_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
    static_cast<int16_t*>(GlobalLock(short_block))[0] = 5; // five host variables in room for none
    GlobalUnlock(short_block);
    for (HGLOBAL block : {HGLOBAL{0}, negative, short_block}) {
        // The handle travels in the low word. The loop begins with 0, so a missing block must give
        // the same status as a damaged one.
        EXPECT_EQ(session.send(SESSION_EXECUTE_STATEMENT, 0, MAKELONG(block, 0)), 0);
        EXPECT_EQ(session.status(), ZNLSQL_BAD_PARAMETER_BLOCK);
    }
    // A refused block still belongs to the caller, so the test frees both itself.
    GlobalFree(negative);
    GlobalFree(short_block);

    ParameterBlockOf insert("INSERT INTO t(id) VALUES (1)");
    // The block is a good one here, so the refusal can come only from the cursor number, which the
    // error text repeats.
    EXPECT_EQ(session.send(SESSION_EXECUTE, 3, MAKELONG(insert.handle(), 0)), 0);
    EXPECT_EQ(session.status(), ZNLSQL_NO_SUCH_CURSOR);
    EXPECT_EQ(session.error_text(), "There is no cursor 3.");
    EXPECT_EQ(count_rows(), 0);
}
