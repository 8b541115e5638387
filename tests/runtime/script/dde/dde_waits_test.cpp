// The waits for a server's answer: a server that dies or keeps silent ends
// them as a refusal, a late answer is not taken by the next wait, a quit
// ends them and stays for the loop that owns it, and the rest of the
// program goes on while they run.
#include "dde_fixture.h"

#include <algorithm>

namespace {

DWORD elapsed_since(DWORD start) { return GetTickCount() - start; }

int s_ticks = 0;
void CALLBACK count_tick(HWND, UINT, UINT, DWORD) noexcept { ++s_ticks; }

} // namespace

// A setting that is no number of seconds is no reason to wait for ever.
TEST_F(DdeTest, ATimeOutThatIsNoNumberTakesTheDefault)
{
    const struct {
        const char* setting;
        DWORD milliseconds;
    } cases[] = {
        {"abc", 60000}, {"-5", 60000}, {"", 60000}, {"0", 0}, {" 7", 7000}, {"12s", 12000},
    };
    for (const auto& c : cases) {
        set_timeout_seconds(c.setting);
        EXPECT_EQ(dde_wait_timeout_ms(), c.milliseconds) << '"' << c.setting << '"';
    }
}

TEST_F(DdeTest, AKilledServerEndsTheWaitWithinTheCheckInterval)
{
    set_timeout_seconds("30");
    start("excel", {"/exit:1"});
    HWND system = initiate("Excel", "System");
    ASSERT_NE(system, 0);
    DWORD start_time = GetTickCount();
    EXPECT_EQ(dde_execute(system, "[X]"), 0);
    EXPECT_LT(elapsed_since(start_time), 2000u) << "a dead partner is seen twice a second";
    EXPECT_EQ(servers[0]->wait_exit(5000), 3);
    char text[16] = "x";
    EXPECT_EQ(dde_request_text(system, "R1C1", text, sizeof text), 0);
    EXPECT_EQ(dde_terminate_and_destroy(system), 1) << "ending a conversation with a dead partner ends it here";
    EXPECT_FALSE(IsWindow(system));
}

TEST_F(DdeTest, ASilentServerEndsTheWaitAtTheTimeOutWhileTheProgramGoesOn)
{
    set_timeout_seconds("1");
    start("excel", {"/noack"});
    HWND system = initiate("Excel", "System");
    ASSERT_NE(system, 0);
    s_ticks = 0;
    UINT timer = SetTimer(0, 0, 50, count_tick);
    DWORD start_time = GetTickCount();
    EXPECT_EQ(dde_execute(system, "[X]"), 0);
    DWORD waited = elapsed_since(start_time);
    KillTimer(0, timer);
    EXPECT_GE(waited, 1000u);
    EXPECT_LT(waited, 2500u);
    EXPECT_GT(s_ticks, 5) << "the wait dispatched the program's timer";
    EXPECT_EQ(dde_request_data(system, "R1C1", CF_TEXT), 0);
}

// A busy server answers after the time-out: its late answer belongs to the
// operation that timed out, not to the next one, and a command it has not
// read yet is still there for it to read.
TEST_F(DdeTest, ALateAnswerIsNotTakenForTheNextOperationsAnswer)
{
    start("excel", {"/delay:1500"});
    HWND system = initiate("Excel", "System");
    ASSERT_NE(system, 0);
    set_timeout_seconds("1");
    EXPECT_EQ(dde_execute(system, "[NOSUCH()]"), 0) << "timed out";
    set_timeout_seconds("10");
    platform::queue_message_box_answer(IDOK);
    EXPECT_EQ(dde_execute(system, ("[OPEN(\"" + sheet_path + "\",0)]").c_str()), 1)
        << "the late refusal of the first command is no answer to the second";
    std::vector<std::string> lines = record();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "EXECUTE System [NOSUCH()]"), lines.end())
        << "the first command was read whole";
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);
    EXPECT_EQ(platform::shown_message_boxes()[0].text, "No Ack") << "the late refusal told as one that no wait took";

    set_timeout_seconds("1");
    HWND sheet = initiate("Excel", sheet_path);
    ASSERT_NE(sheet, 0);
    EXPECT_EQ(dde_poke_text(sheet, "R1C1", "west"), 0) << "timed out";
    set_timeout_seconds("10");
    EXPECT_EQ(dde_poke_text(sheet, "nothing", "east"), 0) << "the late yes to the first poke is no answer to this one";
}

TEST_F(DdeTest, AQuitEndsTheWaitAndIsPostedAgain)
{
    set_timeout_seconds("0");
    start("excel", {"/noack"});
    HWND system = initiate("Excel", "System");
    ASSERT_NE(system, 0);
    PostQuitMessage(7);
    EXPECT_EQ(dde_execute(system, "[X]"), 0);
    MSG msg{};
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0)) << "the quit is there for the program's own loop";
    EXPECT_EQ(msg.wParam, 7);
}

