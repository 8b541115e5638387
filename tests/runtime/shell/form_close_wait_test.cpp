// The wait of a modal popup: other messages are dispatched, the closing
// message of the waiting window ends the wait undispatched.
#include "object_values_fixture.h"

#include "runtime_messages.h"

namespace {

// Posts messages to two windows of one class and checks which of them wait_for_form_close
// dispatches and which it leaves queued. counting_proc appends what reaches it to this vector,
// which outlives a single test, so SetUp empties it once both windows exist. What remains in the
// queue is then read with PeekMessage after the wait has returned.
std::vector<std::pair<HWND, UINT>> dispatched;

LRESULT CALLBACK counting_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // System messages lie below WM_USER. Leaving them out lets the test compare the whole vector
    // exactly, whatever the windows receive besides.
    if (message >= WM_USER)
        dispatched.push_back({hwnd, message});
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class FormCloseWait : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        ASSERT_TRUE(register_test_class("WaitTestWindow", counting_proc));
        m_caller = CreateWindow("WaitTestWindow", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        m_other = CreateWindow("WaitTestWindow", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        dispatched.clear();
    }
    void TearDown() override
    {
        DestroyWindow(m_caller);
        DestroyWindow(m_other);
        FormTest::TearDown();
    }
    HWND m_caller = 0;
    HWND m_other = 0;
};

TEST_F(FormCloseWait, EndsAtTheClosingMessageOfItsWindow)
{
    PostMessage(m_other, WM_USER + 1, 0, 0);
    // The same closing message for another window must not end the wait: both the window and the
    // message number have to match.
    PostMessage(m_other, WM_POPUP_CLOSED, 0, 0);
    PostMessage(m_caller, WM_POPUP_CLOSED, 0, 0);
    PostMessage(m_caller, WM_USER + 2, 0, 0);
    wait_for_form_close(m_caller);
    EXPECT_EQ(dispatched, (std::vector<std::pair<HWND, UINT>>{{m_other, WM_USER + 1}, {m_other, WM_POPUP_CLOSED}}));
    MSG msg;
    // The closing message itself is already off the queue, so the first message found is the one
    // posted after it.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    UINT left = msg.message;
    EXPECT_EQ(left, WM_USER + 2u) << "messages after the closing one wait for the outer loop";
}

TEST_F(FormCloseWait, AQuitEndsTheWaitAndStaysForTheOuterLoop)
{
    PostQuitMessage(3);
    wait_for_form_close(m_caller);
    MSG msg;
    // PeekMessage also returns nonzero for WM_QUIT, and the exit code given to PostQuitMessage
    // comes back in wParam.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    UINT message = msg.message;
    int code = msg.wParam;
    EXPECT_EQ(message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(code, 3);
}

} // namespace
