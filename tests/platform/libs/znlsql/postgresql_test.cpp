// What PostgreSQL sessions do beyond the tests of each engine: connecting
// with keyword arrays and the password file, schemas in the catalogs,
// booleans, users apart, failed transactions, and what the client side
// refuses or survives.
#include "test_databases.h"

#include "win/profile.h"

#include <cstdlib>

using namespace znlsql_tests;

namespace {

// Drives sessions against a PostgreSQL database that the fixture holds for the test. A test
// usually prepares tables with tool(), connects a session with the database's own connect block,
// sends statements and compares rows, status and error text. Since tool() works on a connection of
// its own, it can also show what a session really stored, or end that session's connection from
// outside. Many tests use the same session again after a failure, because a refused statement or
// connect must leave it usable.
struct PostgresqlSession : testing::Test {
    TestDatabase database{Engine::Postgresql};
    // Declared after the database, so it is destroyed first: the session's window is gone before
    // the database object is torn down.
    SessionDriver session;
    std::string tool(const std::string& sql) const { return database.tool(sql); }
    // Gives an empty text when no server is running, so the tests that build connect blocks from
    // it first assert that there is one.
    std::string server() const { return postgresql_server() ? postgresql_server()->address() : ""; }
    LRESULT connect(const SessionDriver& on) const { return on.connect_with(database.connect_block()); }
};

// The error texts must start with exactly this; the reason is then looked for anywhere in the
// text.
const std::string connection_failed = "No connection to the PostgreSQL server: ";

} // namespace

TEST_F(PostgresqlSession, ConnectsAsAKindOfItsOwnToTheNamedDatabase)
{
    ASSERT_EQ(connect(session), 1) << session.error_text();
    // PostgreSQL sessions report 3, where a SQLite session reports 1 unless its settings say
    // otherwise.
    EXPECT_EQ(session.send(SESSION_GET_KIND), 3);
    char name[256];
    EXPECT_EQ(session.send(SESSION_GET_DATABASE_NAME, 0, pointer_to_lparam(name)), 1);
    EXPECT_EQ(std::string(name), database.name());
    // These session settings fix the form of the replies: text comes as UTF-8, and dates as year,
    // month and day whatever the server's own default.
    EXPECT_EQ(session.execute("SELECT current_database(), current_setting('client_encoding'),"
                              " current_setting('DateStyle'), DATE '2024-02-29'")
                  .rows,
              database.name() + "\tUTF8\tISO, YMD\t2024-02-29\r\n");
}

TEST_F(PostgresqlSession, AFailedConnectSaysWhyAndNeverShowsThePassword)
{
    const PostgresqlServer* running = postgresql_server();
    ASSERT_TRUE(running);
    const std::string wrong = "Wrong-Password-4711";
    // The third case gives a database name that looks like a list of connection keywords. If it
    // were expanded, the connect would reach the database postgres and succeed; taken as a plain
    // name, it does not exist.
    const struct {
        const char* name;
        std::string block;
        std::string says;
    } cases[] = {
        {"wrong password", connect_block(database.name(), server(), running->user, wrong),
         "password authentication failed for user \"" + running->user + "\""},
        {"no server there", connect_block(database.name(), "127.0.0.1:1", running->user, wrong), "Connection refused"},
        {"a database name is no connection string",
         connect_block("dbname=postgres host=127.0.0.1", server(), running->user, running->password),
         "database \"dbname=postgres host=127.0.0.1\" does not exist"},
        {"no such database", connect_block("nowhere", server(), running->user, running->password),
         "database \"nowhere\" does not exist"},
    };
    // All cases use one session, so each also shows that a failed connect does not stand in the
    // way of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(session.connect_with(c.block), 0);
        EXPECT_EQ(session.status(), ZNLSQL_CONNECTION_FAILED);
        std::string text = session.error_text();
        EXPECT_EQ(text.substr(0, connection_failed.size()), connection_failed);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(wrong), std::string::npos) << "the password is never shown";
        // The cases with a bad database name send the right password, so that one must not appear
        // either.
        EXPECT_EQ(text.find(running->password), std::string::npos);
        EXPECT_EQ(session.send(SESSION_IS_BUSY), 0);
    }
}

