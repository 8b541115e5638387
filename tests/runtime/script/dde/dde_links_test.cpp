// Links of objects to a server's items by link texts, the clipboard's link,
// and the transfers of the office commands with the server started when it
// does not run yet.
#include "dde_fixture.h"
#include "inside_partner.h"

#include "forms/forms.h"
#include "shell/shell.h"
#include "win/clipboard.h"
#include "win/kernel_memory.h"

#include <algorithm>
#include <filesystem>

namespace {

// Compares whole lines with case, so the expected line must be spelled exactly as the server
// recorded it; count_starting below is the looser check.
bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines that begin with head, without regard to case: global atoms keep
// the case of the name that made them.
long count_starting(const std::vector<std::string>& lines, const std::string& head)
{
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        // lstrcmpi compares whole strings, so the line is first cut to the head's length:
        // "REQUEST" then matches "REQUEST System R1C1 1".
        return line.size() >= head.size() && lstrcmpi(line.substr(0, head.size()).c_str(), head.c_str()) == 0;
    });
}

// Replaces the clipboard's content with these bytes in the link format. The copy goes by size, so
// embedded NULs survive and no closing NUL is added; a caller who wants one puts it into the
// bytes.
void put_link_on_clipboard(const std::string& bytes)
{
    OpenClipboard(0);
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    // From here on the clipboard owns the block, so it is not freed here.
    SetClipboardData(dde_formats().link, block);
    CloseClipboard();
}

// Closes a server that a transfer started by itself (it is no child the
// test could reap), also when the test fails half-way.
struct StartedServer {
    // Finds the server by window class and title, asks it to close, and waits up to ten seconds
    // for the window to vanish. Messages are dispatched during the wait. A test can start its own
    // server under the same title afterwards.
    ~StartedServer()
    {
        HWND server = FindWindow("ZendrelDdeServer", "Excel");
        if (server)
            PostMessage(server, WM_CLOSE, 0, 0);
        DWORD until = GetTickCount() + 10000;
        MSG msg;
        while (FindWindow("ZendrelDdeServer", "Excel") && GetTickCount() < until)
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
    }
};

// Starts at -1, so that a 0 found later proves the timer's link ran and was refused, not that it
// never ran.
int s_nested_result = -1;
// A timer procedure takes no argument of the test's own, so the form reaches it through this
// variable.
HWND s_nested_form = 0;
void CALLBACK link_during_a_link(HWND, UINT, UINT id, DWORD) noexcept
{
    // A timer repeats until it is killed. It goes before the link is tried, so a link that
    // dispatches messages cannot enter this procedure again.
    KillTimer(0, id);
    s_nested_result = dde_link_object_by_spec(DDE_LINK_REQUEST, s_nested_form, "Second", "Excel|System!R1C1", 0);
}

} // namespace

// Tells reuse from a new link by the returned conversation and by the server's record: three calls
// give three requests but only two advises.
TEST_F(DdeTest, AHotLinkAskedTwiceReusesItsConversationAndOnlyRequestsAgain)
{
    start("excel");
    open_document_at_server();
    std::string link = "Excel|" + sheet_path + "!R1C2";
    int first = dde_link_object_by_spec(DDE_LINK_HOT, form, "Cell", link.c_str(), 0);
    ASSERT_NE(first, 0);
    EXPECT_TRUE(pump_until([&] { return value_of("Cell") == "10"; })) << "the current value comes at once";
    // Only the application and the item change case; the path stays as it was, and the link still
    // counts as the same one.
    std::string lower = "EXCEL|" + sheet_path + "!r1c2";
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_HOT, form, "Cell", lower.c_str(), 0), first);
    EXPECT_NE(dde_link_object_by_spec(DDE_LINK_HOT, form, "Second", link.c_str(), 0), first) << "another object";
    // One request each for the first link, its repetition and the link of "Second" make three.
    EXPECT_TRUE(pump_until([&] { return count_starting(record(), "REQUEST " + sheet_path + " R1C2") >= 3; }));
    std::vector<std::string> lines = record();
    EXPECT_EQ(count_starting(lines, "ADVISE " + sheet_path), 2) << "one advise per object";
}

