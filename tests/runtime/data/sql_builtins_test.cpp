// The SQL built-ins as a compiled script calls them on its form: sessions,
// cursors, statements, fetches into objects, the columns of the current row,
// catalogs, transactions, statuses and long values.
#include "sql_form_fixture.h"

#include "runtime/script/run_fixture.h"

#include <fstream>

using namespace script_test;
using sql_test::SqlFormTest;

namespace {

// Each test runs one script and then checks its variables through the Outcome, where their names
// are in upper case: s is read as "S", t$ as "T$".
class SqlBuiltins : public SqlFormTest {
protected:
    void SetUp() override
    {
        SqlFormTest::SetUp();
        // The insert leaves body NULL in both rows; the long value test fills it for row 1.
        tool("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, body BLOB);"
             "INSERT INTO t(id, name) VALUES(1, 'Ada'), (2, 'Bob');");
        open_form();
    }

    // Runs the lines as a script's SUB Main on behalf of the form, with db$
    // naming the database.
    Outcome run(const std::string& lines) { return run_main(dir, " db$ = \"" + database_path() + "\"\n" + lines, form); }
};

} // namespace

TEST_F(SqlBuiltins, AScriptRunsStatementsAndReadsTheRowsBack)
{
    // The order matters. SqlExecute fills "tab" first and SqlTextRequest replaces its rows later;
    // the cursor must be fetched before its columns are read; and gone$ is asked for after the
    // session is closed, to show that a closed session gives an empty text.
    Outcome out = run(" s = SqlOpenSession(\"SQLITE\", \"\", \"\", db$)\n"
                      " i = SqlExecStatement(s, \"INSERT INTO t(id, name) VALUES(3, 'Cy')\")\n"
                      " n = SqlExecute(s, \"tab\", \"SELECT id, name FROM t ORDER BY id\")\n"
                      " a = SqlExecuteAll(s, \"Notes\", \"SELECT name FROM t WHERE id = 2\")\n"
                      " c = SqlOpenCursor(s)\n"
                      " r = SqlExecStatement(c, \"SELECT 'abcdef', 70000, -12, 200, 2.5\")\n"
                      " f = SqlFetchInto(c, \"\", 1)\n"
                      " t$ = SqlRequest22$(c, 1, 3)\n"
                      " l = SqlRequest23(c, 2)\n"
                      " w = SqlRequest24(c, 3)\n"
                      " b = SqlRequest25(c, 4)\n"
                      " d# = SqlRequest26(c, 5)\n"
                      " none$ = SqlRequest22$(c, 0, 3)\n"
                      " x = SqlCloseCursor(c)\n"
                      " k = SqlSessionKind(s)\n"
                      " g$ = SqlGetText$(s)\n"
                      " q = SqlTextRequest(s, \"t\", \"tab\", 2)\n"
                      " z = SqlCloseSession(s)\n"
                      " gone$ = SqlGetText$(s)\n");
    // A script that stopped halfway would leave later variables unset, so the result is checked
    // first, with the fault as the message.
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("S"), 1);
    EXPECT_EQ(out.long_of("I"), 1);
    EXPECT_EQ(out.long_of("N"), 1);
    EXPECT_EQ(out.long_of("A"), 1);
    EXPECT_EQ(value("Notes"), "Bob\r\n");
    // The first cursor of session 1 is number 11, which cannot be mistaken for one of the sessions
    // 1 to 9.
    EXPECT_EQ(out.long_of("C"), 11);
    EXPECT_EQ(out.long_of("F"), 1);
    // A length of 3 takes "abc" from 'abcdef'.
    EXPECT_EQ(out.string_of("T$"), "abc");
    // 70000 does not fit in 16 bits, so a column value cut to a word would show here as 4464.
    EXPECT_EQ(out.long_of("L"), 70000);
    EXPECT_EQ(out.long_of("W"), -12);
    // 200 is past the range of a signed byte, which would give -56.
    EXPECT_EQ(out.long_of("B"), 200);
    // 2.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(out.real_of("D#"), 2.5);
    // Columns count from 1: asking for column 0 gives an empty text and no fault.
    EXPECT_EQ(out.string_of("NONE$"), "");
    EXPECT_EQ(out.long_of("X"), 1);
    EXPECT_EQ(out.long_of("K"), 1);
    EXPECT_EQ(out.string_of("G$"), database_path());
    EXPECT_EQ(out.long_of("Q"), 1);
    EXPECT_EQ(znlsql_tests::cells_of(value("tab")).size(), 3u) << "the three columns of t";
    EXPECT_EQ(out.long_of("Z"), 1);
    EXPECT_EQ(out.string_of("GONE$"), "");
    EXPECT_EQ(session_windows[0], 0);
}

TEST_F(SqlBuiltins, TransactionsStatusesAndLongValuesFromAScript)
{
    // The length 4 is needed because the third byte is zero: without it the string would end after
    // two bytes.
    std::ofstream(dir.file("PHOTO.BIN"), std::ios::binary) << std::string("\x01\x02\x00\x03", 4);
    std::string photo = dir.dos_file("PHOTO.BIN"), copy = dir.dos_file("COPY.BIN");
    // The count of changed rows is read before the rollback, and the status and error text
    // straight after the failing SELECT, before other calls on the session. The long value goes to
    // row 1, which exists again only because the rollback restored it.
    Outcome out = run(" s = SqlOpenSession(\"SQLITE\", \"\", \"\", db$)\n"
                      " b = SqlBegin(s)\n"
                      " i = SqlExecStatement(s, \"DELETE FROM t\")\n"
                      " changed = SqlFirstRequest7(0)\n"
                      " r = SqlRollback(s)\n"
                      " e = SqlExecStatement(s, \"SELECT * FROM nowhere\")\n"
                      " st = SqlFirstStatus(0)\n"
                      " err$ = SqlSessionText35$(0)\n"
                      " o = SqlSendNamedValue(s, 0, \"StatementTimeout\", 30, 0)\n"
                      " wr = SqlWriteLongFromFile(s, \"t\", \"body\", \"id = 1\", \"" +
                      photo +
                      "\")\n"
                      " rd = SqlReadLongToFile(s, \"t\", \"body\", \"id = 1\", \"" +
                      copy +
                      "\")\n"
                      " c = SqlCommit(s)\n");
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_NE(out.long_of("B"), 0);
    EXPECT_EQ(out.long_of("CHANGED"), 2);
    EXPECT_NE(out.long_of("R"), 0);
    EXPECT_EQ(tool("SELECT count(*) FROM t;"), "2\r\n") << "the delete was rolled back";
    EXPECT_EQ(out.long_of("E"), 0);
    EXPECT_NE(out.long_of("ST"), 0);
    // Only the table's name is looked for, as the rest of the wording is the engine's own.
    EXPECT_NE(out.string_of("ERR$").find("nowhere"), std::string::npos) << out.string_of("ERR$");
    EXPECT_EQ(out.long_of("O"), 1);
    EXPECT_EQ(out.long_of("WR"), 1);
    // Reading returns the number of bytes, here 4, whereas writing returned 1 for success.
    EXPECT_EQ(out.long_of("RD"), 4);
    // The hex form shows that the zero byte and the one after it were stored.
    EXPECT_EQ(tool("SELECT hex(body) FROM t WHERE id = 1;"), "01020003\r\n");
}
