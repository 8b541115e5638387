// Creation and destruction of windows: the order of their messages, refusals
// during creation, the tree of parents, owners and children.
#include <gtest/gtest.h>

#include "message_log.h"

using namespace user_tests;

namespace {

using Names = std::vector<std::string>;

// Messages that come and go with painting and activation details; the
// order tests look at the rest.
const std::vector<UINT> noise = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_QUERYNEWPALETTE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                                 WM_KILLFOCUS, WM_SETCURSOR, WM_NCHITTEST, WM_GETTEXT};

TEST(WindowLifecycle, CreationOrderOfAVisibleTopLevelWindow)
{
    register_logged_class();
    // Cleared before creation, because the messages of interest are sent while CreateWindow runs.
    // No messages are pumped: the whole expected list has arrived by the time it returns.
    message_log().clear();
    HWND w = CreateWindow("Logged", "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, 0, 0, 0, nullptr);
    ASSERT_NE(w, 0);
    EXPECT_EQ(message_names(logged_messages(w, noise)),
              (Names{"WM_GETMINMAXINFO", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "WM_SIZE", "WM_MOVE",
                     "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED",
                     "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}));
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    DestroyWindow(w);
}

TEST(WindowLifecycle, CreateParamsAndClientArea)
{
    static LPVOID s_seen = nullptr;
    static RECT s_client{};
    WNDCLASS wc{};
    // A lambda can serve as a window procedure only if it captures nothing, so it hands its
    // findings to the test through the two statics.
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept -> LRESULT {
        if (message == WM_CREATE) {
            auto* cs = static_cast<CREATESTRUCT*>(lparam_to_pointer(lparam));
            s_seen = cs->lpCreateParams;
            // The client size is already settled at this point, since WM_NCCALCSIZE comes before
            // WM_CREATE.
            GetClientRect(hwnd, &s_client);
        }
        return DefWindowProc(hwnd, message, wparam, lparam);
    };
    wc.lpszClassName = "CreateParams";
    ASSERT_NE(RegisterClass(&wc), 0);
    int marker = 0;
    HWND w = CreateWindow("CreateParams", "", WS_POPUP | WS_BORDER, 0, 0, 100, 80, 0, 0, 0, &marker);
    ASSERT_NE(w, 0);
    EXPECT_EQ(s_seen, &marker);
    // One pixel goes on either side: 100 - 2 = 98 across and 80 - 2 = 78 down.
    EXPECT_EQ(s_client.right, 98) << "a border of one pixel on each side";
    EXPECT_EQ(s_client.bottom, 78);
    DestroyWindow(w);
}

TEST(WindowLifecycle, DestructionOrderOverATree)
{
    HWND top = create_logged(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = create_logged(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    HWND grandchild = create_logged(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, child, 2);
    HWND owned = create_logged(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, top);
    EXPECT_EQ(GetParent(owned), top) << "GetParent of a popup is its owner";
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    message_log().clear();
    EXPECT_TRUE(DestroyWindow(top));

    std::vector<std::pair<HWND, UINT>> order;
    for (const LoggedMessage& m : message_log())
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY)
            order.push_back({m.hwnd, m.message});
    // The owned popup goes completely before its owner hears anything. In the tree itself
    // WM_DESTROY runs from parent to child, while the children still exist, and WM_NCDESTROY runs
    // back up, so a parent is the last to go.
    std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY},
        {top, WM_DESTROY}, {child, WM_DESTROY}, {grandchild, WM_DESTROY},
        {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND h : {top, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(h));
}

TEST(WindowLifecycle, ParentHearsOfChildrenComingAndGoing)
{
    HWND top = create_logged(WS_OVERLAPPED, 0, 0, 200, 200);
    HWND child = create_logged(WS_CHILD, 0, 0, 50, 50, top, 33);
    std::vector<LoggedMessage> notes;
    DestroyWindow(child);
    // The log is not cleared after the child is created, so it holds the notice of its creation as
    // well as that of its destruction.
    for (const LoggedMessage& m : message_log())
        if (m.hwnd == top && m.message == WM_PARENTNOTIFY)
            notes.push_back(m);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].wparam, WM_CREATE);
    EXPECT_EQ(notes[1].wparam, WM_DESTROY);
    // The low word is the child's handle and the high word its control id, 33.
    EXPECT_EQ(notes[1].lparam, MAKELONG(child, 33));
    DestroyWindow(top);
}

// The creation parameter carries the number of the message to refuse, so one class covers both
// cases. Only WM_NCCREATE and WM_CREATE bring a CREATESTRUCT, so lparam is left alone for other
// messages. Refusal is spelled differently: 0 for WM_NCCREATE, -1 for WM_CREATE.
LRESULT CALLBACK RefusingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    message_log().push_back({hwnd, message, wparam, lparam});
    auto* cs = message == WM_NCCREATE || message == WM_CREATE ? static_cast<CREATESTRUCT*>(lparam_to_pointer(lparam)) : nullptr;
    bool refuse = cs && cs->lpCreateParams == reinterpret_cast<LPVOID>(static_cast<uintptr_t>(message));
    if (refuse)
        return message == WM_NCCREATE ? 0 : -1;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST(WindowLifecycle, RefusedCreation)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = RefusingProc;
    wc.lpszClassName = "Refusing";
    ASSERT_NE(RegisterClass(&wc), 0);
    const struct {
        UINT refused_at;
        // The last messages expected in the log. A window refused at WM_NCCREATE gets no
        // WM_DESTROY, as it never came to WM_CREATE.
        Names tail;
    } cases[] = {
        {WM_NCCREATE, {"WM_NCCREATE", "WM_NCDESTROY"}},
        {WM_CREATE, {"WM_CREATE", "WM_DESTROY", "WM_NCDESTROY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused_at);
        message_log().clear();
        auto* param = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(c.refused_at));
        EXPECT_EQ(CreateWindow("Refusing", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, param), 0);
        // A refused creation returns no handle to filter by, so 0 is passed in its place.
        Names all = message_names(logged_messages(0, noise));
        // Checked first because the iterator arithmetic below would step before the beginning of a
        // shorter list.
        ASSERT_GE(all.size(), c.tail.size());
        EXPECT_EQ(Names(all.end() - static_cast<ptrdiff_t>(c.tail.size()), all.end()), c.tail);
    }
}

TEST(WindowLifecycle, RelationsAndZOrder)
{
    HWND top = create_logged(WS_OVERLAPPED, 0, 0, 200, 200);
    HWND first = create_logged(WS_CHILD, 0, 0, 10, 10, top, 1);
    HWND second = create_logged(WS_CHILD, 0, 0, 10, 10, top, 2);
    EXPECT_EQ(GetWindow(top, GW_CHILD), first) << "children keep creation order (tab order)";
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetParent(first), top);
    EXPECT_TRUE(IsChild(top, second));
    EXPECT_EQ(GetDlgCtrlID(second), 2);
    // The flags make the call ignore its zero position and size, so it changes nothing but the
    // order among the children.
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
    EXPECT_EQ(CreateWindow("Logged", "", WS_CHILD, 0, 0, 1, 1, 0, 0, 0, nullptr), 0) << "a child needs a parent";
    EXPECT_EQ(FindWindow("LOGGED", "logged"), top);
    EXPECT_EQ(FindWindow(nullptr, "nothing"), 0);

    std::vector<HWND> seen;
    // The callback cannot capture, so the vector travels as the LPARAM. Returning TRUE keeps the
    // enumeration going.
    EnumChildWindows(top, [](HWND h, LPARAM l) noexcept -> BOOL {
        static_cast<std::vector<HWND>*>(lparam_to_pointer(l))->push_back(h);
        return TRUE;
    }, pointer_to_lparam(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{second, first}));
    DestroyWindow(top);
}

TEST(WindowLifecycle, ShowWindowStates)
{
    HWND w = create_logged(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    // ShowWindow returns whether the window was visible before, not whether the call worked, so
    // FALSE is right here and TRUE is right when it is hidden at the end.
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNORMAL)) << "it was hidden";
    EXPECT_TRUE(IsWindowVisible(w));
    ShowWindow(w, SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(w));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
    EXPECT_TRUE(OpenIcon(w));
    EXPECT_FALSE(IsIconic(w));
    GetWindowRect(w, &r);
    // The place from before the window was minimized is back: left at 100, right at 100 + 300 =
    // 400.
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 400);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN)) << "the frame lies outside the screen";
    // Earlier changes of state sent WM_SIZE too, so the log is emptied to count just the one from
    // SW_RESTORE.
    message_log().clear();
    ShowWindow(w, SW_RESTORE);
    bool restored_size = false;
    for (const LoggedMessage& m : message_log())
        restored_size = restored_size || (m.message == WM_SIZE && m.wparam == SIZE_RESTORED);
    EXPECT_TRUE(restored_size);
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
    DestroyWindow(w);
}

TEST(WindowLifecycle, AWindowMayDestroyItselfInAnyOfItsMessages)
{
    // A second window that outlives the loop, so that activation has somewhere to go whenever the
    // window under test disappears.
    HWND other = create_logged(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 0, 100, 100);
    for (UINT message : {WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                         WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}) {
        SCOPED_TRACE(message_names({message}).front());
        // Set before creation, because many of these messages arrive while CreateWindow is still
        // running.
        self_destroy_on() = message;
        HWND w = create_self_destroying(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 200, 100);
        // Messages that creation does not send itself, such as WM_PAINT, come with the pump, so
        // the checks wait until after it.
        pump_messages();
        EXPECT_EQ(self_destroy_on(), 0u) << "the message came";
        // This holds whether creation gave 0 or a handle whose window has since gone.
        EXPECT_FALSE(IsWindow(w));
        EXPECT_EQ(GetActiveWindow(), other);
    }
    DestroyWindow(other);
}

} // namespace
