// MDI forms: a form that is an MDI frame gets its client with the window
// menu taken from its menu bar, and its children are arranged, asked for
// and closed through the frame.
#include <gtest/gtest.h>

#include "form_window_fixture.h"
#include "shell/form_frame.h"
#include "shell/form_window.h"
#include "shell/mdi_forms.h"

#include "display/display_control.h"

#include "win/mdi.h"
#include "win/menus.h"
#include "win/modules.h"
#include "win/user.h"

#include <string>
#include <vector>

namespace {

// Children of the tests' own class; a child whose title starts with "Keep"
// refuses to close.
LRESULT CALLBACK child_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // The system uses the low four bits of wparam for itself, so they are masked off before the
    // comparison.
    if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE) {
        char title[16] = "";
        GetWindowText(hwnd, title, sizeof title);
        if (std::string(title).starts_with("Keep"))
            return 0;
    }
    // MDI children need this default procedure instead of DefWindowProc for activation, the window
    // menu and their close handling.
    return DefMDIChildProc(hwnd, message, wparam, lparam);
}

// Opens frames and two kinds of children: open_child makes real forms from form files, add_child
// makes plain windows of the class above, whose titles decide whether they close.
class MdiForms : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        // The class lasts as long as the process and a second registration would fail, so the
        // result of the first one is kept for all tests.
        static const bool is_registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = child_proc;
            wc.lpszClassName = "MdiTestChild";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(is_registered);
    }

    // Opens a form as an MDI child of the frame.
    HWND open_child(HWND frame, const std::string& name, const char* caption, RECT window)
    {
        // The callback changes the record that write_form puts in the file; create_form_window
        // then gets only the file name, as for any stored form.
        std::string file = write_form(name, window, [&](HGLOBAL* record) {
            LockedBlock<FormRecord> form(*record);
            std::strcpy(form->caption, caption);
            form->form_options = FORM_OPTION_MDI_CHILD;
        });
        return create_form_window(frame, file.c_str(), FORM_OPEN_POPUP);
    }

    // Opens a start form with the menu text and option bits.
    HWND open_frame(const std::string& menu_text, WORD options)
    {
        std::string frame = write_form("FRAME.ZNL", {0, 0, 640, 480}, [&](HGLOBAL* record) {
            LockedBlock<FormRecord> form(*record);
            form->form_options = options;
            // An empty text leaves the handle at 0, which gives a form without a menu bar.
            form->menu_handle = menu_text.empty() ? 0 : text_block(menu_text);
        });
        return create_form_window(main_window, frame.c_str(), FORM_OPEN_START);
    }

    static HWND add_child(HWND client, const char* title)
    {
        MDICREATESTRUCT create{};
        create.szClass = "MdiTestChild";
        create.szTitle = title;
        create.hOwner = GetModuleHandle(nullptr);
        // Leaves place and size to the MDI client.
        create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
        return send_mdi_create(client, &create);
    }

    static std::vector<std::string> texts_of(HMENU menu)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // Cleared for each item, as a separator has no text: it shows up in the result as an
            // empty string.
            char text[64] = "";
            GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    }

    static void pump()
    {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
};

