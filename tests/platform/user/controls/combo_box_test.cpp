// COMBOBOX: its parts, the items through CB_ messages, the drop-down by
// messages, mouse and keys, the edit's notifications, the simple kind and
// the look.
#include "controls_fixture.h"

using namespace controls_tests;

namespace {

// Builds combo boxes with five fixed items, works them through messages, keys and screen clicks,
// and checks the selection, the text shown and the order of the CBN_ codes sent to the parent. The
// expected indices follow from combo(): unsorted the items are Pear, Apple, Cherry, Banana, Plum
// from 0 to 4, and with CBS_SORT they are Apple, Banana, Cherry, Pear, Plum, so Cherry is 2 in
// both. A dropped list is a window outside the field, so clicks on it use screen coordinates
// reckoned from the field's rectangle and the item height. Tests clear the notifications before a
// step whose codes they want alone.
class ComboBox : public ControlTest {
protected:
    // For the kinds that drop down, the height covers field and list together, so a small one
    // gives a short list. Every box gets the same place and id 7; codes_from() still tells them
    // apart, as it goes by window.
    HWND combo(DWORD style, int height = 120)
    {
        HWND c = make("COMBOBOX", "", style | WS_VSCROLL, 20, 20, 150, height, 7);
        for (const char* t : {"Pear", "Apple", "Cherry", "Banana", "Plum"})
            SendMessage(c, CB_ADDSTRING, 0, pointer_to_lparam(t));
        return c;
    }
    // Looks at direct children only and compares without regard to case, so "Edit" and "LISTBOX"
    // match however the class is spelled. The result is 0 when there is none, which the tests use
    // to show that a drop-down list has no edit.
    static HWND child_of_class(HWND parent, const char* class_name)
    {
        for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char name[32];
            GetClassName(w, name, sizeof name);
            if (lstrcmpi(name, class_name) == 0)
                return w;
        }
        return 0;
    }
    // Works for the edit and for the combo box itself; a text longer than 63 characters would be
    // cut by the buffer.
    static std::string text_of(HWND w)
    {
        char buffer[64] = {};
        SendMessage(w, WM_GETTEXT, sizeof buffer, pointer_to_lparam(buffer));
        return buffer;
    }
    // The dropped list: the visible popup list box owned by the combo box.
    static RECT dropped_list_rect(HWND c)
    {
        // In screen coordinates. The top is the field's and not the list's, as DropDownByMessage
        // checks, so only the bottom and the right side serve to find places in the list.
        RECT r{};
        SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, pointer_to_lparam(&r));
        return r;
    }
    static int item_height(HWND c) { return static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0)); }
    // Takes screen coordinates, unlike click(), so it reaches whatever window lies there, a
    // dropped list too. Press and release are both queued before the single pump, so a test that
    // needs the state between them must inject the steps itself.
    static void click_screen(int x, int y)
    {
        platform::inject_mouse_move(x, y);
        platform::inject_mouse_button(platform::MouseButton::Left, true);
        platform::inject_mouse_button(platform::MouseButton::Left, false);
        pump();
    }
};

TEST_F(ComboBox, PartsAndItems)
{
    HWND c = combo(CBS_DROPDOWN | CBS_SORT);
    HWND edit = child_of_class(c, "Edit");
    ASSERT_NE(edit, 0);
    EXPECT_EQ(GetDlgCtrlID(edit), 1001);
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_LT(r.bottom - r.top, 40) << "only the field is the combo box's own window";
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 5);
    char buffer[32];
    SendMessage(c, CB_GETLBTEXT, 0, pointer_to_lparam(buffer));
    EXPECT_STREQ(buffer, "Apple") << "sorted";
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 2, 0), 6);
    // A start of -1 searches from the first item. CB_FINDSTRING matches a beginning without regard
    // to case, so "pl" finds Plum at 4; the exact search below needs the whole text.
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, static_cast<WPARAM>(-1), pointer_to_lparam("pl")), 4);
    EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), pointer_to_lparam("pear")), 3);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(text_of(edit), "Cherry") << "the edit shows the selection";
    EXPECT_EQ(text_of(c), "Cherry");
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), pointer_to_lparam("ban")), 1);
    EXPECT_EQ(text_of(edit), "Banana");
    // The low word is the start and the high word the end: picking "Banana" selected all 6
    // characters of the edit.
    EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, 0, 0), MAKELONG(0, 6));
    SendMessage(c, CB_SETEDITSEL, 0, MAKELONG(1, 3));
    EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, 0, 0), MAKELONG(1, 3));
    EXPECT_TRUE(codes_from(c).empty()) << "messages notify nothing";
    // The result is the number of items left, 4 of 5.
    EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 0, 0), 4);
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(text_of(edit), "");

    HWND list_only = combo(CBS_DROPDOWNLIST);
    EXPECT_EQ(child_of_class(list_only, "Edit"), 0);
    // Messages meant for the edit fail on a kind that has none.
    EXPECT_EQ(SendMessage(list_only, CB_GETEDITSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list_only, CB_LIMITTEXT, 10, 0), CB_ERR);
    SendMessage(list_only, CB_SETCURSEL, 3, 0);
    EXPECT_EQ(text_of(list_only), "Banana");
}

