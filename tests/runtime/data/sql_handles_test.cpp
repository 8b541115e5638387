// SQL handles: which session and cursor a handle names, and the handles and
// session numbers that name none, for which nothing is sent.
#include "data/data_access.h"
#include "runtime/data/session_stand_in.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::place_session_stand_in;
using testing_support::SessionStandIn;

namespace {

struct SqlHandles : testing::Test {
    SessionStandIn stand_ins[max_sql_sessions];
    SqlHandles()
    {
        for (int session = 1; session <= max_sql_sessions; ++session)
            place_session_stand_in(session, &stand_ins[session - 1]);
    }
    // session_windows outlives the fixture, so its slots are emptied for the next test. This body
    // runs before the stand_ins member is destroyed, so the windows go while the records handed to
    // them still exist.
    ~SqlHandles() override
    {
        for (HWND& window : session_windows) {
            DestroyWindow(window);
            window = 0;
        }
    }
    size_t messages_sent() const
    {
        size_t count = 0;
        for (const SessionStandIn& stand_in : stand_ins)
            count += stand_in.sent.size();
        return count;
    }
};

} // namespace

TEST(SqlHandle, NamesASessionAndACursor)
{
    // Handles 1 to 9 name a session with cursor 0. From 10 to 99 the tens are the session and the
    // units the cursor, so 57 is session 5, cursor 7, and 1 and 10 name the same pair. 65546 is
    // 0x1000A, whose low 16 bits alone are 10: it must be refused whole, not cut to a valid
    // handle.
    const struct {
        int handle, session, cursor;
    } cases[] = {{1, 1, 0}, {9, 9, 0}, {10, 1, 0}, {57, 5, 7}, {99, 9, 9},
                 {0, 0, 0}, {100, 0, 0}, {-1, 0, 0}, {-10, 0, 0}, {65546, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        // No case expects -5, so the check below also shows that an invalid handle sets the cursor
        // to 0 instead of leaving it alone.
        int cursor = -5;
        EXPECT_EQ(decode_sql_handle(c.handle, &cursor), c.session);
        EXPECT_EQ(cursor, c.cursor);
    }
}

TEST_F(SqlHandles, HandlesTenAndNinetyNineReachTheirSessionAndCursor)
{
    // The 7 shows that close_cursor passes the session's reply back; session 9 has no answer set
    // and gives 0. The cursor travels as wParam: 0 for handle 10, 9 for handle 99.
    stand_ins[0].answers[SESSION_CLOSE_CURSOR] = 7;
    EXPECT_EQ(close_cursor(0, 10), 7);
    EXPECT_EQ(close_cursor(0, 99), 0);
    ASSERT_EQ(stand_ins[0].messages(), std::vector<UINT>{SESSION_CLOSE_CURSOR});
    EXPECT_EQ(stand_ins[0].sent[0].wparam, 0u);
    ASSERT_EQ(stand_ins[8].messages(), std::vector<UINT>{SESSION_CLOSE_CURSOR});
    EXPECT_EQ(stand_ins[8].sent[0].wparam, 9u);
    EXPECT_EQ(messages_sent(), 2u);
}

// Every operation that takes a handle does nothing for 0, 100 and -1, and
// every one that takes a session number for 0 and 10.
TEST_F(SqlHandles, InvalidHandlesAndSessionNumbersSendNothing)
{
    char buffer[256] = "kept";
    // Wrapping each call to return LRESULT lets operations with different parameters and result
    // types share one check against 0.
    const std::function<LRESULT(int)> by_handle[] = {
        [](int h) { return close_cursor(0, h); },
        [&](int h) { return session_get_text(0, h, buffer); },
        [](int h) { return execute_sql(0, h, "", "SELECT 1 FROM t", 0); },
        [](int h) { return execute_statement(0, h, "DELETE FROM t"); },
        [](int h) { return session_request_3_into_object(0, h, "", 5); },
        [](int h) { return session_request_5_into_object(0, h, ""); },
        [](int h) { return session_request_29_into_object(0, h, "", 5); },
        [](int h) { return session_text_request_into_object(0, h, "O", "", SESSION_CATALOG, 1); },
        [](int h) { return get_session_kind(0, h); },
        [&](int h) { return session_date_to_display(0, h, 1, buffer, sizeof buffer); },
        [&](int h) { return session_date_from_display(0, h, 1, buffer, sizeof buffer); },
        [](int h) { return static_cast<LRESULT>(session_request_22(h, 1, 0)); },
        [](int h) { return static_cast<LRESULT>(session_request_23(h, 1)); },
        [](int h) { return session_request_24(h, 1); },
        [](int h) { return session_request_25(h, 1); },
        [](int h) { return static_cast<LRESULT>(session_request_26(h, 1)); },
        [](int h) { return session_post_31(0, h); },
        [](int h) { return session_request_32(0, h, 5); },
        [](int h) { return session_send_named_value(h, 0, "ReadOnly", 1, 0); },
        [](int h) { return sql_write_long_value(0, h, "t", "c", "id = 1", 0, 0); },
        [](int h) {
            HGLOBAL data = 0;
            DWORD size = 0;
            return sql_read_long_value(0, h, "t", "c", "id = 1", &data, &size);
        },
    };
    for (int handle : {0, 100, -1}) {
        SCOPED_TRACE(handle);
        for (const auto& operation : by_handle)
            EXPECT_EQ(operation(handle), 0);
    }
    // These take a plain session number, for which 10 is already past the last session, although
    // 10 is a valid handle of session 1.
    const std::function<LRESULT(int)> by_session[] = {
        [](int n) { return close_session(0, n); },
        [](int n) { return open_cursor(0, n); },
        [](int n) { return session_commit(0, n); },
        [](int n) { return session_request_15(0, n); },
        [](int n) { return session_request_17(0, n); },
        [](int n) { return session_accepts_host_variables(0, n); },
    };
    for (int session : {0, 10}) {
        SCOPED_TRACE(session);
        for (const auto& operation : by_session)
            EXPECT_EQ(operation(session), 0);
    }
    EXPECT_EQ(messages_sent(), 0u);
    EXPECT_STREQ(buffer, "kept");
}

TEST_F(SqlHandles, AFreeSlotCountsAsNoSession)
{
    DestroyWindow(session_windows[2]);
    session_windows[2] = 0;
    EXPECT_EQ(close_cursor(0, 3), 0);
    // 34 is cursor 4 of session 3, so a cursor's handle fails along with its session.
    EXPECT_EQ(close_cursor(0, 34), 0);
    EXPECT_EQ(session_commit(0, 3), 0);
    EXPECT_EQ(close_session(0, 3), 0);
    EXPECT_EQ(messages_sent(), 0u);

    // Closing destroys the window and frees the slot.
    HWND window = session_windows[3];
    // The window was copied beforehand because the slot holds 0 after the close.
    EXPECT_EQ(close_session(0, 4), 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(session_windows[3], HWND{0});
}

// A new cursor's handle is the session's number times ten plus the cursor
// replied; a reply that names no cursor (0: none was free) gives no handle
// rather than one that would name cursor 0 or another session.
TEST_F(SqlHandles, OpeningACursorGivesItsHandleOrNone)
{
    // Only the low word of the reply counts: 0x10003 is cursor 3, and 4 * 10 + 3 = 43. A reply of
    // 10 would add up to 50, which names session 5.
    const struct {
        LRESULT reply;
        int handle;
    } cases[] = {{3, 43}, {9, 49}, {0, 0}, {10, 0}, {0x10003, 43}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        stand_ins[3].answers[SESSION_OPEN_CURSOR] = c.reply;
        EXPECT_EQ(open_cursor(0, 4), c.handle);
    }
}
