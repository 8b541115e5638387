// The SQL commands of actions, the statement option of the panel commands,
// and what the form window asks of the session client: the session table
// cleared by a new start form, and dates converted through session 1.
#include "sql_form_fixture.h"

#include "ferrovat/builtin_table.h"
#include "shell/intl_settings.h"

#include "win/profile.h"

using sql_test::SqlFormTest;
using testing_support::place_session_stand_in;
using testing_support::SessionStandIn;

namespace {

// Runs SQL actions against an open form, a database with Ada and Bob in table t, and a default
// data source that names it. A test that calls place_all() only records what each session would be
// sent; one that doesn't reaches real session windows and the database.
class SqlActions : public SqlFormTest {
protected:
    void SetUp() override
    {
        SqlFormTest::SetUp();
        tool("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO t VALUES(1, 'Ada'), (2, 'Bob');");
        // The default data source is set before any test connects: the first test passes
        // SqlConnect two empty arguments and still reads table t.
        WritePrivateProfileString("Default", "Database", database_path().c_str(),
                                  "ZNLSQL.INI");
        open_form();
    }

    // The result is 1 in each case below, even when an option such as "2/x" sends no statement, so
    // tests must look at the effect as well.
    int run(ActionCode code, const char* first, const char* second)
    {
        return execute_system_action(form, 0, code_of(code), 0, first, second);
    }

    // Sessions count from 1 and this array from 0: session 9 is stand_ins[8]. The same shift holds
    // for session_windows.
    SessionStandIn stand_ins[max_sql_sessions];
    void place_all()
    {
        for (int session = 1; session <= max_sql_sessions; ++session)
            place_session_stand_in(session, &stand_ins[session - 1]);
    }
    // Records pile up across the cases of a table. Without this, messages() would hold more than
    // the one expected message, and the previous case's session would fail
    // expect_nothing_sent_but.
    void forget_sent()
    {
        for (SessionStandIn& stand_in : stand_ins)
            stand_in.sent.clear();
    }
    // No session but the one given (none for 0) was sent anything.
    void expect_nothing_sent_but(int session)
    {
        // The loop starts at 1, so a session of 0 excludes nothing and every slot is checked.
        for (int other = 1; other <= max_sql_sessions; ++other) {
            if (other != session) {
                EXPECT_TRUE(stand_ins[other - 1].sent.empty()) << other;
            }
        }
    }
};

} // namespace

TEST_F(SqlActions, SqlConnectAndSqlRequestFillATableFromTheDefaultDataSource)
{
    EXPECT_EQ(run(ActionCode::SqlConnect, "", ""), 1);
    ASSERT_NE(session_windows[0], 0);
    EXPECT_EQ(SendMessage(session_windows[0], SESSION_IS_BUSY, 0, 0), 1) << "connected";
    EXPECT_EQ(run(ActionCode::SqlRequest, "tab", "SELECT name FROM t ORDER BY id"), 1);
    EXPECT_EQ(value("tab"), "Ada\r\nBob\r\n");
    EXPECT_EQ(title("tab", 1), "name");
}

TEST_F(SqlActions, SqlConnect2TakesItsSessionFromTheSecondArgumentElseTheFirst)
{
    place_all();
    // The second argument wins when it is given: "3" and "5" use session 5, while "4" and "" use
    // 4. The number is then held within 1 to 9, so "12" becomes 9, and "-3" and "0" become 1.
    const struct {
        const char* first;
        const char* second;
        int session;
    } cases[] = {{"0", "0", 1}, {"", "12", 9}, {"12", "", 9}, {"3", "5", 5}, {"4", "", 4}, {"", "-3", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "|" + c.second);
        forget_sent();
        EXPECT_EQ(run(ActionCode::SqlConnect2, c.first, c.second), 1);
        expect_nothing_sent_but(c.session);
        const SessionStandIn& stand_in = stand_ins[c.session - 1];
        // This must be an ASSERT: the next line reads sent[0], which does not exist if nothing was
        // sent.
        ASSERT_EQ(stand_in.messages(), std::vector<UINT>{SESSION_CONNECT_DEFAULT});
        EXPECT_EQ(stand_in.sent[0].wparam, form) << "the owner";
    }
}

