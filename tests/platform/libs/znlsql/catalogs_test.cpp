// The catalogs of a session of each engine: tables and views by name
// pattern, the columns of a table with their SQL types, the type list, and
// the result columns of a statement described without running it.
#include "test_databases.h"

using namespace znlsql_tests;

namespace {

// Each test runs once for each engine. either() gives its first argument on SQLite and its second
// on PostgreSQL, here and in the expected values.
struct Catalogs : OnEachEngine {
    SessionDriver session;
    void SetUp() override
    {
        // The quote in O'Brien and the percent sign in 50%off try names that are special in SQL
        // text and in patterns. SQLite accepts a column with no type or an invented one, so those
        // stand only in its list; PostgreSQL gets BYTEA, TIMESTAMPTZ and JSON instead.
        tool(either("CREATE TABLE \"O'Brien\" (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, code CHAR(4),"
                    " notes TEXT, price NUMERIC(10,2), total DECIMAL(8), qty SMALLINT, tiny TINYINT, big BIGINT,"
                    " ratio REAL, measure DOUBLE PRECISION, amount FLOAT, flag BIT, active BOOLEAN, born DATE,"
                    " at TIME, stamp DATETIME, picture BLOB, anything, guessed SOMEINTEGERLIKE,"
                    " shortish varchar (  7 ), exact NUMERIC);"
                    "CREATE TABLE \"50%off\"(x);"
                    "CREATE TABLE plain(a);",
                    "CREATE TABLE \"O'Brien\" (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, code CHAR(4),"
                    " notes TEXT, price NUMERIC(10,2), total DECIMAL(8), qty SMALLINT, big BIGINT, ratio REAL,"
                    " measure DOUBLE PRECISION, amount FLOAT, active BOOLEAN, born DATE, at TIME,"
                    " stamp TIMESTAMP, picture BYTEA, zoned TIMESTAMPTZ, anything JSON, shortish varchar (  7 ),"
                    " exact NUMERIC);"
                    "CREATE TABLE \"50%off\"(x INTEGER);"
                    "CREATE TABLE plain(a INTEGER);") +
             "CREATE VIEW v_names AS SELECT name FROM \"O'Brien\";");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // session that did not connect.
        ASSERT_EQ(connect(session), 1) << session.error_text();
    }
    // The owner the engine gives the tables of the test.
    std::string owner() const { return either("", "public"); }
};

ON_EACH_ENGINE(Catalogs);

} // namespace