TEST_F(DdeTest, AHotLinkAskedAgainAfterItsServerDiedIsMadeAnew)
{
    // The first server dies on its sixth message: after the open command,
    // the ends of the System and document conversations, the advise and the
    // request of the first value, the writer's command below.
    start("excel", {"/exit:6"});
    open_document_at_server();
    std::string link = "Excel|" + sheet_path + "!R1C2";
    int dead = dde_link_object_by_spec(DDE_LINK_HOT, form, "Cell", link.c_str(), 0);
    ASSERT_NE(dead, 0);
    // Waiting for the value makes sure the server has handled the first request, its fifth
    // message, so that the writer's command is the sixth.
    ASSERT_TRUE(pump_until([&] { return value_of("Cell") == "10"; }));
    HWND writer = initiate("Excel", sheet_path);
    ASSERT_NE(writer, 0);
    // The server dies on this command instead of acknowledging it, hence 0. The exit code below
    // shows that the process has ended before its successor starts.
    EXPECT_EQ(dde_execute(writer, "[X]"), 0);
    ASSERT_EQ(servers.back()->wait_exit(5000), 3);

    // The dead server's entry stays in servers, so this one writes record1.txt while record()
    // still reads record0.txt. The checks below therefore use values and handles, not record
    // lines.
    start("excel");
    open_document_at_server();
    int linked = dde_link_object_by_spec(DDE_LINK_HOT, form, "Cell", link.c_str(), 0);
    EXPECT_NE(linked, 0);
    EXPECT_NE(linked, dead);
    EXPECT_FALSE(IsWindow(static_cast<HWND>(dead))) << "the link of the dead server is ended";
    HWND live_writer = initiate("Excel", sheet_path);
    // The poke travels over a conversation of its own, so "77" can reach "Cell" only as an update
    // of the new hot link.
    EXPECT_EQ(dde_poke_text(live_writer, "R1C2", "77"), 1);
    EXPECT_TRUE(pump_until([&] { return value_of("Cell") == "77"; })) << "the new link follows the live server";
}

// A hot link's conversation also serves requests: while one waits, the
// link's own value (its first one, asked for as the link was made, or an
// update) may come first, and each answer must reach the one it names.
TEST_F(DdeTest, ARequestOnAHotLinksConversationTakesTheAnswerForItsItem)
{
    start("excel");
    open_document_at_server();
    HWND linked = dde_link_object_by_spec(DDE_LINK_HOT, form, "Cell", ("Excel|" + sheet_path + "!R2C1").c_str(), 0);
    ASSERT_NE(linked, 0);
    char text[256] = "";
    // No messages are pumped between the link and this request, so the answer with the link's
    // first value, for R2C1, can still be on its way when the wait for R1C2 begins.
    EXPECT_EQ(dde_request_text(linked, "R1C2", text, sizeof text), 1);
    // The requested text keeps the line end of the sheet's row, while the value stored in an
    // object, such as "south" below, has none.
    EXPECT_STREQ(text, "10\r\n");
    EXPECT_TRUE(pump_until([&] { return value_of("Cell") == "south"; })) << "the link's first value went to the object";

    HWND writer = initiate("Excel", sheet_path);
    ASSERT_NE(writer, 0);
    // Changing the linked cell makes the server send an update for R2C1 on the linked
    // conversation, just ahead of the request for R1C1 on that same conversation.
    EXPECT_EQ(dde_poke_text(writer, "R2C1", "west"), 1);
    HGLOBAL data = dde_request_data(linked, "R1C1", CF_TEXT);
    ASSERT_NE(data, 0);
    EXPECT_EQ(text_of_handle(data), "north\r\n") << "the update that came first is not the answer";
    GlobalFree(data);
    EXPECT_TRUE(pump_until([&] { return value_of("Cell") == "west"; }));
    EXPECT_TRUE(platform::shown_message_boxes().empty());
}

