// Connecting sessions: SQLite files that cannot be opened, data sources of
// the settings, and on each engine several sessions on one database, locks
// and transactions.
#include "test_databases.h"

#include "win/kernel_files.h"
#include "win/profile.h"

#include <chrono>
#include <filesystem>
#include <memory>

using namespace znlsql_tests;
using testing_support::dos_path_of;

namespace {

// The tool creates the database file before each test, so a session always finds a real SQLite
// file there; names such as missing.db are left uncreated on purpose.
struct Connect : SqliteFile {
    void SetUp() override { tool("CREATE TABLE t(id INTEGER PRIMARY KEY);"); }
};

// The DOS directory of the program, with its final backslash.
std::string program_directory()
{
    char program[DOS_MAX_PATH] = {};
    GetModuleFileName(GetModuleHandle(nullptr), program, sizeof program);
    std::string path = program;
    // For C:\APP\TEST.EXE the last backslash is at index 6, so the first 7 characters, C:\APP\,
    // remain. Without a backslash, npos + 1 wraps to 0 and the result is empty.
    return path.substr(0, path.rfind('\\') + 1);
}

} // namespace

TEST_F(Connect, AFileThatCannotBeOpenedFailsWithAStatusAndAText)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a session tries to open the file.
    std::ofstream(dir.file("notes.txt")) << "not a database, only some text that is long enough to be read";
    std::filesystem::create_directory(dir.file("folder"));
    // This block is put together by hand, 81 characters and one terminator, because it has to
    // reach the session without the form that connect_block gives.
    std::string long_database(81, 'd');
    const struct {
        const char* name;
        std::string block;
        // The expected status comes from one of two ranges: the library's own ZNLSQL_ codes where
        // it refuses the request itself, or SQLite's result codes, here 26 and 14, which arrive
        // together with SQLite's own text.
        int32_t status;
        std::string text;
    } cases[] = {
        {"unknown drive", connect_block("Q:\\X.DB"), ZNLSQL_BAD_PATH, "The database path Q:\\X.DB is not valid."},
        {"missing directory", connect_block(dir.dos_file("none\\x.db")), ZNLSQL_BAD_PATH,
         "The database path " + dir.dos_file("none\\x.db") + " is not valid."},
        {"invalid name", connect_block(dir.dos_file("a|b.db")), ZNLSQL_BAD_PATH,
         "The database path " + dir.dos_file("a|b.db") + " is not valid."},
        {"missing file", connect_block(dir.dos_file("MISSING.DB")), ZNLSQL_DATABASE_NOT_FOUND,
         "The database " + dir.dos_file("MISSING.DB") + " does not exist."},
        {"no database", connect_block(dir.dos_file("NOTES.TXT")), 26, "file is not a database"},
        {"a directory", connect_block(dir.dos_file("folder")), 14, "unable to open database file"},
        {"damaged block", long_database + '\0', ZNLSQL_BAD_CONNECT_BLOCK, "The connect block is damaged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, so that a status or text left by the case before cannot
        // satisfy this one.
        SessionDriver session;
        EXPECT_EQ(session.connect_with(c.block), 0);
        EXPECT_EQ(session.status(), c.status);
        EXPECT_EQ(session.error_text(), c.text);
        // A failed connect must leave no half-open connection: the session is neither busy nor of
        // any kind.
        EXPECT_EQ(session.send(SESSION_IS_BUSY), 0);
        EXPECT_EQ(session.send(SESSION_GET_KIND), 0);
    }
    // Both spellings are checked, because on a disk that tells case apart a file created by
    // mistake could carry either one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("MISSING.DB"))) << "no empty database in its place";
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.db")));
}

TEST_F(Connect, TheServerSqliteInAnyCaseAndNamesFoundWithoutRegardToCase)
{
    // An empty server name selects SQLite just as the spelled-out name does, and the other two
    // texts of the block do not keep a SQLite file from opening.
    for (const char* server : {"", "SQLITE", "sqlite", "SqLite"}) {
        SCOPED_TRACE(server);
        SessionDriver session;
        EXPECT_EQ(session.connect_with(connect_block(dir.dos_file("TEST.DB"), server, "nobody", "unused")), 1)
            << session.error_text();
        char name[256];
        // The block asked for TEST.DB while the file is test.db, so the answer shows that the name
        // comes from the directory entry and is not an echo of the request.
        EXPECT_EQ(session.send(SESSION_GET_DATABASE_NAME, 0, pointer_to_lparam(name)), 1);
        EXPECT_EQ(std::string(name), dir.dos_file("test.db")) << "the full path as the disk spells it";
    }
}

