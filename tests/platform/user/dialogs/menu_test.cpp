// Menus built and queried through the API, loaded from a template, and
// driven by keys and the mouse with the messages the owner hears;
// accelerators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/display_control.h"
#include "platform/user/message_log.h"
#include "windows.h"

using namespace user_tests;

namespace {

// Builds menus, queries them, and works them with injected keys and clicks while a logging window
// records the messages its owner hears. Input is queued first and acted on when pump_messages or
// TrackPopupMenu runs, because an open menu keeps control in a loop of its own until it closes.
// The log is then filtered down to the menu messages and compared by order, ids and flags. It is
// shared between tests, so it is cleared after a window is created and again between the steps of
// a test.
HINSTANCE self() { return GetModuleHandle(nullptr); }

// Only queues the key; tests press a whole sequence and then let a message loop work through it.
void press(BYTE key)
{
    platform::inject_key(key, true);
    platform::inject_key(key, false);
}

// Takes screen coordinates. The pointer is moved first because the button events carry no position
// and act where it stands.
void click(int x, int y)
{
    platform::inject_mouse_move(x, y);
    platform::inject_mouse_button(platform::MouseButton::Left, true);
    platform::inject_mouse_button(platform::MouseButton::Left, false);
}

// A top-level window with the test menu bar; its messages are logged.
HWND create_menu_window()
{
    register_logged_class();
    HWND w = CreateWindow("Logged", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 250, 0,
                          LoadMenu(self(), "EditMenu"), self(), nullptr);
    // The messages of creating and showing the window are run through and then dropped, so that a
    // test's log starts with its own input.
    pump_messages();
    message_log().clear();
    return w;
}

// The messages that menu_log lets through; a test that counts entries or looks at fixed positions
// depends on this list.
const std::vector<UINT> menu_messages = {WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_COMMAND, WM_SYSCOMMAND};

// Returns copies in the order of arrival, so the result stays valid after the log is cleared.
std::vector<LoggedMessage> menu_log(HWND w)
{
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : message_log())
        if (m.hwnd == w && std::find(menu_messages.begin(), menu_messages.end(), m.message) != menu_messages.end())
            out.push_back(m);
    return out;
}

// The command posted to w by the last tracking, or -1.
int last_command(HWND w, UINT message = WM_COMMAND)
{
    // Each match overwrites the one before, so the latest counts. Passing WM_SYSCOMMAND asks for
    // the system menu's commands instead.
    int id = -1;
    for (const LoggedMessage& m : menu_log(w))
        if (m.message == message)
            id = m.wparam;
    return id;
}