TEST_F(ComboBox, DropDownByMessage)
{
    HWND c = combo(CBS_DROPDOWNLIST);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    RECT field, list = dropped_list_rect(c);
    GetWindowRect(c, &field);
    // POINT holds 16-bit members, hence the casts. Five pixels below the field lies past the
    // list's border and on its first item.
    POINT below{static_cast<int16_t>(field.left + 10), static_cast<int16_t>(field.bottom + 5)};
    HWND shown = WindowFromPoint(below);
    char name[16] = {};
    GetClassName(shown, name, sizeof name);
    EXPECT_STREQ(name, "LISTBOX") << "the list shows under the field";
    EXPECT_EQ(list.top, field.top);
    EXPECT_GT(list.bottom, field.bottom + 50);
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    // The window found while the list was open is kept, to show that closing hides that same
    // window.
    EXPECT_FALSE(IsWindowVisible(shown));
    // Dropping by message does notify, unlike setting the selection or the text by message.
    EXPECT_EQ(codes_from(c), (std::vector<int>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

// A list without room below its field on the screen drops above it.
TEST_F(ComboBox, AListWithoutRoomBelowDropsAbove)
{
    HWND c = combo(CBS_DROPDOWNLIST);
    // The parent's top goes 80 pixels above the screen's lower edge and the field sits at least 20
    // below that, so at most 60 pixels remain for a box made 120 high.
    MoveWindow(GetParent(c), 0, GetSystemMetrics(SM_CYSCREEN) - 80, 400, 80, TRUE);
    pump();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    RECT field;
    GetWindowRect(c, &field);
    auto class_at = [](int x, int y) {
        char name[16] = {};
        GetClassName(WindowFromPoint(POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}), name, sizeof name);
        return std::string(name);
    };
    EXPECT_EQ(class_at(field.left + 10, field.top - 5), "LISTBOX") << "the list shows above the field";
    EXPECT_NE(class_at(field.left + 10, field.bottom + 5), "LISTBOX");
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboBox, PickingWithTheMouse)
{
    HWND c = combo(CBS_DROPDOWN | CBS_SORT);
    HWND edit = child_of_class(c, "Edit");
    RECT field;
    GetWindowRect(c, &field);
    int h = item_height(c);
    // Five pixels in from the right edge lies on the arrow button, not on the edit.
    click_screen(field.right - 5, field.top + 5);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE) << "the arrow button drops the list";
    EXPECT_EQ(GetFocus(), edit);
    // One pixel for the list's border, two whole items and half of the next: the middle of item 2.
    // With items 16 high that is 41 pixels below the field.
    click_screen(field.left + 20, field.bottom + 1 + 2 * h + h / 2);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(text_of(edit), "Cherry");
    // The selection is reported before the closing, so a parent that handles CBN_CLOSEUP already
    // finds the new item.
    EXPECT_EQ(codes_from(c), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));

    notifications().clear();
    click_screen(field.right - 5, field.top + 5);
    // This point is off the open list, so the press closes it, keeps item 2 and sends no
    // CBN_SELCHANGE.
    click_screen(field.left + 20, 280);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE) << "a press elsewhere closes it";
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(codes_from(c), (std::vector<int>{CBN_DROPDOWN, CBN_CLOSEUP}));
    EXPECT_EQ(GetCapture(), 0);

    notifications().clear();
    POINT start{static_cast<int16_t>(field.right - 5), static_cast<int16_t>(field.top + 5)};
    // The steps of click_screen are taken apart with a pump after each, so that the list is open
    // before the mouse moves into it with the button still down. The release over item 0 then
    // takes that item.
    platform::inject_mouse_move(start.x, start.y);
    platform::inject_mouse_button(platform::MouseButton::Left, true);
    pump();
    platform::inject_mouse_move(field.left + 20, field.bottom + 1 + h / 2);
    pump();
    platform::inject_mouse_button(platform::MouseButton::Left, false);
    pump();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0) << "press, drag into the list, release";
    EXPECT_EQ(codes_from(c), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
}

