// The C API of native handlers over data access, called on a real form
// window: each SQL function sends its operation's message (with the cursor,
// the texts and the row limit of its row) to a stand-in session window,
// each dBASE function answers from a real table, the commands reach the
// executor with the code and the argument texts of their row, and none
// reports itself not available. Also the connect block, the session digit of the session commands,
// the column-title switch and panel 1 of the form.
#include "dbf_fixture.h"

#include "kernel/memory_blocks.h"
#include "native_api.h"
#include "platform/gdi/pdf_tools.h"

#include "win/kernel_files.h"
#include "win/profile.h"

#include <filesystem>
#include <fstream>
#include <functional>

using testing_support::place_session_stand_in;
using testing_support::SentMessage;
using testing_support::SessionStandIn;

namespace {

// The objects that the session commands fill ("0" followed by the first
// text that reaches them), and two fields under field control.
const std::string long_first_text = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";  // 40 characters
// The objects are named after what the cases look for: "0abc" is session digit 0 plus "abc", and
// the title of box 21 is "0" plus the first 36 characters of long_first_text. Boxes 22 and 23
// carry the ranges 1;100 and 0;100 and are reached by these ids as well as by name, so a changed
// id or title breaks the cases below.
const std::string extra_objects = R"(
object EditBox 20 "0abc"
rect 10 300 200 320
style 105
style.window_style 0x40810080

object EditBox 21 "0abcdefghijklmnopqrstuvwxyz0123456789"
rect 210 300 400 320
style 105
style.window_style 0x40810080

object InputBox 22 "Qty"
rect 10 330 100 350
style 406
style.input_type 0x1004
style.procedure_kind 1
style.procedure_text "1;100"

object DataField 23 "Total"
rect 110 330 300 350
style 242
style.procedure_text "0;100"
style.procedure_word 0x1
)";

// What a message must carry: a wParam, the first text of its block and
// the high word of its lParam, each only when given.
constexpr WPARAM any_wparam = ~WPARAM{0};
// HIWORD yields 0 to 65535, so -1 cannot collide with an expected high word. 0 would not do as the
// mark, since "execute all" and "data source" expect exactly 0.
constexpr int any_high = -1;

// Fixture with an open form and two recording sessions. The cases call the API with the form's
// handle, then read from m_first and m_third what reached the session windows, or set answers
// there beforehand to see how a reply becomes a result. Two sessions are kept so that a message
// sent to the wrong one shows up.
class ApiData : public dbf_test::DbfTest {
protected:
    void SetUp() override
    {
        DbfTest::SetUp();
        // The extra objects are appended to the common source, so one form offers both them and
        // the objects that the cases know as "tab", "Name" and "Cities".
        open_form(sql_test::test_form_source + extra_objects);
    }

    // Fresh stand-ins in the slots of sessions 1 and 3, whatever the case
    // before did to them.
    void place_stand_ins()
    {
        // Session numbers count from 1 and the slots from 0, so session 3 lives in
        // session_windows[2].
        for (int session : {1, 3}) {
            // A reference, so that clearing it below clears the entry in the table itself and not
            // a copy.
            HWND& slot = session_windows[session - 1];
            // The slot may be empty, or hold the handle of a window that is already gone, when a
            // case has closed the session; DestroyWindow is called for a live window alone.
            if (slot && IsWindow(slot))
                DestroyWindow(slot);
            slot = 0;
            // Wipes the recorded messages and the prepared answers of the row before. Without
            // this, find_sent could return a message from an earlier row and let a silent call
            // pass.
            stand_in(session) = SessionStandIn{};
            place_session_stand_in(session, &stand_in(session));
        }
    }
    // Takes 1 or 3; a number other than 1 gives the record of session 3.
    SessionStandIn& stand_in(int session) { return session == 1 ? m_first : m_third; }

    // Forgets the last "not available" report.
    static void forget_report() { report_not_available(0, "Nothing"); }

    // These records are handed to the windows by address and are filled while messages arrive, so
    // they belong to the fixture and outlive place_stand_ins().
    SessionStandIn m_first;
    SessionStandIn m_third;
};

const SentMessage* find_sent(const SessionStandIn& stand_in, UINT message)
{
    for (const SentMessage& sent : stand_in.sent)
        if (sent.message == message)
            return &sent;
    return nullptr;
}

} // namespace

