// The session client's main paths on each engine: a SQLite file and a
// database on the test run's PostgreSQL server, read back by the engine's
// own tool.
#include "sql_form_fixture.h"

#include <fstream>
#include <iterator>

using sql_test::SqlFormOnEachEngine;

namespace {

// Every test starts with table t holding one row and with session 1 connected. Expected values
// either hold on both engines or are chosen with on_postgresql().
class SqlClient : public SqlFormOnEachEngine {
protected:
    void SetUp() override
    {
        SqlFormOnEachEngine::SetUp();
        std::string made = tool("CREATE TABLE t(id INTEGER PRIMARY KEY, name VARCHAR(400), note TEXT);"
                                "INSERT INTO t VALUES(1, 'Ada', 'first');");
        // The engine's tool prints nothing when both statements succeed, so any output is an error
        // and stops the test here.
        ASSERT_EQ(made, "");
        open_form();
        ASSERT_EQ(connect(), 1);
    }
};

ON_EACH_ENGINE(SqlClient);

} // namespace

TEST_P(SqlClient, StatementsTakeObjectValuesAndTheirRowsFillObjects)
{
    EXPECT_EQ(get_session_kind(form, 1), on_postgresql() ? 3 : 1);
    char name[256] = "";
    EXPECT_EQ(session_get_text(form, 1, name), 1);
    // A server database is known by its name, a SQLite one by the path of its file.
    EXPECT_EQ(std::string(name), on_postgresql() ? database.name() : database_path());

    // 305 characters, more than a 256-byte buffer holds, and with an apostrophe that would end the
    // SQL literal early if it were put in unchanged.
    std::string long_note = "It's " + std::string(300, 'n');
    set_value("Name", "O'Neil");
    set_value("Notes", long_note);
    // The references stand inside quotes, so the apostrophes of both values must be escaped as
    // they are filled in.
    EXPECT_EQ(execute_statement(form, 1, "INSERT INTO t VALUES(2, '~Name~', '~Notes~')"), 1);
    EXPECT_EQ(tool("SELECT name, note FROM t WHERE id = 2;"), "O'Neil\t" + long_note + "\r\n");

    EXPECT_EQ(execute_sql(form, 1, "tab", "SELECT id, name FROM t ORDER BY id", 0), 1);
    // The tool's output has the same tabs and line ends as the object's value, so the two compare
    // directly.
    EXPECT_EQ(value("tab"), tool("SELECT id, name FROM t ORDER BY id;"));
    EXPECT_EQ(title("tab", 2), "name");
    EXPECT_EQ(execute_sql(form, 1, "Notes", "SELECT note FROM t WHERE id = 1", 0), 1);
    EXPECT_EQ(value("Notes"), "first\r\n");
    EXPECT_EQ(execute_statement(form, 1, "SELECT * FROM nowhere"), 0);
    EXPECT_NE(first_session_status(form), 0);
}

TEST_P(SqlClient, CursorsCatalogsAndTransactions)
{
    int cursor = open_cursor(form, 1);
    EXPECT_EQ(cursor, 11);
    ASSERT_EQ(execute_statement(form, cursor, "SELECT id, note FROM t"), 1);
    EXPECT_EQ(session_request_3_into_object(form, cursor, "tab", 5), 1);
    EXPECT_EQ(value("tab"), "1\tfirst\r\n");
    EXPECT_EQ(close_cursor(form, cursor), 1);

    data_display_enabled = 0;
    EXPECT_EQ(session_text_request_into_object(form, 1, "t", "tab", SESSION_CATALOG, 2), 1);
    auto columns = znlsql_tests::cells_of(value("tab"));
    ASSERT_EQ(columns.size(), 3u);
    // The cells count from 0 and titles from 1: cell 3 of a row is the column titled COLUMN_NAME
    // in title 4. Row 2 is the third column of t.
    EXPECT_EQ(columns[2][3], "note");
    EXPECT_EQ(title("tab", 4), "COLUMN_NAME");

    // This call and session_request_15 enclose the delete: it reports one row changed, yet the
    // tool still counts one row afterwards.
    EXPECT_NE(session_request_17(form, 1), 0);
    EXPECT_EQ(execute_statement(form, 1, "DELETE FROM t"), 1);
    EXPECT_EQ(first_session_request_7(form), 1);
    EXPECT_NE(session_request_15(form, 1), 0);
    EXPECT_EQ(tool("SELECT count(*) FROM t;"), "1\r\n");
}

TEST_P(SqlClient, LongValuesThroughFiles)
{
    ASSERT_EQ(execute_statement(form, 1, on_postgresql() ? "CREATE TABLE docs(id INTEGER PRIMARY KEY, body BYTEA)"
                                                         : "CREATE TABLE docs(id INTEGER PRIMARY KEY, body BLOB)"),
              1);
    // The row comes first, with a NULL body, since the long value is written into the row that the
    // condition "id = 1" finds.
    ASSERT_EQ(execute_statement(form, 1, "INSERT INTO docs(id) VALUES(1)"), 1);
    std::string bytes;
    // 70000 bytes are more than 64 KB. The pattern repeats every 251 bytes, out of step with
    // blocks of a power of two: byte 65536 is 25, not 0, so a block lost or written twice changes
    // the content.
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>(i % 251);
    std::ofstream(dir.file("IN.BIN"), std::ios::binary) << bytes;
    EXPECT_EQ(sql_write_long_value_from_file(form, 1, "docs", "body", "id = 1", dir.dos_file("IN.BIN").c_str()), 1);
    EXPECT_EQ(tool("SELECT length(body) FROM docs;"), "70000\r\n");
    EXPECT_EQ(sql_read_long_value_to_file(form, 1, "docs", "body", "id = 1", dir.dos_file("OUT.BIN").c_str()),
              70000u);
    std::ifstream in(dir.file("OUT.BIN"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    // An empty file is an empty value, not a failure, and not NULL.
    std::ofstream(dir.file("EMPTY.BIN"), std::ios::binary).close();
    // This replaces the 70000 bytes written before, so a write that did nothing would leave that
    // length.
    EXPECT_EQ(sql_write_long_value_from_file(form, 1, "docs", "body", "id = 1", dir.dos_file("EMPTY.BIN").c_str()), 1);
    // A NULL body would give no line at all, where an empty value gives 0.
    EXPECT_EQ(tool("SELECT length(body) FROM docs WHERE body IS NOT NULL;"), "0\r\n");
}
