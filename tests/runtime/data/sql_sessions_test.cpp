// Opening sessions: which slot of the session table is chosen, what the
// session window is sent, and the failures that give 0.
#include "data/data_access.h"
#include "runtime/data/session_stand_in.h"
#include "shell/shell.h"
#include "support/temp_dir.h"
#include "win/modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using testing_support::place_session_stand_in;
using testing_support::SessionStandIn;

namespace {

// The session table starts empty here, and each test fills only the slots its case needs. The
// block holds ready connect texts, given as server, user, password and database.
struct SessionTable : testing::Test {
    char block[znlsql::connect_block_bytes] = {};
    SessionTable()
    {
        const char* const texts[4] = {"server", "user", "secret", "sales"};
        build_connect_block(texts, block);
    }
    ~SessionTable() override
    {
        for (HWND& window : session_windows) {
            if (window)
                DestroyWindow(window);
            window = 0;
        }
    }
};

} // namespace

TEST(ConnectBlock, TextsInReverseOrderCutToTheirLimits)
{
    std::string server(100, 's'), user(40, 'u'), password(40, 'p'), database(100, 'd');
    const char* const texts[4] = {server.c_str(), user.c_str(), password.c_str(), database.c_str()};
    char block[znlsql::connect_block_bytes + 8];
    // The eight extra bytes keep this pattern unless build_connect_block writes too far.
    std::memset(block, 0x55, sizeof block);
    EXPECT_EQ(build_connect_block(texts, block), znlsql::connect_block_bytes);
    // The limits are 80, 30, 30 and 80 characters, each followed by a NUL: 81 + 31 + 31 + 81 = 224
    // bytes when all four texts are full.
    std::string expected = std::string(80, 'd') + '\0' + std::string(30, 'p') + '\0' + std::string(30, 'u') + '\0' +
                           std::string(80, 's') + '\0';
    EXPECT_EQ(std::string(block, znlsql::connect_block_bytes), expected);
    EXPECT_EQ(block[znlsql::connect_block_bytes], 0x55) << "nothing is written past the block";

    const char* const short_texts[4] = {"a", "", "bc", "d"};
    // Short texts are packed without padding, and the result counts the bytes used: 2 for "d", 3
    // for "bc", 1 for the empty user and 2 for "a".
    EXPECT_EQ(build_connect_block(short_texts, block), 8u);
    EXPECT_EQ(std::string(block, 8), std::string("d\0bc\0\0a\0", 8));
}

TEST_F(SessionTable, TheLowestIdleSlotIsReusedBeforeAFreeOne)
{
    SessionStandIn busy, idle, later;
    busy.busy = true;
    place_session_stand_in(1, &busy);
    place_session_stand_in(2, &idle);
    // Slot 3 stays free and slot 4 is idle as well, so the answer 2 shows that the search takes
    // the first idle session.
    place_session_stand_in(4, &later);
    start_form_window = session_windows[3];  // any window serves as the owner
    EXPECT_EQ(open_session(0, 0, block), 2);
    EXPECT_TRUE(busy.connect_blocks.empty());
    ASSERT_EQ(idle.connect_blocks.size(), 1u);
    EXPECT_EQ(idle.connect_blocks[0], std::string(block, znlsql::connect_block_bytes));
    EXPECT_EQ(idle.owner_seen, start_form_window);
    EXPECT_TRUE(later.connect_blocks.empty());
    // The fixture does not restore this global, so the test must.
    start_form_window = 0;
}

TEST_F(SessionTable, AFailedConnectGivesZeroAndKeepsItsWindow)
{
    SessionStandIn refusing;
    refusing.connect_answer = 0;
    HWND window = place_session_stand_in(1, &refusing);
    EXPECT_EQ(open_session(0, 0, block), 0);
    EXPECT_EQ(refusing.connect_blocks.size(), 1u);
    EXPECT_EQ(session_windows[0], window);
}

TEST_F(SessionTable, AllNineBusyGivesZeroAndSendsNothing)
{
    SessionStandIn busy;
    busy.busy = true;
    for (int session = 1; session <= max_sql_sessions; ++session)
        place_session_stand_in(session, &busy);
    HWND before[max_sql_sessions];
    std::memcpy(before, session_windows, sizeof before);
    EXPECT_EQ(open_session(0, 0, block), 0);
    EXPECT_TRUE(busy.connect_blocks.empty());
    EXPECT_EQ(std::memcmp(before, session_windows, sizeof before), 0);
}

TEST_F(SessionTable, AFreeSlotWhoseWindowTheLibraryRefusesGivesZero)
{
    // The library makes no session window for an owner that is no window.
    ASSERT_NE(GetModuleHandle("ZNLSQL"), 0) << "the runtime links the SQL library";
    // A handle that was real and is now destroyed names no window, which makes the library refuse.
    // All slots are empty, so open_session has to create a window and cannot reuse one.
    HWND gone = CreateWindow("STATIC", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    DestroyWindow(gone);
    start_form_window = gone;
    EXPECT_EQ(open_session(0, 0, block), 0);
    EXPECT_EQ(session_windows[0], HWND{0});
    start_form_window = 0;
}

TEST_F(SessionTable, ASessionOfTheSqlLibraryConnectsWithTheRuntimesBlock)
{
    testing_support::TempDir dir;
    std::string database = dir.file("sales.db");
    ASSERT_EQ(std::system(("sqlite3 '" + database + "' 'CREATE TABLE t(x);'").c_str()), 0);
    std::string dos = testing_support::dos_path_of(database);
    // The database goes in the fourth text, which the block cuts at 80 characters, so the path of
    // the temporary directory must stay within that.
    const char* const texts[4] = {"SQLITE", "user", "secret", dos.c_str()};
    build_connect_block(texts, block);
    EXPECT_EQ(open_session(0, 0, block), 1);
    ASSERT_NE(session_windows[0], 0);
    // A connected session answers that it is busy, which is why the second open_session passes
    // over slot 1 and makes session 2.
    EXPECT_EQ(SendMessage(session_windows[0], SESSION_IS_BUSY, 0, 0), 1);
    EXPECT_EQ(open_session(0, 0, block), 2) << "a connected session is not taken over";
}