TEST_P(Catalogs, TablesAndViewsByNamePattern)
{
    // Builds the five fields of a catalog row, with an empty qualifier and empty remarks. The rows
    // are compared as one text, so their order counts too.
    auto row = [this](const char* name, const char* type) {
        return "\t" + owner() + "\t" + name + "\t" + type + "\t\r\n";
    };
    const std::string all = row("50%off", "TABLE") + row("O'Brien", "TABLE") + row("plain", "TABLE") +
                            row("v_names", "VIEW");
    const struct {
        // "O", "0", "%" and an empty text ask for everything, and blanks around the text are
        // ignored. Otherwise % stands for any run and _ for one character, without regard to case,
        // so "_LAIN" finds plain. A backslash makes the next character literal: in "50\%%" the
        // first percent sign must be in the name and the second matches the rest.
        const char* text;
        std::string rows;
    } cases[] = {
        {"O", all},
        {"0", all},
        {"%", all},
        {"", all},
        {"  O  ", all},
        {"p%", row("plain", "TABLE")},
        {"_LAIN", row("plain", "TABLE")},
        {"O'%", row("O'Brien", "TABLE")},
        {"50\\%%", row("50%off", "TABLE")},
        {"%\\_%", row("v_names", "VIEW")},
        {"none%", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Reply reply = session.catalog(1, c.text);
        EXPECT_EQ(reply.rows, c.rows);
        // The titles are expected for "none%" as well, so a catalog without rows still describes
        // its columns.
        EXPECT_EQ(reply.titles, "TABLE_QUALIFIER\tTABLE_OWNER\tTABLE_NAME\tTABLE_TYPE\tREMARKS");
    }
}

TEST_P(Catalogs, ColumnsWithTheirTypesPrecisionLengthAndScale)
{
    Reply reply = session.catalog(12, "O'Brien");
    EXPECT_EQ(reply.titles, "TABLE_QUALIFIER\tTABLE_OWNER\tTABLE_NAME\tCOLUMN_NAME\tDATA_TYPE\tTYPE_NAME\tPRECISION"
                            "\tLENGTH\tSCALE\tRADIX\tNULLABLE\tREMARKS");
    // Fields 4 to 11: name, SQL type, type name, precision, length, scale,
    // radix, nullable.
    using Fields = std::vector<std::vector<std::string>>;
    // The type name is what the table declared, in upper case and without its length. Integers get
    // 19 digits and 8 bytes, because SQLite stores up to 64 bits. The length of a NUMERIC or
    // DECIMAL is its precision plus 2, so 10 gives 12. The column id counts as nullable, since
    // only name says NOT NULL. SOMEINTEGERLIKE is taken for an integer, and the column without a
    // type for long text.
    const Fields on_sqlite = {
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
        {"exact", "2", "NUMERIC", "15", "17", "", "10", "1"}, // any scale
    };
    // PostgreSQL reports its own names for the declared types: DECIMAL comes back as NUMERIC with
    // code 2, and FLOAT as DOUBLE PRECISION with code 8. Here the primary key makes id not
    // nullable, and INTEGER has 10 digits in 4 bytes.
    const Fields on_postgresql = {
        {"id", "4", "INTEGER", "10", "4", "0", "10", "0"},
        {"name", "12", "CHARACTER VARYING", "30", "30", "", "", "0"},
        {"code", "1", "CHARACTER", "4", "4", "", "", "1"},
        {"notes", "-1", "TEXT", "2147483647", "2147483647", "", "", "1"},
        {"price", "2", "NUMERIC", "10", "12", "2", "10", "1"},
        {"total", "2", "NUMERIC", "8", "10", "0", "10", "1"},
        {"qty", "5", "SMALLINT", "5", "2", "0", "10", "1"},
        {"big", "4", "BIGINT", "19", "8", "0", "10", "1"},
        {"ratio", "7", "REAL", "7", "4", "", "10", "1"},
        {"measure", "8", "DOUBLE PRECISION", "15", "8", "", "10", "1"},
        {"amount", "8", "DOUBLE PRECISION", "15", "8", "", "10", "1"},
        {"active", "-99", "BOOLEAN", "1", "1", "", "", "1"},
        {"born", "9", "DATE", "10", "6", "", "", "1"},
        {"at", "10", "TIME WITHOUT TIME ZONE", "8", "6", "", "", "1"},
        {"stamp", "11", "TIMESTAMP WITHOUT TIME ZONE", "19", "16", "", "", "1"},
        {"picture", "-4", "BYTEA", "2147483647", "2147483647", "", "", "1"},
        {"zoned", "11", "TIMESTAMP WITH TIME ZONE", "19", "16", "", "", "1"},
        {"anything", "-1", "JSON", "2147483647", "2147483647", "", "", "1"},
        {"shortish", "12", "CHARACTER VARYING", "7", "7", "", "", "1"},
        {"exact", "2", "NUMERIC", "15", "17", "", "10", "1"}, // any scale
    };
    const Fields& expected = either(on_sqlite, on_postgresql);
    auto rows = cells_of(reply.rows);
    // Must be fatal, because the loop uses one index for both lists.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i][0]);
        ASSERT_EQ(rows[i].size(), 12u);
        EXPECT_EQ(rows[i][1], owner());
        EXPECT_EQ(rows[i][2], "O'Brien");
        // Takes fields 3 to 10 counted from zero, from the column name to nullable; the remarks in
        // field 11 are not compared.
        EXPECT_EQ(std::vector<std::string>(rows[i].begin() + 3, rows[i].begin() + 11), expected[i]);
    }
}

TEST_P(Catalogs, ColumnsOfAnOwnersTableAViewAndAMissingTable)
{
    std::string schema = either("main", "public");
    // The part before the dot names the owner and comes back in the owner field. On SQLite that
    // field is "main" here, while the same table asked for without an owner leaves it empty.
    auto rows = cells_of(session.catalog(12, schema + ".O'Brien").rows);
    ASSERT_EQ(rows.size(), either(22u, 20u));
    EXPECT_EQ(rows[0][1], schema);
    EXPECT_EQ(rows[0][3], "id");
    EXPECT_EQ(cells_of(session.catalog(12, "PLAIN").rows).at(0).at(3), "a") << "a name without regard to case";

    // A column of a view has the type of the table column behind it: 12, as for name in O'Brien.
    rows = cells_of(session.catalog(12, "v_names").rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][3], "name");
    EXPECT_EQ(rows[0][4], "12");

    EXPECT_EQ(cells_of(session.catalog(12, "50%off").rows)[0][3], "x") << "a name is no pattern";
    Reply missing = session.catalog(12, "no_such_table");
    // A missing table is no error: there are no rows, but the titles are still there.
    EXPECT_EQ(missing.rows, "(none)");
    EXPECT_NE(missing.titles, "(none)");
    EXPECT_EQ(session.catalog(12, "x' OR 1=1 --").rows, "(none)") << "names are bound, never spliced";
}