// Session 3 holds cursor 1 as handle 31.
TEST_F(ApiData, EachFunctionReachesItsOperationOrTheExecutorWithTheTextsOfItsRow)
{
    // Receives the database name in the row that asks for it; its content is checked in the next
    // test, not here.
    char buffer[256] = "";
    // A handle is the session times ten plus the cursor, so a row that passes 31 expects its
    // message at session 3 with cursor 1. Rows that pass a plain 3 name the session alone.
    const struct {
        const char* what;
        std::function<int32_t()> call;
        int session;  // the stand-in that receives the message; 0: none
        UINT message;
        // Depending on the row this is the cursor (1 out of handle 31), 0 where no cursor is
        // involved, or the form's handle.
        WPARAM wparam;
        // An empty text means that the texts are not looked at; it does not demand that the
        // message came without any.
        std::string text;
        // The row limit where the message has one: 32000 for SQLREQUEST and "execute", 0 for
        // "execute all", and the caller's own 5 for "next rows". In the catalog row the argument 2
        // arrives as 12.
        int high;
    } cases[] = {
        {"SQLREQUEST", [&] { return api_sqlrequest(form, "tab", "SELECT 1"); }, 1, SESSION_EXECUTE, 0, "SELECT 1",
         32000},
        {"every row", [&] { return api_sql_request5_into_object(form, 31, "tab"); }, 3, SESSION_FETCH_ALL_ROWS, 1,
         "", any_high},
        {"statement", [&] { return api_sql_execute_statement(form, 31, "DELETE FROM t"); }, 3,
         SESSION_EXECUTE_STATEMENT, 1, "DELETE FROM t", any_high},
        {"open cursor", [&] { return api_sql_open_cursor(form, 3); }, 3, SESSION_OPEN_CURSOR, 0, "", any_high},
        {"close cursor", [&] { return api_sql_close_cursor(form, 31); }, 3, SESSION_CLOSE_CURSOR, 1, "", any_high},
        {"commit", [&] { return api_sql_session_msg14(form, 3); }, 3, SESSION_COMMIT, 0, "", any_high},
        {"rollback", [&] { return api_sql_session_msg15(form, 3); }, 3, SESSION_ROLLBACK, 0, "", any_high},
        {"begin", [&] { return api_sql_session_msg17(form, 3); }, 3, SESSION_BEGIN, 0, "", any_high},
        {"SQLCONNECT", [&] { return api_sqlconnect(form); }, 1, SESSION_CONNECT_DEFAULT, any_wparam, "", any_high},
        {"SQLCONNECT2 with its number", [&] { return api_sqlconnect2(form, 3); }, 3, SESSION_CONNECT_DEFAULT,
         any_wparam, "", any_high},
        {"database name", [&] { return api_sql_get_text(form, 3, buffer); }, 3, SESSION_GET_DATABASE_NAME,
         any_wparam, "", any_high},
        {"open session", [&] { return api_sql_open_session(form, "server", "user", "secret", "base"); }, 1,
         SESSION_CONNECT, any_wparam, "", any_high},
        {"execute", [&] { return api_sql_execute(form, 31, "tab", "SELECT 2"); }, 3, SESSION_EXECUTE, 1,
         "SELECT 2", 32000},
        {"execute all", [&] { return api_sql_execute_all(form, 31, "tab", "SELECT 3"); }, 3, SESSION_EXECUTE, 1,
         "SELECT 3", 0},
        {"next rows", [&] { return api_sql_request3_into_object(form, 31, "tab", 5); }, 3, SESSION_FETCH_ROWS, 1,
         "", 5},
        {"status", [&] { return api_sql_first_session_msg6(form, 9); }, 1, SESSION_GET_STATUS,
         static_cast<WPARAM>(form), "", any_high},
        {"data source", [&] { return api_sql_first_session_msg8(form, 4); }, 1, SESSION_CHOOSE_DATA_SOURCE,
         static_cast<WPARAM>(form), "", 0},
        {"rows changed", [&] { return api_sql_first_session_msg7(form, 9); }, 1, SESSION_ROWS_CHANGED,
         static_cast<WPARAM>(form), "", any_high},
        {"query report", [&] { return api_print_query_report(form, 31, "SELECT 4", "", 5); }, 3, SESSION_EXECUTE,
         1, "SELECT 4", any_high},
        {"catalog", [&] { return api_sql_query_to_object(form, 31, "t", "tab", 2); }, 3, SESSION_CATALOG, 1, "t",
         12},
        {"kind", [&] { return api_sql_session_msg10(form, 3); }, 3, SESSION_GET_KIND, static_cast<WPARAM>(form),
         "", any_high},
        {"FORMINSERT's statement on its session",
         [&] { return api_forminsert(form, 3, " /B", "INSERT INTO t VALUES(1)"); }, 3, SESSION_EXECUTE, 0,
         "INSERT INTO t VALUES(1)", any_high},
        {"FORMDELETE's", [&] { return api_formdelete(form, 3, "/A", "DELETE FROM t"); }, 3, SESSION_EXECUTE, 0,
         "DELETE FROM t", any_high},
        {"FORMUPDATE's", [&] { return api_formupdate(form, 13, " /B", "UPDATE t SET a = 1"); }, 0, 0, 0, "",
         any_high},
        {"form from a table", [&] { return api_generate_form_from_sql_table(form, "T.ZNL", 31, "t"); }, 3,
         SESSION_GET_KIND, static_cast<WPARAM>(form), "", any_high},
        {"SQLACCESS", [&] { return api_sqlaccess(form, "id", "t"); }, 1, SESSION_GET_KIND, static_cast<WPARAM>(form),
         "", any_high},
        // Without panel 1 the other FORM commands send nothing.
        {"FORMREQUEST", [&] { return api_formrequest(form); }, 0, 0, 0, "", any_high},
        {"FORMCLEAR", [&] { return api_formclear(form); }, 0, 0, 0, "", any_high},
        {"FORMFIRST", [&] { return api_formfirst(form); }, 0, 0, 0, "", any_high},
        {"FORMLAST", [&] { return api_formlast(form); }, 0, 0, 0, "", any_high},
        {"FORMPRIOR", [&] { return api_formprior(form); }, 0, 0, 0, "", any_high},
        {"FORMNEXT", [&] { return api_formnext(form); }, 0, 0, 0, "", any_high},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place_stand_ins();
        forget_report();
        leave_action_guard();
        // The result is dropped here: this test looks at what was sent, and the next one at what
        // comes back.
        c.call();
        if (c.session != 0) {
            const SentMessage* sent = find_sent(stand_in(c.session), c.message);
            // An assertion, not an expectation, because the checks below read through the pointer;
            // a missing message therefore ends the whole test at this row.
            ASSERT_NE(sent, nullptr);
            if (c.wparam != any_wparam) {
                EXPECT_EQ(sent->wparam, c.wparam);
            }
            if (!c.text.empty()) {
                // Guards the access to texts[0] in the next line.
                ASSERT_FALSE(sent->texts.empty());
                EXPECT_EQ(sent->texts[0], c.text);
            }
            if (c.high != any_high) {
                EXPECT_EQ(HIWORD(sent->lparam), c.high);
            }
            // 4 minus the session gives the other one: 4 - 1 = 3 and 4 - 3 = 1.
            EXPECT_TRUE(stand_in(4 - c.session).sent.empty()) << "the other session hears nothing";
        } else {
            EXPECT_TRUE(m_first.sent.empty() && m_third.sent.empty());
        }
        // forget_report() left the text for "Nothing" behind. If it still stands after the call,
        // the function has not reported itself as not available.
        EXPECT_EQ(last_not_available_report(), "Nothing is not available.");
    }
    // Closing is checked apart from the table because it changes the slot: the first call returns
    // 1 and leaves slot 3 empty, and the second finds no session there and returns 0.
    place_stand_ins();
    EXPECT_EQ(api_sql_close_session(form, 3), 1);
    EXPECT_EQ(session_windows[2], 0);
    EXPECT_EQ(api_sql_close_session(form, 3), 0);
}