TEST_F(SqlActions, SqlConnect2MakesTheWindowOfAFreeSlot)
{
    EXPECT_EQ(run(ActionCode::SqlConnect2, "", "9"), 1);
    ASSERT_NE(session_windows[8], 0);
    // Slot 1 is free too, so its staying empty shows that the window was made for the session
    // asked for and not for the first free one.
    EXPECT_EQ(session_windows[0], 0);
    EXPECT_EQ(execute_sql(form, 9, "tab", "SELECT id FROM t WHERE id = 2", 0), 1);
    EXPECT_EQ(value("tab"), "2\r\n");
}

// Which statement runs on which session; whether before or after the panel
// command is the FORM commands' test on a real panel.
TEST_F(SqlActions, ThePanelCommandsRunTheirStatementWhenTheOptionSaysSo)
{
    place_all();
    // A statement runs only with a session number, a slash and the letter A or B in either case,
    // with blanks allowed as in "  3/A". The last four cases each break one condition: a wrong
    // letter, no number, no slash, and a blank statement.
    const struct {
        ActionCode command;
        const char* first;
        const char* second;
        int session;  // 0: no statement
    } cases[] = {
        {ActionCode::FormUpdate, "2 /b", "UPDATE t SET name = 'x'", 2},
        {ActionCode::FormDelete, "  3/A", "DELETE FROM t WHERE id = 9", 3},
        {ActionCode::FormInsert, "9/B", "INSERT INTO t VALUES(3, 'c')", 9},
        {ActionCode::FormUpdate, "2/x", "UPDATE t SET name = 'x'", 0},
        {ActionCode::FormUpdate, "/B", "UPDATE t SET name = 'x'", 0},
        {ActionCode::FormUpdate, "2 b", "UPDATE t SET name = 'x'", 0},
        {ActionCode::FormUpdate, "2/B", "   ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        forget_sent();
        EXPECT_EQ(run(c.command, c.first, c.second), 1);
        expect_nothing_sent_but(c.session);
        if (c.session == 0)
            continue;
        const SessionStandIn& stand_in = stand_ins[c.session - 1];
        ASSERT_EQ(stand_in.messages(), std::vector<UINT>{SESSION_EXECUTE});
        EXPECT_EQ(stand_in.sent[0].texts, std::vector<std::string>{c.second});
        EXPECT_EQ(HIWORD(stand_in.sent[0].lparam), 0) << "all rows";
    }
}

TEST_F(SqlActions, ANewStartFormClearsEverySlot)
{
    DestroyWindow(form);
    form = 0;
    main_window = open_stand_in_main_window();
    // Slots 1 and 9 are the two ends of the table, so clearing that stops short at either end is
    // noticed.
    SessionStandIn first, ninth;
    place_session_stand_in(1, &first);
    place_session_stand_in(9, &ninth);
    open_form();
    for (HWND window : session_windows)
        EXPECT_EQ(window, 0);
}

TEST_F(SqlActions, TheFormWindowConvertsDatesThroughSessionOne)
{
    place_all();
    date_order = 1;
    HGLOBAL date = new_text_block("2026-12-21");
    // MAKELONG keeps 16 bits of the handle, in the low word. The block belongs to the form window
    // from here on, so the test must not free it.
    PostMessage(form, WM_RUN_OBJECT_ACTION, CONVERT_SESSION_DATE, MAKELONG(date, 0));
    MSG msg;
    // The message was posted, not sent: nothing reaches the form window until this loop has
    // emptied the queue.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    ASSERT_EQ(stand_ins[0].messages(), std::vector<UINT>{SESSION_DATE_TO_DISPLAY});
    // The wparam is the date_order set above.
    EXPECT_EQ(stand_ins[0].sent[0].wparam, 1u);
    EXPECT_EQ(stand_ins[0].sent[0].texts, std::vector<std::string>{"2026-12-21"});
    EXPECT_TRUE(stand_ins[0].sent[0].global);
    EXPECT_TRUE(stand_ins[1].sent.empty());
    EXPECT_EQ(GlobalSize(date), 0u) << "the form window frees the text";
}