TEST_F(Connect, ConnectingAgainEndsTheFirstConnection)
{
    SessionDriver session;
    ASSERT_EQ(session.connect(database), 1);
    // The first connection is given up even though the second attempt fails; the session does not
    // fall back to the database it had.
    EXPECT_EQ(session.connect(dir.file("missing.db")), 0);
    EXPECT_EQ(session.send(SESSION_IS_BUSY), 0);
    // The buffer is filled beforehand to show that a refused request writes nothing into it, not
    // even a terminator.
    char name[256] = "untouched";
    EXPECT_EQ(session.send(SESSION_GET_DATABASE_NAME, 0, pointer_to_lparam(name)), 0);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(session.execute("SELECT 1").titles, "(none)");
    EXPECT_EQ(session.status(), ZNLSQL_NOT_CONNECTED);
}

TEST_F(Connect, TheDefaultDataSourceAndNumberedOnesComeFromTheSettings)
{
    // No data source is chosen at first, so the first connect uses the default entry of the
    // settings.
    SessionDriver session;
    // The shipped default names the sample database beside the program.
    EXPECT_EQ(session.send(SESSION_CONNECT_DEFAULT, session.owner()), 1) << session.error_text();
    char name[256] = "";
    EXPECT_NE(session.send(SESSION_GET_DATABASE_NAME, 0, pointer_to_lparam(name)), 0);
    EXPECT_EQ(std::string(name), program_directory() + "SAMPLE.DB");

    // The entry is written before it is chosen and holds only a database, no server, which is
    // enough to connect to a SQLite file.
    WritePrivateProfileString("DataSource2", "Database", dir.dos_file("test.db").c_str(), "ZNLSQL.INI");
    EXPECT_EQ(session.send(SESSION_CHOOSE_DATA_SOURCE, 0, 2), 1);
    EXPECT_EQ(session.send(SESSION_CONNECT_DEFAULT, session.owner()), 1) << session.error_text();
    EXPECT_EQ(session.send(SESSION_GET_KIND), 1);

    // A null key removes the whole section. The session still has number 2 chosen, so the next
    // connect looks for [DataSource2] again and must fail instead of returning to the default or
    // keeping the connection it had.
    WritePrivateProfileString("DataSource2", nullptr, nullptr, "ZNLSQL.INI");
    EXPECT_EQ(session.send(SESSION_CONNECT_DEFAULT, session.owner()), 0);
    EXPECT_EQ(session.status(), ZNLSQL_NO_DATA_SOURCE);
    EXPECT_EQ(session.error_text(), "The settings (ZNLSQL.INI) hold no data source [DataSource2].");
}

namespace {

// The table starts empty for each test and each engine, so the counts below are exact numbers of
// the rows that the test itself inserted.
struct Sessions : OnEachEngine {
    void SetUp() override { tool("CREATE TABLE t(id INTEGER PRIMARY KEY);"); }
    // The query runs on the given session, so it also sees that session's own uncommitted rows.
    // atoi stops at the line end, so "9\r\n" gives 9; a text that does not begin with a number
    // gives 0.
    int count_seen_by(const SessionDriver& session) const
    {
        return std::atoi(session.execute("SELECT count(*) FROM t").rows.c_str());
    }
};

ON_EACH_ENGINE(Sessions);

} // namespace