// A procedure over the combo box that lets go of the mouse after each
// release, as a form's control procedure does: the list dropped by a click
// on the arrow stays open, an item clicked there is taken and closes it,
// and the window that holds the combo box stays active all along.
WNDPROC s_combo_class_proc = nullptr;

// The combo box's own procedure runs first, so its handling of the release is complete before the
// capture is dropped. It forwards through s_combo_class_proc, which must hold the replaced
// procedure before a message arrives.
LRESULT CALLBACK LettingGoProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    LRESULT result = CallWindowProc(s_combo_class_proc, hwnd, message, wparam, lparam);
    if (message == WM_LBUTTONUP)
        ReleaseCapture();
    return result;
}

TEST_F(ComboBox, AnItemClickedInTheListOfAComboBoxThatLetGoOfTheMouseIsTaken)
{
    HWND c = combo(CBS_DROPDOWNLIST);
    // SetWindowLong returns the procedure it replaces. There is a single variable for it, so one
    // combo box at a time can be treated this way.
    s_combo_class_proc = wndproc_from_long(SetWindowLong(c, GWL_WNDPROC, wndproc_to_long(LettingGoProc)));
    HWND active = GetActiveWindow();
    ASSERT_NE(active, 0u);
    RECT field;
    GetWindowRect(c, &field);
    click_screen(field.right - 5, field.top + 5);
    ASSERT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    // With the capture gone, the next click goes to the list's own window instead of being routed
    // through the combo box, which is the path tested here.
    ASSERT_EQ(GetCapture(), 0) << "the procedure let go of the mouse";
    int h = item_height(c);
    click_screen(field.left + 20, field.bottom + 1 + 2 * h + h / 2);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    // A click on the list must not make that popup the active window, or the form would lose its
    // active state.
    EXPECT_EQ(GetActiveWindow(), active);
    // A drop-down list has no edit, so the combo box itself holds the focus.
    EXPECT_EQ(GetFocus(), c);
    EXPECT_EQ(codes_from(c), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
}

// The open list's scroll bar takes the mouse: its arrows scroll the list,
// which stays open, and an item clicked after is taken.
TEST_F(ComboBox, TheOpenListScrollsByItsScrollBar)
{
    // A height of 80 with 20 items in all leaves most of them out of view, so the list needs its
    // scroll bar.
    HWND c = combo(CBS_DROPDOWNLIST, 80);
    for (int i = 0; i < 15; ++i)
        SendMessage(c, CB_ADDSTRING, 0, pointer_to_lparam(("Extra " + std::to_string(i)).c_str()));
    RECT field;
    GetWindowRect(c, &field);
    click_screen(field.right - 5, field.top + 5);
    ASSERT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    RECT list = dropped_list_rect(c);
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // The middle of the lower arrow, reckoned from the list's lower right corner: half an arrow
    // inward and one pixel for the border. An arrow of 16 gives 9 pixels from each edge.
    click_screen(list.right - arrow / 2 - 1, list.bottom - arrow / 2 - 1);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE) << "the list stays open";
    // The scroll bar took the mouse while it was pressed; the combo box must have it back, or a
    // press elsewhere would no longer close the list.
    EXPECT_EQ(GetCapture(), c);
    int h = item_height(c);
    click_screen(field.left + 20, field.bottom + 1 + h / 2);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1) << "the lower arrow scrolled one item: the top one shown is the second";
}