TEST_P(Catalogs, TheTypeList)
{
    Reply reply = session.catalog(10, "O");
    // Compares the titles only up to NULLABLE; the ones from there on are left open, though each
    // row must have 13 fields.
    EXPECT_EQ(reply.titles.substr(0, reply.titles.find("\tNULLABLE")),
              "TYPE_NAME\tDATA_TYPE\tPRECISION\tLITERAL_PREFIX\tLITERAL_SUFFIX\tCREATE_PARAMS");
    std::map<std::string, std::vector<std::string>> types;
    for (const auto& row : cells_of(reply.rows)) {
        ASSERT_EQ(row.size(), 13u);
        // Keyed by type name, so the cases below can look a type up wherever it stands in the
        // list. The indexes count from zero: code 1, length 2, declaration 5.
        types[row[0]] = row;
    }
    // Column 1 the name, 3 the default length, 6 what a declaration takes.
    const struct {
        std::string name;
        const char* code;
        const char* length;
        const char* create;
    } cases[] = {
        {"CHAR", "1", "255", "MAX LENGTH"},   {"VARCHAR", "12", "255", "MAX LENGTH"},
        {"NUMERIC", "2", "15", "PRECISION,SCALE"}, {"DECIMAL", "3", "15", "PRECISION,SCALE"},
        {"INTEGER", "4", "10", ""},           {"DATE", "9", "10", ""},
        {"BOOLEAN", "-99", "1", ""},          {either("BLOB", "BYTEA"), "-4", "2147483647", ""},
        {either("DOUBLE", "DOUBLE PRECISION"), "8", "15", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to stop the test when the name is missing, because operator[] on the map would add
        // an empty row and the next lines would read past its end.
        ASSERT_TRUE(types.count(c.name));
        EXPECT_EQ(types[c.name][1], c.code);
        EXPECT_EQ(types[c.name][2], c.length);
        EXPECT_EQ(types[c.name][5], c.create);
    }
    EXPECT_EQ(types.count("TINYINT") + types.count("BIT"), either(2u, 0u)) << "PostgreSQL has neither";
    // Starting with c0 lets each type be added with a comma in front. The names go in unquoted and
    // without a length, so each must work as a declaration just as the list gives it.
    std::string created = "CREATE TABLE every_type(c0 INTEGER";
    int column = 0;
    for (const auto& [name, row] : types)
        created += ", c" + std::to_string(++column) + " " + name;
    EXPECT_NE(session.run(created + ")"), 0) << "every name of the list declares a column: " << session.error_text();
}

TEST_P(Catalogs, AStatementIsDescribedWithoutRunningIt)
{
    // A row to lose: if describing the DELETE below ran it, the count at the end would be 0.
    tool("INSERT INTO plain VALUES (1);");
    // The handle of the statement's text travels in the low word. The temporary block lives until
    // the whole expression ends, so it is still there while the session answers.
    Reply reply = session.pair(SESSION_DESCRIBE, 0,
                               MAKELONG(TextBlockOf("SELECT name, price * 2 AS doubled, born FROM \"O'Brien\"").handle(), 0));
    auto rows = cells_of(reply.rows);
    ASSERT_EQ(rows.size(), 3u);
    // Fields 2 to 10 are laid out as in the column catalog, from the table name to nullable. A
    // plain column keeps the table, type and NOT NULL of its source.
    EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 2, rows[0].begin() + 11),
              (std::vector<std::string>{"O'Brien", "name", "12", either("VARCHAR", "CHARACTER VARYING"), "30", "30",
                                        "", "", "0"}));
    EXPECT_EQ(rows[1][3], "doubled");
    EXPECT_EQ(rows[1][10], "2") << "an expression: nullable unknown";
    EXPECT_EQ(rows[2][4], "9");

    TextBlockOf deleting("DELETE FROM plain");
    // A statement without result columns gives no rows to describe.
    Reply none = session.pair(SESSION_DESCRIBE, 0, MAKELONG(deleting.handle(), 0));
    EXPECT_EQ(none.rows, "(none)");
    EXPECT_EQ(tool("SELECT count(*) FROM plain;"), "1\r\n") << "not run";
}

TEST_P(Catalogs, AnUnknownModeAnswersNothing)
{
    Reply reply = session.catalog(2, "plain");
    // Even the titles are missing, which sets an unknown mode apart from a catalog that merely
    // found nothing.
    EXPECT_EQ(reply.titles, "(none)");
    EXPECT_EQ(session.status(), ZNLSQL_UNKNOWN_CATALOG);
    EXPECT_EQ(session.error_text(), "There is no catalog of mode 2.");
}