TEST_F(ApiData, RepliesComeBackAsTheFunctionsResults)
{
    place_stand_ins();
    m_third.answers[SESSION_OPEN_CURSOR] = 2;
    m_third.answers[SESSION_GET_KIND] = 7;
    m_third.text_answer = "the database";
    // The value needs more than 16 bits, so a result squeezed through a WORD would come back as
    // 0x2345 and fail.
    m_first.answers[SESSION_GET_STATUS] = 0x12345;
    // The window answers cursor 2 and the function returns the handle built from it: 3 * 10 + 2 =
    // 32.
    EXPECT_EQ(api_sql_open_cursor(form, 3), 32);
    // The table above passes the plain session 3 to this function; here a cursor handle, 31,
    // reaches the same session.
    EXPECT_EQ(api_sql_session_msg10(form, 31), 7);
    EXPECT_EQ(api_sql_first_session_msg6(form, 0), 0x12345) << "a long result";
    char buffer[256] = "old text";
    api_sql_get_text(form, 3, buffer);
    EXPECT_STREQ(buffer, "the database");
    std::strcpy(buffer, "old text");
    EXPECT_EQ(api_sql_get_text(form, 5, buffer), 0);
    EXPECT_STREQ(buffer, "") << "the buffer is emptied first";
    EXPECT_EQ(api_sql_get_text(form, 3, nullptr), 0) << "no buffer: nothing is asked";
}