TEST_F(DdeTest, LinkTextsWithBarAndBangOrBlanksLinkTheSameItem)
{
    start("excel");
    open_document_at_server();
    for (const std::string& link : {"Excel|" + sheet_path + "!R2C1", "Excel " + sheet_path + " R2C1"}) {
        SCOPED_TRACE(link);
        // Emptied for each link text, so the value left by the first form cannot pass for a result
        // of the second.
        set_value(first_cell, "");
        EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "Cell", link.c_str(), 0), 1);
        EXPECT_EQ(value_of("Cell"), "south");
    }
    // The block "north\t10" is split at the TAB: the first cell goes to "Cell", the second to
    // "Second".
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "", ("Excel|" + sheet_path + "!R1C1:R1C2").c_str(), 0), 1);
    EXPECT_EQ(value_of("Cell"), "north") << "an empty name links the whole form's fields";
    EXPECT_EQ(value_of("Second"), "10");
    set_value(second_cell, "77");
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_POKE, form, "Second", ("Excel|" + sheet_path + "!R2C2").c_str(), 0), 1);
    EXPECT_TRUE(has_line(record(), "POKE " + sheet_path + " R2C2 1 77"));
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "Nobody", ("Excel|" + sheet_path + "!R1C1").c_str(), 0), 0);
}

TEST_F(DdeTest, OverLongNamesAreRefusedAndNothingIsSent)
{
    start("excel");
    const std::string item_64(64, 'R');
    // An application of 36 characters, a topic of 42 and an item of 64 are too long; the last two
    // cases leave the application or the topic empty.
    const std::string cases[] = {
        std::string(36, 'E') + "|System!R1C1",
        "Excel|" + std::string(42, 'T') + "!R1C1",
        "Excel|System!" + item_64,
        "|System!R1C1",
        "Excel|!R1C1",
    };
    for (const std::string& link : cases) {
        SCOPED_TRACE(link);
        EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "Cell", link.c_str(), 0), 0);
    }
    EXPECT_TRUE(record().empty()) << "no initiate reached the server";
    // This link gives 0 as well, so the result alone does not tell a refused name from a refused
    // request. The record does: here the request is in it.
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "Cell", ("Excel|System!" + item_64.substr(1)).c_str(), 0), 0)
        << "63 characters pass, and the System topic has no such item";
    EXPECT_TRUE(has_line(record(), "REQUEST System " + item_64.substr(1) + " 1"));
}

TEST_F(DdeTest, APictureBoxLinkedForABitmapReceivesOneAndOtherObjectsText)
{
    ASSERT_NE(open_inside_partner(), 0);
    HBITMAP bitmap = red_bitmap();
    // With the release bit set the bitmap is handed over to the client, so the test does not
    // delete it.
    s_inside.reply = data_with_handle(DDE_FRESPONSE | DDE_FRELEASE, dde_formats().printer_bitmap, bitmap);
    // Selector 1 makes a picture box ask for CF_BITMAP, and a reply labelled with the printer
    // bitmap format is accepted for it.
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "Picture", "Inside|System!Chart", 1), 1);
    EXPECT_EQ(s_inside.requested_format, UINT(CF_BITMAP));
    HBITMAP shown = object_at(form_window_record(form), picture).data;
    ASSERT_NE(shown, 0);
    EXPECT_EQ(pixel_of(shown, 2, 1), RGB(255, 0, 0)) << "the picture box shows the server's pixels";

    // A reply with the release bit is used up by the request that takes it, so each request below
    // is given a new one.
    s_inside.reply = text_data_block("plain");
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "Cell", "Inside|System!Chart", 1), 1);
    EXPECT_EQ(s_inside.requested_format, UINT(CF_TEXT)) << "selector 1 asks other objects for text";
    EXPECT_EQ(value_of("Cell"), "plain");
    s_inside.reply = text_data_block("a,b");
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "Cell", "Inside|System!Chart", 3), 1);
    EXPECT_EQ(s_inside.requested_format, dde_formats().csv);
}

TEST_F(DdeTest, ASecondLinkOperationDuringOneGivesZero)
{
    start("excel", {"/noack"});
    set_timeout_seconds("1");
    s_nested_form = form;
    // The timer fires after 100 ms, well within the one second that the first link may wait for
    // its answer.
    SetTimer(0, 0, 100, link_during_a_link);
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "Cell", "Excel|System!R1C1", 0), 0);
    EXPECT_EQ(s_nested_result, 0) << "the link that ran inside the first one's wait";
    std::vector<std::string> lines = record();
    EXPECT_EQ(count_starting(lines, "REQUEST"), 1) << "only the first link reached the server";
}

