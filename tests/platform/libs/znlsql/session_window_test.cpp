// The session window itself: the module and its ordinals, the window's
// owner and life, the questions a program asks of any session, and the
// column-type tests.
#include "session_driver.h"

#include "win/profile.h"

using namespace znlsql_tests;

// Checks a session window from the outside, by window calls, messages and the library's ordinals,
// with SQLite files where a database is needed. A session lives no longer than its owner window,
// can have a data source chosen before it connects, and answers questions about its kind and last
// error. The column-type tests need no session at all: they call two exported functions with a
// kind and a type code.
TEST(SessionWindow, IsAHiddenWindowOfItsOwnerAndEndsWithIt)
{
    SessionDriver session;
    ASSERT_NE(session.window(), 0);
    EXPECT_FALSE(IsWindowVisible(session.window()));
    EXPECT_EQ(GetWindow(session.window(), GW_OWNER), session.owner());
    DestroyWindow(session.owner());
    EXPECT_FALSE(IsWindow(session.window()));

    HWND gone = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(znlsql_create_session(gone), 0) << "no window for an owner that is no window";
    HWND unowned = znlsql_create_session(0);
    EXPECT_NE(unowned, 0);
    // With no owner to take it along, this window has to be destroyed by the test itself.
    DestroyWindow(unowned);
}

TEST(SessionWindow, ChoosingADataSourceAndTheIdleAndKindQuestions)
{
    testing_support::TempDir dir;
    std::string database = dir.file("k.db");
    sqlite3_output(database, "CREATE TABLE t(x);");
    WritePrivateProfileString("DataSource3", "Database", testing_support::dos_path_of(database).c_str(), "ZNLSQL.INI");
    WritePrivateProfileString("DataSource4", "User", "only a user", "ZNLSQL.INI");
    SessionDriver session;
    // Source 1 has no settings here and source 4 has no database, so both are refused. The list
    // ends with 3 so that this source is the one in effect for the connect below.
    const struct {
        int16_t n;
        LRESULT chosen;
    } choices[] = {{1, 0}, {4, 0}, {-1, 0}, {3, 1}, {0, 1}, {3, 1}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.n);
        // The cast keeps the sign, so -1 arrives as -1 and not as 65535.
        EXPECT_EQ(session.send(SESSION_CHOOSE_DATA_SOURCE, 0, static_cast<LPARAM>(c.n)), c.chosen);
    }
    EXPECT_EQ(session.send(SESSION_IS_BUSY), 0) << "chosen before any connect";
    EXPECT_EQ(session.send(SESSION_GET_KIND), 0);
    EXPECT_EQ(session.send(SESSION_CONNECT_DEFAULT, session.owner()), 1) << session.error_text();
    EXPECT_EQ(session.send(SESSION_IS_BUSY), 1);
    EXPECT_EQ(session.send(SESSION_GET_KIND), 1);
    EXPECT_EQ(session.send(SESSION_ACCEPTS_HOST_VARIABLES), 1);

    // Only 4 is taken over from the settings; each of the other values falls back to SQLite's own
    // kind, 1.
    const struct {
        const char* kind;
        int reported;
    } kinds[] = {{"4", 4}, {"2", 1}, {"9", 1}, {"0", 1}, {"40000", 1}};
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.kind);
        WritePrivateProfileString("Kinds", "SQLite", c.kind, "ZNLSQL.INI");
        // Each case connects again after writing its setting, so that the new value is in place
        // when the session connects.
        ASSERT_EQ(session.send(SESSION_CONNECT_DEFAULT, session.owner()), 1);
        EXPECT_EQ(session.send(SESSION_GET_KIND), c.reported);
    }
}

TEST(SessionWindow, TheColumnTypeTests)
{
    // No type is both quoted and a date, and codes that are in neither group, such as 0 and 99,
    // get 0 from both functions.
    const struct {
        int type;
        BOOL quoted, date;
    } cases[] = {
        {1, 1, 0},  {12, 1, 0}, {-1, 1, 0}, {10, 1, 0}, {9, 0, 1},  {11, 0, 1}, {2, 0, 0},
        {3, 0, 0},  {4, 0, 0},  {5, 0, 0},  {6, 0, 0},  {7, 0, 0},  {8, 0, 0},  {-6, 0, 0},
        {-7, 0, 0}, {-99, 0, 0}, {-4, 0, 0}, {0, 0, 0}, {99, 0, 0},
    };
    HMODULE library = GetModuleHandle("ZNLSQL");
    auto quoted = proc_cast<BOOL(WINAPI*)(int, int)>(GetProcAddress(library, MAKEINTRESOURCE(6)));
    auto date = proc_cast<BOOL(WINAPI*)(int, int)>(GetProcAddress(library, MAKEINTRESOURCE(7)));
    ASSERT_TRUE(quoted && date);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        for (int kind : {1, 3}) {
            EXPECT_EQ(quoted(kind, c.type), c.quoted);
            EXPECT_EQ(date(kind, c.type), c.date);
        }
        EXPECT_EQ(quoted(0, c.type), 0) << "no session";
        EXPECT_EQ(date(0, c.type), 0);
    }
}

TEST(SessionWindow, TheErrorTextFitsTheCallersBuffer)
{
    testing_support::TempDir dir;
    std::string database = dir.file("k.db");
    sqlite3_output(database, "CREATE TABLE t(x);");
    SessionDriver session;
    ASSERT_EQ(session.connect(database), 1);
    // The message would be 15 + 300 = 315 characters; a buffer of 256 bytes keeps 255 of them and
    // the NUL.
    std::string table(300, 'n');
    EXPECT_EQ(session.run("SELECT * FROM " + table), 0);
    std::string text = session.error_text();
    EXPECT_EQ(text, ("no such table: " + table).substr(0, 255));

    char small[10];
    // The reply counts the characters without the NUL: 9 for a buffer of 10.
    EXPECT_EQ(session.send(SESSION_GET_ERROR_TEXT, sizeof small, pointer_to_lparam(small)), 9);
    EXPECT_STREQ(small, "no such t");
}