TEST_F(ComboBox, KeysOfADropDownList)
{
    HWND c = combo(CBS_DROPDOWNLIST);
    SetFocus(c);
    SendMessage(c, CB_SETCURSEL, 0, 0);
    notifications().clear();
    // With the list closed an arrow changes the selection at once, here from Pear at 0 to Apple at
    // 1, and notifies.
    key(VK_DOWN);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(codes_from(c), std::vector<int>{CBN_SELCHANGE});
    type("c");
    EXPECT_EQ(text_of(c), "Cherry") << "first letter";

    notifications().clear();
    key(VK_F4);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    // With the list open the arrows only move the mark, from Cherry at 2 to Plum at 4, and Escape
    // drops it.
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_ESCAPE);
    EXPECT_EQ(text_of(c), "Cherry") << "Escape keeps the old selection";
    key(VK_F4);
    // The mark starts again at Cherry, so Up reaches Apple at 1. Going on from the abandoned Plum
    // would have given Banana.
    key(VK_UP);
    key(VK_RETURN);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(text_of(c), "Apple");
    // The round ended by Escape has no CBN_SELCHANGE; the one ended by Enter has it, before
    // CBN_CLOSEUP.
    EXPECT_EQ(codes_from(c), (std::vector<int>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
}

// The focus that leaves a combo box whose list is open takes the item
// marked with the arrows, as Tab does; a form that keeps Enter in the edit
// for itself moves the focus away and back.
TEST_F(ComboBox, TheFocusThatLeavesTakesTheMarkedItem)
{
    HWND c = combo(CBS_DROPDOWN);
    HWND edit = child_of_class(c, "Edit");
    SetFocus(edit);
    SendMessage(c, CB_SETCURSEL, 0, 0);
    key(VK_F4);
    ASSERT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    // Cleared once the list is open, so the codes checked below begin with what the loss of focus
    // causes.
    notifications().clear();
    key(VK_DOWN);
    key(VK_DOWN);
    // The mark has moved from 0 to Cherry at 2, and leaving takes it: the change and the closing
    // are reported before CBN_KILLFOCUS. The focus set back on the edit adds the last code.
    SetFocus(GetParent(c));
    SetFocus(edit);
    pump();
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(text_of(edit), "Cherry");
    EXPECT_EQ(codes_from(c), (std::vector<int>{CBN_SELCHANGE, CBN_CLOSEUP, CBN_KILLFOCUS, CBN_SETFOCUS}));
}

// Without a selection the arrows start at the first item: whatever the list
// marked before, by typing or in a list that Escape closed, is no place to
// go on from.
TEST_F(ComboBox, ArrowsWithoutASelectionStartAtTheFirstItem)
{
    struct Case {
        const char* name;
        DWORD style;
        const char* typed; // while dropped; Escape closes then
        BYTE key;
    };
    // Each case must end at Pear, item 0. Going on from the old mark would differ: Down after "c"
    // (Cherry, 2) would give 3, and Up after "b" (Banana, 3) would give 2. With "chx" the edit's
    // text fits Cherry up to "ch" and then no item.
    for (const Case& k : {Case{"a fresh list", CBS_DROPDOWNLIST, nullptr, VK_DOWN},
                          Case{"a list left with Escape", CBS_DROPDOWNLIST, "c", VK_DOWN},
                          Case{"Up after Escape", CBS_DROPDOWNLIST, "b", VK_UP},
                          Case{"an edit whose text matches no item", CBS_DROPDOWN, "chx", VK_DOWN}}) {
        SCOPED_TRACE(k.name);
        HWND c = combo(k.style);
        SetFocus(c);
        // A null text leaves the list untouched, so the key meets it in its first state.
        if (k.typed) {
            key(VK_F4);
            type(k.typed);
            key(VK_ESCAPE);
            ASSERT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
            // Escape must leave no selection behind, or the key below would rightly move on from
            // it.
            ASSERT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
        }
        key(k.key);
        EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(text_of(c), "Pear");
        // The next case makes its box at the same place.
        DestroyWindow(c);
    }
}

TEST_F(ComboBox, TypingInTheEdit)
{
    HWND c = combo(CBS_DROPDOWN | CBS_SORT);
    HWND edit = child_of_class(c, "Edit");
    SendMessage(c, CB_LIMITTEXT, 4, 0);
    SetFocus(c);
    EXPECT_EQ(GetFocus(), edit) << "the focus goes to the edit";
    notifications().clear();
    type("Ch");
    // Each character typed sends its own pair, the update before the change.
    EXPECT_EQ(codes_from(c), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2) << "the list marks the item the text begins";
    // Two characters are in the edit and the limit is 4, so only "er" gets in.
    type("erry");
    EXPECT_EQ(text_of(c), "Cher") << "CB_LIMITTEXT";
    // The list had marked Cherry at 2 for the typed text, so Down goes on from there to 3, which
    // is Pear in sorted order.
    key(VK_DOWN);
    EXPECT_EQ(text_of(c), "Pear") << "Down picks the next item";
    notifications().clear();
    SetFocus(m_parent);
    EXPECT_EQ(codes_from(c), std::vector<int>{CBN_KILLFOCUS});
}

TEST_F(ComboBox, SimpleComboBox)
{
    HWND c = combo(CBS_SIMPLE | CBS_SORT, 150);
    HWND edit = child_of_class(c, "Edit");
    // In this kind the list is a child that always shows, so it is found among the children and
    // takes clicks in its own client coordinates.
    HWND list = child_of_class(c, "LISTBOX");
    ASSERT_NE(list, 0);
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetDlgCtrlID(list), 1000);
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, 1, pointer_to_lparam(&r));
    click(list, 10, (r.top + r.bottom) / 2);
    EXPECT_EQ(text_of(edit), "Banana");
    EXPECT_EQ(GetFocus(), edit) << "the keys stay with the edit";
    // The second click on the same item is a double click, so it sends CBN_DBLCLK and no further
    // CBN_SELCHANGE.
    click(list, 10, (r.top + r.bottom) / 2);
    EXPECT_EQ(codes_from(c), (std::vector<int>{CBN_SETFOCUS, CBN_SELCHANGE, CBN_DBLCLK}));
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE) << "a simple combo box never drops down";
}

