// Conversations with the test servers: initiates and their answers,
// commands, requests, pokes, advises and the ends of conversations from
// either side.
#include "dde_fixture.h"

#include <algorithm>

namespace {

// Compares whole lines and respects case, so an expected line must be spelled exactly as the
// server records it.
bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Counts the direct children of the hidden DDE window, where each conversation has its own window.
int conversation_count()
{
    int count = 0;
    for (HWND w = GetWindow(dde_system_window(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        ++count;
    return count;
}

} // namespace

TEST_F(DdeTest, AnEmptyTopicBecomesSystemInTheCallersBufferAndNoServerGivesNothingSilently)
{
    start("excel");
    // A writable array with room to spare, because the default topic is written back into it; a
    // literal would not do.
    char topic[16] = "";
    HWND system = dde_initiate("excel", topic);
    EXPECT_STREQ(topic, "System");
    ASSERT_NE(system, 0);
    DdeConversation record{};
    ASSERT_TRUE(read_conversation(system, &record));
    EXPECT_STRCASEEQ(record.application, "Excel") << "the names come from the server's answer";
    EXPECT_STREQ(record.topic, "System");
    EXPECT_EQ(GetParent(system), dde_system_window());
    EXPECT_EQ(GetWindowWord(system, GWW_ID), DDE_CONVERSATION_ID);
    EXPECT_FALSE(IsWindowVisible(system));
    char title[16] = "";
    GetWindowText(system, title, sizeof title);
    EXPECT_STREQ(title, "System");

    // A failed initiate gives 0 and no message box. The count of 1 below is the Excel conversation
    // from above.
    EXPECT_EQ(initiate("Nobody", "System"), 0);
    EXPECT_EQ(initiate("", "System"), 0);
    EXPECT_TRUE(platform::shown_message_boxes().empty());
    EXPECT_EQ(conversation_count(), 1) << "a window no server answered is destroyed";
}

TEST_F(DdeTest, FurtherAnswersAreToldOnceAndTheFirstServerIsUsed)
{
    start("excel", {"/twice"});
    // Queued before the initiate, because the box comes up inside that call and needs its answer
    // there.
    platform::queue_message_box_answer(IDOK);
    HWND system = initiate("Excel", "System");
    ASSERT_NE(system, 0);
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);
    EXPECT_EQ(platform::shown_message_boxes()[0].text, "More than one response");
    EXPECT_TRUE(platform::shown_message_boxes()[0].style & MB_TASKMODAL);
    EXPECT_EQ(dde_execute(system, ("[OPEN(\"" + sheet_path + "\",0)]").c_str()), 1);
    // The first conversation is still open, as the command before this showed, so the recorded end
    // can only belong to the further answer.
    EXPECT_TRUE(pump_until([&] { return has_line(record(), "TERMINATE System"); }))
        << "the server of the further answer keeps no conversation";
}

TEST_F(DdeTest, ExecutesCommandsAndReturnsTheirRefusal)
{
    start("excel");
    HWND system = initiate("Excel", "System");
    EXPECT_EQ(dde_execute(system, ("[OPEN(\"" + sheet_path + "\",0)]").c_str()), 1);
    // Two kinds of refusal give the same 0: a command the server does not know, and a known one
    // whose file is missing.
    EXPECT_EQ(dde_execute(system, "[NO.SUCH.COMMAND()]"), 0);
    EXPECT_EQ(dde_execute(system, ("[OPEN(\"" + dir.dos_file("missing.xls") + "\",0)]").c_str()), 0);
    EXPECT_TRUE(platform::shown_message_boxes().empty()) << "the wait took the refusals";
}

TEST_F(DdeTest, RequestsTextCutToTheBufferAndPokesIt)
{
    start("excel");
    HWND sheet = open_sheet();
    char whole[256] = "";
    EXPECT_EQ(dde_request_text(sheet, "R1C1:R2C2", whole, sizeof whole), 1);
    EXPECT_STREQ(whole, "north\t10\r\nsouth\t20\r\n");
    // Eight bytes hold seven characters and the NUL: "north", the tab and "1". The result is still
    // 1, so a caller cannot tell from it that text was cut off.
    char cut[8] = "";
    EXPECT_EQ(dde_request_text(sheet, "R1C1:R2C2", cut, sizeof cut), 1);
    EXPECT_STREQ(cut, "north\t1");

    EXPECT_EQ(dde_poke_text(sheet, "R2C2", "25"), 1);
    EXPECT_EQ(dde_request_text(sheet, "R2C2", whole, sizeof whole), 1);
    EXPECT_STREQ(whole, "25\r\n");
    // Old text in the buffer makes it visible that a refused request clears it.
    std::strcpy(whole, "stale");
    EXPECT_EQ(dde_request_text(sheet, "NOT A RANGE", whole, sizeof whole), 0);
    EXPECT_STREQ(whole, "") << "a refused request leaves the buffer empty";
}

TEST_F(DdeTest, APositiveAcknowledgementInPlaceOfDataGivesOneAndNoText)
{
    start("excel", {"/ackrequests"});
    HWND sheet = open_sheet();
    char text[64] = "stale";
    // The request counts as done, so the text call gives 1 and clears the buffer. dde_request_data
    // answers with the data itself, and as none came it gives 0.
    EXPECT_EQ(dde_request_text(sheet, "R1C1", text, sizeof text), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(dde_request_data(sheet, "R1C1", CF_TEXT), 0);
}

TEST_F(DdeTest, RefusedOperationsReturnZeroAndARefusedUnadviseKeepsTheConversation)
{
    start("excel", {"/refuse"});
    // The file exists, so the refusal below comes from the server's switch and not from a missing
    // file.
    std::ofstream(dir.file("other.xls")) << "x\r\n";
    HWND system = initiate("Excel", "System");
    ASSERT_NE(system, 0);
    EXPECT_EQ(dde_execute(system, ("[OPEN(\"" + dir.dos_file("other.xls") + "\",0)]").c_str()), 0);
    EXPECT_EQ(dde_poke_text(system, "R1C1", "x"), 0);
    EXPECT_EQ(dde_advise(system, "R1C1", CF_TEXT), 0);
    EXPECT_EQ(dde_request_data(system, "R1C1", CF_TEXT), 0);
    // An advise in force whose end the server refuses.
    {
        // The server refuses every advise here, so the state of a running one is written into the
        // record by hand. The block ends before the conversation is used again, which releases the
        // lock.
        LockedBlock<DdeConversation> record(conversation_record(system));
        record->advise_active = 1;
        std::strcpy(record->advised_item, "R1C1");
    }
    // Ending a conversation with an active advise sends the unadvise first. When that is refused
    // the call stops there: it gives 0, the window stays and no terminate goes out.
    EXPECT_EQ(dde_terminate_and_destroy(system), 0);
    EXPECT_TRUE(IsWindow(system)) << "the conversation stays";
    EXPECT_FALSE(has_line(record(), "TERMINATE System"));
    EXPECT_TRUE(platform::shown_message_boxes().empty());
}

TEST_F(DdeTest, AdvisedUpdatesReachTheObjectAndTheWholeForm)
{
    start("excel");
    // Three conversations with the same sheet: one feeds a single object, one the whole form, and
    // the third only writes the cells that set off the updates.
    HWND cell_link = open_sheet();
    HWND form_link = initiate("Excel", sheet_path);
    HWND writer = initiate("Excel", sheet_path);
    ASSERT_NE(form_link, 0);
    ASSERT_NE(writer, 0);
    ASSERT_EQ(dde_advise(cell_link, "R1C2", dde_formats().csv), 1);
    // The advise only asks the server for updates; the owner set here decides where they go, to
    // one object or, with DDE_WHOLE_FORM, across the form's fields.
    ASSERT_TRUE(set_hot_link_owner(cell_link, form, first_cell));
    ASSERT_EQ(dde_advise(form_link, "R2C1:R2C2", CF_TEXT), 1);
    ASSERT_TRUE(set_hot_link_owner(form_link, form, DDE_WHOLE_FORM));

    EXPECT_EQ(dde_poke_text(writer, "R1C2", "11"), 1);
    // Updates arrive as posted messages, so the value changes only while messages are pumped.
    EXPECT_TRUE(pump_until([&] { return value_of("Cell") == "11"; })) << "Csv comes to the object as text";
    // The tab separates two fields: "east" goes to Cell, replacing the 11 from before, and "30" to
    // Second. The single-cell link watches R1C2 and is not touched by this poke.
    EXPECT_EQ(dde_poke_text(writer, "R2C1:R2C2", "east\t30"), 1);
    EXPECT_TRUE(pump_until([&] { return value_of("Second") == "30"; })) << "the whole form's fields";
    EXPECT_EQ(value_of("Cell"), "east");

    EXPECT_EQ(dde_terminate_and_destroy(cell_link), 1);
    EXPECT_TRUE(has_line(record(), "UNADVISE " + sheet_path + " R1C2 0")) << "ending a hot link unadvises first";
}

TEST_F(DdeTest, AConversationTheServerEndsIsAnsweredAndDestroyed)
{
    start("excel", {"/end:1"});
    HWND system = initiate("Excel", "System");
    ASSERT_NE(system, 0);
    // Only sets off the server's terminate; the result is of no interest here.
    dde_execute(system, "[NO.SUCH.COMMAND()]");
    ASSERT_TRUE(pump_until([&] { return !IsWindow(system); })) << "the server's terminate destroys the window";
    EXPECT_TRUE(pump_until([&] { return has_line(record(), "TERMINATE System"); })) << "and is answered";
    char text[16] = "";
    // The handle now names a destroyed window. Each operation must answer 0 at once instead of
    // waiting for a partner that is gone.
    EXPECT_EQ(dde_execute(system, "[X]"), 0);
    EXPECT_EQ(dde_request_text(system, "R1C1", text, sizeof text), 0);
    EXPECT_EQ(dde_poke_text(system, "R1C1", "x"), 0);
    EXPECT_EQ(dde_advise(system, "R1C1", CF_TEXT), 0);
    EXPECT_EQ(dde_unadvise(system), 0);
    EXPECT_EQ(dde_terminate(system, TRUE), 0);
    EXPECT_EQ(dde_terminate_and_destroy(system), 0);
    EXPECT_EQ(dde_request_data(system, "R1C1", CF_TEXT), 0);
    EXPECT_EQ(dde_terminate_and_destroy(form), 0) << "a window that is no conversation";
}

TEST_F(DdeTest, AStrayRefusalShowsNoAck)
{
    start("excel");
    HWND system = initiate("Excel", "System");
    ASSERT_NE(system, 0);
    // A refusal from a window that is not the partner is not this
    // conversation's (the answer ends the box it would show).
    platform::queue_message_box_answer(IDOK);
    // The first parameter of a DDE message names its sender, here the form, and a status of 0 is a
    // refusal.
    ASSERT_TRUE(PostMessage(system, WM_DDE_ACK, form, dde_lparam(0, 0)));
    // That nothing happens cannot be waited for by a condition, so messages are pumped for a fixed
    // time.
    pump(100);
    ASSERT_TRUE(platform::shown_message_boxes().empty());
    // A command posted by hand: its refusal reaches the window procedure.
    HGLOBAL command = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4);
    std::strcpy(static_cast<char*>(GlobalLock(command)), "[X]");
    GlobalUnlock(command);
    // Posted without dde_execute, so no call is waiting to take the refusal and it is left to the
    // window procedure.
    ASSERT_TRUE(post_to_partner(system, WM_DDE_EXECUTE, dde_lparam(0, command)));
    platform::queue_message_box_answer(IDOK);
    EXPECT_TRUE(pump_until([] { return !platform::shown_message_boxes().empty(); }));
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);
    const platform::ShownMessageBox& box = platform::shown_message_boxes()[0];
    EXPECT_EQ(box.text, "No Ack");
    EXPECT_EQ(box.caption, "DDE failure");
    EXPECT_EQ(box.style & MB_ICONMASK, UINT(MB_ICONSTOP));
    ASSERT_FALSE(platform::message_beeps().empty());
    for (UINT beep : platform::message_beeps())
        EXPECT_EQ(beep, UINT(MB_ICONSTOP));
    // The sender of an execute keeps ownership of the command block and may free it only once the
    // answer has come, which the box above has shown.
    GlobalFree(command);
}

TEST_F(DdeTest, DestroyingTheFormEndsItsConversationsAtTheServer)
{
    start("excel");
    HWND sheet = open_sheet();
    ASSERT_EQ(dde_advise(sheet, "R1C1", CF_TEXT), 1);
    ASSERT_TRUE(set_hot_link_owner(sheet, form, first_cell));
    HWND system = initiate("Excel", "System");
    ASSERT_NE(system, 0);
    // The last form takes the hidden DDE window with it, and so every conversation below it,
    // whether it has a hot link or not.
    DestroyWindow(form);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_FALSE(IsWindow(system));
    EXPECT_EQ(dde_system_window(), 0);
    // The windows are gone at once, but the server records the messages sent to it later, so its
    // lines are waited for.
    EXPECT_TRUE(pump_until([&] {
        return has_line(record(), "UNADVISE " + sheet_path + " R1C1 0") && has_line(record(), "TERMINATE " + sheet_path) &&
               has_line(record(), "TERMINATE System");
    })) << "the server keeps no conversation of a form that is gone";
    EXPECT_EQ(initiate("Excel", "System"), 0) << "without a hidden parent nothing is initiated";
    // Read again after the failed initiate: a third line of this kind would mean that it had still
    // reached the server.
    std::vector<std::string> lines = record();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "INITIATE Excel System"), 2) << "and nothing broadcast";
}

TEST_F(DdeTest, AFormThatGoesWhileOthersStayEndsItsHotLinksOnly)
{
    start("excel");
    zoom_enabled = 0;
    HWND other = create_form_window(form, dir.dos_file("LINKS.ZNL").c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(other, 0);
    // The two links differ in their owner: one belongs to the popup about to go, the other to the
    // form that stays.
    HWND owned = open_sheet();
    HWND kept = initiate("Excel", sheet_path);
    ASSERT_EQ(dde_advise(owned, "R1C1", CF_TEXT), 1);
    ASSERT_TRUE(set_hot_link_owner(owned, other, first_cell));
    ASSERT_EQ(dde_advise(kept, "R1C2", CF_TEXT), 1);
    ASSERT_TRUE(set_hot_link_owner(kept, form, first_cell));
    DestroyWindow(other);
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_TRUE(IsWindow(kept));
    char text[16] = "";
    // A successful request shows that the conversation itself still works, not only that its
    // window is left.
    EXPECT_EQ(dde_request_text(kept, "R1C2", text, sizeof text), 1);
}