TEST_P(Sessions, ALockedRowFailsOnceTheBusyTimeOutHasPassed)
{
    // Written before either session connects, so that both work under the 300 millisecond limit
    // that is measured below.
    WritePrivateProfileString("Options", "BusyTimeout", "300", "ZNLSQL.INI");
    tool("INSERT INTO t VALUES (1);");
    SessionDriver writer, other;
    ASSERT_EQ(connect(writer), 1);
    ASSERT_EQ(connect(other), 1);
    ASSERT_NE(writer.send(SESSION_BEGIN), 0);
    // The update inside an open transaction keeps its lock until the commit. With a single row in
    // the table, setting id without a WHERE cannot collide with the primary key.
    ASSERT_NE(writer.run("UPDATE t SET id = 2"), 0);
    // The steady clock is not moved by changes of the system time, so the measured wait can be
    // compared with the limit.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(other.run("UPDATE t SET id = 3"), 0);
    auto waited = std::chrono::steady_clock::now() - start;
    // The first value belongs to SQLite, the second to PostgreSQL. Status 5 is SQLite's code for a
    // database held by another connection.
    EXPECT_EQ(other.status(), either(5, postgresql_lock_not_available));
    EXPECT_EQ(other.error_text(), either("database is locked", "canceling statement due to lock timeout"));
    EXPECT_GE(waited, std::chrono::milliseconds(300)) << "it waited for the lock first";
    EXPECT_NE(writer.send(SESSION_COMMIT), 0);
    // The same statement succeeds after the commit, so the time-out ended only the statement and
    // left the session usable.
    EXPECT_NE(other.run("UPDATE t SET id = 3"), 0);
}

TEST_P(Sessions, NineSessionsShareOneDatabase)
{
    // The drivers are held by pointer, so each stays at its address while the vector grows, and
    // all nine remain connected until the test ends.
    std::vector<std::unique_ptr<SessionDriver>> sessions;
    for (int i = 1; i <= 9; ++i) {
        sessions.push_back(std::make_unique<SessionDriver>());
        ASSERT_EQ(connect(*sessions.back()), 1) << i;
        // The value in the list is bound to :HV1. No transaction is begun, so each insert is
        // committed by itself and does not block the next session.
        ASSERT_NE(sessions.back()->run("INSERT INTO t VALUES (:HV1)", {std::to_string(i)}), 0) << i;
    }
    // Counting comes after all the inserts, so even the session that connected first must see the
    // rows of the later ones.
    for (const auto& session : sessions)
        EXPECT_EQ(count_seen_by(*session), 9);
    EXPECT_EQ(tool(either("SELECT group_concat(id) FROM t;", "SELECT string_agg(id::text, ',' ORDER BY id) FROM t;")),
              "1,2,3,4,5,6,7,8,9\r\n");
}

TEST_P(Sessions, ATransactionIsSeenByOthersOnlyOnceCommitted)
{
    SessionDriver writer, reader;
    ASSERT_EQ(connect(writer), 1);
    ASSERT_EQ(connect(reader), 1);
    EXPECT_NE(writer.send(SESSION_COMMIT), 0) << "outside a transaction: nothing to do";
    EXPECT_NE(writer.send(SESSION_ROLLBACK), 0);

    ASSERT_NE(writer.send(SESSION_BEGIN), 0);
    // A second BEGIN succeeds but does not nest: the single COMMIT further down is enough to show
    // the row to the reader.
    EXPECT_NE(writer.send(SESSION_BEGIN), 0) << "a transaction goes on";
    ASSERT_NE(writer.run("INSERT INTO t VALUES (1)"), 0);
    EXPECT_EQ(count_seen_by(writer), 1);
    EXPECT_EQ(count_seen_by(reader), 0);
    EXPECT_NE(writer.send(SESSION_COMMIT), 0);
    EXPECT_EQ(count_seen_by(reader), 1);

    ASSERT_NE(writer.send(SESSION_BEGIN), 0);
    ASSERT_NE(writer.run("INSERT INTO t VALUES (2)"), 0);
    EXPECT_NE(writer.send(SESSION_ROLLBACK), 0);
    EXPECT_EQ(count_seen_by(writer), 1);
    // The tool reads over a connection of its own and confirms that row 2 is gone from the
    // database, not merely hidden from the writer.
    EXPECT_EQ(tool("SELECT count(*) FROM t;"), "1\r\n");

    ASSERT_NE(writer.send(SESSION_BEGIN), 0);
    ASSERT_NE(writer.run("INSERT INTO t VALUES (3)"), 0);
    // The window is destroyed while row 3 is still uncommitted. The reader must go on counting 1,
    // the row of the first transaction.
    DestroyWindow(writer.window());
    EXPECT_EQ(count_seen_by(reader), 1) << "a session that ends rolls its transaction back";
}
