// The catalogs of a SQLite session: tables and views by name pattern, the
// columns of a table with their SQL types, the type list, and the result
// columns of a statement described without running it.
#include "session_driver.h"

using namespace znlsql_tests;

namespace {

struct Catalogs : SqliteFile {
    SessionDriver session;
    void SetUp() override
    {
        tool("CREATE TABLE \"O'Brien\" (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, code CHAR(4),"
             " notes TEXT, price NUMERIC(10,2), total DECIMAL(8), qty SMALLINT, tiny TINYINT, big BIGINT,"
             " ratio REAL, measure DOUBLE PRECISION, amount FLOAT, flag BIT, active BOOLEAN, born DATE, at TIME,"
             " stamp DATETIME, picture BLOB, anything, guessed SOMEINTEGERLIKE, shortish varchar (  7 ));"
             "CREATE TABLE \"50%off\"(x);"
             "CREATE TABLE plain(a);"
             "CREATE VIEW v_names AS SELECT name FROM \"O'Brien\";");
        ASSERT_EQ(session.connect(database), 1) << session.error_text();
    }
};

} // namespace

TEST_F(Catalogs, TablesAndViewsByNamePattern)
{
    const std::string all = "\t\t50%off\tTABLE\t\r\n\t\tO'Brien\tTABLE\t\r\n\t\tplain\tTABLE\t\r\n\t\tv_names\tVIEW\t\r\n";
    const struct {
        const char* text;
        std::string rows;
    } cases[] = {
        {"O", all},
        {"0", all},
        {"%", all},
        {"", all},
        {"  O  ", all},
        {"p%", "\t\tplain\tTABLE\t\r\n"},
        {"_LAIN", "\t\tplain\tTABLE\t\r\n"},
        {"O'%", "\t\tO'Brien\tTABLE\t\r\n"},
        {"50\\%%", "\t\t50%off\tTABLE\t\r\n"},
        {"%\\_%", "\t\tv_names\tVIEW\t\r\n"},
        {"none%", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Reply reply = session.catalog(1, c.text);
        EXPECT_EQ(reply.rows, c.rows);
        EXPECT_EQ(reply.titles, "TABLE_QUALIFIER\tTABLE_OWNER\tTABLE_NAME\tTABLE_TYPE\tREMARKS");
    }
}

TEST_F(Catalogs, ColumnsWithTheirTypesPrecisionLengthAndScale)
{
    Reply reply = session.catalog(12, "O'Brien");
    EXPECT_EQ(reply.titles, "TABLE_QUALIFIER\tTABLE_OWNER\tTABLE_NAME\tCOLUMN_NAME\tDATA_TYPE\tTYPE_NAME\tPRECISION"
                            "\tLENGTH\tSCALE\tRADIX\tNULLABLE\tREMARKS");
    // Fields 4 to 11: name, SQL type, type name, precision, length, scale,
    // radix, nullable.
    const std::vector<std::vector<std::string>> expected = {
        {"id", "4", "INTEGER", "19", "8", "0", "10", "1"},
        {"name", "12", "VARCHAR", "30", "30", "", "", "0"},
        {"code", "1", "CHAR", "4", "4", "", "", "1"},
        {"notes", "-1", "TEXT", "2147483647", "2147483647", "", "", "1"},
        {"price", "2", "NUMERIC", "10", "12", "2", "10", "1"},
        {"total", "3", "DECIMAL", "8", "10", "0", "10", "1"},
        {"qty", "5", "SMALLINT", "5", "2", "0", "10", "1"},
        {"tiny", "-6", "TINYINT", "3", "1", "0", "10", "1"},
        {"big", "4", "BIGINT", "19", "8", "0", "10", "1"},
        {"ratio", "7", "REAL", "7", "4", "", "10", "1"},
        {"measure", "8", "DOUBLE PRECISION", "15", "8", "", "10", "1"},
        {"amount", "6", "FLOAT", "15", "8", "", "10", "1"},
        {"flag", "-7", "BIT", "1", "1", "", "", "1"},
        {"active", "-99", "BOOLEAN", "1", "1", "", "", "1"},
        {"born", "9", "DATE", "10", "6", "", "", "1"},
        {"at", "10", "TIME", "8", "6", "", "", "1"},
        {"stamp", "11", "DATETIME", "19", "16", "", "", "1"},
        {"picture", "-4", "BLOB", "2147483647", "2147483647", "", "", "1"},
        {"anything", "-1", "", "2147483647", "2147483647", "", "", "1"},
        {"guessed", "4", "SOMEINTEGERLIKE", "19", "8", "0", "10", "1"},
        {"shortish", "12", "VARCHAR", "7", "7", "", "", "1"},
    };
    auto rows = cells_of(reply.rows);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i][0]);
        ASSERT_EQ(rows[i].size(), 12u);
        EXPECT_EQ(rows[i][2], "O'Brien");
        EXPECT_EQ(std::vector<std::string>(rows[i].begin() + 3, rows[i].begin() + 11), expected[i]);
    }
}

