// The requests of one session: transactions, the first session's status,
// rows changed, data source and error text, the kind, the database name,
// dates, the time-out, dropped results and named values; and long values
// through files.
#include "sql_form_fixture.h"

#include "ferrovat/builtin_table.h"

#include "win/kernel_files.h"
#include "win/profile.h"

#include <fstream>
#include <iterator>

using sql_test::SqlFormTest;
using testing_support::place_session_stand_in;
using testing_support::SentMessage;
using testing_support::SessionStandIn;

namespace {

class SessionRequests : public SqlFormTest {
protected:
    void SetUp() override
    {
        SqlFormTest::SetUp();
        // t starts empty, and both rows of docs have a NULL body for the long values to fill.
        tool("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
             "CREATE TABLE docs(id INTEGER PRIMARY KEY, body BLOB);"
             "INSERT INTO docs(id) VALUES(1), (2);");
        open_form();
    }
};

// Binary mode keeps line ends and other control bytes as they are. A file that cannot be opened
// gives an empty string.
std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_F(SessionRequests, TransactionsBeginRollBackAndCommit)
{
    ASSERT_EQ(connect(), 1);
    // Request 17 begins a transaction and request 15 rolls it back, so the row 'gone' must be
    // missing at the end. Without the begin, that insert would stand on its own and the last check
    // would find two rows.
    EXPECT_NE(session_request_17(form, 1), 0);
    EXPECT_EQ(execute_statement(form, 1, "INSERT INTO t VALUES(1, 'gone')"), 1);
    EXPECT_NE(session_request_15(form, 1), 0);
    EXPECT_NE(session_request_17(form, 1), 0);
    EXPECT_EQ(execute_statement(form, 1, "INSERT INTO t VALUES(2, 'kept')"), 1);
    EXPECT_NE(session_commit(form, 1), 0);
    EXPECT_EQ(tool("SELECT id, name FROM t;"), "2\tkept\r\n");
}

TEST_F(SessionRequests, TheFirstOpenSessionAnswersStatusRowsAndErrorText)
{
    char text[256] = "kept";
    // With no session open both calls give 0, and the text call leaves the caller's buffer as it
    // was.
    EXPECT_EQ(first_session_status(form), 0);
    EXPECT_EQ(first_session_text_35(form, text), 0);
    EXPECT_STREQ(text, "kept");

    // Session 2 is the first open one while slot 1 is free.
    SessionStandIn filler;
    filler.busy = true;
    place_session_stand_in(1, &filler);
    ASSERT_EQ(connect(), 2);
    DestroyWindow(session_windows[0]);
    session_windows[0] = 0;
    EXPECT_EQ(execute_statement(form, 2, "INSERT INTO t VALUES(1, 'a'), (2, 'b')"), 1);
    EXPECT_EQ(first_session_status(form), 0);
    // Request 7 gives the number of rows the last statement changed, here the two inserted.
    EXPECT_EQ(first_session_request_7(form), 2);
    // The failed statement turns the status from 0 to another value and leaves an error text that
    // names the missing table.
    EXPECT_EQ(execute_statement(form, 2, "SELECT * FROM nowhere"), 0);
    EXPECT_NE(first_session_status(form), 0);
    EXPECT_EQ(first_session_text_35(form, text), 1);
    EXPECT_NE(std::string(text).find("nowhere"), std::string::npos) << text;
}

TEST_F(SessionRequests, ChoosingADataSourceWithNoSessionOpenMakesSessionOne)
{
    // The number passed to request 8 picks the section: 3 reads DataSource3, while 4 has no
    // section and fails.
    WritePrivateProfileString("DataSource3", "Database", database_path().c_str(), "ZNLSQL.INI");
    EXPECT_EQ(first_session_request_8(form, 3), 1);
    ASSERT_NE(session_windows[0], 0);
    EXPECT_EQ(first_session_request_8(form, 4), 0) << "no such data source";
    // SQLCONNECT connects session 1 to the data source chosen.
    EXPECT_EQ(execute_system_action(form, 0, code_of(ActionCode::SqlConnect), 0, "", ""), 1);
    EXPECT_EQ(execute_statement(form, 1, "INSERT INTO t VALUES(7, 'chosen')"), 1);
    // The row arrived in the database of data source 3, so the failed choice of 4 did not replace
    // the earlier one.
    EXPECT_EQ(tool("SELECT name FROM t;"), "chosen\r\n");
}

TEST_F(SessionRequests, KindDatabaseNameAndDatesOfASession)
{
    ASSERT_EQ(connect(), 1);
    EXPECT_EQ(get_session_kind(form, 1), 1);
    char name[256] = "";
    // Handle 10 is session 1 with cursor 0, so it reaches the same session as handle 1.
    EXPECT_EQ(session_get_text(form, 10, name), 1);
    EXPECT_EQ(std::string(name), database_path());

    // Ten characters and the NUL fill the array exactly, and the converted date is just as long,
    // so it can be written back in place.
    char date[11] = "2026-12-21";
    EXPECT_EQ(session_date_to_display(form, 1, 1, date, sizeof date), 1);
    EXPECT_STREQ(date, "21/12/2026");
    char typed[16] = "21/12/26";
    EXPECT_EQ(session_date_from_display(form, 1, 1, typed, sizeof typed), 1);
    EXPECT_STREQ(typed, "2026-12-21");
    // A result longer than the caller's buffer is cut to fit it.
    char small[8] = "1/2/03";
    // Mode 0 reads the month first and mode 1 the day: 1/2/03 becomes 2003-01-02 here, of which
    // seven characters and the NUL fit into 8 bytes. With mode 1 the month would be 02.
    EXPECT_EQ(session_date_from_display(form, 1, 0, small, sizeof small), 1);
    EXPECT_STREQ(small, "2003-01");
}

TEST_F(SessionRequests, BuffersTravelInGlobalBlocksAndOptionsAsNamedValues)
{
    SessionStandIn stand_in;
    place_session_stand_in(1, &stand_in);
    stand_in.text_answer = "answer";
    // The reply is wider than 16 bits on purpose: the call below gives 1, its low word, and not
    // 65537.
    stand_in.answers[SESSION_SET_OPTION] = 0x10001;
    char buffer[256] = "";
    // The text is copied back to the caller even though the result is 0, so the buffer can change
    // without a result of 1.
    EXPECT_EQ(session_get_text(form, 1, buffer), 0);
    EXPECT_STREQ(buffer, "answer");
    char date[11] = "2026-12-21";
    session_date_to_display(form, 1, 2, date, sizeof date);
    EXPECT_EQ(session_request_32(form, 13, 30), 1);
    // Handle 15 is cursor 5 of session 1, which arrives as wParam 5. The 50 characters of the name
    // are cut to the 39 that the entry holds.
    EXPECT_EQ(session_send_named_value(15, 7, (std::string(50, 'N')).c_str(), 250, -99), 1);
    ASSERT_EQ(stand_in.messages(), (std::vector<UINT>{SESSION_GET_DATABASE_NAME, SESSION_DATE_TO_DISPLAY,
                                                     SESSION_SET_TIME_OUT, SESSION_SET_OPTION}));
    EXPECT_TRUE(stand_in.sent[0].global);
    EXPECT_TRUE(stand_in.sent[1].global);
    EXPECT_EQ(stand_in.sent[1].wparam, 2u);
    EXPECT_EQ(stand_in.sent[1].texts, std::vector<std::string>{"2026-12-21"});
    EXPECT_EQ(stand_in.sent[2].wparam, 30u) << "the time-out goes as wParam";
    const SentMessage& option = stand_in.sent[3];
    EXPECT_EQ(option.wparam, 5u);
    EXPECT_EQ(std::string(option.named.name), std::string(39, 'N'));
    NamedValueEntry entry = option.named;  // packed: read by copy
    // EXPECT_EQ takes its arguments by reference, which a packed member may not allow, so each
    // number goes into a variable of its own first.
    SHORT word_value = entry.word_value;
    LONG long_value = entry.long_value, value = entry.value;
    EXPECT_EQ(word_value, 7);
    EXPECT_EQ(long_value, 250);
    EXPECT_EQ(value, -99);
}

TEST_F(SessionRequests, NamedOptionsTimeOutsAndDroppedResultsReachTheSession)
{
    ASSERT_EQ(connect(), 1);
    EXPECT_EQ(session_send_named_value(1, 0, "ReadOnly", 1, 0), 1);
    // The insert fails because ReadOnly was just switched on; the option has to be switched off
    // again below before the session can write.
    EXPECT_EQ(execute_statement(form, 1, "INSERT INTO t VALUES(1, 'x')"), 0);
    EXPECT_EQ(session_send_named_value(1, 0, "NoSuchOption", 1, 0), 0);
    EXPECT_EQ(session_send_named_value(1, 0, "ReadOnly", 0, 0), 1);

    int cursor = open_cursor(form, 1);
    ASSERT_EQ(execute_statement(form, cursor, "SELECT id FROM docs"), 1);
    EXPECT_EQ(session_post_31(form, cursor), 1);
    MSG msg;
    // The request is posted, not sent, so it waits in the queue until this loop delivers it.
    // Without the loop the fetch below would still find the rows of docs.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(session_request_3_into_object(form, cursor, "tab", 1), 0) << "the result was dropped";
}

TEST_F(SessionRequests, LongValuesGoFromAFileIntoAColumnAndBack)
{
    ASSERT_EQ(connect(), 1);
    std::string bytes;
    // Since 7 and 256 share no factor, each run of 256 steps gives every byte value once, NUL and
    // line ends included. The length of 200,000 is more than 16 bits can count.
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    std::ofstream(dir.file("IN.BIN"), std::ios::binary) << bytes;
    EXPECT_EQ(sql_write_long_value_from_file(form, 1, "docs", "body", "id = 2", dir.dos_file("IN.BIN").c_str()), 1);
    EXPECT_EQ(tool("SELECT length(body) FROM docs WHERE id = 2;"), "200000\r\n");
    EXPECT_EQ(sql_read_long_value_to_file(form, 1, "docs", "body", "id = 2", dir.dos_file("OUT.BIN").c_str()),
              200000u);
    EXPECT_EQ(file_bytes(dir.file("OUT.BIN")), bytes);
    // No row matches id 9, so there is nothing to read; the write after it fails because its
    // source file does not exist.
    EXPECT_EQ(sql_read_long_value_to_file(form, 1, "docs", "body", "id = 9", dir.dos_file("NO.BIN").c_str()), 0u);
    EXPECT_EQ(sql_write_long_value_from_file(form, 1, "docs", "body", "id = 1", dir.dos_file("NONE.BIN").c_str()),
              0);
}

TEST_F(SessionRequests, LongValueTextsThatDoNotFitAreRefused)
{
    SessionStandIn stand_in;
    place_session_stand_in(1, &stand_in);
    HGLOBAL data = new_text_block("value");
    // 99 + 99 + 99 characters and three NULs fill the 300 bytes exactly.
    std::string fits(99, 'f');
    EXPECT_EQ(sql_write_long_value(form, 1, fits.c_str(), fits.c_str(), fits.c_str(), data, 5), 0);
    ASSERT_EQ(stand_in.messages(), std::vector<UINT>{SESSION_WRITE_LONG_VALUE});
    EXPECT_EQ(stand_in.sent[0].texts, (std::vector<std::string>{fits, fits, fits}));
    std::string longer(100, 'x');
    // One character more makes 301 bytes, so nothing is sent. The read below has the same limit,
    // whichever of its three texts is too long.
    EXPECT_EQ(sql_write_long_value(form, 1, longer.c_str(), fits.c_str(), fits.c_str(), data, 5), 0);
    HGLOBAL read = 0;
    DWORD size = 0;
    EXPECT_EQ(sql_read_long_value(form, 1, fits.c_str(), longer.c_str(), fits.c_str(), &read, &size), 0);
    EXPECT_EQ(stand_in.sent.size(), 1u) << "nothing more was sent";
    EXPECT_EQ(text_of_handle(data), "value") << "the data stays the caller's";
    GlobalFree(data);
}