TEST_F(ApiData, SessionCommandsPutTheSessionDigitBeforeTheFirstText)
{
    const WORD display = code_of(ActionCode::Display);
    // Session 12 becomes the digit 0, which joins "abc" to "0abc", the title of edit box 20; the
    // second text is what that box then shows.
    EXPECT_EQ(api_session_command(form, display, 12, "abc", "session 12"), 1);
    EXPECT_EQ(value("0abc"), "session 12") << "session 12 is taken as 0";
    // The first text has 40 characters. Cut to 36 and led by the digit it is 37 long and equals
    // the title of edit box 21; uncut, it would match no object of the form.
    EXPECT_EQ(api_session_command(form, display, 0, long_first_text.c_str(), "cut"), 1);
    EXPECT_EQ(value(("0" + long_first_text.substr(0, 36)).c_str()), "cut") << "the first text is cut to 36";
}

// Opens a session with texts that are too long and reads the block that the window received: the
// order of its texts, their greatest lengths, and that no global block stays behind, whatever the
// window does with it.
TEST_F(ApiData, TheConnectBlockTakesTheTextsCutInItsOrderAndIsFreed)
{
    SessionStandIn stand_in;
    place_session_stand_in(1, &stand_in);
    const std::string user(40, 'u');
    // The count is taken just before the call and compared just after it, so blocks that were live
    // earlier do not disturb the check.
    uint32_t blocks = platform::global_blocks().live_count();
    EXPECT_EQ(api_sql_open_session(form, std::string(90, 's').c_str(), user.c_str(), "secret", "base"), 1);
    EXPECT_EQ(platform::global_blocks().live_count(), blocks);
    ASSERT_EQ(stand_in.connect_blocks.size(), 1u);
    const std::string& block = stand_in.connect_blocks[0];
    std::vector<std::string> texts;
    // The texts lie one after another, each ended by a zero byte. "base" starts at 0, "secret" at
    // 0 + 4 + 1 = 5, the user at 5 + 6 + 1 = 12 and the server at 12 + 30 + 1 = 43.
    for (size_t at = 0; texts.size() < 4; at += texts.back().size() + 1)
        texts.emplace_back(block.c_str() + at);
    // The block holds the texts in the reverse order of the arguments. The user is cut from 40 to
    // 30 characters and the server from 90 to 80.
    EXPECT_EQ(texts, (std::vector<std::string>{"base", "secret", std::string(30, 'u'), std::string(80, 's')}));
    // The window's answer decides the result: with 0 the same function returns 0, where it
    // returned 1 above.
    stand_in.connect_answer = 0;
    EXPECT_EQ(api_sql_open_session(form, "server", "user", "secret", "base"), 0);
}

// Each setter returns the state before the call, so calling the two in turn shows that they share
// one switch: what one sets, the other reports.
TEST_F(ApiData, BothSwitchesAreTheColumnTitleSwitch)
{
    ASSERT_EQ(connect(), 1);
    tool("CREATE TABLE t(name TEXT, qty INTEGER); INSERT INTO t VALUES('tea', 3);");
    EXPECT_EQ(api_set_column_titles_switch(0), 1);
    // Returns the 0 that the other function has just set. The 5 is stored as 1, as the next line
    // shows.
    EXPECT_EQ(api_set_display_switch(5), 0);
    EXPECT_EQ(data_display_enabled, 1);
    EXPECT_EQ(api_set_display_switch(0), 1);
    EXPECT_EQ(api_sql_execute(form, 1, "tab", "SELECT name, qty FROM t"), 1);
    EXPECT_EQ(title("tab", 1), "") << "no titles while the switch is off";
    // A negative number turns the switch on too, since the titles are back after the next
    // statement.
    EXPECT_EQ(api_set_column_titles_switch(-3), 0);
    // The table is addressed by its id this time; the checks below find the result under its name
    // "tab".
    EXPECT_EQ(api_sql_execute(form, 1, API_OBJECT_ID(2), "SELECT name, qty FROM t"), 1);
    EXPECT_EQ(title("tab", 1), "name");
    // The cells of a row are parted by a tab and the row ends with a carriage return and line
    // feed.
    EXPECT_EQ(value("tab"), "tea\t3\r\n");
}