TEST_F(DdeTest, TheClipboardsLinkBecomesALinkText)
{
    // Queued beforehand, because the failing call shows a message box and returns only once it is
    // answered.
    platform::queue_message_box_answer(IDOK);
    char text[DDE_LINK_TEXT_SIZE] = "stale";
    OpenClipboard(0);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(dde_link_from_clipboard(text), 0);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);
    EXPECT_EQ(platform::shown_message_boxes()[0].text, "Cannot render clipboard in Link format");
    EXPECT_EQ(platform::shown_message_boxes()[0].caption, "DDE failure");

    // The length is given because a plain literal would end at its first NUL: 5 + 1 + 12 + 1 + 4
    // characters are 23, and one closing NUL makes 24. Each NUL between the names becomes a blank
    // in the link text.
    put_link_on_clipboard(std::string("Excel\0C:\\sales.xls\0R1C1\0\0", 24));
    EXPECT_EQ(dde_link_from_clipboard(text), 1);
    EXPECT_STREQ(text, "Excel C:\\sales.xls R1C1");
    // These bytes hold no NUL at all, so only the limit ends the text.
    put_link_on_clipboard(std::string(200, 'x'));
    EXPECT_EQ(dde_link_from_clipboard(text), 1);
    EXPECT_EQ(std::strlen(text), 127u) << "at most 127 bytes are taken";

    start("excel");
    open_document_at_server();
    // The NULs are built as strings of their own, since appending the literal "\0" would add
    // nothing.
    put_link_on_clipboard("Excel" + std::string(1, '\0') + sheet_path + std::string(1, '\0') + "R2C2" + std::string(2, '\0'));
    ASSERT_EQ(dde_link_from_clipboard(text), 1);
    EXPECT_EQ(dde_link_object_by_spec(DDE_LINK_REQUEST, form, "Cell", text, 0), 1) << "the text links as it is";
    EXPECT_EQ(value_of("Cell"), "20");
}

TEST_F(DdeTest, AnOfficeRequestStartsTheProgramGivenAsAPathAndTalksToItsApplication)
{
    // No such server may run yet; otherwise the window found below would not show that the
    // transfer started one.
    ASSERT_EQ(FindWindow("ZendrelDdeServer", "Excel"), 0);
    StartedServer closer;
    std::string program = testing_support::dos_path_of(ZENDREL_BINARY_DIR "/bin/excel");
    // A null text makes the transfer a request, whose value the caller frees; the pokes further
    // down pass a text instead.
    HGLOBAL value = dde_office_transfer(form, program.c_str(), sheet_path.c_str(), "R1C1:R2C2", CF_TEXT, nullptr, TRUE);
    HWND server = FindWindow("ZendrelDdeServer", "Excel");
    EXPECT_NE(server, 0) << "the program was started";
    ASSERT_NE(value, 0);
    EXPECT_EQ(text_of_handle(value), "north\t10\r\nsouth\t20\r\n");
    GlobalFree(value);
}

// The program's path is one path, blanks and all.
TEST_F(DdeTest, AnOfficeRequestStartsAProgramWhosePathHoldsBlanks)
{
    ASSERT_EQ(FindWindow("ZendrelDdeServer", "Excel"), 0);
    std::filesystem::create_directory(dir.file("My Tools"));
    std::filesystem::copy_file(ZENDREL_BINARY_DIR "/bin/excel", dir.file("My Tools/excel"));
    // Closes the server at the end of the test body, before the fixture's directory, which holds
    // the copied program, is destroyed.
    StartedServer closer;
    std::string program = dir.dos_file("My Tools\\excel");
    HGLOBAL value = dde_office_transfer(form, program.c_str(), sheet_path.c_str(), "R1C1", CF_TEXT, nullptr, TRUE);
    ASSERT_NE(value, 0);
    EXPECT_EQ(text_of_handle(value), "north\r\n");
    GlobalFree(value);
}