TEST_F(PostgresqlSession, TheDefaultDataSourceTakesItsPasswordFromThePasswordFile)
{
    const PostgresqlServer* running = postgresql_server();
    ASSERT_TRUE(running);
    WritePrivateProfileString("Default", "Server", server().c_str(), "ZNLSQL.INI");
    WritePrivateProfileString("Default", "Database", database.name().c_str(), "ZNLSQL.INI");
    WritePrivateProfileString("Default", "User", running->user.c_str(), "ZNLSQL.INI");
    // This is the right password, so the refusal below can only mean that the session did not take
    // it from the settings.
    WritePrivateProfileString("Default", "Password", running->password.c_str(), "ZNLSQL.INI");

    std::string password_file = database.dir.file("my.pgpass");
    // The PostgreSQL client library reads its password file from the path in this variable. The
    // file does not exist yet, which the first connect relies on.
    setenv("PGPASSFILE", password_file.c_str(), 1);
    EXPECT_EQ(session.send(SESSION_CONNECT_DEFAULT, session.owner()), 0) << "no password file yet";
    EXPECT_EQ(session.status(), ZNLSQL_CONNECTION_FAILED) << "and never the settings' password";

    // The fields are host, port, database, user and password, with * for any database. The stream
    // is a temporary, so the file is written and closed when this statement ends, before the
    // connect reads it.
    std::ofstream(password_file) << running->host << ":" << running->port << ":*:" << running->user << ":"
                                 << running->password << "\n";
    // The client library ignores a password file that the group or others can read, so without
    // this the connect would fail.
    chmod(password_file.c_str(), 0600);
    EXPECT_EQ(session.send(SESSION_CONNECT_DEFAULT, session.owner()), 1) << session.error_text();
    EXPECT_EQ(session.send(SESSION_GET_KIND), 3);
    // The environment belongs to the whole process, so the variable would reach later tests. Only
    // EXPECT checks stand between setting and removing it, so a failed check does not skip this
    // line.
    unsetenv("PGPASSFILE");
}

TEST_F(PostgresqlSession, TheCatalogsNameSchemasAsOwnersAndLeaveTheSystemOut)
{
    tool("CREATE SCHEMA sales; CREATE TABLE orders(id INTEGER); CREATE TABLE sales.orders(number INTEGER, due DATE);"
         "CREATE TABLE sales.\"Mixed Case\"(x TEXT);");
    ASSERT_EQ(connect(session), 1);
    // The pattern is in capitals and the tables are not: the case of a name does not matter here.
    // The second cell is the schema, given as the owner.
    EXPECT_EQ(session.catalog(1, "ORD%").rows, "\tpublic\torders\tTABLE\t\r\n\tsales\torders\tTABLE\t\r\n");
    EXPECT_EQ(session.catalog(1, "pg_%").rows, "(none)") << "no table of the system";
    EXPECT_EQ(session.catalog(1, "%tables").rows, "(none)") << "nor of information_schema";

    auto columns = cells_of(session.catalog(12, "sales.orders").rows);
    ASSERT_EQ(columns.size(), 2u);
    // The first five cells are an empty one, the owner, the table, the column and its type code; 9
    // is the code of the DATE column due.
    EXPECT_EQ(std::vector<std::string>(columns[1].begin(), columns[1].begin() + 5),
              (std::vector<std::string>{"", "sales", "orders", "due", "9"}));
    columns = cells_of(session.catalog(12, "orders").rows);
    ASSERT_EQ(columns.size(), 1u) << "without an owner, the table the search path finds";
    EXPECT_EQ(columns[0][1], "public");
    EXPECT_EQ(columns[0][3], "id");
    // The name is given without quotes although it holds capitals and a blank. With no row found,
    // at() throws and the test fails instead of reading past the end.
    EXPECT_EQ(cells_of(session.catalog(12, "sales.Mixed Case").rows).at(0).at(3), "x");
    // A schema that does not exist gives nothing, rather than falling back to public.orders.
    EXPECT_EQ(session.catalog(12, "nowhere.orders").rows, "(none)");
}

