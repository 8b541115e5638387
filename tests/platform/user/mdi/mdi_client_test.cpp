// The MDI client: creating, activating, destroying, maximizing, restoring
// and cycling its children, with the messages they hear and the window
// menu list.
#include <gtest/gtest.h>

#include <string>

#include "display/display_control.h"
#include "platform/user/mdi/mdi_fixture.h"

using namespace mdi_tests;

namespace {

TEST(MdiClient, CreatesChildrenWithContiguousIdsAndTheirCreateStruct)
{
    MdiFrame f;
    char klass[32] = "";
    // The fixture asks for "mdiclient": class names ignore case, and this returns the spelling the
    // class was registered with.
    GetClassName(f.client, klass, sizeof klass);
    EXPECT_STREQ(klass, "MDIClient");

    static int s_record = 7;
    // The style is 0, so the caption, system menu, sizing frame and both boxes checked below come
    // from the client. The lParam only carries an address to recognise again; nobody reads the 7.
    MDICREATESTRUCT mcs{"TestDoc", "One", 0, 5, 6, 200, 150, 0, pointer_to_lparam(&s_record)};
    HWND one = static_cast<HWND>(SendMessage(f.client, WM_MDICREATE, 0, pointer_to_lparam(&mcs)));
    ASSERT_TRUE(one);
    EXPECT_EQ(GetParent(one), f.client);
    EXPECT_EQ(GetDlgCtrlID(one), static_cast<int>(first_child_id));
    EXPECT_TRUE(IsWindowVisible(one)) << "children are always visible";
    DWORD style = static_cast<DWORD>(GetWindowLong(one, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              static_cast<DWORD>(WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    RECT r = rect_in_parent(one);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    EXPECT_EQ(r.right - r.left, 200);

    // The child's creation parameter is the MDICREATESTRUCT, whose lParam
    // the program gave.
    EXPECT_EQ(created_with(), pointer_to_lparam(&s_record));

    HWND two = f.create("Two");
    HWND three = f.create("Three");
    EXPECT_EQ(GetDlgCtrlID(two), static_cast<int>(first_child_id + 1));
    EXPECT_EQ(GetDlgCtrlID(three), static_cast<int>(first_child_id + 2));
    // The first goes: the last takes its id.
    SendMessage(f.client, WM_MDIDESTROY, one, 0);
    EXPECT_FALSE(IsWindow(one));
    // Ids are no lasting names: before, the three had 100, 101 and 102; now three has moved from
    // 102 to 100 and two keeps 101. An id kept across a destroy may name another child.
    EXPECT_EQ(GetDlgCtrlID(three), static_cast<int>(first_child_id));
    EXPECT_EQ(GetDlgCtrlID(two), static_cast<int>(first_child_id + 1));
}

TEST(MdiClient, ActivationTellsBothChildrenWithWin16Packing)
{
    MdiFrame f;
    HWND one = f.create("One");
    EXPECT_EQ(f.active(), one) << "a new child is active";
    EXPECT_EQ(GetFocus(), one);
    HWND two = f.create("Two");
    EXPECT_EQ(f.active(), two);

    // Creating the two already logged activations; only those of the next call may count.
    child_log().clear();
    SendMessage(f.client, WM_MDIACTIVATE, one, 0);
    EXPECT_EQ(f.active(), one);
    EXPECT_EQ(GetFocus(), one);
    EXPECT_EQ(GetWindow(f.client, GW_CHILD), one) << "the active child is on top";
    std::vector<LoggedMessage> told = logged(WM_MDIACTIVATE);
    // The order matters: the child losing the activation hears first, with FALSE, then the one
    // gaining it, with TRUE. Both get the same lParam, two 16-bit handles in one 32-bit value.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].hwnd, two);
    EXPECT_EQ(told[0].wparam, FALSE);
    EXPECT_EQ(told[1].hwnd, one);
    EXPECT_EQ(told[1].wparam, TRUE);
    for (const LoggedMessage& m : told) {
        EXPECT_EQ(LOWORD(static_cast<DWORD>(m.lparam)), one) << "low word: the child activated";
        EXPECT_EQ(HIWORD(static_cast<DWORD>(m.lparam)), two) << "high word: the child deactivated";
    }

    // Activating the active child again tells nobody.
    child_log().clear();
    SendMessage(f.client, WM_MDIACTIVATE, one, 0);
    EXPECT_TRUE(logged(WM_MDIACTIVATE).empty());
    // A window that is no child of the client is refused.
    SendMessage(f.client, WM_MDIACTIVATE, f.frame, 0);
    EXPECT_EQ(f.active(), one);
}

TEST(MdiClient, DestroyingTheActiveChildActivatesTheNextOne)
{
    MdiFrame f;
    HWND one = f.create("One");
    HWND two = f.create("Two");
    HWND three = f.create("Three");
    // Each new child came to the top, so the next one below three is two.
    SendMessage(f.client, WM_MDIDESTROY, three, 0);
    EXPECT_EQ(f.active(), two);
    // A plain DestroyWindow counts as well, and WM_CLOSE goes through the client.
    DestroyWindow(two);
    EXPECT_EQ(f.active(), one);
    // One is the last child, so once it is closed the client has no active child and answers 0.
    SendMessage(one, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(one));
    EXPECT_EQ(SendMessage(f.client, WM_MDIGETACTIVE, 0, 0), 0);
}

TEST(MdiClient, ClickingAChildActivatesIt)
{
    MdiFrame f;
    // The two lie side by side, 0 to 200 and 300 to 500, so the click meets One though Two is
    // above it in the z-order.
    HWND one = f.create("One", 0, 0, 200, 150);
    HWND two = f.create("Two", 300, 0, 200, 150);
    ASSERT_EQ(f.active(), two);
    RECT r;
    GetWindowRect(one, &r);
    // Screen coordinates, like GetWindowRect's; 60 pixels down is past the 24 of frame and
    // caption, so the click falls in One's client area, not on its caption.
    platform::inject_mouse_move(r.left + 50, r.top + 60);
    platform::inject_mouse_button(platform::MouseButton::Left, true);
    platform::inject_mouse_button(platform::MouseButton::Left, false);
    MSG msg;
    // The injected input waits in the queue until this loop takes it out; without it One would not
    // hear the click.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(f.active(), one);
}

TEST(MdiClient, MaximizeRestoreAndTheMaximizedStateCarriesOver)
{
    MdiFrame f;
    HWND one = f.create("One");
    HWND two = f.create("Two");
    SendMessage(f.client, WM_MDIMAXIMIZE, two, 0);
    EXPECT_TRUE(IsZoomed(two));
    DWORD answer = static_cast<DWORD>(SendMessage(f.client, WM_MDIGETACTIVE, 0, 0));
    EXPECT_EQ(LOWORD(answer), two);
    EXPECT_EQ(HIWORD(answer), TRUE) << "the high word tells it is maximized";
    // The maximized child's client area is the MDI client's.
    RECT client_rect, child_client;
    GetWindowRect(f.client, &client_rect);
    GetClientRect(two, &child_client);
    // Both origins are turned into screen coordinates to be compared. Equal client areas mean the
    // child's caption and frame lie outside the MDI client, where they are clipped.
    POINT corner{0, 0};
    ClientToScreen(two, &corner);
    RECT mdi_client;
    GetClientRect(f.client, &mdi_client);
    POINT mdi_corner{0, 0};
    ClientToScreen(f.client, &mdi_corner);
    EXPECT_EQ(corner.x, mdi_corner.x);
    EXPECT_EQ(corner.y, mdi_corner.y);
    EXPECT_EQ(child_client.right, mdi_client.right);
    EXPECT_EQ(child_client.bottom, mdi_client.bottom);

    // The state belongs to the activation rather than to a child: it passes from Two to One here
    // and on to Three at its creation, and each time the child before is restored.
    SendMessage(f.client, WM_MDIACTIVATE, one, 0);
    EXPECT_TRUE(IsZoomed(one)) << "the child activated takes the maximized state";
    EXPECT_FALSE(IsZoomed(two));
    HWND three = f.create("Three");
    EXPECT_TRUE(IsZoomed(three)) << "a new child comes maximized while the active one is";
    EXPECT_FALSE(IsZoomed(one));

    SendMessage(f.client, WM_MDIRESTORE, three, 0);
    EXPECT_FALSE(IsZoomed(three));
    EXPECT_EQ(HIWORD(static_cast<DWORD>(SendMessage(f.client, WM_MDIGETACTIVE, 0, 0))), FALSE);
}

// While a child is maximized its caption is out of sight: the frame's
// title names it in brackets after the frame's own, following the child
// that holds the maximized state, a new title of either window, and the
// restore; a frame retitled meanwhile keeps its new title.
TEST(MdiClient, TheFrameTitleNamesTheMaximizedChild)
{
    MdiFrame f;
    HWND one = f.create("One");
    HWND two = f.create("Two");
    auto frame_title = [&] {
        char text[64] = "";
        GetWindowText(f.frame, text, sizeof text);
        return std::string(text);
    };
    ASSERT_EQ(frame_title(), "Frame");
    SendMessage(f.client, WM_MDIMAXIMIZE, two, 0);
    EXPECT_EQ(frame_title(), "Frame - [Two]");
    SendMessage(f.client, WM_MDIACTIVATE, one, 0);
    EXPECT_EQ(frame_title(), "Frame - [One]") << "the maximized state went to One";
    SetWindowText(one, "Orders");
    EXPECT_EQ(frame_title(), "Frame - [Orders]");
    // The program's title is set while the brackets show. The name and the addition have to be
    // kept apart, or the restore below would bring back "Frame" or leave "[Orders]" behind.
    SetWindowText(f.frame, "Sales");
    EXPECT_EQ(frame_title(), "Sales - [Orders]");
    SendMessage(f.client, WM_MDIRESTORE, one, 0);
    EXPECT_EQ(frame_title(), "Sales");

    SendMessage(f.client, WM_MDIACTIVATE, two, 0);
    SendMessage(f.client, WM_MDIMAXIMIZE, two, 0);
    EXPECT_EQ(frame_title(), "Sales - [Two]");
    // Two is destroyed while maximized: the state and the brackets both pass to One, still titled
    // Orders.
    SendMessage(f.client, WM_MDIDESTROY, two, 0);
    EXPECT_TRUE(IsZoomed(one)) << "the next child takes the maximized state";
    EXPECT_EQ(frame_title(), "Sales - [Orders]");
    SendMessage(f.client, WM_MDIDESTROY, one, 0);
    EXPECT_EQ(frame_title(), "Sales") << "no child is left";
}

TEST(MdiClient, NextAndPreviousVisitEveryChild)
{
    MdiFrame f;
    HWND one = f.create("One");
    HWND two = f.create("Two");
    HWND three = f.create("Three");
    // z-order now: three, two, one.
    std::vector<HWND> seen;
    // Each step sends the child left behind to the bottom: three, two, one becomes two, one,
    // three, then one, three, two, then the first order again. Were it left in second place, the
    // steps would only swap two and three.
    for (int i = 0; i < 3; ++i) {
        SendMessage(f.client, WM_MDINEXT, 0, 0);
        seen.push_back(f.active());
    }
    EXPECT_EQ(seen, (std::vector<HWND>{two, one, three}));
    // A non-zero lParam asks for the previous child, which comes from the bottom to the top: one,
    // three, two. The next step forward therefore finds three.
    SendMessage(f.client, WM_MDINEXT, 0, 1);
    EXPECT_EQ(f.active(), one) << "the previous child is the bottom one";
    SendMessage(f.client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(f.active(), three);
}

TEST(MdiClient, WindowMenuListsTheChildrenAndActivatesFromIt)
{
    MdiFrame f;
    EXPECT_EQ(f.window_menu_texts(), (std::vector<std::string>{"&Cascade", "&Tile"}));
    HWND one = f.create("One");
    HWND two = f.create("Two");
    // The separator comes with the first child and goes with the last. Numbers follow the ids, not
    // the z-order, in which Two is on top.
    EXPECT_EQ(f.window_menu_texts(), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 One", "&2 Two"}));
    EXPECT_EQ(GetMenuItemID(f.window_menu, 3), first_child_id);
    EXPECT_EQ(GetMenuState(f.window_menu, first_child_id + 1, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(f.window_menu, first_child_id, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // The frame's WM_COMMAND with a child's id activates it, restoring an icon.
    ShowWindow(one, SW_MINIMIZE);
    // DefFrameProc gets the client from TestFrameProc, which reads it from frame_client(); the id
    // alone tells which child is meant.
    SendMessage(f.frame, WM_COMMAND, first_child_id, 0);
    EXPECT_EQ(f.active(), one);
    EXPECT_FALSE(IsIconic(one));
    EXPECT_EQ(GetMenuState(f.window_menu, first_child_id, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    SetWindowText(two, "Renamed");
    EXPECT_EQ(f.window_menu_texts().back(), "&2 Renamed");
    SendMessage(f.client, WM_MDIDESTROY, one, 0);
    EXPECT_EQ(f.window_menu_texts(), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 Renamed"}));
    SendMessage(f.client, WM_MDIDESTROY, two, 0);
    EXPECT_EQ(f.window_menu_texts(), (std::vector<std::string>{"&Cascade", "&Tile"}));
}

TEST(MdiClient, HiddenChildrenLeaveTheActivationAndTheList)
{
    MdiFrame f;
    HWND one = f.create("One");
    HWND two = f.create("Two");
    ShowWindow(two, SW_HIDE);
    EXPECT_EQ(f.active(), one);
    EXPECT_EQ(f.window_menu_texts(), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 One"}));
    ShowWindow(one, SW_HIDE);
    EXPECT_EQ(SendMessage(f.client, WM_MDIGETACTIVE, 0, 0), 0);
    EXPECT_EQ(f.window_menu_texts(), (std::vector<std::string>{"&Cascade", "&Tile"}));
    ShowWindow(two, SW_SHOW);
    EXPECT_EQ(f.active(), two) << "shown while no child is active";
    // One stays hidden, so Two, created second, is listed as number 1.
    EXPECT_EQ(f.window_menu_texts().back(), "&1 Two") << "the list numbers the children it shows";
}

TEST(MdiClient, PastNineChildrenMoreWindowsChoosesAmongAll)
{
    MdiFrame f;
    std::vector<HWND> children;
    for (int i = 1; i <= 11; ++i)
        children.push_back(f.create(("Doc " + std::to_string(i)).c_str()));
    std::vector<std::string> texts = f.window_menu_texts();
    // Two items of the program, the separator, nine children and the one for the rest: 13, with
    // positions 3 to 11 for children and 12 for the last.
    ASSERT_EQ(texts.size(), 2u + 1u + 9u + 1u);
    EXPECT_EQ(texts[3], "&1 Doc 1");
    EXPECT_EQ(texts[11], "&9 Doc 9");
    EXPECT_EQ(texts.back(), "&More Windows...");
    UINT more = GetMenuItemID(f.window_menu, 12);
    EXPECT_EQ(more, first_child_id + 9);

    // The dialog lists all eleven with the active one (the last) selected:
    // Up twice and Enter choose "Doc 9"; Escape leaves things as they are.
    for (BYTE key : {VK_UP, VK_UP, VK_RETURN}) {
        platform::inject_key(key, true);
        platform::inject_key(key, false);
    }
    SendMessage(f.frame, WM_COMMAND, more, 0);
    EXPECT_EQ(f.active(), children[8]);
    ShowWindow(children[10], SW_MINIMIZE);
    // The selection starts at the active child, now the ninth, so Down twice reaches the eleventh,
    // an icon at this moment.
    for (BYTE key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        platform::inject_key(key, true);
        platform::inject_key(key, false);
    }
    SendMessage(f.frame, WM_COMMAND, more, 0);
    EXPECT_EQ(f.active(), children[10]) << "an icon chosen is restored";
    EXPECT_FALSE(IsIconic(children[10]));
    platform::inject_key(VK_ESCAPE, true);
    platform::inject_key(VK_ESCAPE, false);
    SendMessage(f.frame, WM_COMMAND, more, 0);
    EXPECT_EQ(f.active(), children[10]);
    EXPECT_TRUE(IsWindowEnabled(f.frame)) << "the frame is enabled again after the dialog";
}

} // namespace
