// Statements and requests whose rows go into the objects of a form, on
// sessions of the SQL library over SQLite files and on stand-ins that reply
// with blocks of the test's own.
#include "sql_form_fixture.h"

#include "controls/table_store.h"

using sql_test::SqlFormTest;
using testing_support::place_session_stand_in;
using testing_support::SessionStandIn;

namespace {

class SqlRequests : public SqlFormTest {
protected:
    void SetUp() override
    {
        SqlFormTest::SetUp();
        tool("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
             "INSERT INTO t VALUES(1, 'Ada', 'first'), (2, 'Bob', NULL), (3, 'Cy', 'x');");
        open_form();
        ASSERT_EQ(connect(), 1);
    }
};

constexpr const char* all_rows = "SELECT id, name, note FROM t ORDER BY id";

} // namespace

TEST_F(SqlRequests, RowsFillATableAndTitlesBecomeItsHeaders)
{
    EXPECT_EQ(execute_sql(form, 1, "TAB", all_rows, 0), 1);
    EXPECT_EQ(value("tab"), tool(std::string(all_rows) + ";"));
    EXPECT_EQ(title("tab", 1), "id");
    EXPECT_EQ(title("tab", 3), "note");

    // With the switch off the rows still come, the headers stay.
    data_display_enabled = 0;
    EXPECT_EQ(execute_sql(form, 1, "tab", "SELECT name AS who FROM t WHERE id = 2", 0), 1);
    EXPECT_EQ(value("tab"), "Bob\r\n");
    EXPECT_EQ(title("tab", 1), "id");

    // The row limit goes with the statement.
    EXPECT_EQ(execute_sql(form, 1, "tab", all_rows, 2), 1);
    EXPECT_EQ(znlsql_tests::cells_of(value("tab")).size(), 2u);
}

