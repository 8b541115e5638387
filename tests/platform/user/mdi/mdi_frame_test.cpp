// The frame's side of MDI: the MDI keys, a maximized child's system menu and
// restore box in the frame's menu bar, WM_MDISETMENU, and how a frame with
// cascaded children looks.
#include <gtest/gtest.h>

#include <cstdio>

#include "display/display_control.h"
#include "platform/user/mdi/mdi_fixture.h"
#include "support/temp_dir.h"

using namespace mdi_tests;

namespace {

void key(BYTE vk, bool down) { platform::inject_key(vk, down); }

// Takes every message waiting, as a program's loop does with
// TranslateMDISysAccel first; returns how many it took.
int pump_with_mdi_keys(HWND client)
{
    int translated = 0;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (TranslateMDISysAccel(client, &msg)) {
            ++translated;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return translated;
}

// Presses `vk` with the modifiers held.
void chord(std::initializer_list<BYTE> modifiers, BYTE vk)
{
    for (BYTE m : modifiers)
        key(m, true);
    key(vk, true);
    key(vk, false);
    for (BYTE m : modifiers)
        key(m, false);
}

TEST(MdiKeys, CtrlF6AndCtrlTabCycleCtrlF4Closes)
{
    MdiFrame f;
    HWND one = f.create("One");
    HWND two = f.create("Two");
    HWND three = f.create("Three");
    const struct {
        const char* name;
        std::initializer_list<BYTE> modifiers;
        BYTE key;
        int translated;
        HWND active_after;
    } cases[] = {
        {"Ctrl+F6", {VK_CONTROL}, VK_F6, 1, two},
        {"Ctrl+Tab", {VK_CONTROL}, VK_TAB, 1, one},
        {"Ctrl+Shift+F6", {VK_CONTROL, VK_SHIFT}, VK_F6, 1, two},
        // Going back on: the bottom child again.
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, VK_TAB, 1, three},
        {"F6 alone", {}, VK_F6, 0, three},
        {"Shift+F6", {VK_SHIFT}, VK_F6, 0, three},
        {"Alt+F6", {VK_MENU}, VK_F6, 0, three},
        {"Ctrl+F5", {VK_CONTROL}, VK_F5, 0, three},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chord(c.modifiers, c.key);
        EXPECT_EQ(pump_with_mdi_keys(f.client), c.translated);
        EXPECT_EQ(f.active(), c.active_after);
    }
    chord({VK_CONTROL}, VK_F4);
    EXPECT_EQ(pump_with_mdi_keys(f.client), 1);
    EXPECT_FALSE(IsWindow(three)) << "Ctrl+F4 closes the active child";
    EXPECT_TRUE(IsWindow(one));
    EXPECT_TRUE(IsWindow(two));

    // No translation for a window that is no MDI client, or a disabled child.
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F6;
    EXPECT_FALSE(TranslateMDISysAccel(f.frame, &msg));
    EXPECT_FALSE(TranslateMDISysAccel(f.client, nullptr));
    EnableWindow(f.active(), FALSE);
    chord({VK_CONTROL}, VK_F6);
    EXPECT_EQ(pump_with_mdi_keys(f.client), 0);
}

TEST(MdiFrameMenu, MaximizedChildPutsItsSystemMenuAndRestoreBoxInTheBar)
{
    MdiFrame f;
    HWND one = f.create("One");
    HWND two = f.create("Two");
    ASSERT_EQ(GetMenuItemCount(f.bar), 2);
    SendMessage(f.client, WM_MDIMAXIMIZE, two, 0);
    ASSERT_EQ(GetMenuItemCount(f.bar), 4);
    EXPECT_EQ(GetSubMenu(f.bar, 0), GetSystemMenu(two, FALSE));
    EXPECT_TRUE(GetMenuState(f.bar, 0, MF_BYPOSITION) & MF_BITMAP);
    EXPECT_EQ(GetMenuItemID(f.bar, 3), static_cast<UINT>(SC_RESTORE));
    EXPECT_EQ(GetMenuState(f.bar, 3, MF_BYPOSITION) & (MF_BITMAP | MF_HELP), static_cast<UINT>(MF_BITMAP | MF_HELP));
    // The child's system menu has the items of an MDI child, set for a
    // maximized window.
    HMENU system_menu = GetSystemMenu(two, FALSE);
    char text[32] = "";
    GetMenuString(system_menu, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Close\tCtrl+F4");
    EXPECT_EQ(GetMenuState(system_menu, SC_NEXTWINDOW, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(system_menu, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(system_menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // The maximized state moves to the child activated, and the items with it.
    SendMessage(f.client, WM_MDIACTIVATE, one, 0);
    ASSERT_EQ(GetMenuItemCount(f.bar), 4);
    EXPECT_EQ(GetSubMenu(f.bar, 0), GetSystemMenu(one, FALSE));

    // Commands of the items reach the child: Close from its system menu ...
    SendMessage(f.frame, WM_COMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(one));
    EXPECT_TRUE(IsZoomed(two)) << "the next child takes the maximized state";
    ASSERT_EQ(GetMenuItemCount(f.bar), 4);
    EXPECT_EQ(GetSubMenu(f.bar, 0), GetSystemMenu(two, FALSE));
    // ... and the restore box.
    SendMessage(f.frame, WM_COMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(two));
    EXPECT_EQ(GetMenuItemCount(f.bar), 2);
    char first[16] = "";
    GetMenuString(f.bar, 0, first, sizeof first, MF_BYPOSITION);
    EXPECT_STREQ(first, "&File");

    // The maximize box of the caption works the same way.
    SendMessage(two, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(GetMenuItemCount(f.bar), 4);
    SendMessage(f.client, WM_MDIDESTROY, two, 0);
    EXPECT_EQ(GetMenuItemCount(f.bar), 2) << "the items go with the last child";
}

// Alt+- then a letter of the child's system menu; the keys are queued first,
// the menu loop takes them.
void alt_minus_then(BYTE letter)
{
    key(VK_MENU, true);
    key(0xBD, true); // the '-' key
    key(0xBD, false);
    key(VK_MENU, false);
    key(letter, true);
    key(letter, false);
}

TEST(MdiFrameMenu, AltMinusOpensTheActiveChildsSystemMenu)
{
    MdiFrame f;
    f.create("One");
    HWND two = f.create("Two");
    ASSERT_EQ(GetFocus(), two);
    alt_minus_then('N'); // Minimize
    pump_with_mdi_keys(f.client);
    EXPECT_TRUE(IsIconic(two));

    // Maximized, the child's system menu is the first item of the frame's
    // bar: Alt+- opens it there, and its Restore reaches the child.
    HWND three = f.create("Three");
    SendMessage(f.client, WM_MDIMAXIMIZE, three, 0);
    ASSERT_TRUE(IsZoomed(three));
    alt_minus_then('R');
    pump_with_mdi_keys(f.client);
    EXPECT_FALSE(IsZoomed(three));
    EXPECT_EQ(GetMenuItemCount(f.bar), 2);
}

TEST(MdiFrameMenu, RestoreBoxIsDrawnAtTheRightOfTheBar)
{
    MdiFrame f;
    HWND one = f.create("One");
    SendMessage(f.client, WM_MDIMAXIMIZE, one, 0);
    UpdateWindow(f.frame);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::capture_window_pixels(f.frame, &pixels, &width, &height));
    // Find the bar's row: the first row below the caption whose middle is the
    // menu colour; the restore box is button face at the bar's right end.
    auto rgb = [](COLORREF c) { return static_cast<uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
    int frame_width = GetSystemMetrics(SM_CXFRAME);
    int bar_y = frame_width + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2;
    // (Three pixels into each box, left of its drawing.)
    uint32_t at_right = pixels[static_cast<size_t>(bar_y * width + width - frame_width - GetSystemMetrics(SM_CXSIZE) + 3)];
    uint32_t at_left = pixels[static_cast<size_t>(bar_y * width + frame_width + 3)];
    EXPECT_EQ(at_right, rgb(GetSysColor(COLOR_BTNFACE))) << "the restore box";
    EXPECT_EQ(at_left, rgb(GetSysColor(COLOR_BTNFACE))) << "the child's system box";
    uint32_t between = pixels[static_cast<size_t>((bar_y - 6) * width + width / 2)];
    EXPECT_EQ(between, rgb(GetSysColor(COLOR_MENU)));
}

TEST(MdiFrameMenu, SetMenuMovesTheListToTheNewWindowMenu)
{
    MdiFrame f;
    HWND one = f.create("One");
    HMENU bar = CreateMenu();
    HMENU windows = CreatePopupMenu();
    AppendMenu(windows, MF_STRING, 5, "&Arrange");
    AppendMenu(bar, MF_POPUP, windows, "&Windows");
    HMENU old = static_cast<HMENU>(SendMessage(f.client, WM_MDISETMENU, FALSE, MAKELONG(bar, windows)));
    EXPECT_EQ(old, f.bar);
    EXPECT_EQ(GetMenu(f.frame), bar);
    EXPECT_EQ(f.window_menu_texts(), (std::vector<std::string>{"&Cascade", "&Tile"}));
    EXPECT_EQ(GetMenuItemCount(windows), 3);
    EXPECT_EQ(GetMenuItemID(windows, 2), first_child_id);

    // With a maximized child, its items go to the new bar too.
    SendMessage(f.client, WM_MDIMAXIMIZE, one, 0);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    SendMessage(f.client, WM_MDISETMENU, FALSE, MAKELONG(f.bar, f.window_menu));
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetMenuItemCount(f.bar), 4);
    EXPECT_EQ(f.window_menu_texts().back(), "&1 One");
    DestroyMenu(bar);
}

// A frame with three cascaded children, captured: the active child's
// caption in the active caption colour above the others, inactive ones
// showing their captions, the application workspace around them.
TEST(MdiLook, CascadedChildrenScreenshot)
{
    testing_support::TempDir dir;
    MdiFrame f;
    f.create("First");
    f.create("Second");
    HWND third = f.create("Third");
    SendMessage(f.client, WM_MDICASCADE, 0, 0);
    SetActiveWindow(f.frame);
    UpdateWindow(f.frame);
    std::string path = dir.file("cascade.png");
    ASSERT_TRUE(platform::capture_window_png(f.frame, path.c_str()));
    FILE* png = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(png);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, png), 8u);
    std::fclose(png);
    EXPECT_EQ(signature[1], 'P');

    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::capture_window_pixels(f.frame, &pixels, &width, &height));
    auto rgb = [](COLORREF c) { return static_cast<uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
    POINT origin{0, 0};
    ClientToScreen(f.client, &origin);
    RECT frame_rect;
    GetWindowRect(f.frame, &frame_rect);
    auto pixel_in_client = [&](int x, int y) {
        return pixels[static_cast<size_t>((origin.y - frame_rect.top + y) * width + (origin.x - frame_rect.left + x))];
    };
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int caption_y = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    // Each caption, just right of its system box, where no title is written.
    int caption_x = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE) + 4;
    EXPECT_EQ(pixel_in_client(caption_x, caption_y), rgb(GetSysColor(COLOR_INACTIVECAPTION))) << "First";
    EXPECT_EQ(pixel_in_client(step + caption_x, step + caption_y), rgb(GetSysColor(COLOR_INACTIVECAPTION)))
        << "Second";
    EXPECT_EQ(pixel_in_client(2 * step + caption_x, 2 * step + caption_y), rgb(GetSysColor(COLOR_ACTIVECAPTION)))
        << "Third, active, in front";
    EXPECT_EQ(f.active(), third);
    // The black line of the front child's left frame edge crosses the first
    // child's client area.
    EXPECT_EQ(pixel_in_client(2 * step, 2 * step + 60), rgb(GetSysColor(COLOR_WINDOWFRAME)));
    // The workspace at the bottom right, which no child covers.
    RECT client;
    GetClientRect(f.client, &client);
    EXPECT_EQ(pixel_in_client(client.right - 3, client.bottom - 3), rgb(GetSysColor(COLOR_APPWORKSPACE)));
    // A child's client area in the class colour.
    EXPECT_EQ(pixel_in_client(2 * step + 40, 2 * step + step + 40), rgb(GetSysColor(COLOR_WINDOW)));
}

// A minimized child shows its title under its icon: in the window text
// colour while inactive, on the active caption's colour once active; the
// title goes with the icon when the child is restored.
TEST(MdiLook, AMinimizedChildShowsItsTitleUnderItsIcon)
{
    MdiFrame f;
    HWND orders = f.create("Orders", 10, 10, 200, 150);
    f.create("Customers", 250, 10, 200, 150);
    ShowWindow(orders, SW_MINIMIZE);
    RECT icon = rect_in_parent(orders);
    auto rgb = [](COLORREF c) { return static_cast<uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)); };
    // How many pixels of the colour lie in the band under the icon, one icon
    // slot wide.
    auto under_icon = [&](COLORREF colour) {
        UpdateWindow(f.frame);
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!platform::capture_window_pixels(f.frame, &pixels, &width, &height))
            return -1;
        POINT origin{0, 0};
        ClientToScreen(f.client, &origin);
        RECT frame_rect;
        GetWindowRect(f.frame, &frame_rect);
        int centre = (icon.left + icon.right) / 2, slot = GetSystemMetrics(SM_CXICONSPACING);
        int count = 0;
        for (int y = icon.bottom; y < icon.bottom + 16; ++y)
            for (int x = centre - slot / 2; x < centre + slot / 2; ++x)
                count += pixels[static_cast<size_t>((origin.y - frame_rect.top + y) * width +
                                                    (origin.x - frame_rect.left + x))] == rgb(colour);
        return count;
    };
    EXPECT_GT(under_icon(GetSysColor(COLOR_WINDOWTEXT)), 20) << "the inactive title";
    EXPECT_EQ(under_icon(GetSysColor(COLOR_ACTIVECAPTION)), 0);

    SendMessage(f.client, WM_MDIACTIVATE, orders, 0);
    ASSERT_EQ(f.active(), orders);
    EXPECT_GT(under_icon(GetSysColor(COLOR_ACTIVECAPTION)), 50) << "the active title";

    SendMessage(f.client, WM_MDIACTIVATE, GetWindow(orders, GW_HWNDNEXT), 0);
    ShowWindow(orders, SW_RESTORE);
    MoveWindow(orders, 300, 10, 200, 150, TRUE);
    EXPECT_EQ(under_icon(GetSysColor(COLOR_WINDOWTEXT)), 0) << "the title went with the icon";
    EXPECT_EQ(under_icon(GetSysColor(COLOR_ACTIVECAPTION)), 0);
}

} // namespace