TEST_F(Catalogs, ColumnsOfAnOwnersTableAViewAndAMissingTable)
{
    auto rows = cells_of(session.catalog(12, "main.O'Brien").rows);
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[0][1], "main");
    EXPECT_EQ(rows[0][3], "id");

    rows = cells_of(session.catalog(12, "v_names").rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][3], "name");
    EXPECT_EQ(rows[0][4], "12");

    EXPECT_EQ(cells_of(session.catalog(12, "50%off").rows)[0][3], "x") << "a name is no pattern";
    Reply missing = session.catalog(12, "no_such_table");
    EXPECT_EQ(missing.rows, "(none)");
    EXPECT_NE(missing.titles, "(none)");
    EXPECT_EQ(session.catalog(12, "x' OR 1=1 --").rows, "(none)") << "names are bound, never spliced";
}

TEST_F(Catalogs, TheTypeList)
{
    Reply reply = session.catalog(10, "O");
    EXPECT_EQ(reply.titles.substr(0, reply.titles.find("\tNULLABLE")),
              "TYPE_NAME\tDATA_TYPE\tPRECISION\tLITERAL_PREFIX\tLITERAL_SUFFIX\tCREATE_PARAMS");
    std::map<std::string, std::vector<std::string>> types;
    for (const auto& row : cells_of(reply.rows)) {
        ASSERT_EQ(row.size(), 13u);
        types[row[0]] = row;
    }
    // Column 1 the name, 3 the default length, 6 what a declaration takes.
    const struct {
        const char* name;
        const char* code;
        const char* length;
        const char* create;
    } cases[] = {
        {"CHAR", "1", "255", "MAX LENGTH"},   {"VARCHAR", "12", "255", "MAX LENGTH"},
        {"NUMERIC", "2", "15", "PRECISION,SCALE"}, {"DECIMAL", "3", "15", "PRECISION,SCALE"},
        {"INTEGER", "4", "10", ""},           {"DATE", "9", "10", ""},
        {"BOOLEAN", "-99", "1", ""},          {"BLOB", "-4", "2147483647", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(types.count(c.name));
        EXPECT_EQ(types[c.name][1], c.code);
        EXPECT_EQ(types[c.name][2], c.length);
        EXPECT_EQ(types[c.name][5], c.create);
    }
    std::string created = "CREATE TABLE every_type(";
    for (const auto& [name, row] : types)
        created += (created.back() == '(' ? "c_" : ", c_") + name + " " + name;
    EXPECT_NE(session.run(created + ")"), 0) << "every name of the list declares a column: " << session.error_text();
}

TEST_F(Catalogs, AStatementIsDescribedWithoutRunningIt)
{
    tool("INSERT INTO plain VALUES (1);");
    Reply reply = session.pair(SESSION_DESCRIBE, 0,
                               MAKELONG(TextBlockOf("SELECT name, price * 2 AS doubled, born FROM \"O'Brien\"").handle(), 0));
    auto rows = cells_of(reply.rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 2, rows[0].begin() + 11),
              (std::vector<std::string>{"O'Brien", "name", "12", "VARCHAR", "30", "30", "", "", "0"}));
    EXPECT_EQ(rows[1][3], "doubled");
    EXPECT_EQ(rows[1][10], "2") << "an expression: nullable unknown";
    EXPECT_EQ(rows[2][4], "9");

    TextBlockOf deleting("DELETE FROM plain");
    Reply none = session.pair(SESSION_DESCRIBE, 0, MAKELONG(deleting.handle(), 0));
    EXPECT_EQ(none.rows, "(none)");
    EXPECT_EQ(tool("SELECT count(*) FROM plain;"), "1\r\n") << "not run";
}

TEST_F(Catalogs, AnUnknownModeAnswersNothing)
{
    Reply reply = session.catalog(2, "plain");
    EXPECT_EQ(reply.titles, "(none)");
    EXPECT_EQ(session.status(), ZNLSQL_UNKNOWN_CATALOG);
    EXPECT_EQ(session.error_text(), "There is no catalog of mode 2.");
}