// A session's rows separate their cells by TAB, so a value holding the
// data separator is one cell: the window, scripts, searches, cell writes
// and the clipboard's text keep it whole. Content from elsewhere splits at
// the separator as before.
TEST_F(SqlRequests, AValueHoldingTheDataSeparatorStaysOneCell)
{
    tool("UPDATE t SET name = 'A;B' WHERE id = 1;");
    ASSERT_EQ(execute_sql(form, 1, "tab", all_rows, 0), 1);
    int table = index_of("tab");
    auto cell = [&](int row, int column) {
        char text[64] = "";
        get_table_cell_text(form, table, MAKELONG(row, column), text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(cell(1, 2), "A;B");
    EXPECT_EQ(cell(1, 3), "first");
    EXPECT_EQ(table_find_in_row(form, table, 1, 1, "A;B"), 2);
    EXPECT_EQ(table_find_in_row(form, table, 1, 1, "first"), 3);
    HGLOBAL whole = table_get_cell(form, table, 1, 2, FALSE);
    ASSERT_NE(whole, 0);
    EXPECT_EQ(text_of_handle(whole), "A;B");
    GlobalFree(whole);
    EXPECT_GT(table_set_cell(form, table, 1, 3, "last"), 0);
    EXPECT_GT(table_set_cell(form, table, 1, 2, "C;D"), 0);
    HGLOBAL copied = get_object_value_text(form_window_record(form), table, '\t');
    ASSERT_NE(copied, 0);
    EXPECT_EQ(text_of_handle(copied).substr(0, 12), "1\tC;D\tlast\r\n");
    GlobalFree(copied);

    set_value("tab", "x;y\tz\r\n");
    EXPECT_EQ(cell(1, 2), "y");
    EXPECT_EQ(cell(1, 3), "z");
}

// Rows copied from one Table into another keep their values whole there.
TEST_F(SqlFormTest, ATableCopiedFromRowsKeepsTheirValuesWhole)
{
    tool("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, note TEXT); INSERT INTO t VALUES(1, 'A;B', 'first');");
    std::string source = sql_test::test_form_source;
    open_form(source + "\nobject Table 8 \"copy\"\nrect 10 300 300 390\nstyle 722\n");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(execute_sql(form, 1, "tab", all_rows, 0), 1);
    ASSERT_EQ(copy_object_value(form, "tab", form, "copy"), 1);
    char text[64] = "";
    get_table_cell_text(form, index_of("copy"), MAKELONG(1, 2), text, sizeof text);
    EXPECT_EQ(std::string(text), "A;B");
}

// A result without a row limit may pass the 32,767 rows a Table counts: the
// table keeps every row, counts 32,767, finds cells up to that row and
// changes them up to row 32,000, the last a cell write reaches.
TEST_F(SqlRequests, ATableGivenFortyThousandRowsKeepsThemAndCounts32767)
{
    tool("CREATE TABLE big(k INTEGER);"
         "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 40000) INSERT INTO big SELECT k FROM n;");
    EXPECT_EQ(execute_sql(form, 1, "tab", "SELECT k FROM big ORDER BY k", 0), 1);
    EXPECT_EQ(query_object_position(form, "tab", BuiltinCode::GetRowCount), 32767);
    int table = index_of("tab");
    EXPECT_EQ(table_find_in_column(form, table, 30000, 1, "32767"), 32767);
    EXPECT_GT(table_set_cell(form, table, 32000, 1, "changed"), 0);
    EXPECT_EQ(table_find_in_column(form, table, 1, 1, "changed"), 32000);
    auto rows = znlsql_tests::cells_of(value("tab"));
    ASSERT_EQ(rows.size(), 40000u);
    EXPECT_EQ(rows[31999][0], "changed");
    EXPECT_EQ(rows[39999][0], "40000");
}

TEST_F(SqlRequests, AStatementWithoutATargetStillRunsAndBothRepliesAreFreed)
{
    EXPECT_EQ(execute_sql(form, 1, "Nowhere", "INSERT INTO t VALUES(4, 'Dee', NULL)", 0), 0);
    EXPECT_EQ(execute_sql(form, 1, "", "UPDATE t SET note = 'y' WHERE id = 4", 0), 0);
    EXPECT_EQ(tool("SELECT name, note FROM t WHERE id = 4;"), "Dee\ty\r\n");

    SessionStandIn stand_in;
    place_session_stand_in(2, &stand_in);
    HGLOBAL rows = new_text_block("1\r\n");
    HGLOBAL titles = new_text_block("id");
    stand_in.answers[SESSION_EXECUTE] = MAKELONG(rows, titles);
    EXPECT_EQ(execute_sql(form, 2, "Nowhere", "SELECT id FROM t", 0), 1) << "titles came back";
    EXPECT_EQ(GlobalSize(rows), 0u);
    EXPECT_EQ(GlobalSize(titles), 0u);
    ASSERT_EQ(stand_in.messages(), std::vector<UINT>{SESSION_EXECUTE});
    EXPECT_EQ(stand_in.sent[0].texts, std::vector<std::string>{"SELECT id FROM t"});
}

TEST_F(SqlRequests, NoRowsEmptyTheTargetOfAStatementButNotOfAFetch)
{
    set_value("Notes", "old");
    EXPECT_EQ(execute_sql(form, 1, "Notes", "SELECT id FROM t WHERE id > 9", 0), 1) << "titles without rows";
    EXPECT_EQ(value("Notes"), "");

    set_value("Notes", "old");
    int cursor = open_cursor(form, 1);
    EXPECT_EQ(cursor, 11);
    EXPECT_EQ(execute_statement(form, cursor, "SELECT id FROM t WHERE id > 9"), 1);
    EXPECT_EQ(session_request_3_into_object(form, cursor, "Notes", 5), 0);
    EXPECT_EQ(value("Notes"), "old");
}

TEST_F(SqlRequests, FetchesReadTheResultOpenOnACursor)
{
    int cursor = open_cursor(form, 1);
    ASSERT_EQ(execute_statement(form, cursor, all_rows), 1);
    EXPECT_EQ(session_request_29_into_object(form, cursor, "tab", 1), 1);
    EXPECT_EQ(value("tab"), "1\tAda\tfirst\r\n");
    EXPECT_EQ(title("tab", 1), "") << "request 29 brings no titles";
    EXPECT_EQ(session_request_29_into_object(form, cursor, "", 1), 1) << "an empty name is no target";
    EXPECT_EQ(value("tab"), "1\tAda\tfirst\r\n");
    EXPECT_EQ(session_request_5_into_object(form, cursor, "tab"), 1);
    EXPECT_EQ(value("tab"), "3\tCy\tx\r\n");
    EXPECT_EQ(title("tab", 2), "name");
    EXPECT_EQ(close_cursor(form, cursor), 1);
    EXPECT_EQ(close_cursor(form, cursor), 0);
    EXPECT_EQ(execute_statement(form, 1, "SELECT nothing FROM nowhere"), 0);
}

TEST_F(SqlRequests, TextRequestsSendTheirTextAsItIsAndAlwaysSetTheTitles)
{
    data_display_enabled = 0;
    // The text "O" is the catalog's, not a file name.
    EXPECT_EQ(session_text_request_into_object(form, 1, "O", "tab", SESSION_CATALOG, 1), 1);
    EXPECT_EQ(title("tab", 3), "TABLE_NAME");
    EXPECT_EQ(znlsql_tests::cells_of(value("tab"))[0][2], "t");

    // Mode 2 asks for the columns of a table, which the library knows as 12.
    EXPECT_EQ(session_text_request_into_object(form, 1, "t", "tab", SESSION_CATALOG, 2), 1);
    auto columns = znlsql_tests::cells_of(value("tab"));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1][3], "name");

    EXPECT_EQ(session_text_request_into_object(form, 1, "SELECT note FROM t", "tab", SESSION_DESCRIBE, 0), 1);
    EXPECT_EQ(znlsql_tests::cells_of(value("tab"))[0][3], "note");
}

TEST_F(SqlRequests, AnEditBoxGetsCrLfLineEnds)
{
    // A line feed inside a value reaches the Edit Box as CR LF.
    EXPECT_EQ(execute_sql(form, 1, "Notes", "SELECT 'one' || char(10) || 'two' UNION ALL SELECT 'three'", 0), 1);
    EXPECT_EQ(value("Notes"), "one\r\ntwo\r\nthree\r\n");
    // A Table keeps the line feed inside its cell.
    EXPECT_EQ(execute_sql(form, 1, "tab", "SELECT 'one' || char(10) || 'two'", 0), 1);
    EXPECT_EQ(value("tab"), "one\ntwo\r\n");
}

TEST(ConvertLfToCrLf, InsertsACrBeforeEveryLoneLineFeed)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"first\nsecond\r\n", "first\r\nsecond\r\n"},
        {"\n\nx\r", "\r\n\r\nx\r"},
        {"lone\rcr\r\n", "lone\rcr\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(std::strlen(c.in) + 1));
        std::strcpy(static_cast<char*>(GlobalLock(text)), c.in);
        GlobalUnlock(text);
        EXPECT_TRUE(convert_lf_to_crlf(&text));
        EXPECT_EQ(text_of_handle(text), c.out);
        GlobalFree(text);
    }
}