TEST_F(ComboBox, WindowsLook)
{
    HWND drop = combo(CBS_DROPDOWN);
    SendMessage(drop, CB_SETCURSEL, 1, 0);
    HWND list_only = make("COMBOBOX", "", CBS_DROPDOWNLIST, 200, 20, 150, 100, 8);
    SendMessage(list_only, CB_ADDSTRING, 0, pointer_to_lparam("Chosen"));
    SendMessage(list_only, CB_SETCURSEL, 0, 0);
    SetFocus(list_only);
    // Opened by message, so the focus stays with the other box and one picture holds both the open
    // list and the focused field.
    SendMessage(drop, CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    // The picture is written only when the variable names a directory; the checks below read the
    // pixels from memory and do not need it.
    if (const char* dir = std::getenv("ZENDREL_SCREENSHOT_DIR"))
        platform::capture_screen_png((std::string(dir) + "/combo_boxes.png").c_str());
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    platform::capture_screen_pixels(&pixels, &width, &height);
    // Pixels lie row by row, so a point is at y * width + x: with a width of 640, (5, 2) is at
    // 1285. The point has to lie on the screen, as nothing here checks it.
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; };
    RECT field, list = dropped_list_rect(drop);
    GetWindowRect(drop, &field);
    EXPECT_EQ(at(field.right - 1, field.top + 3), rgb_pixel(0, 0, 0)) << "the button's frame";
    // This is in the first item's row, right of its short text. The selected item is the second,
    // so its highlight does not reach here.
    EXPECT_EQ(at(field.right - 30, field.bottom + 5), rgb_pixel(255, 255, 255)) << "the dropped list";
    // A rectangle's bottom lies just past its last row, so the lower border is at bottom - 1.
    EXPECT_EQ(at(field.left, list.bottom - 1), rgb_pixel(0, 0, 0)) << "its border";
    RECT other;
    GetWindowRect(list_only, &other);
    EXPECT_EQ(at(other.left + 3, other.top + 4), rgb_pixel(0, 0, 128)) << "the focused field in the highlight colour";
}

} // namespace
