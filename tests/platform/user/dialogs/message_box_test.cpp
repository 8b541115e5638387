// Message boxes answered by queued answers and by keys and clicks on the
// headless display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display/display_control.h"
#include "user/message_box_answers.h"
#include "windows.h"

namespace {

using platform::queue_message_box_answer;
using platform::shown_message_boxes;

// The message box window of this program that is up, found from inside its
// loop by a timer.
HWND s_box = 0;
void CALLBACK find_box(HWND, UINT, UINT id, DWORD) noexcept
{
    s_box = GetActiveWindow();
    KillTimer(0, id);
}

// For the tests that press the keys and buttons of their boxes themselves.
struct BoxesWaitForTheTest {
    BoxesWaitForTheTest() { platform::wait_for_the_program_in_message_boxes(true); }
    ~BoxesWaitForTheTest() { platform::wait_for_the_program_in_message_boxes(false); }
};

HWND make_owner()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Owner";
    RegisterClass(&wc);
    return CreateWindow("Owner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, 0, 0, 0, nullptr);
}

TEST(MessageBox, QueuedAnswersPickButtonsAndAreRecorded)
{
    const struct {
        UINT style;
        int answer;
        int expected;
    } cases[] = {
        {MB_OK, IDOK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_ICONHAND, IDIGNORE, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDNO, IDNO},
        {MB_YESNO | MB_ICONASTERISK, IDYES, IDYES},
        {MB_RETRYCANCEL | MB_TASKMODAL, IDRETRY, IDRETRY},
        {MB_YESNO, IDOK, 0}, // names no button of the box: a failure, never a guess
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        queue_message_box_answer(c.answer);
        EXPECT_EQ(MessageBox(0, "Save changes?", "Editor", c.style), c.expected);
        EXPECT_EQ(shown_message_boxes().back().result, c.expected);
        EXPECT_EQ(shown_message_boxes().back().style, c.style);
    }
    queue_message_box_answer(IDOK);
    MessageBox(0, "no caption", nullptr, MB_OK);
    EXPECT_EQ(shown_message_boxes().back().caption, "Error");
    EXPECT_EQ(shown_message_boxes().back().text, "no caption");
    EXPECT_EQ(MessageBox(0, "bad type", "x", 0x0009), 0);
}

TEST(MessageBox, KeysPickButtons)
{
    BoxesWaitForTheTest waits;
    const struct {
        const char* name;
        UINT style;
        std::vector<BYTE> keys;
        int expected;
    } cases[] = {
        {"Enter takes the default", MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {"Tab moves the default", MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {"arrows wrap", MB_ABORTRETRYIGNORE, {VK_LEFT, VK_SPACE}, IDIGNORE},
        {"mnemonic", MB_ABORTRETRYIGNORE, {'R'}, IDRETRY},
        {"Escape cancels", MB_RETRYCANCEL, {VK_ESCAPE}, IDCANCEL},
        {"Escape answers OK alone", MB_OK, {VK_ESCAPE}, IDOK},
        {"Escape does nothing without Cancel", MB_YESNO, {VK_ESCAPE, 'N'}, IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (BYTE key : c.keys) {
            platform::inject_key(key, true);
            platform::inject_key(key, false);
        }
        EXPECT_EQ(MessageBox(0, "Pick one", "Keys", c.style), c.expected);
    }
}

TEST(MessageBox, ClickOnAButtonAndOwnerDisabledWhileUp)
{
    BoxesWaitForTheTest waits;
    HWND owner = make_owner();
    ASSERT_TRUE(owner);
    // A timer finds the box from inside its loop; then a click on the second
    // button ends it.
    s_box = 0;
    SetTimer(0, 1, 1, find_box);
    struct Probe {
        static void CALLBACK click(HWND, UINT, UINT id, DWORD) noexcept
        {
            if (!s_box)
                return;
            KillTimer(0, id);
            EXPECT_FALSE(IsWindowEnabled(GetWindow(s_box, GW_OWNER)));
            RECT client;
            GetClientRect(s_box, &client);
            POINT p{0, 0};
            ClientToScreen(s_box, &p);
            if (const char* keep = std::getenv("ZENDREL_KEEP_SCREENSHOT"))
                platform::capture_screen_png(keep);
            // Two buttons centred on the last row: the second lies right of the middle,
            // the row ends a margin of two average characters above the bottom.
            int y = p.y + client.bottom - 28;
            platform::inject_mouse_move(p.x + client.right * 2 / 3, y);
            platform::inject_mouse_button(platform::MouseButton::Left, true);
            platform::inject_mouse_button(platform::MouseButton::Left, false);
        }
    };
    SetTimer(0, 2, 20, Probe::click);
    EXPECT_EQ(MessageBox(owner, "Discard the draft?", "Editor", MB_YESNO), IDNO);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetWindow(s_box, GW_OWNER), 0) << "the box is gone";
    EXPECT_FALSE(IsWindow(s_box));
    DestroyWindow(owner);
}

// On the headless display no person can answer: a box that nothing
// answers tells its text on stderr and takes its default button at once.
TEST(MessageBox, WithNoOneToAnswerTheDefaultButtonAnswersAndTheTextGoesToStderr)
{
    const struct {
        UINT style;
        int expected;
        const char* told;
    } cases[] = {
        {MB_OK | MB_ICONHAND, IDOK, "Loader: ORDERS.ZNL cannot be opened [OK]\n"},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO, "Loader: ORDERS.ZNL cannot be opened [No]\n"},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE, "Loader: ORDERS.ZNL cannot be opened [Ignore]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBox(0, "ORDERS.ZNL cannot be opened", "Loader", c.style), c.expected);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
        EXPECT_EQ(shown_message_boxes().back().result, c.expected);
    }
    // A queued answer still goes first.
    queue_message_box_answer(IDCANCEL);
    EXPECT_EQ(MessageBox(0, "Save?", "Editor", MB_YESNOCANCEL), IDCANCEL);
}

TEST(MessageBox, ATaskModalBoxWithoutOwnerGivesTheActivationBack)
{
    HWND behind = make_owner();
    HWND front = CreateWindow("Owner", "front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, 0, 0, 0, nullptr);
    SetActiveWindow(behind);
    SetActiveWindow(front);
    ASSERT_EQ(GetActiveWindow(), front);
    queue_message_box_answer(IDOK);
    EXPECT_EQ(MessageBox(0, "Saved.", "Editor", MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_TRUE(IsWindowEnabled(behind));
    EXPECT_EQ(GetActiveWindow(), front);
    DestroyWindow(front);
    DestroyWindow(behind);
}

TEST(MessageBox, BeepsForItsIcon)
{
    queue_message_box_answer(IDOK);
    MessageBox(0, "careful", "x", MB_OK | MB_ICONEXCLAMATION);
    MessageBeep(0xFFFF);
    const auto& beeps = platform::message_beeps();
    ASSERT_GE(beeps.size(), 2u);
    EXPECT_EQ(beeps[beeps.size() - 2], static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(beeps.back(), 0xFFFFu);
}

} // namespace