TEST_F(DdeTest, AnOfficePokeToTheSystemTopicIsACommand)
{
    start("excel");
    std::string command = "[OPEN(\"" + sheet_path + "\",0)]";
    // The result is 0 although the command goes out, so only the record shows what was sent.
    EXPECT_EQ(dde_office_transfer(form, "", "system", "", CF_TEXT, command.c_str(), TRUE), 0);
    EXPECT_TRUE(has_line(record(), "EXECUTE System " + command));
    EXPECT_EQ(dde_office_transfer(form, "", "SYSTEM", "[ITEM.AS.COMMAND()]", CF_TEXT, "", TRUE), 0);
    EXPECT_TRUE(has_line(record(), "EXECUTE System [ITEM.AS.COMMAND()]")) << "an empty text sends the item";
}

TEST_F(DdeTest, ADocumentWithADoubleQuoteIsRefusedAndNothingIsSent)
{
    start("excel");
    // The file exists, so the refusal is not for want of a document. The open command puts the
    // path between double quotes, and a quote inside the path would end it early.
    std::ofstream(dir.file("a\"b.xls")) << "x\r\n";
    std::string topic = dir.dos_file("a\"b.xls");
    EXPECT_EQ(dde_office_transfer(form, "", topic.c_str(), "R1C1", CF_TEXT, nullptr, TRUE), 0);
    EXPECT_EQ(count_starting(record(), "EXECUTE"), 0) << "no open command went out";
}

TEST_F(DdeTest, TheOfficeCommandsRunFromObjectActions)
{
    std::ofstream(dir.file("letter.doc")) << "Dear all";
    std::string letter = dir.dos_file("letter.doc");
    {
        // The spreadsheet is not running: the first command starts it.
        StartedServer closer;
        // Nothing stands before the bar, so the command supplies the application itself: 2008
        // requests from Excel, as 2040 below does from Winword.
        execute_system_action(form, -1, 2008, 1, "Cell", ("|" + sheet_path + "!R1C1").c_str());
        EXPECT_EQ(value_of("Cell"), "north");
        EXPECT_NE(FindWindow("ZendrelDdeServer", "Excel"), 0);
    }
    // The block's end has closed the server that the command started, so the commands below can
    // only reach the one started next.
    ASSERT_EQ(FindWindow("ZendrelDdeServer", "Excel"), 0);

    // The order matters: the first server writes record0.txt, which record() reads, and the second
    // record1.txt.
    start("excel");
    start("winword");
    set_value(second_cell, "55");
    // Pokes the value of "Second" into R1C2; that is why the request two lines down brings
    // "north\t55" and no longer "north\t10".
    execute_system_action(form, -1, 2009, 1, "Second", ("Excel.exe|" + sheet_path + "!R1C2").c_str());
    // A command goes to the System topic, whatever document and item the link text names.
    execute_system_action(form, -1, 2010, 1, "[NO.SUCH()]", "Excel|ignored!R1C1");
    execute_system_action(form, -1, 2008, 1, "Cell", (sheet_path).c_str());
    EXPECT_EQ(value_of("Cell"), "north\t55") << "the default item is the phrase's block";
    execute_system_action(form, -1, 2040, 1, "Second", ("|" + letter).c_str());
    EXPECT_EQ(value_of("Second"), "Dear all");
    execute_system_action(form, -1, 2041, 1, "Yours truly", ("|" + letter + "!\\Doc").c_str());
    std::vector<std::string> sheet_lines = record();
    EXPECT_TRUE(has_line(sheet_lines, "POKE " + sheet_path + " R1C2 1 55"));
    EXPECT_TRUE(has_line(sheet_lines, "EXECUTE System [NO.SUCH()]"));
    EXPECT_TRUE(has_line(sheet_lines, "EXECUTE System [OPEN(\"" + sheet_path + "\",0)]")) << "the phrase's open command";
    std::vector<std::string> word_lines = dde_testing::record_lines(dir.file("record1.txt"));
    EXPECT_TRUE(has_line(word_lines, "EXECUTE System [FileOpen \"" + letter + "\"]"));
    EXPECT_TRUE(has_line(word_lines, "POKE " + letter + " \\Doc 1 Yours truly")) << "a text that names no object goes itself";
}