TEST_F(ApiData, ThePanelFunctionsWorkOnPanelOneOfTheFormWithSessionOne)
{
    ASSERT_EQ(connect(), 1);
    tool("CREATE TABLE orders(id INTEGER, name TEXT);");
    EXPECT_EQ(api_panel_add_lookup(form, "", "Cities", "SELECT 'Lyon'"), 0) << "no panel 1 yet";
    // From here on panel 1 exists, so the refusals that follow come from the object or the column
    // and no longer from the missing panel.
    ASSERT_NE(panel_access(form, 1, "", 1, "id", "orders"), 0u);
    EXPECT_EQ(api_panel_add_lookup(form, "", API_OBJECT_ID(999), "SELECT 'Lyon'"), 0) << "no such object";
    EXPECT_EQ(api_panel_add_lookup(form, "nosuch", "Cities", "SELECT 'Lyon'"), 0) << "no such column";
    // An empty column name is accepted where "nosuch" was refused.
    EXPECT_EQ(api_panel_add_lookup(form, "", API_OBJECT_ID(5), "SELECT 'Lyon'"), 1) << "Cities by its id";
    // The rows are added after the panel was set up; the request below is what brings them in.
    tool("INSERT INTO orders VALUES(1, 'tea'), (2, 'cake'), (3, 'jam');");
    // The panel number goes into the low word and the form's handle into the high word.
    EXPECT_EQ(panel_request(MAKELONG(1, form)), 3);
    EXPECT_EQ(api_panel_row_count(form), 3);
    EXPECT_GE(api_panel_goto_row(form, 3), 1) << "the top row of the page that shows row 3";
}

TEST_F(ApiData, AnObjectReportPrintsTheObjectsValue)
{
    testing_support::TempDir prints;
    // The default printer is entered in the profile as name, driver and port. The section named
    // after the printer then directs its files to the temporary directory.
    WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
    WriteProfileString("PDF Printer", "Directory", prints.path().c_str());
    set_value("Name", "Printed through the API");
    EXPECT_NE(api_print_object_report(form, API_OBJECT_ID(4), "", 0), 0);
    std::vector<std::string> files = pdf_files(prints.path());
    // Must hold before files[0] is used; it also shows that the report made a single print job.
    ASSERT_EQ(files.size(), 1u);
    // The closing "-" makes pdftotext write to standard output, where the value is searched for in
    // the text of the page.
    EXPECT_NE(output_of("pdftotext -layout '" + files[0] + "' -").find("Printed through the API"), std::string::npos);
    EXPECT_EQ(api_print_object_report(form, "NOSUCH.TXT", "", 0), 0);
}