TEST_F(PostgresqlSession, BooleansAreLogicalColumnsOfOneAndZero)
{
    tool("CREATE TABLE flags(id INTEGER, yes BOOLEAN); INSERT INTO flags VALUES (1, true), (2, false), (3, NULL);");
    ASSERT_EQ(connect(session), 1);
    auto columns = cells_of(session.catalog(12, "flags").rows);
    ASSERT_EQ(columns.size(), 2u);
    int type = std::atoi(columns[1][4].c_str());
    EXPECT_EQ(type, -99);
    HMODULE library = GetModuleHandle("ZNLSQL");
    auto quoted = proc_cast<BOOL(WINAPI*)(int, int)>(GetProcAddress(library, MAKEINTRESOURCE(6)));
    auto date = proc_cast<BOOL(WINAPI*)(int, int)>(GetProcAddress(library, MAKEINTRESOURCE(7)));
    ASSERT_TRUE(quoted && date);
    int kind = static_cast<int>(session.send(SESSION_GET_KIND));
    EXPECT_EQ(quoted(kind, type), 0) << "written as 1 and 0, unquoted";
    EXPECT_EQ(date(kind, type), 0);

    // The third row is NULL: its only cell is empty, so just the line end remains of it.
    EXPECT_EQ(session.execute("SELECT yes FROM flags ORDER BY id").rows, "1\r\n0\r\n\r\n");
    ASSERT_NE(session.run("INSERT INTO flags VALUES (4, :HV1), (5, FALSE)", {"1"}), 0) << session.error_text();
    // The tool prints PostgreSQL's own form, so t shows that the text 1 was stored as a true
    // boolean.
    EXPECT_EQ(tool("SELECT yes FROM flags WHERE id = 4;"), "t\r\n");
    EXPECT_NE(session.run("SELECT yes FROM flags WHERE id = 4"), 0);
    EXPECT_EQ(session.pair(SESSION_FETCH_ROWS, 0, MAKELONG(0, 1)).rows, "1\r\n");
    EXPECT_EQ(session.send(SESSION_COLUMN_SHORT, 0, 1), 1);
}

TEST_F(PostgresqlSession, TwoUsersSeeEachOthersRowsOnlyOnceCommitted)
{
    // Roles belong to the whole server, not to one database, so the name is derived from the
    // database's to keep it distinct.
    std::string ann = database.name() + "_ann";
    // The author column fills itself with the current user, so a row tells which login wrote it.
    // DELETE is left out of the grant for the refusal further down.
    tool("CREATE ROLE " + ann + " LOGIN PASSWORD 'ann-secret';"
         " CREATE TABLE notes(author TEXT DEFAULT current_user, body TEXT); GRANT SELECT, INSERT ON notes TO " +
         ann + ";");
    SessionDriver writer, reader;
    ASSERT_EQ(writer.connect_with(database.connect_block(ann, "ann-secret")), 1) << writer.error_text();
    ASSERT_EQ(connect(reader), 1);
    ASSERT_NE(writer.send(SESSION_BEGIN), 0);
    ASSERT_NE(writer.run("INSERT INTO notes(body) VALUES (:HV1)", {"from ann"}), 0) << writer.error_text();
    // The writer sees its own row before the commit, while the reader still counts 0.
    EXPECT_EQ(writer.execute("SELECT author, body FROM notes").rows, ann + "\tfrom ann\r\n");
    EXPECT_EQ(reader.execute("SELECT count(*) FROM notes").rows, "0\r\n");
    ASSERT_NE(writer.send(SESSION_COMMIT), 0);
    EXPECT_EQ(reader.execute("SELECT author, body FROM notes").rows, ann + "\tfrom ann\r\n");
    EXPECT_EQ(writer.run("DELETE FROM notes"), 0) << "each user has the rights of his own";
    EXPECT_EQ(writer.error_text(), "permission denied for table notes");
    DestroyWindow(writer.window());
    // PostgreSQL does not drop a role that still holds rights, so DROP OWNED first takes back the
    // grant on notes.
    tool("DROP OWNED BY " + ann + "; DROP ROLE " + ann + ";");
}

TEST_F(PostgresqlSession, AStatementFailingInATransactionFailsItUntilItIsRolledBack)
{
    tool("CREATE TABLE t(id INTEGER PRIMARY KEY);");
    ASSERT_EQ(connect(session), 1);
    // Both passes run the same failure and differ only in how they end the transaction. Each needs
    // an empty table at its start, or the first INSERT would already be a duplicate.
    for (UINT ending : {SESSION_ROLLBACK, SESSION_COMMIT}) {
        SCOPED_TRACE(ending == SESSION_ROLLBACK ? "rolled back" : "committed");
        ASSERT_NE(session.send(SESSION_BEGIN), 0);
        ASSERT_NE(session.run("INSERT INTO t VALUES (1)"), 0);
        EXPECT_EQ(session.run("INSERT INTO t VALUES (1)"), 0);
        EXPECT_EQ(session.status(), postgresql_unique_violation);
        // No row has the id 2, so only the failed transaction can be the reason for this refusal.
        EXPECT_EQ(session.run("INSERT INTO t VALUES (2)"), 0) << "the transaction has failed";
        EXPECT_EQ(session.status(), postgresql_in_failed_transaction);
        EXPECT_NE(session.send(SESSION_BEGIN), 0) << "a transaction goes on, failed";
        if (ending == SESSION_ROLLBACK) {
            EXPECT_NE(session.send(SESSION_ROLLBACK), 0);
            EXPECT_EQ(session.status(), 0);
        } else {
            // PostgreSQL itself answers a COMMIT of a failed transaction with a rollback and no
            // error, so the session has to notice the difference and report it.
            EXPECT_EQ(session.send(SESSION_COMMIT), 0) << "a failed transaction is never committed";
            EXPECT_EQ(session.status(), ZNLSQL_ROLLED_BACK);
            EXPECT_EQ(session.error_text(),
                      "The transaction had failed, so it was rolled back; nothing was committed.");
        }
        // The first INSERT had succeeded, but it is undone together with the rest.
        EXPECT_EQ(tool("SELECT count(*) FROM t;"), "0\r\n");
        EXPECT_NE(session.run("INSERT INTO t VALUES (3)"), 0) << "the session works again: " << session.error_text();
        EXPECT_NE(session.run("DELETE FROM t"), 0);
    }
}