TEST_F(DdeTest, AHotLinkWhoseServerDiedEndsAtTheFirstTerminate)
{
    set_timeout_seconds("30");
    // The server's messages: the open command, the ends of the System and
    // document conversations, the advise (4), the request of the link's
    // first value (5) and the unadvise (6). It dies on the request, before
    // the unadvise is posted, or on the unadvise, while it is awaited.
    for (const char* exit_option : {"/exit:5", "/exit:6"}) {
        SCOPED_TRACE(exit_option);
        start("excel", {exit_option});
        open_document_at_server();
        auto link = static_cast<HWND>(
            dde_link_object(DDE_LINK_HOT, form, first_cell, "Excel", sheet_path.c_str(), "R1C1", CF_TEXT));
        ASSERT_NE(link, 0);
        if (std::string(exit_option) == "/exit:5") {
            EXPECT_EQ(servers.back()->wait_exit(5000), 3);
        }
        DWORD start_time = GetTickCount();
        EXPECT_EQ(dde_terminate_and_destroy(link), 1) << "a dead server holds no advise to refuse";
        EXPECT_LT(elapsed_since(start_time), 2000u);
        EXPECT_FALSE(IsWindow(link));
        EXPECT_EQ(servers.back()->wait_exit(5000), 3);
    }
}

// Partners that keep silent when the last form goes cost one time-out for
// all the advises and one for all the terminates, not one each.
TEST_F(DdeTest, ClosingTheLastFormWaitsOnceForAllThePartnersThatKeepSilent)
{
    set_timeout_seconds("10");
    // The server answers the open command, the ends of the System and
    // document conversations and the two advises, then nothing more.
    start("excel", {"/silent:6"});
    open_document_at_server();
    for (const char* item : {"R1C1", "R1C2"}) {
        HWND link = initiate("Excel", sheet_path);
        ASSERT_NE(link, 0);
        ASSERT_EQ(dde_advise(link, item, CF_TEXT), 1);
        ASSERT_TRUE(set_hot_link_owner(link, form, first_cell));
    }
    ASSERT_NE(initiate("Excel", "System"), 0);
    ASSERT_NE(initiate("Excel", "System"), 0);
    set_timeout_seconds("1");
    DWORD start_time = GetTickCount();
    DestroyWindow(form);
    EXPECT_LT(elapsed_since(start_time), 3000u);
    EXPECT_EQ(dde_system_window(), 0);
    auto count = [&](const std::string& line) {
        std::vector<std::string> lines = record();
        return std::count(lines.begin(), lines.end(), line);
    };
    const std::string unadvise = "UNANSWERED " + sheet_path + " " + std::to_string(WM_DDE_UNADVISE);
    const std::string sheet_end = "UNANSWERED " + sheet_path + " " + std::to_string(WM_DDE_TERMINATE);
    const std::string system_end = "UNANSWERED System " + std::to_string(WM_DDE_TERMINATE);
    EXPECT_TRUE(pump_until([&] { return count(unadvise) == 2 && count(sheet_end) == 2 && count(system_end) == 2; }))
        << "every partner was told, the hot links' at their windows' end";
}

// A form that goes while others stay ends its hot links the same way: one
// time-out for all the advises its silent partners do not answer.
TEST_F(DdeTest, AFormThatGoesWaitsOnceForAllItsHotLinksPartnersThatKeepSilent)
{
    set_timeout_seconds("10");
    start("excel", {"/silent:7"});
    zoom_enabled = 0;
    HWND other = create_form_window(form, dir.dos_file("LINKS.ZNL").c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(other, 0);
    open_document_at_server();
    std::vector<HWND> links;
    for (const char* item : {"R1C1", "R1C2", "R2C1"}) {
        links.push_back(initiate("Excel", sheet_path));
        ASSERT_EQ(dde_advise(links.back(), item, CF_TEXT), 1);
        ASSERT_TRUE(set_hot_link_owner(links.back(), other, first_cell));
    }
    set_timeout_seconds("1");
    DWORD start_time = GetTickCount();
    DestroyWindow(other);
    EXPECT_LT(elapsed_since(start_time), 2000u);
    const std::string unadvise = "UNANSWERED " + sheet_path + " " + std::to_string(WM_DDE_UNADVISE);
    EXPECT_TRUE(pump_until([&] {
        std::vector<std::string> lines = record();
        return std::count(lines.begin(), lines.end(), unadvise) == 3;
    }));
    for (HWND link : links)
        EXPECT_TRUE(IsWindow(link)) << "an advise that is not ended keeps its conversation";
}