// PEOPLE.DBF (dbf_fixture.h): Ann (deleted), Bob, Müller, Zoe, Eve (deleted).
TEST_F(ApiData, TheDbaseFunctionsAnswerFromTheTable)
{
    const std::string people = make_people();
    const std::string copy = dos("COPY.DBF");
    const std::string index = dos("PEOPLE.NDX");
    const std::string generated = dos("PEOPLE.ZNL");
    char buffer[256];
    // The argument is evaluated before the body runs, so the call has already filled the buffer
    // when it is read: a result of 1 with "QTY" gives "1 QTY".
    auto text = [&](int16_t result) { return std::to_string(result) + " " + buffer; };
    // One continuous session on slot 1, where steps build on those before them and must keep their
    // order. For example, "locate" moves to record 4, "put" and "write" change its QTY, and
    // "written" reads back "    9", padded to five characters. Moves skip the deleted Ann and Eve,
    // while the index holds Ann's key as well.
    const struct {
        const char* what;
        std::function<std::string()> call;
        std::string answer;
    } steps[] = {
        {"open", [&] { return std::to_string(api_dbf_open(people.c_str())); }, "1"},
        {"current record", [&] { return std::to_string(api_dbf_goto(1, 0)); }, "2"},
        {"fields", [&] { return std::to_string(api_dbf_field_count(1)); }, "6"},
        {"records", [&] { return std::to_string(api_dbf_record_count(1)); }, "5"},
        {"field name", [&] { return text(api_dbf_field_name(1, 2, buffer)); }, "1 QTY"},
        {"field number", [&] { return std::to_string(api_dbf_field_number(1, "price")); }, "3"},
        {"field type", [&] { return text(api_dbf_field_type(1, 4, buffer)); }, "1 D"},
        {"field width", [&] { return std::to_string(api_dbf_field_width(1, 3)); }, "8"},
        {"decimals", [&] { return std::to_string(api_dbf_field_decimals(1, 3)); }, "2"},
        {"move last", [&] { return std::to_string(api_dbf_move(1, 'L')); }, "4"},
        {"field", [&] { return text(api_dbf_get_field(1, 1, buffer)); }, "1 Zoe"},
        {"go to a deleted one", [&] { return std::to_string(api_dbf_goto(1, 1)); }, "-1"},
        {"is deleted", [&] { return std::to_string(api_dbf_is_deleted(1)); }, "1"},
        {"recall", [&] { return std::to_string(api_dbf_recall_record(1, 0)); }, "1"},
        {"no longer", [&] { return std::to_string(api_dbf_is_deleted(1)); }, "0"},
        {"delete again", [&] { return std::to_string(api_dbf_delete_record(1, 1)); }, "1"},
        {"locate", [&] { return std::to_string(api_dbf_locate(1, 1, "Zoe", 1)); }, "4"},
        {"put", [&] { return std::to_string(api_dbf_put_field(1, 2, "9")); }, "1"},
        {"write", [&] { return std::to_string(api_dbf_write_record(1)); }, "4"},
        {"written", [&] { return (api_dbf_goto(1, 4), text(api_dbf_get_field(1, 2, buffer))); }, "1     9"},
        {"locate into the form", [&] { return std::to_string(api_dbf_locate_to_form(form, 1, "Bob", 1)); }, "2"},
        {"lock", [&] { return std::to_string(api_dbf_table_request(1, 0)); }, "0"},  // XB_OK
        {"lock records", [&] { return std::to_string(api_dbf_table_request_ext(1, 2, 0, 2, 0, 0)); }, "0"},
        {"release", [&] { return std::to_string(api_dbf_table_release(1, 0)); }, "0"},
        {"open mode", [&] { return std::to_string(api_dbf_set_open_mode(0)); }, "0"},
        {"define", [&] { return std::to_string(api_dbf_define_field("code", 'C', 5, 0)); }, "1"},
        {"refused", [&] { return std::to_string(api_dbf_define_field("qty", 'N', 3, 2)); }, "0"},
        {"create", [&] { return std::to_string(api_dbf_create_table(copy.c_str())); }, "1"},
        {"index", [&] { return std::to_string(api_dbf_create_index(people.c_str(), index.c_str(), 1, 'C')); }, "1"},
        {"open index", [&] { return std::to_string(api_dbf_open_index(index.c_str())); }, "1"},
        {"first key", [&] { return text(api_dbf_index_move(1, 'F', buffer)); }, "1 Ann"},
        {"seek", [&] { return text(api_dbf_index_seek(1, "Z", buffer)); }, "1 Zoe"},
        {"key's record", [&] { return std::to_string(api_dbf_index_recno(1)); }, "4"},
        {"expression", [&] { return text(api_dbf_index_expression(1, buffer)); }, "1 NAME"},
        {"key length", [&] { return std::to_string(api_dbf_index_key_length(1)); }, "10"},
        {"add key", [&] { return std::to_string(api_dbf_add_key(1, "Abe", 3)); }, "1"},
        {"added", [&] { return text(api_dbf_index_move(1, 'F', buffer)); }, "1 Abe"},
        {"delete key", [&] { return std::to_string(api_dbf_delete_key(1, "Abe", 3)); }, "1"},
        {"index lock", [&] { return std::to_string(api_dbf_index_request(1, 1)); }, "0"},
        {"index release", [&] { return std::to_string(api_dbf_index_release(1, 0)); }, "0"},
        {"close index", [&] { return std::to_string(api_dbf_close_index(1)); }, "1"},
        {"closed index", [&] { return std::to_string(api_dbf_index_key_length(1)); }, "0"},
        {"close", [&] { return std::to_string(api_dbf_close(1)); }, "1"},
        {"closed", [&] { return std::to_string(api_dbf_field_count(1)); }, "0"},
        {"no lock on a closed slot", [&] { return std::to_string(api_dbf_table_request(1, 0)); }, "1"},
        {"a form of the table",
         [&] { return std::to_string(api_generate_form_from_dbf(form, generated.c_str(), people.c_str())); }, "1"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Emptied before the step so that a call which writes nothing cannot pass with the text of
        // the step before.
        buffer[0] = '\0';
        // An expectation, so the run goes on after a failure; since the steps build on each other,
        // the first one that fails is the one to look at.
        EXPECT_EQ(step.call(), step.answer);
    }
    EXPECT_TRUE(std::filesystem::exists(host("PEOPLE.ZNL")));
    // The table was created from the one accepted field definition and no record was added, so
    // there are no rows to read.
    EXPECT_EQ(dbfread_rows("COPY.DBF"), "");
}

TEST_F(ApiData, TheDbaseCommandsRunOnSlotOne)
{
    const std::string people = make_people();
    // The commands also run in sequence. DBOPEN leaves no current record, DBFIRST passes over the
    // deleted record 1 to 2, and DBLAST stops at 4 because 5 is deleted. DBAPPEND stands on 6, one
    // past the five records, and DBACCESS opens the table and stands on 2 at once.
    const struct {
        const char* what;
        std::function<int()> call;
        int32_t current;  // the current record of slot 1 afterwards; 0 closed
    } commands[] = {
        {"DBOPEN", [&] { return api_dbopen(form, people.c_str()); }, 0},
        {"DBFIRST", [&] { return api_dbfirst(form); }, 2},
        {"DBNEXT", [&] { return api_dbnext(form); }, 3},
        {"DBLAST", [&] { return api_dblast(form); }, 4},
        {"DBPRIOR", [&] { return api_dbprior(form); }, 3},
        {"DBCUR", [&] { return api_dbcur(form); }, 3},
        {"DBAPPEND", [&] { return api_dbappend(form); }, 6},
        {"DBWRITE", [&] { return api_dbwrite(form); }, 6},
        {"DBCLOSE", [&] { return api_dbclose(form); }, 0},
        {"DBACCESS", [&] { return api_dbaccess(form, people.c_str()); }, 2},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), 1);
        // Going to record 0 reports the current record without moving, so the check does not
        // disturb the next command.
        EXPECT_EQ(dbf_goto(1, 0), c.current);
    }
    // The count is taken after DBCLOSE and DBACCESS, so the new record has outlasted the closing
    // of the table.
    EXPECT_EQ(dbf_record_count(1), 6) << "DBWRITE appended the new record";
}