TEST(Menus, BuildAndQuery)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(file, MF_STRING, 10, "&Save"));
    ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(file, MF_STRING | MF_GRAYED, 12, "&Print"));
    // By command, the new item goes in front of item 10, giving the order 9, 10, separator, 12
    // that the positions below rely on.
    ASSERT_TRUE(InsertMenu(file, 10, MF_BYCOMMAND | MF_STRING, 9, "&New"));
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, file, "&File"));
    // 0x7777 is no menu, so the item is refused and the bar keeps its single entry.
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x7777, "bad popup"));
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), 9u);
    EXPECT_EQ(GetMenuItemID(file, 1), 10u);
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1)) << "a popup has no id";
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    // For a popup the high byte holds the number of its items, here 4, and the low byte the flags.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (4u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(bar, 12, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED)) << "found inside the popup";
    EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), static_cast<UINT>(-1));

    // The call returns the state before the change, so the grayed flag comes back although the
    // item is now enabled.
    EXPECT_EQ(EnableMenuItem(bar, 12, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(CheckMenuItem(file, 10, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(file, 10, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    // -1 means no such item, as distinct from 0, an item that was enabled.
    EXPECT_EQ(EnableMenuItem(file, 99, MF_GRAYED), -1);

    char text[32];
    // The length leaves out the terminating zero: 5 for "&Save". With room for 3 bytes it is 2
    // characters and the zero.
    EXPECT_EQ(GetMenuString(bar, 10, text, sizeof text, MF_BYCOMMAND), 5);
    EXPECT_STREQ(text, "&Save");
    EXPECT_EQ(GetMenuString(bar, 10, text, 3, MF_BYCOMMAND), 2) << "cut to the buffer";
    // Replaces the item at position 1 whole, id included: 10 becomes 11, and the check mark set
    // above goes with the old item.
    ASSERT_TRUE(ModifyMenu(file, 1, MF_BYPOSITION | MF_STRING, 11, "Save &As"));
    EXPECT_EQ(GetMenuItemID(file, 1), 11u);
    ASSERT_TRUE(RemoveMenu(file, 2, MF_BYPOSITION)); // the separator
    // With the separator gone too, 11 and 12 remain, so the count is 2 and position 5 is past the
    // end.
    ASSERT_TRUE(DeleteMenu(file, 9, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(file), 2);
    EXPECT_FALSE(DeleteMenu(file, 5, MF_BYPOSITION));

    ASSERT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(file), -1) << "destroying a menu destroys its popups";
}

TEST(Menus, LoadedFromTheTemplate)
{
    HMENU bar = LoadMenu(self(), "EditMenu");
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    // The third entry of the bar is a plain command, not a popup, so it has an id. The key tests
    // use it as the bar's last item.
    EXPECT_EQ(GetMenuItemID(bar, 2), 301u);
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    char text[32];
    GetMenuString(file, 102, text, sizeof text, MF_BYCOMMAND);
    // The shortcut after the tab is part of the item's text; the accelerator itself comes from a
    // separate table.
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
    HMENU edit = GetSubMenu(bar, 1);
    EXPECT_EQ(GetMenuState(edit, 201, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(edit, 202, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    // Position 2 of Edit is a submenu, so its first item is reached through one more GetSubMenu.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(edit, 2), 0), 211u);
    EXPECT_EQ(LoadMenu(self(), "NoSuchMenu"), 0);
    DestroyMenu(bar);

    // Each of these must be refused with 0 as a whole, not loaded up to the point where the damage
    // begins.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } damaged[] = {
        {"empty", {}},
        {"no items", {0, 0, 0, 0}},
        {"text runs past the end", {0, 0, 0, 0, 0x80, 0, 1, 0, 'A'}},
        {"popup without items", {0, 0, 0, 0, 0x90, 0, 'P', 0}},
        {"bad version", {1, 0, 0, 0, 0x80, 0, 1, 0, 0}},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        // The template fills its global block exactly, so nothing past it is read.
        std::vector<BYTE> bytes = c.bytes.empty() ? std::vector<BYTE>{0xFF} : c.bytes;
        // An empty case has been given one byte above, as a block of size zero has no memory to
        // lock and copy into.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
        void* p = GlobalLock(block);
        std::memcpy(p, bytes.data(), bytes.size());
        EXPECT_EQ(LoadMenuIndirect(p), 0);
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

TEST(Menus, KeysOpenTheBarAndPickACommand)
{
    HWND w = create_menu_window();
    HMENU bar = GetMenu(w);
    HMENU file = GetSubMenu(bar, 0);
    // Alt alone selects "File"; Down opens it on "New"; Down twice skips the
    // separator-free path to "Open..."; Enter picks it.
    press(VK_MENU);
    // Enter comes after two Downs: the first opens File with item 101 selected, the second moves
    // on to 102.
    press(VK_DOWN);
    press(VK_DOWN);
    press(VK_RETURN);
    pump_messages();
    std::vector<LoggedMessage> log = menu_log(w);
    // Guards the fixed positions used below, which would otherwise reach past the end of a short
    // log.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[0].message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(log[0].wparam, SC_KEYMENU);
    // From here on, position 0 is WM_INITMENU, the first message of the menu itself.
    log.erase(log.begin());
    EXPECT_EQ(log[0].message, static_cast<UINT>(WM_INITMENU));
    EXPECT_EQ(log[0].wparam, bar);
    EXPECT_EQ(log[1].message, static_cast<UINT>(WM_MENUSELECT));
    EXPECT_EQ(log[1].wparam, file) << "a popup item is named by its popup";
    // The low word of lparam holds the item's flags and the high word the menu it belongs to.
    EXPECT_EQ(static_cast<UINT>(LOWORD(log[1].lparam)), static_cast<UINT>(MF_POPUP | MF_HILITE));
    EXPECT_EQ(static_cast<HMENU>(HIWORD(log[1].lparam)), bar);
    EXPECT_EQ(log[2].message, static_cast<UINT>(WM_INITMENUPOPUP));
    EXPECT_EQ(log[2].wparam, file);
    // The low word is the popup's position in the bar, and the high word would be set for the
    // system menu.
    EXPECT_EQ(log[2].lparam, MAKELONG(0, 0));
    EXPECT_EQ(log[3].message, static_cast<UINT>(WM_MENUSELECT));
    EXPECT_EQ(log[3].wparam, 101);
    EXPECT_EQ(static_cast<HMENU>(HIWORD(log[3].lparam)), file);
    // The last selection message reports that the menu has closed, and it comes before the
    // command: an owner can clear its help text before it acts.
    const LoggedMessage& end = log[log.size() - 2];
    EXPECT_EQ(end.message, static_cast<UINT>(WM_MENUSELECT));
    EXPECT_EQ(end.lparam, MAKELONG(0xFFFF, 0));
    EXPECT_EQ(log.back().message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(log.back().wparam, 102);
    // Zero marks a command picked from a menu; one from an accelerator has 1 in the high word.
    EXPECT_EQ(log.back().lparam, 0);
    DestroyWindow(w);
}

TEST(Menus, KeyPathsTable)
{
    // Alt selects File, and Left and Right go round a ring of File, Edit, item 301 and the system
    // menu. So Left twice from File passes the system menu and lands on 301, and Right twice from
    // there is back at File, now open, where Enter picks 101.
    const struct {
        const char* name;
        std::vector<BYTE> keys;
        int command; // -1: none
    } cases[] = {
        {"Alt, Right wraps over the bar to a command item, Enter", {VK_MENU, VK_RIGHT, VK_RIGHT, VK_RETURN}, 301},
        {"Alt, Left enters the system menu, Left again the last item", {VK_MENU, VK_LEFT, VK_LEFT, VK_RETURN}, 301},
        {"Right from the last item enters the system menu, Right again the first item",
         {VK_MENU, VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RETURN},
         101},
        {"mnemonics after Alt", {VK_MENU, 'F', 'X'}, 103},
        {"a submenu by Right, then its item", {VK_MENU, 'E', VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, 211},
        {"a grayed item is not picked", {VK_MENU, 'E', 'U', VK_ESCAPE, VK_ESCAPE}, -1},
        {"Escape closes the popup, then the bar", {VK_MENU, VK_DOWN, VK_ESCAPE, VK_ESCAPE}, -1},
        {"F10 opens the bar too", {VK_F10, VK_RETURN, VK_RETURN}, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so neither an open menu nor an earlier command carries over.
        HWND w = create_menu_window();
        for (BYTE key : c.keys)
            press(key);
        pump_messages();
        EXPECT_EQ(last_command(w), c.command);
        DestroyWindow(w);
    }
}

int s_bar_y = 0;
// The timer procedure has no parameter for the test's data, so the test leaves the client area's
// corner here before it starts the timer.
POINT s_origin{};
void CALLBACK click_first_item(HWND, UINT, UINT id, DWORD) noexcept
{
    // A timer without a window gets an id of the system's choosing, so the one handed in must be
    // used to stop it. Left running, it would click again.
    KillTimer(0, id);
    if (const char* keep = std::getenv("ZENDREL_KEEP_SCREENSHOT"))
        platform::capture_screen_png(keep);
    // The popup hangs directly below the bar, where the client area begins, so half a menu row
    // down is the middle of its first item.
    click(s_origin.x + 20, s_origin.y + GetSystemMetrics(SM_CYMENU) / 2);
}

TEST(Menus, AltLetterOpensAPopupAndTheMouseClicksItems)
{
    HWND w = create_menu_window();
    // Alt is held only for the E that opens Edit; inside the open popup a plain letter picks the
    // item.
    platform::inject_key(VK_MENU, true);
    press('E');
    platform::inject_key(VK_MENU, false);
    press('W');
    pump_messages();
    EXPECT_EQ(last_command(w), 202);

    // A click on "File" opens it; a timer in the menu loop takes a picture
    // of the open menu and clicks its first item, "New".
    message_log().clear();
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    // The bar lies just above the client area, so half its height up from the corner is its
    // middle.
    s_bar_y = origin.y - GetSystemMetrics(SM_CYMENU) / 2;
    s_origin = origin;
    click(origin.x + 12, s_bar_y);
    // Set before pumping, because the pump does not return while the menu is open; the menu's own
    // loop delivers the timer.
    SetTimer(0, 1, 1, click_first_item);
    pump_messages();
    EXPECT_EQ(last_command(w), 101);

    // A click outside closes the menus without a command.
    message_log().clear();
    click(origin.x + 12, s_bar_y);
    // This point lies in the client area, away from the popup under File.
    click(origin.x + 300, origin.y + 150);
    pump_messages();
    EXPECT_EQ(last_command(w), -1);
    DestroyWindow(w);
}

TEST(Menus, SystemMenuGivesSysCommands)
{
    HWND w = create_menu_window();
    HMENU system = GetSystemMenu(w, FALSE);
    ASSERT_TRUE(system);
    // FALSE gives the window's own copy of the menu, which is made once: a second call must return
    // the same handle.
    EXPECT_EQ(GetSystemMenu(w, FALSE), system);
    EXPECT_EQ(GetMenuItemID(system, 1), static_cast<UINT>(SC_MOVE));
    platform::inject_key(VK_MENU, true);
    press(VK_SPACE);
    platform::inject_key(VK_MENU, false);
    press('N'); // Minimize
    pump_messages();
    // The system uses the low four bits of these commands itself, so they are masked off before
    // comparing.
    EXPECT_EQ(last_command(w, WM_SYSCOMMAND) & 0xFFF0, SC_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    // TRUE puts the standard menu back and returns no handle.
    EXPECT_EQ(GetSystemMenu(w, TRUE), 0);
    DestroyWindow(w);
}

// A window minimized when no other window can take the activation stays
// active as its icon: Alt+Space opens its system menu, and Restore brings
// it back.
TEST(Menus, ALoneMinimizedWindowIsRestoredByTheKeyboard)
{
    HWND w = create_menu_window();
    ShowWindow(w, SW_MINIMIZE);
    // Alt+Space goes to the active window, so the restore below depends on the icon keeping the
    // activation.
    EXPECT_EQ(GetActiveWindow(), w);
    platform::inject_key(VK_MENU, true);
    press(VK_SPACE);
    platform::inject_key(VK_MENU, false);
    press('R'); // Restore
    pump_messages();
    EXPECT_EQ(last_command(w, WM_SYSCOMMAND) & 0xFFF0, SC_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(GetActiveWindow(), w);
    DestroyWindow(w);
}

TEST(Menus, LeftFromTheBarOpensTheSystemMenu)
{
    HWND w = create_menu_window();
    // Fetched before the keys, so the handle can be compared with the one reported when the popup
    // opens.
    HMENU system = GetSystemMenu(w, FALSE);
    for (BYTE key : {VK_MENU, VK_LEFT, VK_UP, VK_RETURN}) // Up wraps to Close
        press(key);
    pump_messages();
    // Stays false if the popup is never announced, or is announced without the flag in the high
    // word.
    bool saw_system_popup = false;
    for (const LoggedMessage& m : menu_log(w))
        if (m.message == WM_INITMENUPOPUP && m.wparam == system)
            saw_system_popup = HIWORD(static_cast<DWORD>(m.lparam)) == TRUE;
    EXPECT_TRUE(saw_system_popup) << "WM_INITMENUPOPUP for the system menu, flagged as such";
    EXPECT_EQ(last_command(w), -1);
    EXPECT_EQ(last_command(w, WM_SYSCOMMAND), SC_CLOSE);
    // The default handling of SC_CLOSE has destroyed the window, which is why this test does not
    // do so itself.
    EXPECT_FALSE(IsWindow(w)) << "closed by its system menu";
}

TEST(Menus, MenuSelectTellsAMouseSelection)
{
    HWND w = create_menu_window();
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    int bar_y = origin.y - GetSystemMetrics(SM_CYMENU) / 2;
    // A click on File, then Escape twice: the selection of File came from the
    // mouse, that of New (Down) from the keyboard.
    click(origin.x + 12, bar_y);
    press(VK_DOWN);
    press(VK_ESCAPE);
    press(VK_ESCAPE);
    pump_messages();
    // Keeps just the mouse flag of each selection. The closing message, with 0xFFFF as its flags,
    // and entries with no item are left out.
    std::vector<UINT> selections;
    for (const LoggedMessage& m : menu_log(w))
        if (m.message == WM_MENUSELECT && LOWORD(static_cast<DWORD>(m.lparam)) != 0xFFFF && m.wparam != 0)
            selections.push_back(LOWORD(static_cast<DWORD>(m.lparam)) & MF_MOUSESELECT);
    // With fewer than two entries, front and back could be the same selection.
    ASSERT_GE(selections.size(), 2u);
    EXPECT_EQ(selections.front(), static_cast<UINT>(MF_MOUSESELECT)) << "File, clicked";
    EXPECT_EQ(selections.back(), 0u) << "New, by Down";
    DestroyWindow(w);
}

TEST(Menus, TrackPopupMenuPostsTheCommandToItsOwner)
{
    HWND w = create_menu_window();
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "&One");
    AppendMenu(popup, MF_STRING, 2, "&Two");
    // Nothing is selected when the popup opens, so the first Down takes One and the second Two.
    press(VK_DOWN);
    press(VK_DOWN);
    press(VK_RETURN);
    // Returns only when the popup has closed, so the keys had to be waiting already.
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN, 100, 100, 0, w, nullptr));
    // The command is posted, not sent: it is in the log only after pumping.
    pump_messages();
    EXPECT_EQ(last_command(w), 2);
    press(VK_ESCAPE);
    message_log().clear();
    // TRUE means that the menu was shown, even though Escape closed it without a command.
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_CENTERALIGN, 100, 100, 0, w, nullptr));
    pump_messages();
    EXPECT_EQ(last_command(w), -1);
    EXPECT_FALSE(TrackPopupMenu(0x7777, 0, 0, 0, 0, w, nullptr));
    DestroyMenu(popup);
    DestroyWindow(w);
}

TEST(Menus, AcceleratorsBecomeCommands)
{
    HWND w = create_menu_window();
    HACCEL keys = LoadAccelerators(self(), "EditKeys");
    ASSERT_TRUE(keys);
    // Builds the key message by hand and passes it straight to TranslateAccelerator, returning its
    // result. Ctrl is not part of a message, so it has to be really down at that moment.
    auto translate = [&](UINT message, WPARAM key, bool ctrl, bool alt) {
        if (ctrl)
            platform::inject_key(VK_CONTROL, true);
        // Lets the press of Ctrl be processed, since the key state a program sees follows the
        // messages it has read.
        pump_messages();
        // Alt is told by a bit in the key message's lparam, so that key need not be injected.
        MSG msg{w, message, key, alt ? 0x20000000 : 0, 0, {0, 0}};
        int done = TranslateAccelerator(w, keys, &msg);
        if (ctrl)
            platform::inject_key(VK_CONTROL, false);
        // Reads the release of Ctrl, so the next call starts with the key up.
        pump_messages();
        return done;
    };
    message_log().clear();
    EXPECT_EQ(translate(WM_KEYDOWN, 'O', true, false), 1);
    // The menu is set up as for its opening before the item is judged.
    std::vector<LoggedMessage> commands = menu_log(w);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].message, static_cast<UINT>(WM_INITMENU));
    EXPECT_EQ(commands[0].wparam, GetMenu(w));
    EXPECT_EQ(commands[1].message, static_cast<UINT>(WM_INITMENUPOPUP));
    EXPECT_EQ(commands[1].wparam, GetSubMenu(GetMenu(w), 0));
    EXPECT_EQ(commands[1].lparam, MAKELONG(0, 0)) << "File, at position 0 of the bar";
    EXPECT_EQ(commands[2].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(commands[2].wparam, 102);
    EXPECT_EQ(commands[2].lparam, MAKELONG(0, 1)) << "from an accelerator";
    EXPECT_EQ(translate(WM_KEYDOWN, 'O', false, false), 0) << "Ctrl is part of the key";
    EXPECT_EQ(translate(WM_CHAR, 14, false, false), 1) << "^N as a character";
    EXPECT_EQ(last_command(w), 101);
    message_log().clear();
    // Reported as handled, so the caller does not go on to treat the key as ordinary input.
    EXPECT_EQ(translate(WM_KEYDOWN, 'U', true, false), 1) << "taken, but Undo is grayed";
    EXPECT_EQ(last_command(w), -1);
    commands = menu_log(w);
    // The two messages that set up the menu came, and no command followed them.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].wparam, GetSubMenu(GetMenu(w), 1));
    EXPECT_EQ(commands[1].lparam, MAKELONG(1, 0)) << "Edit, at position 1";
    // A disabled window is not asked to set up its menu.
    EnableWindow(w, FALSE);
    message_log().clear();
    EXPECT_EQ(translate(WM_KEYDOWN, 'O', true, false), 1);
    // One message instead of the three seen above for the same key.
    EXPECT_EQ(menu_log(w).size(), 1u);
    EnableWindow(w, TRUE);
    // This accelerator's command comes as WM_SYSCOMMAND, not WM_COMMAND, as if picked from the
    // system menu.
    EXPECT_EQ(translate(WM_SYSKEYDOWN, VK_F4, false, true), 1);
    EXPECT_EQ(last_command(w, WM_SYSCOMMAND), SC_CLOSE);
}

} // namespace