// Searches within the texts because the MDI client puts a number before each title in the window
// menu, so an exact comparison would fail.
bool lists(const std::vector<std::string>& texts, const std::string& title)
{
    for (const std::string& t : texts)
        if (t.find(title) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(MdiForms, TheWindowMenuIsThePopupEndingInASeparatorWhichGoes)
{
    // Indented lines are the items of the popup above them and "_" is a separator. Only Window
    // ends in one, so Window must become the list of children.
    HWND frame = open_frame("File\r\n  Open\r\n  Exit\r\nWindow\r\n  Tile\r\n  _\r\n", FORM_OPTION_MDI_FRAME);
    ASSERT_NE(frame, 0);
    HWND client = get_mdi_client(frame);
    ASSERT_TRUE(IsWindow(client));
    EXPECT_EQ(GetParent(client), frame);
    EXPECT_TRUE(IsWindowVisible(client));
    // The client shows its scroll bars only while children lie out of view.
    DWORD style = static_cast<DWORD>(GetWindowLong(client, GWL_STYLE));
    EXPECT_EQ(style & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    HMENU bar = GetMenu(frame);
    HMENU file = GetSubMenu(bar, 0), window = GetSubMenu(bar, 1);
    // With the separator still there the list would be "Tile" and an empty string.
    EXPECT_EQ(texts_of(window), std::vector<std::string>{"Tile"}) << "the separator is deleted";

    HWND child = add_child(client, "Orders");
    ASSERT_TRUE(IsWindow(child));
    // The client numbers its children upwards from a first id, so the first child shows that id.
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 32001);
    EXPECT_TRUE(lists(texts_of(window), "Orders"));
    EXPECT_FALSE(lists(texts_of(file), "Orders"));
}

TEST_F(MdiForms, WithoutAPopupEndingInASeparatorTheFirstPopupListsTheChildren)
{
    // Help is a plain item at position 0, so the first popup is File at position 1. Its separator
    // stands in the middle and does not mark it as the window menu.
    HWND frame = open_frame("Help, HelpItem\r\nFile\r\n  Open\r\n  _\r\n  Exit\r\nWindow\r\n  Tile\r\n",
                            FORM_OPTION_MDI_FRAME);
    ASSERT_NE(frame, 0);
    HWND client = get_mdi_client(frame);
    add_child(client, "Orders");
    HMENU bar = GetMenu(frame);
    EXPECT_TRUE(lists(texts_of(GetSubMenu(bar, 1)), "Orders"));
    EXPECT_FALSE(lists(texts_of(GetSubMenu(bar, 2)), "Orders"));
    ASSERT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 5) << "Open, separator, Exit, separator, Orders";
}

TEST_F(MdiForms, AFrameWithoutAMenuBarListsNothing)
{
    HWND frame = open_frame("", FORM_OPTION_MDI_FRAME);
    ASSERT_NE(frame, 0);
    HWND child = add_child(get_mdi_client(frame), "Orders");
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(GetMenu(frame), 0);
}

TEST_F(MdiForms, ChildrenAreArrangedAskedForAndClosedThroughTheFrame)
{
    HWND frame = open_frame("Window\r\n  Tile\r\n  _\r\n", FORM_OPTION_MDI_FRAME);
    ASSERT_NE(frame, 0);
    HWND client = get_mdi_client(frame);
    // A fixed size gives the three children the same room whatever size the frame has.
    MoveWindow(client, 0, 0, 600, 400, TRUE);
    HWND first = add_child(client, "First");
    HWND kept = add_child(client, "Keep me");
    HWND last = add_child(client, "Last");
    ASSERT_TRUE(IsWindow(first) && IsWindow(kept) && IsWindow(last));

    // The child created last is the active one. This request answers with a window handle, while
    // tiling and cascading answer 1 for done.
    EXPECT_EQ(arrange_mdi_children(frame, WM_MDIGETACTIVE), last);
    EXPECT_EQ(arrange_mdi_children(frame, WM_MDITILE), 1);
    RECT a{}, b{}, c{};
    GetWindowRect(first, &a);
    GetWindowRect(kept, &b);
    GetWindowRect(last, &c);
    RECT overlap{};
    // All three pairs are checked, since IntersectRect compares only two rectangles and is nonzero
    // when they overlap.
    EXPECT_FALSE(IntersectRect(&overlap, &a, &b) || IntersectRect(&overlap, &b, &c) || IntersectRect(&overlap, &a, &c))
        << "tiled children do not overlap";
    EXPECT_EQ(arrange_mdi_children(frame, WM_MDICASCADE), 1);
    GetWindowRect(first, &a);
    GetWindowRect(kept, &b);
    EXPECT_LT(a.left, b.left) << "cascaded children step down and right";
    EXPECT_LT(a.top, b.top);

    // The active child closes by a posted SC_CLOSE; then all that allow it.
    EXPECT_EQ(send_mdi_message(frame, WM_MDIDESTROY, 1), 1);
    // The close message still waits in the queue, so the child lives until pump dispatches it.
    EXPECT_TRUE(IsWindow(last));
    pump();
    EXPECT_FALSE(IsWindow(last));
    EXPECT_EQ(send_mdi_message(frame, WM_MDIDESTROY, 0), 1);
    // Checked without a pump: closing all children is finished when the call returns, unlike
    // closing the active one.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(kept)) << "a child that refuses stays";
}

TEST_F(MdiForms, AFormThatIsNoFrameArrangesOnlyItsIcons)
{
    HWND form = open_frame("", 0);
    ASSERT_NE(form, 0);
    EXPECT_EQ(get_mdi_client(form), 0);
    // Without a client there is nothing to arrange, so the answer is 0 where a frame answers 1.
    EXPECT_EQ(arrange_mdi_children(form, WM_MDICASCADE), 0);
    EXPECT_EQ(arrange_mdi_children(form, WM_MDIGETACTIVE), 0);
    EXPECT_EQ(arrange_mdi_children(form, WM_MDIICONARRANGE), 0) << "no minimized children";
    // The minimized window is a direct child of the form, which is the kind that arranging icons
    // works on without an MDI client.
    HWND icon = CreateWindow("StandInMainWindow", "Icon", WS_CHILD | WS_VISIBLE | WS_MINIMIZE | WS_CAPTION, 5, 5, 100, 50,
                             form, 0, GetModuleHandle(nullptr), nullptr);
    ASSERT_TRUE(IsIconic(icon));
    EXPECT_EQ(arrange_mdi_children(form, WM_MDIICONARRANGE), 1);
    EXPECT_EQ(send_mdi_message(form, WM_MDIDESTROY, 0), 0);
    // No form at all is answered like a form that is no frame.
    EXPECT_EQ(arrange_mdi_children(0, WM_MDICASCADE), 0);
}

TEST_F(MdiForms, CtrlF4ClosesTheActiveChildOnlyWhileItsFrameIsActive)
{
    HWND frame = open_frame("Window\r\n  Tile\r\n  _\r\n", FORM_OPTION_MDI_FRAME);
    ASSERT_NE(frame, 0);
    HWND client = get_mdi_client(frame);
    HWND child = add_child(client, "Orders");
    ASSERT_TRUE(IsWindow(child));
    // Injected keys go to the window with the focus, so the child must have it for the key message
    // to be its own.
    SetFocus(child);
    auto press_ctrl_f4 = [] {
        platform::inject_key(VK_CONTROL, true);
        platform::inject_key(VK_F4, true);
        platform::inject_key(VK_F4, false);
        platform::inject_key(VK_CONTROL, false);
        MSG m;
        // translate_mdi_message sees each message first, as in a program's main loop. A message it
        // takes must not be dispatched as well.
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            if (!translate_mdi_message(&m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
    };
    // With no active client recorded, the same key strokes pass as ordinary keys and the child
    // stays open.
    active_mdi_client = 0;
    press_ctrl_f4();
    EXPECT_TRUE(IsWindow(child));
    active_mdi_client = client;
    press_ctrl_f4();
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(MdiForms, FormsOpenedFromAFrameAreItsChildrenTiledListedAndClosed)
{
    HWND frame = open_frame("Window\r\n  Tile\r\n  _\r\n", FORM_OPTION_MDI_FRAME);
    ASSERT_NE(frame, 0);
    HWND client = get_mdi_client(frame);
    // The client fills the frame from the start, without a resize.
    RECT inside{};
    // Measured before there are children; the tiled area is compared with this size further down.
    GetClientRect(client, &inside);
    ASSERT_GT(inside.right, 200);
    ASSERT_GT(inside.bottom, 50);
    // Both forms ask for 200 by 150 and overlap as stored, so the check after tiling can pass only
    // if they were really moved.
    HWND orders = open_child(frame, "ORDERS.ZNL", "Orders", {10, 10, 210, 160});
    HWND stock = open_child(frame, "STOCK.ZNL", "Stock", {20, 20, 220, 170});
    ASSERT_TRUE(IsWindow(orders) && IsWindow(stock));
    EXPECT_EQ(GetParent(orders), client);
    EXPECT_EQ(GetParent(stock), client);
    std::vector<std::string> listed = texts_of(GetSubMenu(GetMenu(frame), 0));
    EXPECT_TRUE(lists(listed, "Orders") && lists(listed, "Stock"));

    EXPECT_EQ(arrange_mdi_children(frame, WM_MDITILE), 1);
    RECT a{}, b{}, overlap{};
    GetWindowRect(orders, &a);
    GetWindowRect(stock, &b);
    EXPECT_FALSE(IntersectRect(&overlap, &a, &b));
    // Tiled, the two share the client's whole width or height.
    int covered = (a.right - a.left) * (a.bottom - a.top) + (b.right - b.left) * (b.bottom - b.top);
    // As they do not overlap, equal areas mean no gap: two children of half the width and the full
    // height add up to width * height.
    EXPECT_EQ(covered, inside.right * inside.bottom);
    // Tiling does not change which child is active: it is still the form opened last.
    EXPECT_EQ(arrange_mdi_children(frame, WM_MDIGETACTIVE), stock);

    EXPECT_EQ(send_mdi_message(frame, WM_MDIDESTROY, 0), 1);
    EXPECT_FALSE(IsWindow(orders));
    EXPECT_FALSE(IsWindow(stock));
    // Only the children close; the frame itself stays open.
    EXPECT_TRUE(IsWindow(frame));
}