// Field control reaches the fields by name and by id; an id that names no
// object switches nothing, where an empty name would switch every field.
TEST_F(ApiData, FieldControlIsSwitchedByNameAndById)
{
    // Passes the id 22 in place of a name, through the same string parameter.
    const char* qty = API_OBJECT_ID(22);
    EXPECT_EQ(api_disable_field_control(form, "Qty"), 1) << "the box's control was on";
    // Both switches return the former state. 0 here means that the id reached the very box that
    // was switched off by name in the line above.
    EXPECT_EQ(api_disable_field_control(form, qty), 0);
    EXPECT_EQ(api_enable_field_control(form, qty), 0) << "it was off";
    set_value("Qty", "50");
    // The name is found although its case differs from "Qty", and 50 lies within the box's range
    // 1;100.
    EXPECT_EQ(api_enable_field_control_checked(form, "qty"), 1) << "its value lies in the range";
    EXPECT_EQ(api_disable_field_control(form, API_OBJECT_ID(23)), 1) << "a Data Field";
    EXPECT_EQ(api_enable_field_control(form, API_OBJECT_ID(999)), 0);
    EXPECT_EQ(api_disable_field_control(form, "Qty"), 1) << "no field was switched by the unknown id";
    EXPECT_EQ(api_evaluate_fields(form, ""), 0) << "the form has no Evaluation procedures";
}