// The system quotes a text by doubling its apostrophes, and reads a plain
// literal as having no backslash escapes: so a session keeps PostgreSQL's
// standard strings even where the server's settings turn them off, and a
// path ending in a backslash stays a path.
TEST_F(PostgresqlSession, PlainLiteralsHaveNoBackslashEscapesWhateverTheServersSetting)
{
    // A setting of the database applies to connections made after it, so this has to come before
    // the connect.
    ASSERT_EQ(tool("ALTER DATABASE " + database.name() + " SET standard_conforming_strings = off;"), "");
    ASSERT_EQ(connect(session), 1) << session.error_text();
    // With backslash escapes, the backslash before an apostrophe would keep the first literal
    // open, and the third would close early and leave its or as SQL. Read plainly, the third is
    // one text: a backslash, then ' or '1'='1.
    EXPECT_EQ(session.execute("SELECT 'C:\\DATA\\', 'it''s', '\\'' or ''1''=''1'").rows,
              "C:\\DATA\\\tit's\t\\' or '1'='1\r\n")
        << session.error_text();
}

TEST_F(PostgresqlSession, OptionsSetInATransactionOutliveItsRollback)
{
    ASSERT_EQ(connect(session), 1);
    ASSERT_NE(session.send(SESSION_BEGIN), 0);
    // It must be sent inside the transaction, as PostgreSQL undoes a SET when the transaction it
    // ran in is rolled back.
    session.send(SESSION_SET_TIME_OUT, 1);
    ASSERT_NE(session.send(SESSION_ROLLBACK), 0);
    EXPECT_EQ(session.execute("SELECT current_setting('statement_timeout')").rows, "1s\r\n")
        << "PostgreSQL undid the SET; the session set it again";
}

TEST_F(PostgresqlSession, CopyWithTheClientIsRefusedAndTheSessionGoesOn)
{
    tool("CREATE TABLE t(x INTEGER); INSERT INTO t VALUES (1);");
    ASSERT_EQ(connect(session), 1);
    // Both forms make the server exchange data with the client over the connection. The SELECT
    // after each shows that the connection has left that state, and the count of 1 that no row was
    // added.
    for (const char* copy : {"COPY t FROM STDIN", "COPY t TO STDOUT"}) {
        SCOPED_TRACE(copy);
        EXPECT_EQ(session.run(copy), 0);
        EXPECT_EQ(session.status(), ZNLSQL_COPY_NOT_AVAILABLE);
        EXPECT_EQ(session.execute("SELECT count(*) FROM t").rows, "1\r\n");
    }
}

TEST_F(PostgresqlSession, ALostConnectionFailsEachStatementWithTheReason)
{
    ASSERT_EQ(connect(session), 1);
    // The tool leaves its own connection out by its process id, so the count of 1 says that the
    // session's was the only other one and has been ended.
    ASSERT_EQ(tool("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                   " WHERE datname = current_database() AND pid <> pg_backend_pid();"),
              "1\r\n");
    // The first pass meets the connection as it breaks, the second one already lost; both must
    // give the same status, with no silent reconnect in between.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(session.execute("SELECT 1").titles, "(none)");
        EXPECT_EQ(session.status(), ZNLSQL_CONNECTION_FAILED) << session.error_text();
    }
    EXPECT_EQ(connect(session), 1) << "a new connect makes a new connection";
    EXPECT_EQ(session.execute("SELECT 1").rows, "1\r\n");
}
